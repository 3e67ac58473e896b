#pragma once
// The texts of the Batch Setup list: what a command sets in words (Object and
// Parameters), and the next station ID for "Auto Station ID". The command
// goes under the current device's setup password with WithSetupPassword
// (link/FieldRules.h).

#include <optional>
#include <string>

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
// holds no "ST:" after its password.
std::optional<StationIdStep> NextStationId(const std::string& command);
