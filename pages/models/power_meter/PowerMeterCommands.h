#pragma once
// The Power Meter Setup page without widgets: its four meters, the RB
// commands built from their modes and the read-back of block 1 ("RB:").

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/CommandBuild.h"

inline constexpr int kPowerMeterCount = 4;
inline constexpr const char* kMeterDisable = "Disable";
inline constexpr const char* kMeterEnable = "Enable";

// "Power Meter #1" to "Power Meter #4".
std::vector<std::string> PowerMeterRows();
// The drop-down's choices, in order.
std::vector<std::string> PowerMeterModes();

// "RB": one digit per row, code 17001, remembered before the send; a row
// without a mode refuses it.
CommandBuild BuildPowerMeterSetCommand(const std::string& password,
                                       const std::vector<std::string>& modes);
// "RB:0000": all meters off, code 17001, not remembered.
CommandBuild BuildPowerMeterResetCommand(const std::string& password);

struct PowerMeterReadBack {
    // Per row: the new mode, nullopt where the row keeps its text.
    std::vector<std::optional<std::string>> modes;
    std::pair<int, std::string> remembered;  // under 17001
};
// The first "RB:" of the reply up to the next ";"; nullopt for a reply
// without "RB:" (an empty one too).
std::optional<PowerMeterReadBack> ReadPowerMeterModes(const std::string& reply,
                                                      const std::string& setupPassword);
