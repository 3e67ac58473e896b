#pragma once
// Reading the device's second parameter block ("#STC2:") for the Analog
// Channel page, without widgets: the values of every row and list row and the
// set commands to remember, built from the fields as they came.

#include <string>
#include <utility>
#include <vector>

#include "pages/setup/analog/AnalogCommands.h"

// The AD value of a key split into its shape's fields. A value with fewer
// commas than its shape fills the fields from the left: the field where the
// commas run out takes the rest and the fields after it stay empty; the last
// field takes everything after the last expected comma.
std::vector<std::string> SplitAdValue(const std::string& value, std::size_t fieldCount);

// One row's values as the page writes them.
struct AdRow {
    int key = 0;
    std::string mode;  // the mode field as it came
    RowTexts limits;   // three-field rows leave Upper, Lower and Start Zero empty

    bool operator==(const AdRow&) const = default;
};

struct ListRowValues {
    int row = 0;
    std::string mode;  // the list's text (ModeTextOf)
    RowTexts limits;

    bool operator==(const ListRowValues&) const = default;
};

struct Read2Result {
    bool hasHumidity = false;
    AdRow humidity;
    std::vector<AdRow> sensors;  // sensors 3 to 8 of the model-7 page
    AdRow temperature1;
    AdRow temperature2;
    std::vector<ListRowValues> list;
    // The set commands matching the device, in the order the page fills them.
    std::vector<std::pair<int, std::string>> remembered;
};

// Reads block 2; every key is searched from the start of the reply. Keys that
// the reply lacks give empty rows that are remembered all the same.
Read2Result ReadBlock2(const std::string& reply, const AnalogVariant& v, int analogCount,
                       const std::string& setupPassword);
