/*
 * Implements the leave-field check and the rules of the humidity, temperature and channel rows.
 * ValidateField runs a FieldRule against the field's text and the rest of its row and returns a
 * FieldCheck for the page to apply. The rule builders only fill FieldRule data (stem, range,
 * bounds, and the partners to disable, clear or enable), so every row goes through the same steps.
 * RowTexts::Get maps a ChannelField to its text for the order and clear checks.
 */
#include "pages/setup/analog/AnalogValidation.h"

#include "link/ReplyParse.h"
#include "link/Text.h"

// AlertLow falls out of the switch so that every path returns a reference; a value outside the
// enum also gets alertLow.
const std::string& RowTexts::Get(ChannelField f) const {
    switch (f) {
        case ChannelField::Upper:
            return upper;
        case ChannelField::Lower:
            return lower;
        case ChannelField::StartZero:
            return startZero;
        case ChannelField::AlertHigh:
            return alertHigh;
        case ChannelField::AlertLow:
            break;
    }
    return alertLow;
}

namespace {

// The range message for a leading number outside the rule's range; empty
// when it lies inside.
std::string RangeMessage(const FieldRule& rule, double v, const ValidationTexts& texts) {
    // The limits are inclusive: 100 passes Percent and 100.1 fails, while -125 and 155 both pass
    // Temperature. None never refuses.
    switch (rule.range) {
        case RangeKind::None:
            break;
        case RangeKind::Percent:
            if (v < 0 || v > 100) return rule.stem + texts.percentRange;
            break;
        case RangeKind::Temperature:
            if (v < -125 || v > 155) return rule.stem + texts.temperatureRange;
            break;
        case RangeKind::NotNegative:
            if (v < 0) return rule.stem + texts.negative;
            break;
    }
    return {};
}

// GreaterOrEqual is handled by the return after the switch, in the same way as RowTexts::Get.
bool Holds(double value, Compare must, double partner) {
    switch (must) {
        case Compare::Less:
            return value < partner;
        case Compare::LessOrEqual:
            return value <= partner;
        case Compare::Greater:
            return value > partner;
        case Compare::GreaterOrEqual:
            break;
    }
    return value >= partner;
}

}  // namespace

FieldCheck ValidateField(const FieldRule& rule, const std::string& text, const RowTexts& row,
                         const ValidationTexts& texts) {
    FieldCheck check;
    check.disabled = rule.disables;
    // On this early return, enabled stays unset, so the field that would follow stays disabled.
    if (text.empty()) return check;

    // A refusal sets the text to empty so the page empties the refused field. The copy it returns
    // keeps the disabled partner.
    const auto refuse = [&check](std::string message) {
        check.message = std::move(message);
        check.text = std::string();
        return check;
    };

    // The range is checked on the leading number of the typed text, before the five-character
    // form, so a number out of range is reported as a range error rather than as illegal
    // characters.
    if (std::string m = RangeMessage(rule, AtoF(text), texts); !m.empty()) return refuse(m);

    const std::string value = FormatValue5(text);
    // FormatValue5 signals failure with "F" for illegal characters and "B" for too many digits,
    // and neither of them is written back.
    if (value == "F") return refuse(rule.stem + texts.illegal);
    if (value == "B") return refuse(rule.stem + texts.fiveDigits);

    const double own = AtoF(rule.compareTyped ? text : value);
    for (const OrderBound& b : rule.bounds) {
        const std::string& partner = row.Get(b.partner);
        if (rule.skipEmptyPartners && partner.empty()) continue;
        // The first failing bound wins. For ChannelRule(StartZero) with Lower 2 and Upper 10, a
        // value of 12 passes 12 >= 2 and then fails 12 < 10, giving "Analog Channel Start Zero is
        // error!".
        if (!Holds(own, b.must, AtoF(partner)))
            return refuse(b.message.empty() ? rule.stem + rule.orderSuffix : b.message);
    }
    // Clearing does not refuse the value. An Alert High of 50 with an Alert Low of 60 is accepted
    // and Alert Low is emptied, while an empty Alert Low is left as it is.
    if (rule.clears) {
        const std::string& partner = row.Get(*rule.clears);
        if (!partner.empty() && own <= AtoF(partner)) check.cleared = rule.clears;
    }
    check.text = value;
    check.enabled = rule.enables;
    return check;
}

// ---- The Analog Channel page's rules ---------------------------------------

namespace {

// Model index 5 renames temperature rows 1 and 2, and row 2 changes to a non-negative check.
constexpr int kModelWithFlowRate = 5;

}  // namespace

// Only a percent range applies here: there are no bounds and no partners.
FieldRule ActualHumidityRule() {
    FieldRule r;
    r.stem = "Humidity";
    r.range = RangeKind::Percent;
    return r;
}

// Humidity Alert Low may equal Alert High (LessOrEqual), whereas the temperature rows need it
// strictly below.
FieldRule HumidityRule(ChannelField field) {
    FieldRule r;
    r.range = RangeKind::Percent;
    if (field == ChannelField::AlertHigh) {
        r.stem = "Humidity Sensor Alert High";
        r.disables = ChannelField::AlertLow;
        r.clears = ChannelField::AlertLow;
    } else {
        r.stem = "Humidity Sensor Alert Low";
        r.bounds = {{ChannelField::AlertHigh, Compare::LessOrEqual, {}}};
    }
    return r;
}

// Any model other than 5 gives the name "Temperature Sensor_" with the sensor number. Sensor 2 of
// model 5 has no upper limit: -1 is refused with " is Illegal !" while 500 passes.
FieldRule TemperatureRule(int sensor, ChannelField field, int model) {
    FieldRule r;
    r.range = RangeKind::Temperature;
    std::string name = CFormat("Temperature Sensor_%d", sensor);
    if (model == kModelWithFlowRate && sensor == 1) name = "Temperature Sensor";
    if (model == kModelWithFlowRate && sensor == 2) {
        name = "Instant Flow Rate";
        r.range = RangeKind::NotNegative;
    }
    if (field == ChannelField::AlertHigh) {
        r.stem = name + " Alert High";
        r.disables = ChannelField::AlertLow;
        r.clears = ChannelField::AlertLow;
    } else {
        r.stem = name + " Alert Low";
        r.bounds = {{ChannelField::AlertHigh, Compare::Less, {}}};
        // These order messages end with a line feed, the humidity one does not.
        r.orderSuffix = " is error!\n";
    }
    return r;
}

// Lower and Start Zero each disable the next field first and enable it once accepted; Alert High
// only disables Alert Low. The bounds require Lower < Upper, Lower <= Start Zero < Upper, Lower <
// Alert High <= Upper and Lower <= Alert Low < Upper. With Upper 10 and Lower 0, an Alert High of
// 10 passes but an Alert Low of 10 fails.
FieldRule ChannelRule(ChannelField field) {
    using F = ChannelField;
    FieldRule r;
    switch (field) {
        case F::Upper:
            r.stem = "Analog Channel Upper limit";
            r.clears = F::Lower;
            break;
        case F::Lower:
            r.stem = "Analog Channel Lower limit";
            r.disables = F::StartZero;
            r.bounds = {{F::Upper, Compare::Less, {}}};
            r.enables = F::StartZero;
            break;
        case F::StartZero:
            r.stem = "Analog Channel Start Zero";
            r.disables = F::AlertHigh;
            r.bounds = {{F::Lower, Compare::GreaterOrEqual, {}}, {F::Upper, Compare::Less, {}}};
            r.enables = F::AlertHigh;
            break;
        case F::AlertHigh:
            r.stem = "Analog Channel Alert High";
            r.disables = F::AlertLow;
            r.bounds = {{F::Lower, Compare::Greater, {}}, {F::Upper, Compare::LessOrEqual, {}}};
            r.clears = F::AlertLow;
            break;
        case F::AlertLow:
            r.stem = "Analog Channel Alert Low";
            r.bounds = {{F::Lower, Compare::GreaterOrEqual, {}}, {F::Upper, Compare::Less, {}}};
            break;
    }
    return r;
}
