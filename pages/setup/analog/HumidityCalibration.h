#pragma once
// The humidity auto calibration, without widgets. The operator enters the
// actual relative humidity; the page sets the humidity channel to a default
// range (first command), asks for the status (second command), derives the
// channel's Upper Limit from the sensor's reading and sends the calibrated
// row (third command). Each later step starts from the reply to the one
// before; this module decides what that reply leads to. The codes and the
// texts are data, so every analog page runs the same chain with its own.

#include <optional>
#include <string>

#include "link/CommandCodes.h"

// The actual humidity the operator entered when a calibration started, one
// per analog page; they outlive the pages and last for the whole run.
extern std::string g_strActualHumidityHSet2;    // the page of models 0 to 5
extern std::string g_strActualHumidityHSet2_1;  // the page of model 7
extern std::string g_strActualHumiditySSet2;    // the S model's page

// The humidity row's fields as the humidity send reads them.
struct HumidityRow {
    std::string mode;  // a mode text of the combo
    std::string upper;
    std::string lower;
    std::string startZero;
    std::string alertHigh;
    std::string alertLow;

    bool operator==(const HumidityRow&) const = default;
};

// The row written when a calibration starts.
HumidityRow DefaultCalibrationRow();
// The row written after a good reading; the mode is left as the combo shows it
// (empty here).
HumidityRow CalibratedRow(const std::string& upper);

struct CalibrationCodes {
    int defaultRow;   // first command, not remembered
    int statusQuery;  // second command, not remembered
    int finalRow;     // third command, remembered
};
inline constexpr CalibrationCodes kAnalogCalibrationCodes{CODE_CALIBRATION_1, CODE_CALIBRATION_2,
                                                          CODE_HUMIDITY};

struct CalibrationTexts {
    std::string empty = "Actual Humidity is empty!";  // default box
    std::string failure =                             // "Error" box
        "Calibration Actual Humidity error.\nPlease check the Humidity hardware is connected "
        "correctly.";
};

// The key of the sensor's reading in the status reply: "A02:" for model
// index 1, "A00:" otherwise.
std::string HumidityReadingKey(int model);

// The second command: the query password, "#STATUS#" and "%".
std::string CalibrationStatusQuery(const std::string& queryPassword);

// The Upper Limit for an actual humidity and a sensor reading (both texts
// read by their leading number): actual * 100 / reading in the five-character
// form. nullopt when the reading is not above 0 and at most 170, or the
// result is not representable, above 170, or not above 0.
std::optional<std::string> CalibratedUpper(const std::string& actualHumidity,
                                           const std::string& reading);

enum class CalibrationAction {
    None,             // the reply ends nothing or the chain stops here
    SendStatusQuery,  // wait 10 ms, then the second command
    SendFinalRow,     // write CalibratedRow(upper), wait 10 ms, then the humidity send
    Fail,             // failure message, flag cleared, saved actual humidity emptied
    Abandon,          // no reading in the reply: flag cleared, no message
};

struct CalibrationStep {
    CalibrationAction action = CalibrationAction::None;
    std::string upper;  // for SendFinalRow

    bool operator==(const CalibrationStep&) const = default;
};

// What a reply handed to the page leads to, by the code it answers. The
// actual humidity is the edit's current text.
CalibrationStep NextCalibrationStep(const CalibrationCodes& codes, int pendingCode,
                                    const std::string& reply, int model,
                                    const std::string& actualHumidity);
