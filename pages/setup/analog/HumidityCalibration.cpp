/*
 * Runs the humidity auto calibration as a chain of device commands. Once the default row's reply
 * reports "success", a status query goes out; its reply holds the humidity reading, from which a
 * new Upper Limit is computed and sent as the final humidity row. CalibrationChain::OnReply passes
 * each reply to NextCalibrationStep and runs the chosen step after a short tick-timer pause, with
 * SetStepWaiting marking the pause. Failure and abandonment clear the profile's calibrated flag,
 * which also stops any step still waiting at the tick.
 */
#include "pages/setup/analog/HumidityCalibration.h"

#include <utility>

#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/PhoneBookEntry.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Text.h"
#include "link/Timer.h"

std::string g_strActualHumidityHSet2;
std::string g_strActualHumidityHSet2_1;
std::string g_strActualHumiditySSet2;

namespace {

constexpr double kMaxReading = 170;
constexpr double kMaxUpper = 170;
// The pause before each later step.
constexpr int kPauseMs = 10;

}  // namespace

HumidityRow DefaultCalibrationRow() {
    return {"Capture Enable", "100.0", "0.000", "0.000", "100.0", "0.000"};
}

// This differs from DefaultCalibrationRow only in its first field, which is left empty, and in its
// second, which is the computed upper.
HumidityRow CalibratedRow(const std::string& upper) {
    return {"", upper, "0.000", "0.000", "100.0", "0.000"};
}

// One model reads its humidity under "A02:"; every other model reads it under "A00:".
std::string HumidityReadingKey(int model) { return model == MODEL_TQ740_L ? "A02:" : "A00:"; }

std::string CalibrationStatusQuery(const std::string& queryPassword) {
    return queryPassword + "#STATUS#%";
}

// With an actual humidity of 50 and a reading of 40, the upper is 50 * 100 / 40 = 125, within the
// limit of 170. A reading of 0 or below is refused before the division, and an actual humidity of
// 0 gives 0, which is refused below.
std::optional<std::string> CalibratedUpper(const std::string& actualHumidity,
                                           const std::string& reading) {
    const double r = AtoF(reading);
    if (r <= 0 || r > kMaxReading) return std::nullopt;
    const std::string upper = FormatValue5(CFormat("%f", AtoF(actualHumidity) * 100 / r));
    if (upper == "F" || upper == "B") return std::nullopt;
    const double u = AtoF(upper);
    // An Upper Limit of 0 or below (no actual humidity) would calibrate the
    // channel to read nothing.
    if (u > kMaxUpper || u <= 0) return std::nullopt;
    return upper;
}

CalibrationStep NextCalibrationStep(const CalibrationCodes& codes, int pendingCode,
                                    const std::string& reply, int model,
                                    const std::string& actualHumidity, bool calibrated) {
    // Any reply that arrives after the calibrated flag has been cleared is ignored, so clearing
    // the flag ends the chain.
    if (reply.empty() || !calibrated) return {};
    if (pendingCode == codes.defaultRow) {
        if (reply.find("success") != std::string::npos)
            return {CalibrationAction::SendStatusQuery, {}};
        // A default-row reply without "success" simply stops the chain and leaves the flag as it
        // is.
        return {};
    }
    if (pendingCode != codes.statusQuery) return {};
    const std::string key = HumidityReadingKey(model);
    const std::size_t at = reply.find(key);
    // A missing key abandons without a message, while a key with an unusable reading fails with
    // the error box.
    if (at == std::string::npos) return {CalibrationAction::Abandon, {}};
    // The reading runs to the next ";"; without one it is empty.
    const std::string reading = GetFieldValue(reply, key, static_cast<int>(at));
    // The reading is read from where its key was found.
    if (auto upper = CalibratedUpper(actualHumidity, reading))
        return {CalibrationAction::SendFinalRow, *upper};
    return {CalibrationAction::Fail, {}};
}

namespace {

// The second command goes out without a ready check and is not remembered.
void SendCalibrationStatusQuery(const CalibrationCodes& codes) {
    SendDeviceCommand(codes.statusQuery,
                      CalibrationStatusQuery(GetCurrentDevice().m_strEnquiryPassword));
}

}  // namespace

CalibrationChain::CalibrationChain(const CalibrationCodes& codes, std::string& savedHumidity,
                                   CalibrationPage page)
    : m_codes(codes), m_strSavedHumidity(savedHumidity), m_page(std::move(page)) {}

// Cancelling stops the timer and drops the pending step before the chain goes away.
CalibrationChain::~CalibrationChain() { Cancel(); }

void CalibrationChain::OnReply(int pendingCode, const std::string& reply, int model,
                               const std::string& actualHumidity) {
    const CalibrationStep step =
        NextCalibrationStep(m_codes, pendingCode, reply, model, actualHumidity,
                            GetDeviceProfile().m_bHumidityCalibrated);
    switch (step.action) {
        case CalibrationAction::None:
            break;
        case CalibrationAction::SendStatusQuery:
            // The codes are captured by value, so the query does not read the chain when it runs.
            AfterThePause([codes = m_codes] { SendCalibrationStatusQuery(codes); });
            break;
        case CalibrationAction::SendFinalRow:
            // The row is computed when the step is scheduled; the step captures this, so it needs
            // the chain alive at the tick.
            AfterThePause([this, row = CalibratedRow(step.upper)] {
                m_page.writeLimits(row);
                m_page.sendHumidityRow();
            });
            break;
        case CalibrationAction::Fail:
            // Besides clearing the flag, a failure also forgets the saved actual humidity.
            g_DeviceProfile.m_bHumidityCalibrated = false;
            m_strSavedHumidity.clear();
            ShowError(CalibrationTexts{}.failure);
            break;
        case CalibrationAction::Abandon:
            g_DeviceProfile.m_bHumidityCalibrated = false;
            break;
    }
}

void CalibrationChain::Cancel() {
    // The waiting mark is cleared only when a step is pending, so cancelling an idle chain leaves
    // the mark alone.
    if (m_next) SetStepWaiting(false);
    m_next = nullptr;
    if (m_pause) m_pause->Stop();
}

void CalibrationChain::AfterThePause(std::function<void()> step) {
    // The timer is made once and reused. Calling this again before the tick replaces the pending
    // step and restarts the pause.
    if (!m_pause) {
        m_pause = MakeTickTimer();
        m_pause->onTick = [this] {
            m_pause->Stop();
            const std::function<void()> next = std::exchange(m_next, nullptr);
            // The wait ends before the step runs: the final row's send has
            // its own ready check.
            SetStepWaiting(false);
            // The step runs only if the flag is still set; for example, a failure during the pause
            // drops it.
            if (next && GetDeviceProfile().m_bHumidityCalibrated) next();
        };
    }
    m_next = std::move(step);
    SetStepWaiting(true);
    m_pause->Start(kPauseMs);
}
