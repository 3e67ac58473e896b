/*
 * Works out the Digital Channel page's content from the model index: the row names, the modes each
 * row offers, how many pulse rows stay, how far the pulse group shrinks, and the PA and LP
 * commands. The three option sets double as digit tables, because each set's index order matches
 * one scale in kModeDigits, so the read-back can index them with a digit. BuildInputModesCommand
 * looks up each row's text with RowDigit, which picks the scale by model and row. It refuses the
 * whole command as soon as one row has no digit.
 */
#include "pages/setup/digital/DigitalCommands.h"

#include "link/CommandCodes.h"
#include "link/CommandState.h"
#include "link/FieldRules.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/shared/ChannelModeList.h"

using namespace DigitalMode;

// Index order equals the long-scale digits: Disable 0, Pulse 1, NO 2, NC 3, Change State 4.
std::vector<std::string> DigitalInputSet() {
    return {kDisable, kPulse, kNormallyOpen, kNormallyClosed, kChangeState};
}

// Index order equals the short-scale digits: Disable 0, NO 1, NC 2, Change State 3.
std::vector<std::string> DigitalAlarmSet() {
    return {kDisable, kNormallyOpen, kNormallyClosed, kChangeState};
}

// Index plus one is the long-scale digit of the power row, except No Alarm, which is 0.
std::vector<std::string> DigitalPowerSet() {
    return {kNoAlarm, kPowerResume, kPowerLoss, kPowerResumeLoss};
}

std::vector<std::string> DigitalRowNames(int model, int inputCount) {
    std::vector<std::string> rows;
    // With more than four inputs there is a power-source row plus count - 1 numbered inputs: 17
    // rows on the HX, 9 on the Velkor, 11 otherwise. For example, on the Velkor rows 1 to 4 are
    // Digital Input_01 to _04 and rows 5 to 8 are _11 to _14.
    if (inputCount > 4) {
        const int count = model == MODEL_TQ740_HX ? 17 : model == MODEL_VELKOR ? 9 : 11;
        rows.push_back("Power Source");
        for (int row = 1; row < count; ++row) {
            // The Velkor's inputs after the fourth are numbered from 11.
            const int number = model == MODEL_VELKOR && row >= 5 ? row + 6 : row;
            rows.push_back(CFormat("Digital Input_%02d", number));
        }
        return rows;
    }
    static const char* const kFlowRows[] = {"Pulse Channel 01", "POS Total", "NEG Total",
                                            "Net Total"};
    // With four inputs or fewer there is no power row, and inputCount of at most 4 keeps i inside
    // the four flow names.
    for (int i = 0; i < inputCount; ++i)
        rows.push_back(model == MODEL_TQ740_WM ? kFlowRows[i]
                                               : CFormat("Digital Input_%02d", i + 1));
    return rows;
}

std::optional<std::vector<std::string>> DigitalRowChoices(int model, int row) {
    // The row bound is 17 for the HX and the Velkor and 11 for the rest; a row outside it gets
    // nullopt and is not edited.
    const int limit = model == MODEL_TQ740_HX || model == MODEL_VELKOR ? 17 : 11;
    if (row < 0 || row >= limit) return std::nullopt;
    switch (model) {
        case MODEL_TQ740_L:  // keeps the input set it was filled with
        case MODEL_TQ740_WM:
            return DigitalInputSet();
        case MODEL_TQ740_S:
            if (row == 0) return DigitalPowerSet();
            return row <= 2 ? DigitalInputSet() : DigitalAlarmSet();
        case MODEL_VELKOR:
            if (row == 0) return DigitalPowerSet();
            if (row <= 3) return DigitalAlarmSet();
            return std::vector<std::string>{kOnOff};
        default:
            if (row == 0) return DigitalPowerSet();
            if (row <= 6) return DigitalInputSet();
            if (row <= 10) return DigitalAlarmSet();
            return std::vector<std::string>{kOnOff};  // the HX's rows 11 to 16
    }
}

// Pulse rows 1 to this count stay; the page hides the rest.
int PulseRowCount(int model) {
    switch (model) {
        case MODEL_TQ740_L:
            return 4;
        case MODEL_TQ740_WM:
            return 1;
        case MODEL_TQ740_S:
            return 2;
        case MODEL_VELKOR:
            return 3;
        default:
            return 6;
    }
}

// Zero leaves the group at its built height.
int PulseGroupShortening(int model) {
    switch (model) {
        case MODEL_TQ740_L:
            return 50;
        case MODEL_TQ740_WM:
            return 170;
        case MODEL_TQ740_S:
            return 130;
        case MODEL_VELKOR:
            return 80;
        default:
            return 0;
    }
}

namespace {

// A mode text and its digit on each scale.
struct ModeDigits {
    const char* text;
    const char* longScale;   // nullptr: not on the scale
    const char* shortScale;  // nullptr: not on the scale
};

// "On/Off Channel" is not here: what it adds depends on the model and row.
constexpr ModeDigits kModeDigits[] = {
    {kDisable, "0", "0"},        {kPulse, "1", nullptr},   {kNormallyOpen, "2", "1"},
    {kNormallyClosed, "3", "2"}, {kChangeState, "4", "3"}, {kNoAlarm, "0", "0"},
    {kPowerResume, "2", "1"},    {kPowerLoss, "3", "2"},   {kPowerResumeLoss, "4", "3"},
};

// The digit of a mode text in a row, nullopt when the row cannot take it.
std::optional<std::string> RowDigit(int model, int row, const std::string& text) {
    // The short scale covers the S's rows from 3 and the Velkor's rows from 4. Every other row
    // uses the long scale, including the Velkor's alarm rows 1 to 3.
    const bool shortScale =
        (model == MODEL_TQ740_S && row >= 3) || (model == MODEL_VELKOR && row >= 4);
    // On/Off writes "0" in a Velkor row and adds nothing elsewhere, so the HX's rows 11 to 16
    // leave no trace in the PA value.
    if (text == kOnOff) return shortScale && model == MODEL_VELKOR ? "0" : "";
    for (const ModeDigits& m : kModeDigits) {
        if (text != m.text) continue;
        const char* digit = shortScale ? m.shortScale : m.longScale;
        // Pulse has no digit on the short scale, so a row holding it refuses the command.
        if (!digit) return std::nullopt;
        return std::string(digit);
    }
    // A text that is not in the table, such as an empty cell or "Undefined", has no digit.
    return std::nullopt;
}

}  // namespace

CommandBuild BuildInputModesCommand(const std::string& password, int model,
                                    const std::vector<std::string>& modes) {
    // Without rows (no status reply yet) there is nothing the device could take.
    if (modes.empty()) return CommandBuild::Refuse(kModeIncomplete, true);
    // Example on the S with four rows: "AC Power Loss Alarm" gives 3, "Pulse Channel Enable" 1 and
    // "Channel Disable" 0. Row 3 is on the short scale, where "NO - Close Triggered Alarm" gives
    // 1, so the command is "PA:3101".
    std::string digits;
    for (std::size_t row = 0; row < modes.size(); ++row) {
        const std::optional<std::string> digit = RowDigit(model, static_cast<int>(row), modes[row]);
        if (!digit) return CommandBuild::Refuse(kModeIncomplete, true);
        digits += *digit;
    }
    // The Velkor's nine rows give nine digits; with "00" added the value has eleven.
    if (model == MODEL_VELKOR) digits += "00";
    return CommandBuild::Send(CODE_DIGITAL_MODES, DeviceCommand(password, "PA:" + digits),
                              Remember::BeforeSend);
}

CommandBuild BuildPulseStartZeroCommand(const std::string& password, int n,
                                        const std::string& startZero) {
    if (startZero.empty()) return CommandBuild::Refuse(kPulseStartZeroEmpty, true);
    if (!IsFramingSafe(FieldKind::Field, startZero))
        return CommandBuild::Refuse("Pulse Start Zero is Illegal characters!", true);
    // The text is sent as given. n is not checked here and sets both the code offset and the LP
    // number: n = 3 sends "LP3:" under CODE_PULSE_START_ZERO + 3.
    return CommandBuild::Send(CODE_PULSE_START_ZERO + n,
                              DeviceCommand(password, CFormat("LP%d:", n) + startZero),
                              Remember::BeforeSend);
}
