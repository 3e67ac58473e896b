/*
 * Holds the S-model analog page's row table and turns a row's texts into a checked command.
 * CheckList lists the fields to test, FirstRefusal returns the first failing message, RowText lays
 * the fields out in the device's order, and BuildRowCommand wraps the text with its send and
 * memory codes. The RS485 and delay builders follow the same refuse-or-send pattern. SFieldRule
 * builds the focus-loss comparisons from per-field bound tables.
 */
#include "pages/models/s_analog/SAnalogCommands.h"

#include "link/FieldRules.h"
#include "link/Text.h"
#include "pages/setup/analog/AnalogCommands.h"

// ---- Rows ------------------------------------------------------------------

const std::vector<SRow>& SAnalogRows() {
    using K = SRowKind;
    // A function-local static builds the table once on first use and returns the same reference
    // after that. The analog and MODBUS codes rise by one per row from their first code.
    // Temperature 2 has no Upper or Lower control and uses the hidden start-zero id. Pulse rows
    // have no alert columns.
    static const std::vector<SRow> rows = {
        {K::Humidity,
         "Humidity:",
         "Humidity Sensor",
         "AD00",
         CODE_S_HUMIDITY,
         1236,
         1237,
         {1184, 1185, 1186, 1191, 1192}},
        {K::Analog,
         "Analog Channel 1:",
         "Analog Channel 1",
         "AD01",
         CODE_S_ANALOG_1,
         1142,
         1134,
         {1189, 1187, 1188, 1171, 1172}},
        {K::Analog,
         "Analog Channel 2:",
         "Analog Channel 2",
         "AD02",
         CODE_S_ANALOG_1 + 1,
         1147,
         1140,
         {1139, 1135, 1136, 1137, 1138}},
        {K::Analog,
         "Analog Channel 3:",
         "Analog Channel 3",
         "AD03",
         CODE_S_ANALOG_1 + 2,
         1154,
         1149,
         {1148, 1143, 1144, 1145, 1146}},
        {K::Analog,
         "Analog Channel 4:",
         "Analog Channel 4",
         "AD04",
         CODE_S_ANALOG_1 + 3,
         1161,
         1156,
         {1155, 1150, 1151, 1152, 1153}},
        {K::Analog,
         "Analog Channel 5:",
         "Analog Channel 5",
         "AD05",
         CODE_S_ANALOG_1 + 4,
         1168,
         1163,
         {1162, 1157, 1158, 1159, 1160}},
        {K::Analog,
         "Analog Channel 6:",
         "Analog Channel 6",
         "AD06",
         CODE_S_ANALOG_1 + 5,
         1173,
         1170,
         {1169, 1164, 1165, 1166, 1167}},
        {K::Temperature2,
         "Temperature 2:",
         "Temperature Sensor",
         "AD14",
         CODE_S_TEMPERATURE_2,
         1177,
         1190,
         {0, 0, SControl::Temperature2StartZero, 1175, 1176}},
        {K::ModbusAnalog,
         "Analog Channel 7:",
         "Analog Channel 7",
         "MUS1",
         CODE_S_MODBUS_1,
         1178,
         1196,
         {1193, 1194, 1195, 1197, 1198}},
        {K::ModbusAnalog,
         "Analog Channel 8:",
         "Analog Channel 8",
         "MUS2",
         CODE_S_MODBUS_1 + 1,
         1179,
         1204,
         {1199, 1200, 1203, 1201, 1202}},
        {K::ModbusAnalog,
         "Analog Channel 9:",
         "Analog Channel 9",
         "MUS3",
         CODE_S_MODBUS_1 + 2,
         1180,
         1210,
         {1205, 1206, 1209, 1207, 1208}},
        {K::ModbusAnalog,
         "Analog Channel 10:",
         "Analog Channel 10",
         "MUS4",
         CODE_S_MODBUS_1 + 3,
         1181,
         1216,
         {1211, 1212, 1215, 1213, 1214}},
        {K::ModbusPulse,
         "Pulse Channel 3:",
         "Puls Channel 3",
         "MUS5",
         CODE_S_MODBUS_1 + 4,
         1182,
         1220,
         {1217, 1218, 1219, 0, 0}},
        {K::ModbusPulse,
         "Pulse Channel 4:",
         "Puls Channel 4",
         "MUS6",
         CODE_S_MODBUS_1 + 5,
         1229,
         1224,
         {1221, 1222, 1223, 0, 0}},
        {K::ModbusPulse,
         "Pulse Channel 5:",
         "Puls Channel 5",
         "MUS7",
         CODE_S_MODBUS_1 + 6,
         1234,
         1228,
         {1225, 1226, 1227, 0, 0}},
        {K::ModbusPulse,
         "Pulse Channel 6:",
         "Puls Channel 6",
         "MUS8",
         CODE_S_MODBUS_1 + 7,
         1183,
         1233,
         {1230, 1231, 1232, 0, 0}},
    };
    return rows;
}

// ---- Combos ----------------------------------------------------------------

std::vector<std::string> BaudRateEntries() {
    // The position in this list is what gets sent, not the text: selecting "03_9600" sends 3.
    return {"03_1200", "03_2400", "03_4800", "03_9600", "03_19200",
            "04_1200", "04_2400", "04_4800", "04_9600", "04_19200"};
}

std::vector<std::string> ParityEntries() { return {"None", "Odd", "Even"}; }

std::vector<std::string> DataTypeEntries(SRowKind kind) {
    // Example: a pulse row gets "0" to "7"; every other kind gets "0" to "3".
    const int count = kind == SRowKind::ModbusPulse ? 8 : 4;
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(std::to_string(i));
    return entries;
}

int ComboIndexOf(const std::string& field, int count) {
    const long index = AtoL(field);
    // For field "2" and count 4 the result is 2; for "5", or any negative number, it is -1.
    return index >= 0 && index < count ? static_cast<int>(index) : -1;
}

// ---- Commands --------------------------------------------------------------

namespace {

CommandBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message), true); }

// Sent first, then remembered under memory.
CommandBuild Sent(int code, std::string text, int memory) {
    // When the memory code equals the send code, 0 is passed instead, so only a distinct memory
    // code, such as the RS485 or delay one, reaches the build.
    return CommandBuild::Send(code, std::move(text), Remember::AfterSend, 0,
                              memory == code ? 0 : memory);
}

// One entry of a row's check list: the field must be filled, and where
// framing is set it must not hold a character that ends the command early
// or that the 8-bit set cannot carry.
struct Check {
    // A reference into the caller's SRowTexts, so a Check list must be used while those texts are
    // alive, as BuildRowCommand does at once.
    const std::string& text;
    std::string emptyMessage;
    bool framing = false;
    bool unencodable = false;
};

constexpr const char* kInvalidChar = "have invalid char!";

// The first refusal of the list, in order; empty when every field passes.
std::string FirstRefusal(const std::vector<Check>& checks) {
    // Each field is tested fully before the next: emptiness first, then the unencodable flag, then
    // the framing test. An empty SADR therefore reports emptiness even when the DADR holds a bad
    // character.
    for (const Check& c : checks) {
        if (c.text.empty()) return c.emptyMessage;
        // The unencodable flag counts only on fields marked framing, so the data type and the mode
        // never give "have invalid char!".
        if (c.framing && c.unencodable) return kInvalidChar;
        if (c.framing && !IsFramingSafe(FieldKind::ListedField, c.text)) return kInvalidChar;
    }
    return {};
}

std::vector<Check> CheckList(const SRow& row, const SRowTexts& t) {
    const std::string& n = row.name;
    const auto& c = t.columns;
    switch (row.kind) {
        case SRowKind::Humidity:
        case SRowKind::Analog:
            // Lower (c[1]) is checked before Upper (c[0]), so with both empty the Lower message
            // shows.
            return {{t.mode, "Please select " + n + " Alarm Type!"},
                    {c[1], n + " Lower limit is empty"},
                    {c[0], n + " Upper limit is empty"},
                    {c[2], n + " Start Zero is empty"},
                    {c[3], n + " Alert High is empty"},
                    {c[4], n + " Alert Low is empty"}};
        case SRowKind::Temperature2:
            // Temperature 2 checks only its mode and the two alerts, matching the three fields its
            // text carries.
            return {{t.mode, "Please select " + n + " Alarm Type!"},
                    {c[3], n + " Alert High is empty"},
                    {c[4], n + " Alert Low is empty"}};
        case SRowKind::ModbusAnalog:
        case SRowKind::ModbusPulse:
            break;
    }
    // On MODBUS rows the mode is checked after SADR, DADR and the data type, unlike the AD rows
    // where it comes first; only SADR and DADR get the framing test.
    std::vector<Check> checks = {
        {c[kSadrColumn], "Please Set " + n + " MODBUS SADR !", true, t.unencodable[kSadrColumn]},
        {c[kDadrColumn], "Please Set " + n + " MODBUS DADR !", true, t.unencodable[kDadrColumn]},
        {c[kDataTypeColumn], "Please Select " + n + "  MODBUS Data_TYPE !"},
        {t.mode, "Please Select " + n + " Operation Mode !"}};
    // Pulse rows stop at four checks because their text carries no alerts.
    if (row.kind == SRowKind::ModbusAnalog) {
        checks.push_back({c[3], n + " Alert High is empty"});
        checks.push_back({c[4], n + " Alert Low is empty"});
    }
    return checks;
}

std::string RowText(const SRow& row, const std::string& password, const SRowTexts& t) {
    const std::string mode = ModeDigitOf(t.mode);
    const auto& c = t.columns;
    switch (row.kind) {
        case SRowKind::Temperature2:
            // Example: password "pw", mode digit 1 and alerts 30 and 10 give "pw#AD14:1,30,10#".
            return password + "#" + row.key + ":" + mode + "," + c[3] + "," + c[4] + "#";
        case SRowKind::Humidity:
        case SRowKind::Analog:
        case SRowKind::ModbusAnalog:
            // Six fields: the five columns with the mode after the third.
            return password + "#" + row.key + ":" + c[0] + "," + c[1] + "," + c[2] + "," + mode +
                   "," + c[3] + "," + c[4] + "#";
        case SRowKind::ModbusPulse:
            break;
    }
    // Pulse rows end at the mode: SADR 1, DADR 40 and data type 3 with mode digit m give
    // "pw#MUS5:1,40,3,m#".
    return password + "#" + row.key + ":" + c[0] + "," + c[1] + "," + c[2] + "," + mode + "#";
}

}  // namespace

CommandBuild BuildRowCommand(const SRow& row, const std::string& password, const SRowTexts& texts,
                             bool calibrated, bool calibrating) {
    const bool humidity = row.kind == SRowKind::Humidity;
    // An uncalibrated humidity row is refused before any of its fields are looked at.
    if (humidity && !calibrated) return Refuse("Please Calibration Actual Humidity first!");
    if (std::string m = FirstRefusal(CheckList(row, texts)); !m.empty()) return Refuse(m);
    std::string text = RowText(row, password, texts);
    // While the calibration runs, the humidity row goes out under the chain's default-row code
    // with no memory code, so it is not remembered. Otherwise Sent remembers it under the row's
    // own code after sending.
    if (humidity && calibrating)
        return CommandBuild::Send(kSCalibrationCodes.defaultRow, std::move(text));
    return Sent(row.code, std::move(text), row.code);
}

std::string Rs485Text(const std::string& password, const std::string& baud,
                      const std::string& parity) {
    return password + "#BT:" + baud + "," + parity + "#";
}

std::string DelayText(const std::string& password, const std::string& delay) {
    return password + "#DY:" + delay + "#";
}

CommandBuild BuildRs485Command(const std::string& password, int baud, int parity) {
    // Baud is checked before parity, so with neither selected the baud message shows.
    if (baud < 0) return Refuse("Please Select RS485-COM Baud Rate !");
    if (parity < 0) return Refuse("Please Select RS485-COM Party !");
    // Both selections go out as list positions: baud 3 and parity 2 give "pw#BT:3,2#".
    return Sent(CODE_S_RS485_SEND,
                Rs485Text(password, std::to_string(baud), std::to_string(parity)),
                CODE_S_RS485_MEMORY);
}

namespace {

constexpr std::size_t kDelayWidth = 4;

bool IsDelayText(const std::string& text) {
    for (char c : text)
        if (c != ' ' && (c < '0' || c > '9')) return false;
    return true;
}

}  // namespace

CommandBuild BuildDelayCommand(const std::string& password, const std::string& delay) {
    // Length is tested first, then characters, then emptiness. "12345" is refused as too long
    // before its characters are looked at, and an empty delay passes the first two tests and gets
    // the last message.
    if (DelayTooLong(delay)) return Refuse("RS485-COM Delay Setup over 4 byte!");
    if (!IsDelayText(delay)) return Refuse(kInvalidChar);
    if (delay.empty()) return Refuse("Please Set RS485-COM Delay !");
    return Sent(CODE_S_DELAY_SEND, DelayText(password, delay), CODE_S_DELAY_MEMORY);
}

// ---- Delay edit ------------------------------------------------------------

std::string PaddedDelay(const std::string& text) {
    // The padded text is used when PadField returns one; otherwise the typed text is kept
    // unchanged.
    return PadField(text, kDelayWidth).text.value_or(text);
}

// The size is counted in bytes: four characters pass and a fifth fails.
bool DelayTooLong(const std::string& text) { return text.size() > kDelayWidth; }

// ---- Field checks ----------------------------------------------------------

ChannelField ColumnField(std::size_t column) { return static_cast<ChannelField>(column); }

namespace {

using F = ChannelField;

// One comparison a field must hold against a partner field, with the message ending shown when it
// fails.
struct Bound {
    F partner;
    Compare must;
    const char* ending;
};

// Each field is bound to the other limits it constrains. For example, Upper must be at least
// Lower, Alert High and Alert Low. Start Zero is compared only with Upper and Lower, and no field
// takes Start Zero as a partner.
std::vector<Bound> LimitBounds(F field) {
    using C = Compare;
    switch (field) {
        case F::Upper:
            return {{F::Lower, C::GreaterOrEqual, "(Upper limit >= Lower limit )!"},
                    {F::AlertHigh, C::GreaterOrEqual, "(Upper limit >= Alert High )!"},
                    {F::AlertLow, C::GreaterOrEqual, "(Upper limit >=  Alert Low )!"}};
        case F::Lower:
            return {{F::Upper, C::LessOrEqual, "(Lower limit <= Upper limit)!"},
                    {F::AlertHigh, C::LessOrEqual, "(Lower limit <= Alert High)!"},
                    {F::AlertLow, C::LessOrEqual, "(Lower limit <= Alert Low)!"}};
        case F::StartZero:
            return {{F::Upper, C::LessOrEqual, "(Start Zero <= Upper limit )!"},
                    {F::Lower, C::GreaterOrEqual, "(Start Zero >= Lower limit )!"}};
        case F::AlertHigh:
            return {{F::Upper, C::LessOrEqual, "(Alert High <= Upper limit )!"},
                    {F::Lower, C::GreaterOrEqual, "(Alert High >= Lower Limit )!"},
                    {F::AlertLow, C::GreaterOrEqual, "(Alert High >= Alert Low )!"}};
        case F::AlertLow:
            break;
    }
    // Alert Low falls through to here: at most Upper, at least Lower, at most Alert High.
    return {{F::Upper, C::LessOrEqual, "(Alert Low <= Upper limit)!"},
            {F::Lower, C::GreaterOrEqual, "(Alert Low >= Lower Limit)!"},
            {F::AlertHigh, C::LessOrEqual, "(Alert Low <= Alert High)!"}};
}

std::vector<Bound> AlertBounds(F field) {
    // Rows without upper and lower limits compare only the two alerts with each other. Any field
    // other than Alert High gets the Alert Low bound, so only the two alerts may be passed in, as
    // SFieldRule ensures.
    if (field == F::AlertHigh)
        return {{F::AlertLow, Compare::GreaterOrEqual, "(Alert High >= Alert Low )!"}};
    return {{F::AlertHigh, Compare::LessOrEqual, "(Alert Low <= Alert High)!"}};
}

const char* FieldWord(F field) {
    switch (field) {
        case F::Upper:
            return "Upper limit";
        case F::Lower:
            return "Lower limit";
        case F::StartZero:
            return "m_zero";
        case F::AlertHigh:
            return "Alert High";
        case F::AlertLow:
            break;
    }
    return "Alert Low";
}

}  // namespace

std::optional<FieldRule> SFieldRule(const SRow& row, ChannelField field) {
    std::vector<Bound> bounds;
    const bool alert = field == F::AlertHigh || field == F::AlertLow;
    switch (row.kind) {
        case SRowKind::Humidity:
        case SRowKind::Analog:
            bounds = LimitBounds(field);
            break;
        case SRowKind::Temperature2:
        case SRowKind::ModbusAnalog:
            // On Temperature 2 and MODBUS analog rows the three non-alert columns get no rule; on
            // MODBUS rows those columns hold SADR, DADR and the data type.
            if (!alert) return std::nullopt;
            bounds = AlertBounds(field);
            break;
        case SRowKind::ModbusPulse:
            return std::nullopt;
    }
    FieldRule rule;
    // Example: Analog Channel 1's Upper field gives the stem "Analog Channel 1 Upper limit" and a
    // first bound whose message reads "Please Confirm Analog Channel 1 (Upper limit >= Lower limit
    // )!".
    rule.stem = row.name + " " + FieldWord(field);
    rule.skipEmptyPartners = true;
    rule.compareTyped = true;
    // Bounds keep their table order, so the partners are checked in that order.
    for (const Bound& b : bounds)
        rule.bounds.push_back({b.partner, b.must, "Please Confirm " + row.name + " " + b.ending});
    return rule;
}
