#pragma once
// The Analog Channel page's commands, without widgets: the two page
// variants, the mode texts, the channel names and the AD command of every
// row built from the page's field texts.
//
// An AD command is: setup password "#AD" two-digit key ":" fields "#". A row
// with limits sends Upper Limit, Lower Limit, Start Zero, mode digit, Alert
// High, Alert Low; a temperature row sends mode digit, Alert High, Alert Low.
// The analog pages send first and remember afterwards.

#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"
#include "pages/setup/analog/AnalogValidation.h"

// ---- Variants --------------------------------------------------------------

// The two page variants: one page class, built from one of these rows.
struct AnalogPageVariant {
    unsigned templateId;
    bool sensors;                // the model-7 page with sensor rows 3 to 8
    std::string* savedHumidity;  // the actual humidity kept for the whole run
    const char* upperGroupTitle;
    int height;  // the template's height in dialog units
};
// [0]: template 148, models 0 to 5; [1]: template 165, model 7, with the
// sensor rows.
extern const AnalogPageVariant kAnalogPages[2];

// Which page class and model index a table answer is for: the page of
// models 0 to 5, or the one of model 7 with the six extra sensor rows.
struct AnalogVariant {
    bool sensors = false;  // the model-7 page
    int model = 0;         // the model index the page reads; 7 for the model-7 page
};
AnalogVariant ModelSevenVariant();
AnalogVariant ModelVariant(int model);

// The channel numbers of combo and list, ascending, for an analog count.
std::vector<int> ChannelNumbers(const AnalogVariant& v, int analogCount);
// "Analog_%02d".
std::string ChannelName(int n);
// The list row of channel n.
int ListRowOfChannel(const AnalogVariant& v, int n);

// Device keys of the single rows; -1 for no humidity row.
int HumidityKey(const AnalogVariant& v);
int TemperatureKey(const AnalogVariant& v, int which);  // which: 1 or 2

// The humidity row and its calibration exist (model 5 has neither).
bool HasHumidityRow(const AnalogVariant& v);
// The analog channel row sends (model 2 has no channels).
bool HasChannelRow(const AnalogVariant& v);

// Sensor rows 3 to 8 of the model-7 page.
constexpr int kFirstSensor = 3;
constexpr int kLastSensor = 8;
int SensorKey(int sensor);   // 7 to 12
int SensorCode(int sensor);  // 12207 to 12212
// The sensor rows' hidden limits.
inline constexpr const char* kSensorUpper = "1.000";
inline constexpr const char* kSensorLower = "0.000";
inline constexpr const char* kSensorStartZero = "1.000";

// ---- Modes -----------------------------------------------------------------

// "Disable", "Capture Enable", "Capture & Alert Enable": the combo entries,
// whose position is the mode digit.
std::vector<std::string> ModeEntries();
// The digit sent for a mode text; empty for any other text.
std::string ModeDigitOf(const std::string& text);
// The list's text for a mode field: the mode text of "0", "1" or "2", the
// field as it came otherwise.
std::string ModeTextOf(const std::string& field);
// The combo entry a mode field or list text selects: a mode text's digit,
// else the number the text starts with (0 for none); -1 outside the list.
int ModeIndexOf(const std::string& text);

// ---- Commands --------------------------------------------------------------

// The texts a row's send reads: the mode combo's text and its limits.
struct RowFields {
    std::string mode;
    RowTexts limits;
};

// The six-field and three-field AD commands.
std::string SixFieldCommand(const std::string& password, int key, const std::string& upper,
                            const std::string& lower, const std::string& startZero,
                            const std::string& mode, const std::string& alertHigh,
                            const std::string& alertLow);
std::string ThreeFieldCommand(const std::string& password, int key, const std::string& mode,
                              const std::string& alertHigh, const std::string& alertLow);

// Each runs after the ready check and builds a command that is sent and
// then remembered, or its refusal for the "Error" box. The humidity row needs
// the calibrated flag; while the calibration sends its default row the code
// is the calibration's and nothing is remembered.
CommandBuild BuildHumidityCommand(const AnalogVariant& v, const std::string& password,
                                  const RowFields& row, bool calibrated, bool calibrating);
CommandBuild BuildTemperatureCommand(const AnalogVariant& v, const std::string& password, int which,
                                     const RowFields& row);
CommandBuild BuildSensorCommand(const std::string& password, int sensor, const RowFields& row);
// channel: the combo's text; names: its entries. The key is the channel's
// number, one less when the analog count is 4 or below; the code is 12005 +
// the number either way.
CommandBuild BuildChannelCommand(const std::string& password, const std::string& channel,
                                 const std::vector<std::string>& names, const RowFields& row,
                                 int analogCount);
