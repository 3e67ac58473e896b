// Leaving a limit field of the Analog Channel page: range, five-character
// form, order against the row, and what gets disabled, emptied and enabled.
#include <gtest/gtest.h>

#include <string>

#include "pages/setup/analog/AnalogValidation.h"

namespace {

using F = ChannelField;

// Table-drives ValidateField, which checks a limit field's typed text as the user leaves it. It
// returns a FieldCheck: the partner field to disable, an error message, the normalised text, and
// the field to empty or enable. Rules come from TemperatureRule, HumidityRule, ActualHumidityRule
// and ChannelRule, and each case supplies the row's five current texts for the order comparisons.
// The messages show the check order: range first, then the number or five-character check, then
// the order against the row. A second test builds a FieldRule by hand, showing that stems, bounds,
// messages and comparison mode are data taken from the rule and a ValidationTexts.
struct Case {
    const char* what;
    FieldRule rule;
    std::string typed;
    RowTexts row;  // upper, lower, startZero, alertHigh, alertLow
    FieldCheck expected;
};

// A refused check keeps the text empty and neither empties nor enables a field; only the disabled
// partner and the message vary.
FieldCheck Refused(std::optional<F> disabled, std::string message) {
    return {disabled, std::move(message), std::string(), std::nullopt, std::nullopt};
}
// An accepted check has no message, and its text is the normalised form of what was typed.
FieldCheck Accepted(std::optional<F> disabled, std::string text,
                    std::optional<F> cleared = std::nullopt,
                    std::optional<F> enabled = std::nullopt) {
    return {disabled, "", std::move(text), cleared, enabled};
}

TEST(AnalogValidation, EachFieldAsTheUserLeavesIt) {
    // Both values are passed to TemperatureRule as they stand; 7 and 5 give different stems and
    // bounds for the same sensor number.
    const int velkor = 7;
    const int flowModel = 5;
    // Normalised text is five characters with the sign counted: "-125" gives "-0125", "1234" gives
    // "01234", "500" gives "500.0" and "-5" gives "-5.00". "-12345" fails the temperature range
    // before its length, while a channel field, which has no range, reports Five digits.
    const Case cases[] = {
        // Temperature 1 with 30 and 30: Alert High empties Alert Low, which
        // then refuses 30 with a line feed after its message.
        {"temp AH equal to AL",
         TemperatureRule(1, F::AlertHigh, velkor),
         "30",
         {"", "", "", "", "30.00"},
         Accepted(F::AlertLow, "30.00", F::AlertLow)},
        {"temp AL equal to AH",
         TemperatureRule(1, F::AlertLow, velkor),
         "30",
         {"", "", "", "30.00", ""},
         Refused(std::nullopt, "Temperature Sensor_1 Alert Low is error!\n")},
        {"temp AL below AH",
         TemperatureRule(1, F::AlertLow, velkor),
         "-5",
         {"", "", "", "30.00", ""},
         Accepted(std::nullopt, "-5.00")},
        // Humidity with 50 and 50: Alert Low accepts, Alert High then empties it.
        {"hum AL equal to AH",
         HumidityRule(F::AlertLow),
         "50",
         {"", "", "", "50.00", ""},
         Accepted(std::nullopt, "50.00")},
        {"hum AL above AH",
         HumidityRule(F::AlertLow),
         "60",
         {"", "", "", "50.00", ""},
         Refused(std::nullopt, "Humidity Sensor Alert Low is error!")},
        {"hum AH equal to AL",
         HumidityRule(F::AlertHigh),
         "50",
         {"", "", "", "", "50.00"},
         Accepted(F::AlertLow, "50.00", F::AlertLow)},
        {"hum AH above 100",
         HumidityRule(F::AlertHigh),
         "101",
         {},
         Refused(F::AlertLow, "Humidity Sensor Alert High is Range 0-100!")},
        // An empty field only disables its partner.
        {"empty AH",
         TemperatureRule(2, F::AlertHigh, velkor),
         "",
         {},
         {F::AlertLow, "", {}, {}, {}}},
        // Letters read as 0 for the range, then fail the number check.
        {"letters",
         TemperatureRule(1, F::AlertHigh, velkor),
         "abc",
         {},
         Refused(F::AlertLow, "Temperature Sensor_1 Alert High is Illegal characters!")},
        {"out of range first",
         TemperatureRule(1, F::AlertLow, velkor),
         "200",
         {},
         Refused(std::nullopt, "Temperature Sensor_1 Alert Low is Range -125 to 155!")},
        {"range edge",
         TemperatureRule(4, F::AlertHigh, velkor),
         "-125",
         {},
         Accepted(F::AlertLow, "-0125")},
        {"sensor stem",
         TemperatureRule(6, F::AlertLow, velkor),
         "90",
         {"", "", "", "80.00", ""},
         Refused(std::nullopt, "Temperature Sensor_6 Alert Low is error!\n")},
        {"negative five digits",
         TemperatureRule(1, F::AlertHigh, velkor),
         "-12345",
         {},
         Refused(F::AlertLow, "Temperature Sensor_1 Alert High is Range -125 to 155!")},
        // Model index 5: the second row has no upper bound.
        {"flow 500",
         TemperatureRule(2, F::AlertHigh, flowModel),
         "500",
         {},
         Accepted(F::AlertLow, "500.0")},
        {"flow -1",
         TemperatureRule(2, F::AlertHigh, flowModel),
         "-1",
         {},
         Refused(F::AlertLow, "Instant Flow Rate Alert High is Illegal !")},
        {"model 5 temp 1",
         TemperatureRule(1, F::AlertLow, flowModel),
         "200",
         {},
         Refused(std::nullopt, "Temperature Sensor Alert Low is Range -125 to 155!")},
        {"actual humidity",
         ActualHumidityRule(),
         "101",
         {},
         Refused(std::nullopt, "Humidity is Range 0-100!")},
        {"actual humidity 12a",
         ActualHumidityRule(),
         "12a",
         {},
         Refused(std::nullopt, "Humidity is Illegal characters!")},
        {"actual humidity 50", ActualHumidityRule(), "50", {}, Accepted(std::nullopt, "50.00")},
        // Analog channel: no range; Lower against an empty Upper compares with 0.
        {"lower 5, upper empty",
         ChannelRule(F::Lower),
         "5",
         {},
         Refused(F::StartZero, "Analog Channel Lower limit is error!")},
        {"lower -5, upper empty",
         ChannelRule(F::Lower),
         "-5",
         {},
         Accepted(F::StartZero, "-5.00", std::nullopt, F::StartZero)},
        {"start zero on lower",
         ChannelRule(F::StartZero),
         "10",
         {"50.00", "10.00", "", "", ""},
         Accepted(F::AlertHigh, "10.00", std::nullopt, F::AlertHigh)},
        {"start zero on upper",
         ChannelRule(F::StartZero),
         "50",
         {"50.00", "10.00", "", "", ""},
         Refused(F::AlertHigh, "Analog Channel Start Zero is error!")},
        {"alert high on upper",
         ChannelRule(F::AlertHigh),
         "50",
         {"50.00", "10.00", "", "", "20.00"},
         Accepted(F::AlertLow, "50.00")},
        {"alert high on lower",
         ChannelRule(F::AlertHigh),
         "10",
         {"50.00", "10.00", "", "", ""},
         Refused(F::AlertLow, "Analog Channel Alert High is error!")},
        {"alert high clears low",
         ChannelRule(F::AlertHigh),
         "20",
         {"50.00", "10.00", "", "", "30.00"},
         Accepted(F::AlertLow, "20.00", F::AlertLow)},
        {"alert low on upper",
         ChannelRule(F::AlertLow),
         "50",
         {"50.00", "10.00", "", "", ""},
         Refused(std::nullopt, "Analog Channel Alert Low is error!")},
        {"alert low on lower",
         ChannelRule(F::AlertLow),
         "10",
         {"50.00", "10.00", "", "", ""},
         Accepted(std::nullopt, "10.00")},
        {"upper clears lower",
         ChannelRule(F::Upper),
         "30",
         {"", "40.00", "", "", ""},
         Accepted(std::nullopt, "30.00", F::Lower)},
        {"upper keeps lower",
         ChannelRule(F::Upper),
         "50",
         {"", "40.00", "", "", ""},
         Accepted(std::nullopt, "50.00")},
        {"upper -12345",
         ChannelRule(F::Upper),
         "-12345",
         {},
         Refused(std::nullopt, "Analog Channel Upper limit is Five digits!")},
        {"upper 123456",
         ChannelRule(F::Upper),
         "123456",
         {},
         Refused(std::nullopt, "Analog Channel Upper limit is Five digits!")},
        {"upper 1234", ChannelRule(F::Upper), "1234", {}, Accepted(std::nullopt, "01234")},
    };
    // Called without a ValidationTexts, and the whole FieldCheck is compared, so disabled, cleared
    // and enabled fields must match as well as message and text.
    for (const Case& c : cases)
        EXPECT_EQ(ValidateField(c.rule, c.typed, c.row), c.expected) << c.what;
}

// Another page keeps the steps with its own texts, its own bound messages
// and only the partners that are filled.
TEST(AnalogValidation, TextsAndComparisonsAreData) {
    // Built field by field instead of from one of the rule factories, so every piece of data the
    // checks use is set here.
    FieldRule rule;
    rule.stem = "Analog Channel 1 Lower limit";
    // Each bound names the partner field, the comparison the typed value must keep against it, and
    // the message returned when it fails. Here Lower must be at most both Upper and Alert Low.
    rule.bounds = {{F::Upper, Compare::LessOrEqual,
                    "Please Confirm Analog Channel 1 (Lower limit <= Upper limit)!"},
                   {F::AlertLow, Compare::LessOrEqual,
                    "Please Confirm Analog Channel 1 (Lower limit <= Alert Low)!"}};
    // Empty partners are skipped, so "5" against an empty row is accepted as "5.000".
    rule.skipEmptyPartners = true;
    // Compares the text as typed, not its normalised form; the 40.004 cases below show the
    // difference.
    rule.compareTyped = true;
    ValidationTexts texts;
    // Replaces the suffix put after the stem when the number check fails.
    texts.illegal = " is Illegal characters?";

    // 50 is above Upper's 40.00, so the first bound's own message is returned unchanged.
    EXPECT_EQ(ValidateField(rule, "50", {"40.00", "", "", "", ""}, texts).message,
              "Please Confirm Analog Channel 1 (Lower limit <= Upper limit)!");
    // 40 equals Upper's 40.00, and LessOrEqual lets it pass.
    EXPECT_EQ(ValidateField(rule, "40", {"40.00", "", "", "", ""}, texts).text, "40.00");
    // An empty partner is not compared; a filled one is.
    EXPECT_EQ(ValidateField(rule, "5", {"", "", "", "", "3.000"}, texts).message,
              "Please Confirm Analog Channel 1 (Lower limit <= Alert Low)!");
    EXPECT_EQ(ValidateField(rule, "5", {}, texts).text, "5.000");
    EXPECT_EQ(ValidateField(rule, "12a", {}, texts).message,
              "Analog Channel 1 Lower limit is Illegal characters?");
    // As typed: 40.004 passes against 40.00 only when compared normalised.
    EXPECT_FALSE(ValidateField(rule, "40.004", {"40.00", "", "", "", ""}, texts).message.empty());
    rule.compareTyped = false;
    // Normalised first, 40.004 becomes 40.00, equal to Upper, so it passes and the stored text is
    // the five-character form.
    EXPECT_EQ(ValidateField(rule, "40.004", {"40.00", "", "", "", ""}, texts).text, "40.00");
}

}  // namespace
