/*
 * Describes the relay page without widgets: each model's alarm rows, the relay names, and the
 * commands that switch a relay, set its time lapse and pick its alarms. It also maps between the
 * alarm flag string and the rows. AlarmFlags writes one '0' or '1' per row and inserts the model's
 * unused positions, which takes the H, P, S and Velkor lists to 26 characters. OverviewRowOfFlag
 * and SelectionRowOfFlag go the other way, from a flag position to a row. Each command is
 * remembered under its code shifted by the relay number, so each relay keeps its own.
 */
#include "pages/setup/relay/RelayCommands.h"

#include <algorithm>

#include "link/CommandCodes.h"
#include "link/CommandState.h"
#include "link/FieldRules.h"
#include "link/Send.h"
#include "link/Text.h"

namespace {

// Both ends are included: first 1 and last 4 give four rows.
void AppendNumbered(std::vector<std::string>& rows, const char* format, int first, int last) {
    for (int i = first; i <= last; ++i) rows.push_back(CFormat(format, i));
}

}  // namespace

// Row counts: L 10, P 14, WM 8, H and Velkor 20, S 23, HX and LX 26. The padding in AlarmFlags and
// the row mappings follow this order.
std::vector<std::string> RelayAlarmRows(int model) {
    std::vector<std::string> rows;
    switch (model) {
        case MODEL_TQ740_L:
            rows = {"AD00", "AD01", "Humidity", "Temperature_1", "Temperature_2", "Power Input"};
            AppendNumbered(rows, "IN%d", 1, 4);
            break;
        case MODEL_TQ740_P:
            rows = {"Humidity", "Temperature_1", "Temperature_2", "Power Source"};
            AppendNumbered(rows, "IN%d", 1, 10);
            break;
        case MODEL_TQ740_HX:
        case MODEL_TQ740_LX:
            rows = {"Humidity"};
            AppendNumbered(rows, "AD%02d", 1, 12);
            rows.insert(rows.end(), {"Temperature_1", "Temperature_2", "Power Source"});
            AppendNumbered(rows, "IN%d", 1, 10);
            break;
        case MODEL_TQ740_WM:
            rows = {"AD Channel 00",    "AD Channel 01", "Temperature ", "Instant Flow Rate",
                    "Pulse Channel 01", "POS Total",     "NEG Total",    "Net Total"};
            break;
        case MODEL_TQ740_S:
            rows = {"Humidity"};
            AppendNumbered(rows, "AD%02d", 1, 10);
            rows.insert(rows.end(), {"Temperature 2", "Power Source"});
            AppendNumbered(rows, "IN%d", 1, 10);
            break;
        case MODEL_VELKOR:
            rows = {"Humidity"};
            AppendNumbered(rows, "AD%02d", 1, 6);
            AppendNumbered(rows, "Temperature_%d", 3, 8);
            rows.insert(rows.end(), {"Temperature_1", "Temperature_2", "Power Source"});
            AppendNumbered(rows, "IN%d", 1, 4);
            break;
        default:  // the H
            rows = {"Humidity"};
            AppendNumbered(rows, "AD%02d", 1, 6);
            rows.insert(rows.end(), {"Temperature_1", "Temperature_2", "Power Source"});
            AppendNumbered(rows, "IN%d", 1, 10);
            break;
    }
    return rows;
}

std::vector<std::string> RelayEntries(int count) {
    std::vector<std::string> entries;
    // The count is held between 2 and kMaxRelays, so a count of 0 still gives Relay_1 and Relay_2.
    AppendNumbered(entries, "Relay_%d", 1, std::max(2, std::min(count, kMaxRelays)));
    return entries;
}

std::optional<int> RelayNumber(const std::string& text, const std::vector<std::string>& entries) {
    // A text must both be in the offered list and parse, so "Relay_03" fails even though its
    // digits read as 3.
    if (std::find(entries.begin(), entries.end(), text) == entries.end()) return std::nullopt;
    static const std::string kPrefix = "Relay_";
    if (text.compare(0, kPrefix.size(), kPrefix) != 0 || text.size() == kPrefix.size())
        return std::nullopt;
    int number = 0;
    for (std::size_t i = kPrefix.size(); i < text.size(); ++i) {
        // Stopping once the number passes kMaxRelays keeps a long run of digits from overflowing
        // int.
        if (text[i] < '0' || text[i] > '9' || number > kMaxRelays) return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    if (number < 1 || number > kMaxRelays) return std::nullopt;
    return number;
}

// Example: relay 3 is remembered under code + 3 * CODE_RELAY_MEMORY_STEP.
int RelayMemoryCode(int code, int relay) { return code + CODE_RELAY_MEMORY_STEP * relay; }

std::string AlarmFlags(int model, const std::vector<std::string>& relayControl) {
    // The row after which the model's unused positions follow, and how many.
    int padAfter = -1;
    std::size_t padding = 0;
    // Resulting lengths: the H's 20 rows plus 6 zeros after AD06 make 26. The S's 23 plus 3 after
    // AD10 make 26. The Velkor's 20 plus 6 after its last row make 26. The WM's 8 plus 1 after AD
    // Channel 01 make 9.
    switch (model) {
        case MODEL_TQ740_H:
            padAfter = 6, padding = 6;
            break;
        case MODEL_TQ740_WM:
            padAfter = 1, padding = 1;
            break;
        case MODEL_TQ740_S:
            padAfter = 10, padding = 3;
            break;
        case MODEL_VELKOR:
            padAfter = 19, padding = 6;
            break;
        default:
            break;
    }
    std::string flags;
    for (std::size_t row = 0; row < relayControl.size(); ++row) {
        flags += relayControl[row] == kRelayOn ? '1' : '0';
        // The padding is added only once the row it follows has been written, so a shorter list
        // gets none.
        if (static_cast<int>(row) == padAfter) flags.append(padding, '0');
    }
    // The P keeps the twelve analog positions after the humidity unused.
    if (model == MODEL_TQ740_P && !flags.empty()) flags.insert(1, 12, '0');
    return flags;
}

// Undoes AlarmFlags' padding: padded positions give nullopt and later positions move back. Example
// on the H: position 13 is row 7, Temperature_1.
std::optional<int> OverviewRowOfFlag(int model, int p) {
    if (p < 0) return std::nullopt;
    switch (model) {
        case MODEL_TQ740_H:
            if (p <= 6) return p;
            if (p <= 12) return std::nullopt;
            return p - 6;
        case MODEL_TQ740_WM:
            if (p <= 1) return p;
            if (p == 2) return std::nullopt;
            return p - 1;
        case MODEL_TQ740_S:
            if (p <= 10) return p;
            if (p <= 13) return std::nullopt;
            return p - 3;
        case MODEL_VELKOR:
            if (p <= 19) return p;
            return std::nullopt;
        default:
            return p;
    }
}

// Differs from OverviewRowOfFlag only for the H and the S. The H keeps positions up to 12 as they
// are and moves later ones back by six; the S keeps positions up to 13 and moves later ones back
// by three.
std::optional<int> SelectionRowOfFlag(int model, int i) {
    if (i < 0) return std::nullopt;
    switch (model) {
        case MODEL_TQ740_H:
            return i <= 12 ? i : i - 6;
        case MODEL_TQ740_S:
            return i <= 13 ? i : i - 3;
        default:
            return OverviewRowOfFlag(model, i);
    }
}

std::vector<std::string> SelectedRelayControl(int model, const std::string& flags, int rowCount) {
    // Every row starts empty, so a short string never shows another relay's flags.
    std::vector<std::string> control(rowCount > 0 ? static_cast<std::size_t>(rowCount) : 0);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::optional<int> row = SelectionRowOfFlag(model, static_cast<int>(i));
        // Any character other than '0' reads as On. A position that maps to nullopt or past the
        // list is skipped, and a later position mapped to the same row overwrites the earlier one.
        if (row && *row < rowCount) control[*row] = flags[i] == '0' ? kRelayOff : kRelayOn;
    }
    return control;
}

std::string FormatTimeLapse(const std::string& text) {
    // When PadNumber gives no text, the edit keeps what it holds.
    return PadNumber(text, 4).text.value_or(text);
}

namespace {

CommandBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message), true); }

// The command goes out under its own code; only the remembered slot shifts by the relay number.
CommandBuild Send(int code, int relay, const std::string& password, const std::string& body) {
    return CommandBuild::Send(code, DeviceCommand(password, body), Remember::BeforeSend, 0,
                              RelayMemoryCode(code, relay));
}

}  // namespace

CommandBuild BuildRelaySwitchCommand(const std::string& password, std::optional<int> relay,
                                     const std::string& onOff) {
    if (!relay) return Refuse(kNoRelay);
    // A switch text other than on or off builds nothing and shows no message. Example: relay 2 set
    // on sends "O2:1".
    if (onOff != kRelayOn && onOff != kRelayOff) return CommandBuild::Nothing();
    return Send(CODE_RELAY_SWITCH, *relay, password,
                CFormat("O%d:", *relay) + (onOff == kRelayOn ? "1" : "0"));
}

CommandBuild BuildTimeLapseCommand(const std::string& password, std::optional<int> relay,
                                   const std::string& timeLapse) {
    if (!relay) return Refuse(kNoRelay);
    // An empty time lapse sends nothing and shows nothing.
    if (timeLapse.empty()) return CommandBuild::Nothing();
    // The edit can hold a value the device sent: it must not break the framing.
    if (!IsFramingSafe(FieldKind::Field, timeLapse))
        return Refuse("Time Lapse is Illegal characters!");
    // Example: relay 1 with "0030" sends "OT1:0030".
    return Send(CODE_RELAY_TIME_LAPSE, *relay, password, CFormat("OT%d:", *relay) + timeLapse);
}

CommandBuild BuildAssociatedAlarmsCommand(const std::string& password, std::optional<int> relay,
                                          int model, const std::vector<std::string>& relayControl) {
    if (!relay) return Refuse(kNoRelay);
    // The flags are not checked for length here, so an empty list sends the OC prefix with no
    // flags after it.
    return Send(CODE_RELAY_ALARMS, *relay, password,
                CFormat("OC%d:", *relay) + AlarmFlags(model, relayControl));
}
