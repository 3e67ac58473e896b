#pragma once
// The reply to an alarm text read, without widgets: an optional flag digit
// and a separator, then the text. "1,HIGH" checks the row's box and shows
// "HIGH"; "0,HIGH" unchecks it; "HIGH" leaves the box and shows it whole.
// The device abbreviates "ALARM!" as "ALRM!" (and as "ALM!" on the power
// source); the page writes it out. CR and LF at the two ends of the reply
// are not part of the text.

#include <optional>
#include <string>

#include "pages/alarm/AlarmMessageRows.h"

struct AlarmTextReply {
    std::optional<bool> checked;  // nullopt: the box stays as it is
    std::string content;          // the edit's new text
    bool operator==(const AlarmTextReply&) const = default;
};

// The row a reply belongs to: the one whose read code is pending, or null.
const AlarmRow* RowForPendingCode(const AlarmTemplate& t, int pendingCode);

// Reads a non-empty reply for a channel; nullopt for the whole-text answers
// "Password is error!" and "SMS format is error!" (with line ends around
// them), which end the command with their result and leave the row as it
// is.
std::optional<AlarmTextReply> ReadAlarmTextReply(const std::string& reply, int channel);
