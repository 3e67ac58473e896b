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

#include "link/CommandBuild.h"
#include "pages/alarm/AlarmMessageRows.h"

// The longest alarm text the device keeps, in bytes of the 8-bit set.
inline constexpr std::size_t kAlarmTextLimit = 14;

// The check box states as the page reads them.
enum AlarmBoxState { AlarmBoxUnchecked = 0, AlarmBoxChecked = 1, AlarmBoxIndeterminate = 2 };

// "00" to "31".
std::string AlarmChannelKey(int channel);

// content is the edit's text in the program's 8-bit set, nullopt when it
// holds a character that set cannot carry. A refusal goes in the "Error"
// box; a box state the page does not know builds nothing and says nothing.
// The set command is remembered before it is written.
CommandBuild BuildAlarmTextSet(const AlarmTemplate& t, const AlarmRow& row,
                               const std::string& setupPassword, int boxState,
                               const std::optional<std::string>& content);
// The read is not remembered.
CommandBuild BuildAlarmTextRead(const AlarmRow& row, const std::string& queryPassword);
