#pragma once
// The parts of the command transaction that need no window: the modem's
// multi-part join and the routing of a reply by its command code. The two
// logs are link/CommandLog.h and link/DataLog.h.

#include <cstddef>
#include <optional>
#include <string>

#include "link/Com.h"

// ---- Modem multi-part replies ----------------------------------------------

// The parts of a long modem reply gathered so far and the total length that
// the first part announced.
struct ModemReplyBuffer {
    std::string text;
    // The same parts as a person reads them, once a part differed.
    std::optional<std::string> shown;
    int total = 0;
    void Reset() {
        text.clear();
        shown.reset();
        total = 0;
    }
};

// A text as it came and, where it differs, as a person reads it: a written
// password the modem's echo may have left in it masked (link/ModemEcho.h),
// byte for byte, so both are as long.
struct ReceivedText {
    std::string text;
    std::optional<std::string> shown;
    const std::string& Shown() const { return shown ? *shown : text; }
};

// The longest reply the logger sends, the receive thread's bound; a total
// beyond it is no usable total, and the parts held never grow beyond it.
inline constexpr std::size_t kLongestReply = kLongestBurst;

// The complete reply, or an empty text while parts are missing. The parts
// are joined as they came, and alongside as a person reads them.
ReceivedText AssembleModemReply(ModemReplyBuffer& buffer, const std::string& text,
                                const std::optional<std::string>& shown = std::nullopt);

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
