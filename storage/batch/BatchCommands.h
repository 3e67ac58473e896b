#pragma once
// The texts of the Batch Setup list: a remembered command put under the
// current device's setup password, what it sets in words (Object and
// Parameters), and the next station ID for "Auto Station ID".

#include <optional>
#include <string>

#include "link/FieldRules.h"  // kCommandPasswordLength

// The command with its leading six characters (the password it was remembered
// or saved with) replaced by setupPassword when they differ. Only the lead is
// replaced: the same six characters further on (a relay's alarm flags
// "000000...", a new password) belong to the command's fields.
std::string WithSetupPassword(const std::string& command, const std::string& setupPassword);

struct CommandDescription {
    std::string m_strObject;      // what the command sets
    std::string m_strParameters;  // the values it sets
};

// Describes a command from its text after the password; the code tells the
// analog channels apart, the model index names the humidity and second
// temperature channels.
CommandDescription DescribeCommand(int code, const std::string& body, int model);

struct StationIdStep {
    std::string m_strCommand;    // the command with the next ID
    std::string m_strStationId;  // the next ID alone
};

// The next station ID of a station-ID command (password "#ST:" ID "#"): the
// old ID plus one, six digits, and 000000 after 999999. Nullopt when the text
// holds no "ST:".
std::optional<StationIdStep> NextStationId(const std::string& command);
