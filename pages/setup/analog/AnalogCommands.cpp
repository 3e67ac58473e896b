/*
 * Maps each analog-page variant to its channel numbers, command keys and memory codes, and
 * converts operation modes between list text and the device digit. It also builds the "AD" set
 * commands for humidity, temperature, sensor and channel rows. Each builder checks the row's
 * fields in a fixed order and refuses with the first empty field's message. Otherwise it formats a
 * six- or three-field command, remembered after sending except for the calibration's first send.
 */
#include "pages/setup/analog/AnalogCommands.h"

#include <algorithm>

#include "link/CommandState.h"
#include "link/Text.h"
#include "pages/setup/analog/HumidityCalibration.h"

// ---- Variants --------------------------------------------------------------

const AnalogPageVariant kAnalogPages[2] = {
    {148, false, &g_strActualHumidityHSet2, "Temperature && Humidity Channel Setup", 337},
    {165, true, &g_strActualHumidityHSet2_1, "Temperature Channel Setup", 427},
};

// With the sensors flag set, every key and channel function below ignores the model.
AnalogVariant ModelSevenVariant() { return {true, MODEL_VELKOR}; }
AnalogVariant ModelVariant(int model) { return {false, model}; }

std::vector<int> ChannelNumbers(const AnalogVariant& v, int c) {
    // Example: c = 9 on a plain model gives 1 to 6; model L with c = 10 gives 0 to 6; sensors or
    // model H with c = 9 give nothing, since last 0 is below first 1. Model P always has none.
    int first = 1;
    int last = c - 3;
    if (v.sensors || v.model == MODEL_TQ740_H) {
        last = c - 9;
    } else if (v.model == MODEL_TQ740_L) {
        first = 0;
        last = c - 4;
    } else if (v.model == MODEL_TQ740_P) {
        return {};
    }
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// Zero-padded to two digits, e.g. 3 gives "Analog_03"; BuildChannelCommand reads the number back
// from the last two characters.
std::string ChannelName(int n) { return CFormat("Analog_%02d", n); }

int ListRowOfChannel(const AnalogVariant& v, int n) {
    // Model L numbers channels from 0, so channel n is list row n; the others start at 1, so row n
    // - 1.
    return !v.sensors && v.model == MODEL_TQ740_L ? n : n - 1;
}

// -1 means the variant has no humidity row, as HasHumidityRow tests; model L uses key 2, every
// other case key 0.
int HumidityKey(const AnalogVariant& v) {
    if (v.sensors) return 0;
    if (v.model == MODEL_TQ740_L) return 2;
    if (v.model == MODEL_TQ740_WM) return -1;
    return 0;
}

int TemperatureKey(const AnalogVariant& v, int which) {
    const bool low = !v.sensors && (v.model == MODEL_TQ740_L || v.model == MODEL_TQ740_WM);
    // Example: which = 1 gives key 3 on models L and WM without sensors, 13 otherwise.
    return (low ? 2 : 12) + which;
}

bool HasHumidityRow(const AnalogVariant& v) { return HumidityKey(v) >= 0; }
bool HasChannelRow(const AnalogVariant& v) { return v.sensors || v.model != MODEL_TQ740_P; }

int SensorKey(int sensor) { return sensor + 4; }
// Sensor codes count up from CODE_SENSOR_FIRST, which belongs to sensor kFirstSensor.
int SensorCode(int sensor) { return CODE_SENSOR_FIRST + sensor - kFirstSensor; }

// ---- Modes -----------------------------------------------------------------

std::vector<std::string> ModeEntries() {
    // Each entry's position is the digit sent for it.
    return {"Disable", "Capture Enable", "Capture & Alert Enable"};
}

std::string ModeDigitOf(const std::string& text) {
    const std::vector<std::string> modes = ModeEntries();
    const auto it = std::find(modes.begin(), modes.end(), text);
    // Example: "Capture Enable" gives "1"; a text not in the list gives "".
    if (it == modes.end()) return {};
    return std::to_string(it - modes.begin());
}

std::string ModeTextOf(const std::string& field) {
    const std::vector<std::string> modes = ModeEntries();
    for (std::size_t i = 0; i < modes.size(); ++i)
        if (field == std::to_string(i)) return modes[i];
    // Example: "2" gives "Capture & Alert Enable"; any other field comes back unchanged.
    return field;
}

int ModeIndexOf(const std::string& text) {
    const std::string digit = ModeDigitOf(text);
    // Accepts a list text or a digit: "Disable" gives "0" and so 0; "7" is not a list text, parses
    // to 7 and is out of range, so -1.
    const long index = AtoL(digit.empty() ? text : digit);
    return index >= 0 && index < static_cast<long>(ModeEntries().size()) ? static_cast<int>(index)
                                                                         : -1;
}

// ---- Commands --------------------------------------------------------------

std::string SixFieldCommand(const std::string& password, int key, const std::string& upper,
                            const std::string& lower, const std::string& startZero,
                            const std::string& mode, const std::string& alertHigh,
                            const std::string& alertLow) {
    // The field order is upper, lower, start zero, mode, alert high, alert low, the same order
    // replies are read back in; the key is two digits, e.g. key 3 gives "#AD03:".
    return CFormat("%s#AD%02d:%s,%s,%s,%s,%s,%s#", password.c_str(), key, upper.c_str(),
                   lower.c_str(), startZero.c_str(), mode.c_str(), alertHigh.c_str(),
                   alertLow.c_str());
}

std::string ThreeFieldCommand(const std::string& password, int key, const std::string& mode,
                              const std::string& alertHigh, const std::string& alertLow) {
    return CFormat("%s#AD%02d:%s,%s,%s#", password.c_str(), key, mode.c_str(), alertHigh.c_str(),
                   alertLow.c_str());
}

namespace {

CommandBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message), true); }

CommandBuild SendThenRemember(int code, std::string text) {
    // Commands built through this are remembered only after they are sent.
    return CommandBuild::Send(code, std::move(text), Remember::AfterSend);
}

// The first empty field's message, in the order given; empty when all are filled.
struct Needed {
    // Held by reference: the strings must outlive the FirstEmpty call, which the row fields and
    // the temporaries in each call's argument list do.
    const std::string& text;
    std::string message;
};
std::string FirstEmpty(std::initializer_list<Needed> fields) {
    // Returns at the first empty text, so only one message shows even when several fields are
    // empty.
    for (const Needed& f : fields)
        if (f.text.empty()) return f.message;
    return {};
}

// The six-field row's empty checks: mode, Lower, Upper, Start Zero, Alert
// High, Alert Low. between goes after the name before "Start Zero".
std::string FirstEmptyOfSix(const RowFields& row, const std::string& modeMessage,
                            const std::string& name, const std::string& between) {
    const RowTexts& l = row.limits;
    // Lower is checked before upper, unlike the command's order. With the humidity arguments an
    // empty start zero gives "Humidity Sensor Start Zero is empty".
    return FirstEmpty({{row.mode, modeMessage},
                       {l.lower, name + " Lower limit is empty"},
                       {l.upper, name + " Upper limit is empty"},
                       {l.startZero, name + between + "Start Zero is empty"},
                       {l.alertHigh, name + " Alert High is empty"},
                       {l.alertLow, name + " Alert Low is empty"}});
}

}  // namespace

CommandBuild BuildHumidityCommand(const AnalogVariant& v, const std::string& password,
                                  const RowFields& row, bool calibrated, bool calibrating) {
    // Calibration is checked before any field, so an uncalibrated row is refused even when
    // complete.
    if (!calibrated) return Refuse("Please Calibration Actual Humidity first!");
    if (std::string m = FirstEmptyOfSix(row, "Please select Humidity Sensor Alarm Type!",
                                        "Humidity Sensor", " ");
        !m.empty())
        return Refuse(m);
    const RowTexts& l = row.limits;
    std::string text = SixFieldCommand(password, HumidityKey(v), l.upper, l.lower, l.startZero,
                                       ModeDigitOf(row.mode), l.alertHigh, l.alertLow);
    // The calibration's send goes under CODE_CALIBRATION_1 and is not remembered; every other
    // humidity send is remembered under CODE_HUMIDITY.
    if (calibrating) return CommandBuild::Send(CODE_CALIBRATION_1, std::move(text), Remember::No);
    return SendThenRemember(CODE_HUMIDITY, std::move(text));
}

CommandBuild BuildTemperatureCommand(const AnalogVariant& v, const std::string& password, int which,
                                     const RowFields& row) {
    std::string select = CFormat("Please select Temperature Sensor_%d Alarm Type!", which);
    std::string name = CFormat("Temperature Sensor_%d", which);
    // Model WM without sensors names row 1 the temperature sensor and any other row the instant
    // flow rate.
    if (!v.sensors && v.model == MODEL_TQ740_WM) {
        select = which == 1 ? "Please select Temperature Sensor Alarm Type!"
                            : "Please select  Instant Flow Rate Alarm Type!";
        name = which == 1 ? "Temperature Sensor" : " Instant Flow Rate";
    }
    const RowTexts& l = row.limits;
    // Only mode and the two alerts are checked; this command has no limit fields.
    if (std::string m = FirstEmpty({{row.mode, select},
                                    {l.alertHigh, name + " Alert High is empty"},
                                    {l.alertLow, name + " Alert Low is empty"}});
        !m.empty())
        return Refuse(m);
    // Any which other than 1 is filed under CODE_TEMPERATURE_2.
    return SendThenRemember(which == 1 ? CODE_TEMPERATURE_1 : CODE_TEMPERATURE_2,
                            ThreeFieldCommand(password, TemperatureKey(v, which),
                                              ModeDigitOf(row.mode), l.alertHigh, l.alertLow));
}

CommandBuild BuildSensorCommand(const std::string& password, int sensor, const RowFields& row) {
    const std::string name = CFormat("Temperature Sensor_%d", sensor);
    const RowTexts& l = row.limits;
    if (std::string m = FirstEmpty({{row.mode, "Please select " + name + " Alarm Type!"},
                                    {l.alertHigh, name + " Alert High is empty"},
                                    {l.alertLow, name + " Alert Low is empty"}});
        !m.empty())
        return Refuse(m);
    // Upper, lower and start zero come from the fixed kSensor values; only mode and the alerts
    // come from the row.
    return SendThenRemember(
        SensorCode(sensor),
        SixFieldCommand(password, SensorKey(sensor), kSensorUpper, kSensorLower, kSensorStartZero,
                        ModeDigitOf(row.mode), l.alertHigh, l.alertLow));
}

CommandBuild BuildChannelCommand(const std::string& password, const std::string& channel,
                                 const std::vector<std::string>& names, const RowFields& row,
                                 int analogCount) {
    // Only a listed channel: a typed name could reach the humidity key.
    if (std::find(names.begin(), names.end(), channel) == names.end())
        return Refuse("Please select Analog Channel!");
    if (std::string m =
            FirstEmptyOfSix(row, "Please select Analog Channel Alarm Type!", "Analog Channel", "");
        !m.empty())
        return Refuse(m);
    // The last two characters are the number, e.g. "Analog_03" gives 3.
    const int n = static_cast<int>(AtoL(channel.substr(channel.size() - 2)));
    // With more than four analog channels the key equals the number, otherwise it is one less:
    // "Analog_03" goes to key 3 with six channels and to key 2 with four. The memory code always
    // adds n.
    const int key = analogCount > 4 ? n : n - 1;
    const RowTexts& l = row.limits;
    return SendThenRemember(CODE_ANALOG_CHANNEL + n,
                            SixFieldCommand(password, key, l.upper, l.lower, l.startZero,
                                            ModeDigitOf(row.mode), l.alertHigh, l.alertLow));
}
