#pragma once
// Reading the device's texts for the S-model Analog Channel page, without
// widgets: parameter block 2 ("#STC2:") into the AD and MODBUS rows, and the
// RS485 line and delay ("BT:", "DY:") of a status or block-1 text, each with
// the set commands to remember, built from the fields as they came.

#include <string>
#include <utility>
#include <vector>

// What a reply writes on the page, in the order the page writes it.
struct SPageFill {
    std::vector<std::pair<int, std::string>> edits;       // control id, text
    std::vector<std::pair<int, int>> selections;          // combo id, index (-1: no selection)
    std::vector<std::pair<int, std::string>> remembered;  // code, command

    bool operator==(const SPageFill&) const = default;
};

// Block 2. The humidity and temperature-2 rows are filled and remembered from
// every reply (empty fields and "Disable" when their keys are missing); every
// other row only when its key carries a mode. A value with fewer commas than
// its row's fields leaves the missing fields empty.
SPageFill ReadSBlock2(const std::string& reply, const std::string& setupPassword);

// "BT:" selects baud and parity from the digits at +3 and +5 (skipped unless
// both are digits of their lists); "DY:" writes the text up to the next ";"
// into the delay edit unpadded (skipped when no ";" follows). Each is
// remembered under its own code.
SPageFill ReadRs485Settings(const std::string& reply, const std::string& setupPassword);
