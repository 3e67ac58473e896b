// The S-model Analog Channel page's rows, senders, delay rules and the checks
// of its numeric edits.
#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <stdexcept>
#include <string>

#include "pages/models/s_analog/SAnalogCommands.h"

namespace {

// The password every S-model command here is built with; each expected text starts with it.
const std::string pw = "654321";
using K = SRowKind;

// The row of a kind and number as the page names it: Humidity 0, analog 1 to
// 6, temperature 2, MODBUS analog 7 to 10, pulse 3 to 6.
const SRow& Row(const std::string& key) {
    // A plain search by key; an unknown key throws, so a wrong key in a case fails the test
    // instead of reading a wrong row.
    for (const SRow& r : SAnalogRows())
        if (r.key == key) return r;
    throw std::logic_error("no row " + key);
}

// A zero id means a row has no such control and is skipped. Every other id must appear once across
// all rows and the seven page-wide controls. That gives 109 ids: send and mode for 16 rows, five
// edits for humidity and each of six analog rows, three for temperature, five for each of four
// MODBUS analog rows, three for each of four pulse rows, plus seven.
TEST(SAnalogCommands, EveryControlIdBelongsToOneControl) {
    std::set<int> seen;
    auto claim = [&seen](int id) {
        if (id) {
            EXPECT_TRUE(seen.insert(id).second) << id;
        }
    };
    for (const SRow& r : SAnalogRows()) {
        claim(r.sendId);
        claim(r.modeId);
        for (int id : r.ids) claim(id);
    }
    for (int id : {SControl::AutoCalibration, SControl::ActualHumidity, SControl::BaudRate,
                   SControl::Parity, SControl::Rs485Send, SControl::DelaySend, SControl::Delay})
        claim(id);
    EXPECT_EQ(SAnalogRows().size(), 16u);
    EXPECT_EQ(seen.size(), 16u * 2 + 7 * 5 + 3 + 4 * 5 + 4 * 3 + 7);
}

// ComboIndexOf reads the leading whole number of the text and returns it only when it lies in [0,
// 3). Empty or non-numeric text gives 0, "1abc" gives 1, and "3", "-1" or a number too large to
// read give -1.
TEST(SAnalogCommands, ComboContentsAndReadBackSelections) {
    EXPECT_EQ(BaudRateEntries()[4], "03_19200");
    EXPECT_EQ(BaudRateEntries()[8], "04_9600");
    EXPECT_EQ(BaudRateEntries().size(), 10u);
    EXPECT_EQ(ParityEntries(), (std::vector<std::string>{"None", "Odd", "Even"}));
    EXPECT_EQ(DataTypeEntries(K::ModbusAnalog).back(), "3");
    EXPECT_EQ(DataTypeEntries(K::ModbusPulse).back(), "7");
    const std::pair<std::string, int> cases[] = {
        {"2", 2},
        {"", 0},
        {"x", 0},
        {"3", -1},
        {"-1", -1},
        {"1abc", 1},
        {"99999999999999999999", -1},
    };
    for (const auto& [field, index] : cases) EXPECT_EQ(ComboIndexOf(field, 3), index) << field;
}

// What a built command sends and where it is remembered (0: nowhere).
struct Sent {
    int code;
    std::string text;
    int memory;
};

// A rememberCode of 0 means the command is remembered under its own code, so the check falls back
// to code in that case. A non-zero memory must come with Remember::AfterSend, and forget is always
// 0 for these commands.
void ExpectSent(const CommandBuild& b, const Sent& sent) {
    EXPECT_EQ(b.refusal, "");
    ASSERT_TRUE(b.command);
    EXPECT_EQ(b.command->code, sent.code);
    EXPECT_EQ(b.command->text, sent.text);
    EXPECT_EQ(b.command->remember, sent.memory ? Remember::AfterSend : Remember::No);
    EXPECT_EQ(b.command->rememberCode ? b.command->rememberCode : b.command->code,
              sent.memory ? sent.memory : sent.code);
    EXPECT_EQ(b.command->forget, 0);
}

// A refusal carries no command, gives the exact message and asks for an error box.
void ExpectRefused(const CommandBuild& b, const std::string& refusal) {
    EXPECT_FALSE(b.command);
    EXPECT_EQ(b.refusal, refusal);
    EXPECT_TRUE(b.errorBox);
}

// Builds a row's input from its mode text and its five column texts, in the order upper, lower,
// start zero, alert high, alert low.
SRowTexts Texts(std::string mode, std::array<std::string, kRowColumns> columns) {
    return {std::move(mode), std::move(columns)};
}

// Marks one column as holding a character the 8-bit character set cannot carry; the text itself
// stays as given.
SRowTexts Unencodable(SRowTexts t, std::size_t column) {
    t.unencodable[column] = true;
    return t;
}

// Modes become digits (Disable 0, Capture Enable 1, Capture & Alert Enable 2), placed after the
// third column. AD rows use their own codes, and MUS1 to MUS8 use 12150 to 12157. Pulse rows (MUS5
// to MUS8) send only SADR, DADR, data type and mode.
TEST(SAnalogCommands, RowSends) {
    struct Case {
        std::string key;
        SRowTexts texts;
        bool calibrating;
        Sent sent;
    };
    const Case cases[] = {
        {"AD00",
         Texts("Capture Enable", {"125.0", "0.000", "0.000", "100.0", "0.000"}),
         false,
         {12102, "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#", 12102}},
        // The calibration's default row: its own code, not remembered.
        {"AD00",
         Texts("Capture Enable", {"100.0", "0.000", "0.000", "100.0", "0.000"}),
         true,
         {12100, "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#", 0}},
        {"AD03",
         Texts("Capture & Alert Enable", {"50.00", "0.000", "0.000", "40.00", "10.00"}),
         false,
         {12108, "654321#AD03:50.00,0.000,0.000,2,40.00,10.00#", 12108}},
        {"AD06",
         Texts("Disable", {"1", "2", "3", "4", "5"}),
         false,
         {12111, "654321#AD06:1,2,3,0,4,5#", 12111}},
        // The hidden start zero is not sent.
        {"AD14",
         Texts("Capture Enable", {"", "", "9.000", "30.00", "-5.00"}),
         false,
         {12104, "654321#AD14:1,30.00,-5.00#", 12104}},
        {"MUS1",
         Texts("Capture Enable", {"1", "2", "0", "50.00", "10.00"}),
         false,
         {12150, "654321#MUS1:1,2,0,1,50.00,10.00#", 12150}},
        {"MUS4",
         Texts("Disable", {"7", "300", "3", "1.000", "0.000"}),
         false,
         {12153, "654321#MUS4:7,300,3,0,1.000,0.000#", 12153}},
        {"MUS5",
         Texts("Capture Enable", {"1", "2", "3", "", ""}),
         false,
         {12154, "654321#MUS5:1,2,3,1#", 12154}},
        {"MUS8",
         Texts("Capture & Alert Enable", {"4", "40001", "7", "", ""}),
         false,
         {12157, "654321#MUS8:4,40001,7,2#", 12157}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Every row is built as already calibrated; only the calibrating flag differs between
        // cases.
        ExpectSent(BuildRowCommand(Row(c.key), pw, c.texts, true, c.calibrating), c.sent);
    }
}

// Each case fails on the first check that fails for its row. The humidity row needs calibration
// before anything else, and then the alarm type. On AD rows Lower is checked before Upper, and
// Alert High before Alert Low.
TEST(SAnalogCommands, RowCheckListsRefuseInOrder) {
    struct Case {
        std::string key;
        SRowTexts texts;
        bool calibrated;
        std::string refusal;
    };
    // All five columns are filled, so cases that use this array can only fail on calibration or on
    // the mode.
    const auto full = std::array<std::string, kRowColumns>{"100.0", "0.000", "0.000", "90.00", "1"};
    const Case cases[] = {
        {"AD00", Texts("Capture Enable", full), false, "Please Calibration Actual Humidity first!"},
        {"AD00", Texts("", full), true, "Please select Humidity Sensor Alarm Type!"},
        {"AD00", Texts("Disable", {"100.0", "0.000", "", "90.00", ""}), true,
         "Humidity Sensor Start Zero is empty"},
        {"AD01", Texts("", full), true, "Please select Analog Channel 1 Alarm Type!"},
        // Lower before Upper.
        {"AD01", Texts("Disable", {"", "", "", "", ""}), true,
         "Analog Channel 1 Lower limit is empty"},
        {"AD05", Texts("Disable", {"", "0.000", "0.000", "1", "1"}), true,
         "Analog Channel 5 Upper limit is empty"},
        {"AD06", Texts("Disable", {"1", "0", "0", "", ""}), true,
         "Analog Channel 6 Alert High is empty"},
        {"AD02", Texts("Disable", {"1", "0", "0", "1", ""}), true,
         "Analog Channel 2 Alert Low is empty"},
        {"AD14", Texts("", {"", "", "", "30", "1"}), true,
         "Please select Temperature Sensor Alarm Type!"},
        {"AD14", Texts("Disable", {"", "", "", "", "1"}), true,
         "Temperature Sensor Alert High is empty"},
        {"AD14", Texts("Disable", {"", "", "", "1", ""}), true,
         "Temperature Sensor Alert Low is empty"},
        // MODBUS rows: SADR, DADR, data type, then the mode.
        {"MUS1", Texts("", {"", "", "", "", ""}), true,
         "Please Set Analog Channel 7 MODBUS SADR !"},
        {"MUS2", Texts("", {"1", "", "", "", ""}), true,
         "Please Set Analog Channel 8 MODBUS DADR !"},
        {"MUS3", Texts("", {"1", "2", "", "", ""}), true,
         "Please Select Analog Channel 9  MODBUS Data_TYPE !"},
        {"MUS4", Texts("", {"1", "2", "0", "", ""}), true,
         "Please Select Analog Channel 10 Operation Mode !"},
        {"MUS1", Texts("Disable", {"1", "2", "0", "", "1"}), true,
         "Analog Channel 7 Alert High is empty"},
        {"MUS1", Texts("Disable", {"1", "2", "0", "1", ""}), true,
         "Analog Channel 7 Alert Low is empty"},
        {"MUS5", Texts("", {"1", "2", "", "", ""}), true,
         "Please Select Puls Channel 3  MODBUS Data_TYPE !"},
        {"MUS6", Texts("", {"", "", "", "", ""}), true, "Please Set Puls Channel 4 MODBUS SADR !"},
        {"MUS8", Texts("", {"1", "2", "5", "", ""}), true,
         "Please Select Puls Channel 6 Operation Mode !"},
        // An address that would end the command: right after its empty check.
        {"MUS1", Texts("Disable", {"1#2", "", "", "", ""}), true, "have invalid char!"},
        {"MUS5", Texts("", {"1", "2,3", "", "", ""}), true, "have invalid char!"},
        {"MUS2", Texts("", {"1\r", "2", "0", "", ""}), true, "have invalid char!"},
        {"MUS7", Texts("", {"1", std::string("2\0", 2), "0", "", ""}), true, "have invalid char!"},
        {"MUS3", Texts("", {"1", "", "", "", ""}), true,
         "Please Set Analog Channel 9 MODBUS DADR !"},
        // An address with a character the 8-bit set cannot carry, in the same place.
        {"MUS2", Unencodable(Texts("", {"1?", "", "", "", ""}), kSadrColumn), true,
         "have invalid char!"},
        {"MUS6", Unencodable(Texts("", {"1", "?", "", "", ""}), kDadrColumn), true,
         "have invalid char!"},
        {"MUS4", Unencodable(Texts("", {"1", "", "", "", ""}), kSadrColumn), true,
         "have invalid char!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.refusal);
        // Built with calibrating false, so calibration alone is never what makes these cases pass.
        ExpectRefused(BuildRowCommand(Row(c.key), pw, c.texts, c.calibrated, false), c.refusal);
    }
}

// The baud and parity indices go straight into BT. The command is sent under 12151 and remembered
// under 12112. A missing baud rate is reported before a missing parity.
TEST(SAnalogCommands, Rs485Line) {
    ExpectSent(BuildRs485Command(pw, 8, 1), {12151, "654321#BT:8,1#", 12112});  // "04_9600", "Odd"
    ExpectSent(BuildRs485Command(pw, 0, 0), {12151, "654321#BT:0,0#", 12112});
    ExpectRefused(BuildRs485Command(pw, -1, -1), "Please Select RS485-COM Baud Rate !");
    ExpectRefused(BuildRs485Command(pw, 0, -1), "Please Select RS485-COM Party !");
}

// The delay goes out as typed, spaces included, under 12152 and is remembered under 12113. Length
// is checked first, so "ab#de" fails as too long rather than for its characters. Letters and '-'
// are refused, and an empty delay is refused last.
TEST(SAnalogCommands, DelaySend) {
    const std::pair<std::string, std::string> sent[] = {
        {"0500", "654321#DY:0500#"}, {"05 0", "654321#DY:05 0#"}, {"5", "654321#DY:5#"}};
    for (const auto& [delay, text] : sent)
        ExpectSent(BuildDelayCommand(pw, delay), {12152, text, 12113});
    const std::pair<std::string, std::string> refused[] = {
        {"12345", "RS485-COM Delay Setup over 4 byte!"},
        {"ab#de", "RS485-COM Delay Setup over 4 byte!"},
        {"05a0", "have invalid char!"},
        {"-1", "have invalid char!"},
        {"", "Please Set RS485-COM Delay !"},
    };
    for (const auto& [delay, refusal] : refused) {
        SCOPED_TRACE(delay);
        ExpectRefused(BuildDelayCommand(pw, delay), refusal);
    }
}

// PaddedDelay adds '0' on the left up to four characters whatever they are (" 5" becomes "00 5"),
// and leaves empty or longer text alone. DelayTooLong is true only above four characters.
TEST(SAnalogCommands, DelayEditRules) {
    const std::pair<std::string, std::string> padded[] = {
        {"5", "0005"}, {"12", "0012"},     {"123", "0123"}, {"1234", "1234"},
        {"", ""},      {"12345", "12345"}, {" 5", "00 5"},  {"a", "000a"},
    };
    for (const auto& [typed, after] : padded) EXPECT_EQ(PaddedDelay(typed), after) << typed;
    EXPECT_FALSE(DelayTooLong("1234"));
    EXPECT_TRUE(DelayTooLong("12345"));
    EXPECT_FALSE(DelayTooLong(""));
}

// The texts of a row's five columns as the checks read them.
RowTexts Limits(std::string upper, std::string lower, std::string startZero, std::string alertHigh,
                std::string alertLow) {
    // The order is upper, lower, start zero, alert high, alert low, matching the row's five
    // columns.
    return {std::move(upper), std::move(lower), std::move(startZero), std::move(alertHigh),
            std::move(alertLow)};
}

using F = ChannelField;

// One field check: the row key, the edited field, the typed text, the other columns of the row,
// the expected message, and the text the edit is left with ("" when refused).
struct ValidatorCase {
    std::string key;
    F field;
    std::string typed;
    RowTexts partners;
    std::string message;
    std::string after;  // the edit's text afterwards
};

// Looks up the field's rule, checks the typed text against the partners and compares the message
// and the resulting text. It also requires that the check neither disables, clears nor enables any
// other control.
void RunValidators(const ValidatorCase* begin, const ValidatorCase* end) {
    for (const ValidatorCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->key + " " + c->typed + " " + c->message);
        const std::optional<FieldRule> rule = SFieldRule(Row(c->key), c->field);
        ASSERT_TRUE(rule);
        const FieldCheck check = ValidateField(*rule, c->typed, c->partners);
        EXPECT_EQ(check.message, c->message);
        EXPECT_EQ(check.text, c->after);
        // Nothing else on the row is touched.
        EXPECT_FALSE(check.disabled);
        EXPECT_FALSE(check.cleared);
        EXPECT_FALSE(check.enabled);
    }
}

// More than five digits gives the "Five digits!" message, and letters or a second '.' are illegal.
// A value is compared with each non-empty partner, and equal values pass. Accepted text is stored
// reformatted: "10" as "10.00", "90" as "90.00", "-5" as "-5.00". In the Upper cases for AD00,
// each partner is the only one that breaks its rule.
TEST(SAnalogCommands, ValidatorsOfTheLimitRows) {
    const RowTexts none = Limits("", "", "", "", "");
    const ValidatorCase cases[] = {
        {"AD02", F::Upper, "123456", none, "Analog Channel 2 Upper limit is Five digits!", ""},
        {"AD02", F::Upper, "12a", none, "Analog Channel 2 Upper limit is Illegal characters!", ""},
        {"AD00", F::Upper, "x", none, "Humidity Sensor Upper limit is Illegal characters!", ""},
        {"AD01", F::StartZero, "1.2.3", none, "Analog Channel 1 m_zero is Illegal characters!", ""},
        {"AD01", F::StartZero, "-99999", none, "Analog Channel 1 m_zero is Five digits!", ""},
        {"AD01", F::Lower, "50", Limits("40.00", "", "", "", ""),
         "Please Confirm Analog Channel 1 (Lower limit <= Upper limit)!", ""},
        // Equal values never violate.
        {"AD01", F::Lower, "40", Limits("40.00", "", "", "", ""), "", "40.00"},
        {"AD03", F::StartZero, "150", Limits("100.0", "", "", "", ""),
         "Please Confirm Analog Channel 3 (Start Zero <= Upper limit )!", ""},
        {"AD03", F::StartZero, "-1", Limits("100.0", "0.000", "", "", ""),
         "Please Confirm Analog Channel 3 (Start Zero >= Lower limit )!", ""},
        // Start Zero is compared with Upper and Lower only.
        {"AD03", F::StartZero, "90", Limits("100.0", "0.000", "", "50.00", "95.00"), "", "90.00"},
        {"AD04", F::Upper, "10", Limits("", "", "50.00", "", ""), "", "10.00"},
        {"AD00", F::Upper, "30", Limits("", "20.00", "", "", "50.00"),
         "Please Confirm Humidity Sensor (Upper limit >=  Alert Low )!", ""},
        {"AD00", F::Upper, "30", Limits("", "40.00", "", "50.00", ""),
         "Please Confirm Humidity Sensor (Upper limit >= Lower limit )!", ""},
        {"AD00", F::Upper, "30", Limits("", "", "", "50.00", ""),
         "Please Confirm Humidity Sensor (Upper limit >= Alert High )!", ""},
        {"AD05", F::Lower, "10", Limits("", "", "", "5", ""),
         "Please Confirm Analog Channel 5 (Lower limit <= Alert High)!", ""},
        {"AD05", F::Lower, "10", Limits("", "", "", "", "5"),
         "Please Confirm Analog Channel 5 (Lower limit <= Alert Low)!", ""},
        {"AD06", F::AlertHigh, "110", Limits("100.0", "", "", "", ""),
         "Please Confirm Analog Channel 6 (Alert High <= Upper limit )!", ""},
        {"AD06", F::AlertHigh, "-5", Limits("100.0", "0.000", "", "", ""),
         "Please Confirm Analog Channel 6 (Alert High >= Lower Limit )!", ""},
        {"AD06", F::AlertHigh, "5", Limits("", "", "", "", "6"),
         "Please Confirm Analog Channel 6 (Alert High >= Alert Low )!", ""},
        {"AD02", F::AlertLow, "200", Limits("100.0", "", "", "", ""),
         "Please Confirm Analog Channel 2 (Alert Low <= Upper limit)!", ""},
        {"AD02", F::AlertLow, "-1", Limits("", "0", "", "", ""),
         "Please Confirm Analog Channel 2 (Alert Low >= Lower Limit)!", ""},
        {"AD02", F::AlertLow, "9", Limits("", "", "", "8", ""),
         "Please Confirm Analog Channel 2 (Alert Low <= Alert High)!", ""},
        // The value as typed is compared, the normalised one stored:
        // "100.09" is above the Lower 100.05 although "100.0" is not.
        {"AD01", F::Upper, "100.09", Limits("", "100.05", "", "", ""), "", "100.0"},
        // Partners that are not numbers read as 0.
        {"AD01", F::Lower, "5", Limits("abc", "", "", "", ""),
         "Please Confirm Analog Channel 1 (Lower limit <= Upper limit)!", ""},
        {"AD01", F::AlertLow, "-5", Limits("abc", "", "", "", ""), "", "-5.00"},
    };
    RunValidators(std::begin(cases), std::end(cases));
}

// On temperature and MODBUS analog rows, Alert High is checked only against Alert Low and Alert
// Low only against Alert High. "5" is stored as "5.000", and an Alert Low equal to Alert High
// passes.
TEST(SAnalogCommands, ValidatorsOfTheAlertRows) {
    const ValidatorCase cases[] = {
        {"MUS1", F::AlertLow, "60", Limits("", "", "", "50.00", ""),
         "Please Confirm Analog Channel 7 (Alert Low <= Alert High)!", ""},
        {"MUS4", F::AlertHigh, "5", Limits("", "", "", "", "6.000"),
         "Please Confirm Analog Channel 10 (Alert High >= Alert Low )!", ""},
        {"AD14", F::AlertHigh, "10", Limits("", "", "", "", "20.00"),
         "Please Confirm Temperature Sensor (Alert High >= Alert Low )!", ""},
        {"AD14", F::AlertHigh, "abc", Limits("", "", "", "", ""),
         "Temperature Sensor Alert High is Illegal characters!", ""},
        {"AD14", F::AlertHigh, "123456", Limits("", "", "", "", ""),
         "Temperature Sensor Alert High is Five digits!", ""},
        {"MUS2", F::AlertHigh, "5", Limits("", "", "", "", ""), "", "5.000"},
        {"MUS3", F::AlertLow, "50", Limits("", "", "", "50.00", ""), "", "50.00"},
    };
    RunValidators(std::begin(cases), std::end(cases));
}

// Humidity and analog rows have a rule for every column. Temperature and MODBUS analog rows have
// one only for columns 3 and 4 (the alerts), and pulse rows have none.
TEST(SAnalogCommands, EditsWithoutValidators) {
    for (const SRow& r : SAnalogRows()) {
        SCOPED_TRACE(r.key);
        for (std::size_t col = 0; col < kRowColumns; ++col) {
            const bool limits = r.kind == K::Humidity || r.kind == K::Analog;
            const bool alerts =
                col >= 3 && (r.kind == K::Temperature2 || r.kind == K::ModbusAnalog);
            EXPECT_EQ(SFieldRule(r, ColumnField(col)).has_value(), limits || alerts) << col;
        }
    }
    // An empty edit is left alone.
    const FieldCheck check = ValidateField(*SFieldRule(Row("AD01"), F::Upper), "", {});
    EXPECT_EQ(check.message, "");
    EXPECT_FALSE(check.text);
}

TEST(SAnalogCommands, AGermanLocaleChangesNothing) {
    // The name is copied into a std::string because the pointer setlocale returns can be
    // overwritten by the next setlocale call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no foreign locale installed";
    const FieldRule lower = *SFieldRule(Row("AD01"), F::Lower);
    const FieldCheck kept = ValidateField(lower, "30.5", Limits("30.75", "", "", "", ""));
    const FieldCheck refused = ValidateField(lower, "30.5", Limits("30.25", "", "", "", ""));
    // The locale is restored before the expectations so later tests run under the original one.
    // The results show that "30.5" is read with a '.' even under a locale that uses a decimal
    // comma, and is stored as "30.50".
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(kept.text, "30.50");
    EXPECT_EQ(kept.message, "");
    EXPECT_EQ(refused.message, "Please Confirm Analog Channel 1 (Lower limit <= Upper limit)!");
}

}  // namespace
