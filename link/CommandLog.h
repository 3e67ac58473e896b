#pragma once
// The command log, "SetupLog.txt": one line per command that starts, with
// the passwords it carries masked by what the program wrote.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "link/CommandState.h"

// The written command with the device password (and the new passwords of a
// password change) replaced by one asterisk per character; a device text
// without "#" is all password. In a wrapped command the phone number stays
// readable; only the modem's own commands are written as they are.
std::string MaskCommandForLog(const std::string& written, Framing framing);
// "%Y-%m-%d %H:%M:%S", two blanks, the masked command, CR LF; every LF of
// the line is written as CR LF, as a text-mode file does.
std::string CommandLogLine(std::time_t when, const std::string& written, Framing framing);
// The temporary folder's "SetupLog.txt".
std::string CommandLogPath();
// Appends a line; never follows a symbolic link, creates the file with mode
// 0600. A file that cannot be opened is skipped silently.
void AppendCommandLog(const std::string& path, const std::string& line);

// Where the command text of "AT+BJSD=<length>,<phone>,<text>" starts in text
// (the wrap at from): after the second comma, as the phone number holds none.
// Nullopt without it.
std::optional<std::size_t> WrappedTextStart(std::string_view text, std::size_t from = 0);
// Masks every character of text from `from` up to the first of stops but line
// ends, which end the run: a password, or the two of a password change. The
// comma between two passwords stays where it is the only one, so it can only
// be that one.
void MaskPasswordRun(std::string& text, std::size_t from, std::string_view stops);
