#pragma once
// The Digital Channel page's read-back of parameter block 2 ("#STC2:"),
// without widgets.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DigitalReadBack {
    // The new mode text of each row, nullopt where the row keeps its text. An
    // empty text means the digit has no mode in the row's set.
    std::vector<std::optional<std::string>> modes;
    std::pair<int, std::string> remembered;
};

// Reads the ";PA:" value for the list's rowCount rows; nullopt for an empty
// reply. The PA command is remembered also when the reply has no value.
std::optional<DigitalReadBack> ReadDigitalModes(const std::string& reply, int model, int rowCount,
                                                const std::string& setupPassword);
