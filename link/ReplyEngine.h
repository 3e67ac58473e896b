#pragma once
// The parts of the command transaction that need no window: the modem's
// multi-part join, the routing of a reply by its command code, and the two
// logs' line forms.

#include <cstddef>
#include <ctime>
#include <string>

#include "link/Com.h"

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

// Whether a text is the modem's echo of a wrapped command or its notice.
bool IsModemEcho(const std::string& text);

// The modem's echo of what we wrote. The modem sends the written bytes back
// as they were, in any number of bursts, with a line end of its own (CR LF,
// CR, LF or none), at times after a line end. The echo is matched against
// those bytes from the first byte the modem sends back; the CR and LF that
// follow it are its own too. Where the bytes stop matching, or the echo and
// its line ends are over, what follows is no echo.
class ModemEcho {
public:
    // The text just written: its echo is awaited.
    void Expect(const std::string& written);
    // No echo is awaited (a new connection).
    void Reset() { m_step = Step::Over; }

    struct Taken {
        std::size_t length = 0;  // bytes from the front of the burst
        std::string shown;       // those bytes as the data log shows them
    };
    // The echo at the front of a burst.
    Taken Take(const std::string& burst);

private:
    enum class Step { Body, LineEnd, Over };
    std::string m_body;   // as written, without its line end
    std::string m_shown;  // the same with its passwords masked
    std::size_t m_matched = 0;
    Step m_step = Step::Over;
};

// ---- Command log ("SetupLog.txt") ------------------------------------------

// The written command with the device password (and the new passwords of a
// password change) replaced by one asterisk per character; a device text
// without "#" is all password. In a wrapped command the phone number stays
// readable; the modem's own commands are written as they are.
std::string MaskCommandForLog(const std::string& written);
// "%Y-%m-%d %H:%M:%S", two blanks, the masked command, CR LF; every LF of
// the line is written as CR LF, as a text-mode file does.
std::string CommandLogLine(std::time_t when, const std::string& written);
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
// The entry put in front of the log: header with the local time, the text,
// a blank line and the blank that precedes the previous entries.
std::string DataLogEntry(std::time_t when, const std::string& received);
