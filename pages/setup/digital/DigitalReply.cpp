/*
 * Reads block 2's ";PA:" value back into one mode text per row of the Digital Channel list. It
 * indexes the same option sets the command side uses, so each digit returns the mode that wrote
 * it. ReadDigitalModes picks the set per row by model, mirroring DigitalRowChoices and the two
 * scales of RowDigit. It also rebuilds the PA command for the remembered commands.
 */
#include "pages/setup/digital/DigitalReply.h"

#include "link/CommandCodes.h"
#include "link/CommandState.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "pages/setup/digital/DigitalCommands.h"

namespace {

// The mode at a digit of a set; empty when the set has none there.
std::string Entry(const std::vector<std::string>& set, int digit) {
    // A digit past the set's end, such as 4 in the alarm set, gives empty text.
    return digit >= 0 && static_cast<std::size_t>(digit) < set.size() ? set[digit] : std::string();
}

// The power-source row reads 0 and 1 alike as "No Alarm".
std::string PowerEntry(int digit) { return Entry(DigitalPowerSet(), digit >= 1 ? digit - 1 : 0); }

}  // namespace

std::optional<DigitalReadBack> ReadDigitalModes(const std::string& reply, int model, int rowCount,
                                                const std::string& password) {
    if (reply.empty()) return std::nullopt;
    DigitalReadBack r;
    const std::string v = GetFieldValue(reply, ";PA:");
    r.remembered = {CODE_DIGITAL_MODES, DeviceCommand(password, "PA:" + v)};
    // Rows left at nullopt keep their current text.
    r.modes.assign(rowCount > 0 ? static_cast<std::size_t>(rowCount) : 0, std::nullopt);

    const int length = static_cast<int>(v.size());
    // A character that is no digit, or none, counts as 0.
    auto d = [&](int i) { return i < length && v[i] >= '0' && v[i] <= '9' ? v[i] - '0' : 0; };
    // Rows beyond the list are dropped, so a value longer than the list is cut to the list's
    // length.
    auto set = [&](int row, std::string text) {
        if (row >= 0 && row < rowCount) r.modes[row] = std::move(text);
    };
    const std::vector<std::string> input = DigitalInputSet();
    const std::vector<std::string> alarm = DigitalAlarmSet();

    switch (model) {
        case MODEL_TQ740_L:
        case MODEL_TQ740_WM:
            for (int i = 0; i < length; ++i) set(i, Entry(input, d(i)));
            break;
        case MODEL_TQ740_S:
            set(0, PowerEntry(d(0)));
            set(1, Entry(input, d(1)));
            set(2, Entry(input, d(2)));
            // The S's rows from 3 are on the short scale, so the digit is the alarm set's index.
            for (int i = 3; i < length; ++i) set(i, Entry(alarm, d(i)));
            break;
        case MODEL_VELKOR: {
            // Rows 1 to 3 use the long scale but offer no pulse mode, so digit 1 reads as
            // "Undefined".
            const std::vector<std::string> velkor = {
                DigitalMode::kDisable, DigitalMode::kUndefined, DigitalMode::kNormallyOpen,
                DigitalMode::kNormallyClosed, DigitalMode::kChangeState};
            set(0, PowerEntry(d(0)));
            for (int i = 1; i <= 3; ++i) set(i, Entry(velkor, d(i)));
            // Rows 4 to 8 read as On/Off whatever the value holds at those positions.
            for (int i = 4; i <= 8; ++i) set(i, DigitalMode::kOnOff);
            break;
        }
        default:
            set(0, PowerEntry(d(0)));
            // Rows 7 to 10 offer the alarm set but write long-scale digits, and those digits index
            // the input set.
            for (int i = 1; i < length; ++i) set(i, Entry(input, d(i)));
            if (model == MODEL_TQ740_HX)
                for (int i = 11; i <= 16; ++i) set(i, DigitalMode::kOnOff);
            break;
    }
    return r;
}
