#pragma once
// The parts of the command transaction that need no window: the modem's
// multi-part join, the routing of a reply by its command code, and the two
// logs' line forms.

#include <cstddef>
#include <ctime>
#include <string>

#include "link/Com.h"
#include "link/CommandState.h"

// ---- Modem multi-part replies ----------------------------------------------

// The parts of a long modem reply gathered so far and the total length that
// the first part announced.
struct ModemReplyBuffer {
    std::string text;
    int total = 0;
    void Reset() {
        text.clear();
        total = 0;
    }
};

// The longest reply the logger sends, the receive thread's bound; a total
// beyond it is no usable total, and the parts held never grow beyond it.
inline constexpr std::size_t kLongestReply = kLongestBurst;

// The complete reply, or an empty text while parts are missing.
std::string AssembleModemReply(ModemReplyBuffer& buffer, const std::string& text);

// Whether the replies to a code go through the join. An alarm text is typed
// by the operator ("START PUMP" holds a marker) and never comes in parts.
bool JoinsModemParts(int code);

// ---- Routing -----------------------------------------------------------------

enum class ReplyRoute {
    None,       // not routed: the command ends by time-out
    Main,       // 10000-10008
    Set,        // 11001-11020
    Analog,     // calibration steps
    Generic,    // set commands answered by "Set success!" / "SET fail!"
    Record,     // 15001
    AlarmText,  // 19100-19125
};
ReplyRoute RouteForCode(int code);

// The receive filter of model index 5 on RS232: true when the text is dropped.
bool DroppedByModel5Filter(const std::string& text, int code);

// Whether a text holds the modem's send command "AT+BJSD" or its notice
// "message send" anywhere: the modem's own line, never a reply.
bool HoldsModemSendText(const std::string& text);

// ---- Command log ("SetupLog.txt") ------------------------------------------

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

// ---- Data log --------------------------------------------------------------

// A received text as the data log shows it: "initialize succesed!" becomes
// "Initialization Completed!" (the line ends around it kept), the passwords
// it carries are masked.
std::string DataLogText(const std::string& received);
// The most of one received text an entry shows, in bytes and in line ends
// (a CR LF is one). The log's window lays out and paints every character of
// a line in view and makes an object of every line: a 1 MB line, or 100,000
// lines, would hold it for seconds. At these the longest entry goes in and
// is drawn in well under 0.1 s (bench/datalog_bench.cpp).
inline constexpr std::size_t kDataLogShownBytes = 32768;
inline constexpr std::size_t kDataLogShownLines = 4000;
// The entry put in front of the log: header with the local time, the text,
// a blank line and the blank that precedes the previous entries. A text
// beyond the bound above shows its start (masked as a whole text is) and a
// line that says how many bytes are left out.
std::string DataLogEntry(std::time_t when, const std::string& received);
// A text as the log's window puts it in: CR LF and a lone CR become one LF
// each. Any text is cut to the bound of one entry (with room for its header,
// note and blank lines), so an entry DataLogEntry made goes in whole.
std::string DataLogShown(const std::string& text);
