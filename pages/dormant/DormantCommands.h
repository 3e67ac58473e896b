#pragma once
// What the settings pages of the two hidden tab controls share, without
// widgets: their commands are built like the Device Setup page's but never
// remembered, the GSM band list and its digit, the IP-address field's text and
// the width rule of their info lists. Used by CSet5 (Set5.h) and CSet9
// (Set9.h) through PulseSettingsCommands and NetworkSettingsCommands.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pages/setup/device_setup/DeviceSetupCommands.h"

// A command that carries one field text: setup password "#" key ":" field
// ["!"] "#".
struct FieldCommandRule {
    const char* key;          // "ST", "YM", "LP1", ...
    const char* nullMessage;  // shown for an empty field
    const char* fieldName;    // names the field when it holds "#", CR, LF or NUL
    bool bang = false;        // the field ends with "!" (free texts)
};

// The field command, or the refusal of an empty or unsafe field. Never remembered.
SetupBuild BuildFieldCommand(int code, const std::string& password, const FieldCommandRule& rule,
                             const std::string& field);
// A command without fields ("O1:1"), never remembered.
SetupBuild BuildPlainCommand(int code, const std::string& password, const std::string& body);
// The same command under a page's own code, not remembered: the dormant pages
// share some commands with the Device Setup page but remember none.
SetupBuild Recoded(SetupBuild build, int code);

// The logging intervals of both pages: no short steps, for every model.
std::vector<std::string> DormantLoggingIntervalEntries();

// ---- GSM band ----------------------------------------------------------------

// The band list in its order; the digit sent is the position.
std::vector<std::string> BandEntries();
// "%s#PL:%s#" with the band's position; "Operation Type is not select!" for
// an empty text.
SetupBuild BuildBandCommand(int code, const std::string& password, const std::string& band);

// ---- Server IP -----------------------------------------------------------------

// The text an IP-address field gives: its four numbers as "%d.%d.%d.%d", each
// made of the digits of its part and at most 255; "0.0.0.0" for a blank field.
std::string IpAddressText(const std::string& fieldText);

// ---- Info lists ----------------------------------------------------------------

// The horizontal extent of a list box after an item of width pixels is added:
// it grows to the width plus 20 when the item is wider.
int InfoListExtent(int extent, int width);
