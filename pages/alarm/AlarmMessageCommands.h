#pragma once
// The alarm message pages' commands, without widgets. Set sends a channel's
// "Text Message" flag and, when it is on, the text with its byte length:
//   setup password "#SMSSET" cc ":1," length "," text "#"   (flag on)
//   setup password "#SMSSET" cc ":0#"                       (flag off)
// Read asks for both: query password "#SMS:" cc "#". cc is the two-digit
// channel code; the codes are 19000 + cc and 19100 + cc.

#include <cstddef>
#include <optional>
#include <string>

#include "pages/alarm/AlarmMessageRows.h"

// The longest alarm text the device keeps, in bytes of the 8-bit set.
inline constexpr std::size_t kAlarmTextLimit = 14;

// The check box states as the page reads them.
enum AlarmBoxState { AlarmBoxUnchecked = 0, AlarmBoxChecked = 1, AlarmBoxIndeterminate = 2 };

struct AlarmCommand {
    int code = 0;
    std::string text;       // unwrapped command text
    bool remember = false;  // stored with RememberCommand before the write
    bool operator==(const AlarmCommand&) const = default;
};

// A built command, or the message that refuses it. Neither: nothing is sent
// and nothing is shown (a box state the page does not know).
struct AlarmBuild {
    std::optional<AlarmCommand> command;
    std::string refusal;  // shown with the "Error" caption
};

// "00" to "31".
std::string AlarmChannelKey(int channel);

// content is the edit's text in the program's 8-bit set, nullopt when it
// holds a character that set cannot carry.
AlarmBuild BuildAlarmTextSet(const AlarmTemplate& t, const AlarmRow& row,
                             const std::string& setupPassword, int boxState,
                             const std::optional<std::string>& content);
AlarmCommand BuildAlarmTextRead(const AlarmRow& row, const std::string& queryPassword);
