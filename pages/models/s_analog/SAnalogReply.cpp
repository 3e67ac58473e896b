/*
 * Turns the device's reply texts into an SPageFill: the edit texts, combo indexes and remembered
 * set commands the page applies. ReadSBlock2 walks SAnalogRows() with humidity and temperature 2
 * first. It splits each row's keyed value into as many fields as that kind sends, lets FillRow
 * place them into the row's controls, and rebuilds the row's set command from the same fields.
 * ReadRs485Settings reads baud and parity from "BT:" and the delay from "DY:" independently, so
 * either can be filled without the other. No widget is touched here.
 */
#include "pages/models/s_analog/SAnalogReply.h"

#include <optional>

#include "link/ReplyParse.h"
#include "pages/models/s_analog/SAnalogCommands.h"
#include "pages/setup/analog/AnalogCommands.h"
#include "pages/setup/analog/AnalogReply.h"

namespace {

// Number of comma-separated fields a row's value carries, the same count its set command sends:
// temperature 2 has mode and two alerts, a MODBUS pulse row has four, and every six-field kind
// falls through to 6.
std::size_t FieldCount(SRowKind kind) {
    switch (kind) {
        case SRowKind::Temperature2:
            return 3;
        case SRowKind::ModbusPulse:
            return 4;
        case SRowKind::Humidity:
        case SRowKind::Analog:
        case SRowKind::ModbusAnalog:
            break;
    }
    return 6;
}

// The command of a row from its fields as received: they stand in the
// command's order.
std::string RememberedText(const std::string& password, const SRow& row,
                           const std::vector<std::string>& fields) {
    // Example: password "pw", key "K" and fields {"1","","3"} give "pw#K:1,,3#"; an empty field
    // keeps its comma, so every field stays in its position.
    std::string text = password + "#" + row.key + ":";
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + fields[i];
    return text + "#";
}

void FillRow(SPageFill& fill, const SRow& row, const std::vector<std::string>& f) {
    // The number of mode entries is the range ComboIndexOf checks the mode field against.
    const int modes = static_cast<int>(ModeEntries().size());
    const auto& id = row.ids;
    auto edit = [&fill](int control, const std::string& text) {
        fill.edits.emplace_back(control, text);
    };
    switch (row.kind) {
        case SRowKind::Temperature2:
            // Temperature 2 carries only mode, alert high and alert low; the alerts go to columns
            // 3 and 4.
            edit(id[3], f[1]);
            edit(id[4], f[2]);
            fill.selections.emplace_back(row.modeId, ComboIndexOf(f[0], modes));
            return;
        case SRowKind::Humidity:
        case SRowKind::Analog:
            // Six fields in command order: upper, lower, start zero, mode, alert high, alert low.
            // Field 3 goes to the mode combo, so columns 3 and 4 take f[4] and f[5].
            edit(id[0], f[0]);
            edit(id[1], f[1]);
            edit(id[2], f[2]);
            edit(id[3], f[4]);
            edit(id[4], f[5]);
            fill.selections.emplace_back(row.modeId, ComboIndexOf(f[3], modes));
            return;
        case SRowKind::ModbusAnalog:
        case SRowKind::ModbusPulse:
            break;
    }
    edit(id[kSadrColumn], f[0]);
    edit(id[kDadrColumn], f[1]);
    // Only the MODBUS analog row has six fields; a pulse row is split into four, so f[4] and f[5]
    // exist only here.
    if (row.kind == SRowKind::ModbusAnalog) {
        edit(id[3], f[4]);
        edit(id[4], f[5]);
    }
    fill.selections.emplace_back(row.modeId, ComboIndexOf(f[3], modes));
    // Each kind has its own data type list, so the range comes from DataTypeEntries for this row's
    // kind.
    fill.selections.emplace_back(
        id[kDataTypeColumn],
        ComboIndexOf(f[2], static_cast<int>(DataTypeEntries(row.kind).size())));
}

}  // namespace

SPageFill ReadSBlock2(const std::string& reply, const std::string& password) {
    SPageFill fill;
    // A reply that says nothing returns an empty fill, so even the always-filled rows keep what
    // they showed.
    if (SaysNothing(reply)) return fill;
    // Humidity and temperature 2 first and always, then the rows the reply carries.
    std::vector<const SRow*> order;
    for (const SRow& row : SAnalogRows())
        if (row.kind == SRowKind::Humidity || row.kind == SRowKind::Temperature2)
            order.push_back(&row);
    for (const SRow& row : SAnalogRows())
        if (row.kind != SRowKind::Humidity && row.kind != SRowKind::Temperature2)
            order.push_back(&row);

    for (const SRow* row : order) {
        const std::vector<std::string> fields =
            SplitAdValue(GetFieldValue(reply, row->key + ":"), FieldCount(row->kind));
        const bool always = row->kind == SRowKind::Humidity || row->kind == SRowKind::Temperature2;
        // Temperature 2 sends its mode first; every other kind sends it fourth, and all of those
        // have at least four fields.
        const std::string& mode = fields[row->kind == SRowKind::Temperature2 ? 0 : 3];
        // A row other than humidity or temperature 2 whose mode comes back empty is neither filled
        // nor remembered.
        if (!always && mode.empty()) continue;
        FillRow(fill, *row, fields);
        // The remembered command is built from the fields exactly as received, in the same order
        // the reply gave them.
        fill.remembered.emplace_back(row->code, RememberedText(password, *row, fields));
    }
    return fill;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SPageFill ReadRs485Settings(const std::string& reply, const std::string& password) {
    SPageFill fill;
    const int bauds = static_cast<int>(BaudRateEntries().size());
    const int parities = static_cast<int>(ParityEntries().size());
    // The check p + 5 < size makes both digit positions valid. Example: "BT:3,1" at p = 0 reads
    // '3' at 3 and '1' at 5; the character at p + 4 is never looked at.
    if (const std::size_t p = reply.find("BT:"); p != std::string::npos && p + 5 < reply.size() &&
                                                 IsDigit(reply[p + 3]) && IsDigit(reply[p + 5])) {
        const std::string baud(1, reply[p + 3]);
        const std::string parity(1, reply[p + 5]);
        const int baudIndex = ComboIndexOf(baud, bauds);
        const int parityIndex = ComboIndexOf(parity, parities);
        // A setting the lists do not hold is not one to send back.
        if (baudIndex >= 0 && parityIndex >= 0) {
            fill.selections.emplace_back(SControl::BaudRate, baudIndex);
            fill.selections.emplace_back(SControl::Parity, parityIndex);
            fill.remembered.emplace_back(CODE_S_RS485_MEMORY, Rs485Text(password, baud, parity));
        }
    }
    // Without its ";" the delay may have been cut short.
    if (const std::optional<std::string> delay = GetValueUpTo(reply, "DY:")) {
        fill.edits.emplace_back(SControl::Delay, *delay);
        fill.remembered.emplace_back(CODE_S_DELAY_MEMORY, DelayText(password, *delay));
    }
    return fill;
}
