#pragma once
// The checks that run when the user leaves a numeric field of an analog
// channel row, without widgets. A rule says what the field disables first,
// its range, how it must stand to the other fields of its row and what it
// enables once accepted; the texts of the messages are data, so a page with
// other wording uses the same steps.
//
// The steps, in order: disable the partner; an empty field stops there; the
// range check on the leading number; the five-character form (FormatValue5);
// the order checks against the row's other fields; write the normalised
// value back and enable the next field.

#include <optional>
#include <string>
#include <vector>

// The limit fields of one channel row, in the order the page reads them.
enum class ChannelField { Upper, Lower, StartZero, AlertHigh, AlertLow };

// The current texts of one row's limit fields.
struct RowTexts {
    std::string upper;
    std::string lower;
    std::string startZero;
    std::string alertHigh;
    std::string alertLow;

    const std::string& Get(ChannelField f) const;
    bool operator==(const RowTexts&) const = default;
};

enum class RangeKind {
    None,
    Percent,      // 0 to 100
    Temperature,  // -125 to 155
    NotNegative,  // 0 and above
};

// A comparison the field's value must pass against a partner: value op partner.
enum class Compare { Less, LessOrEqual, Greater, GreaterOrEqual };

struct OrderBound {
    ChannelField partner;
    Compare must;
    // The message when the bound fails; empty: stem + the rule's order suffix.
    std::string message;
};

struct FieldRule {
    std::string stem;  // the field's name at the front of each message
    RangeKind range = RangeKind::None;
    std::optional<ChannelField> disables;  // disabled first, whatever follows
    // Error bounds, checked in order; the first that fails refuses the value.
    std::vector<OrderBound> bounds;
    // When filled and value <= it, this partner is emptied without a message.
    std::optional<ChannelField> clears;
    std::optional<ChannelField> enables;  // enabled once the value is written
    std::string orderSuffix = " is error!";
    // Partners left empty are not compared (otherwise they count as 0).
    bool skipEmptyPartners = false;
    // Compare the leading number of the text as typed (otherwise the
    // normalised value).
    bool compareTyped = false;
};

// The suffixes that follow a rule's stem.
struct ValidationTexts {
    std::string percentRange = " is Range 0-100!";
    std::string temperatureRange = " is Range -125 to 155!";
    std::string negative = " is Illegal !";
    std::string illegal = " is Illegal characters!";
    std::string fiveDigits = " is Five digits!";
};

// What leaving a field does to the page, in this order: disable, message (in
// the "Error" box), the field's new text, the partner emptied, enable.
struct FieldCheck {
    std::optional<ChannelField> disabled;
    std::string message;
    // The field's new text: empty when refused, the normalised value when
    // accepted; nullopt leaves the field alone (it was empty).
    std::optional<std::string> text;
    std::optional<ChannelField> cleared;
    std::optional<ChannelField> enabled;

    bool operator==(const FieldCheck&) const = default;
};

// Runs the rule on the text of the field that lost the focus; row holds the
// texts of the other fields of its row.
FieldCheck ValidateField(const FieldRule& rule, const std::string& text, const RowTexts& row,
                         const ValidationTexts& texts = {});

// ---- The Analog Channel page's rules ---------------------------------------

// The Actual Humidity of the auto calibration.
FieldRule ActualHumidityRule();
// The humidity row's Alert High and Alert Low.
FieldRule HumidityRule(ChannelField field);
// Alert High and Alert Low of temperature sensor 1 to 8 (1 and 2 are the
// temperature rows; model index 5 names them "Temperature Sensor" and
// "Instant Flow Rate", the latter refusing only values below 0).
FieldRule TemperatureRule(int sensor, ChannelField field, int model);
// The five limits of the analog channel row.
FieldRule ChannelRule(ChannelField field);
