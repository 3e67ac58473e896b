#pragma once
// The humidity auto calibration, without widgets. The operator enters the
// actual relative humidity; the page sets the humidity channel to a default
// range (first command), asks for the status (second command), derives the
// channel's Upper Limit from the sensor's reading and sends the calibrated
// row (third command). Each later step starts from the reply to the one
// before; this module decides what that reply leads to and runs it
// (CalibrationChain). The codes and the texts are data, so every analog page
// runs the same chain with its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/CommandCodes.h"

class TickTimer;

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
    SendStatusQuery,  // a pause of 10 ms, then the second command
    SendFinalRow,     // the pause, then CalibratedRow(upper) written and the humidity send
    Fail,             // failure message, flag cleared, saved actual humidity emptied
    Abandon,          // no reading in the reply: flag cleared, no message
};

struct CalibrationStep {
    CalibrationAction action = CalibrationAction::None;
    std::string upper;  // for SendFinalRow

    bool operator==(const CalibrationStep&) const = default;
};

// What a reply handed to the page leads to, by the code it answers. The
// actual humidity is the edit's current text. A chain that has ended (the
// calibrated flag cleared by a failure, a missing reading, Disconnect or
// Init) takes no further step.
CalibrationStep NextCalibrationStep(const CalibrationCodes& codes, int pendingCode,
                                    const std::string& reply, int model,
                                    const std::string& actualHumidity, bool calibrated);

// What an analog page does for its chain.
struct CalibrationPage {
    // Writes a row's five limits into the humidity edits; the mode stays.
    std::function<void(const HumidityRow&)> writeLimits;
    // The page's humidity send, with all its checks.
    std::function<void()> sendHumidityRow;
};

// The chain of one page after its start, the same on every analog page.
// A failure clears the calibrated flag and the saved actual humidity before
// its box shows: the box runs the event loop, and another reply may reach
// the page while it is open. A next command goes out once the pause after
// the reply has passed, from the program's timer, when the handling of the
// reply is over. During the pause the command that the step continues is
// still in progress (CommandState::m_bStepWaiting): every ready check refuses
// another command as while a reply is awaited. The chain alone sets and ends
// that wait. Only the chain's end comes in between: the page cancels the
// waiting step on Clear and when the link closes (Disconnect, a hang-up; the
// main window also clears the calibrated flag). Either way nothing of the
// step shows or goes out.
class CalibrationChain {
public:
    CalibrationChain(const CalibrationCodes& codes, std::string& savedHumidity,
                     CalibrationPage page);
    ~CalibrationChain();
    CalibrationChain(const CalibrationChain&) = delete;
    CalibrationChain& operator=(const CalibrationChain&) = delete;

    // A reply handed to the page (WM_ANALOG_REPLY) while pendingCode is the
    // command in progress.
    void OnReply(int pendingCode, const std::string& reply, int model,
                 const std::string& actualHumidity);
    // Drops the step waiting for its pause, if any, and ends its wait (the
    // page's Clear, the link closing).
    void Cancel();

private:
    void AfterThePause(std::function<void()> step);

    const CalibrationCodes m_codes;
    std::string& m_strSavedHumidity;
    CalibrationPage m_page;
    std::unique_ptr<TickTimer> m_pause;  // made when first needed
    std::function<void()> m_next;
};
