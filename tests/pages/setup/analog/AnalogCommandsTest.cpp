// The Analog Channel page's variant table, mode texts and AD commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/setup/analog/AnalogCommands.h"

namespace {

using Ints = std::vector<int>;
// Every expected command text starts with this setup password and a '#', for example
// "654321#AD03:…"; the refusal cases never reach the point where it would appear.
const std::string pw = "654321";

// Each case pairs a variant and an analog count with the channel numbers the page lists and the
// keys of its humidity and temperature rows. The numbering depends on both: ModelVariant(1) lists
// 0 to 11 with a count of 15 but only 0 and 1 with a count of 5. ModelVariant(2) lists nothing,
// and a count of 0 empties model seven's list too. A humidity key of -1, as for ModelVariant(5),
// stands for a variant without that row.
TEST(AnalogCommands, VariantTable) {
    struct Case {
        AnalogVariant v;
        int count;
        Ints numbers;
        // Every case expects the first listed channel to sit in list row 0, whether numbering
        // starts at 0 or at 1.
        int rowOfFirst;
        int humidity;
        int temp1;
        int temp2;
    };
    const Case cases[] = {
        {ModelSevenVariant(), 15, {1, 2, 3, 4, 5, 6}, 0, 0, 13, 14},
        {ModelVariant(0), 15, {1, 2, 3, 4, 5, 6}, 0, 0, 13, 14},
        {ModelVariant(1), 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, 2, 3, 4},
        {ModelVariant(1), 5, {0, 1}, 0, 2, 3, 4},
        {ModelVariant(2), 15, {}, 0, 0, 13, 14},
        {ModelVariant(3), 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, 0, 13, 14},
        {ModelVariant(5), 5, {1, 2}, 0, -1, 3, 4},
        {ModelSevenVariant(), 0, {}, 0, 0, 13, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.model);
        EXPECT_EQ(ChannelNumbers(c.v, c.count), c.numbers);
        // front() on an empty vector is undefined, so the variants with no channels skip the row
        // check.
        if (!c.numbers.empty()) {
            EXPECT_EQ(ListRowOfChannel(c.v, c.numbers.front()), c.rowOfFirst);
        }
        EXPECT_EQ(HumidityKey(c.v), c.humidity);
        EXPECT_EQ(TemperatureKey(c.v, 1), c.temp1);
        EXPECT_EQ(TemperatureKey(c.v, 2), c.temp2);
    }
    EXPECT_EQ(ChannelName(3), "Analog_03");
    // The row follows the first number: ModelVariant(1) starts at channel 0, so channel 5 is row
    // 5; model seven starts at 1, so channel 3 is row 2.
    EXPECT_EQ(ListRowOfChannel(ModelVariant(1), 5), 5);
    EXPECT_EQ(ListRowOfChannel(ModelSevenVariant(), 3), 2);
    EXPECT_FALSE(HasChannelRow(ModelVariant(2)));
    EXPECT_FALSE(HasHumidityRow(ModelVariant(5)));
    // These agree with the sensor send further down, where sensor 5 goes out as AD09 under code
    // 12209.
    EXPECT_EQ(SensorKey(3), 7);
    EXPECT_EQ(SensorCode(8), 12212);
    // The model-seven page of AnalogPageTest opens entry 1, template 165 with sensor rows; the
    // other models open entry 0, template 148. Each entry keeps its own saved humidity.
    EXPECT_EQ(kAnalogPages[0].templateId, 148u);
    EXPECT_FALSE(kAnalogPages[0].sensors);
    EXPECT_EQ(kAnalogPages[1].templateId, 165u);
    EXPECT_TRUE(kAnalogPages[1].sensors);
    EXPECT_NE(kAnalogPages[0].savedHumidity, kAnalogPages[1].savedHumidity);
}

// Three lookups over the same three entries. ModeDigitOf gives a digit only for an exact entry
// text. A bare digit in range maps to its entry's text and index. "7" and "-1" are shown as they
// came and select nothing. "" and "x" select index 0, "Disable".
TEST(AnalogCommands, ModeTexts) {
    EXPECT_EQ(ModeEntries(),
              (std::vector<std::string>{"Disable", "Capture Enable", "Capture & Alert Enable"}));
    struct Case {
        std::string text;
        std::string digit;
        std::string listText;
        int index;
    };
    const Case cases[] = {
        {"Disable", "0", "Disable", 0},
        {"Capture & Alert Enable", "2", "Capture & Alert Enable", 2},
        {"1", "", "Capture Enable", 1},
        {"2", "", "Capture & Alert Enable", 2},
        {"7", "", "7", -1},  // outside the list: shown as it came, selects nothing
        {"", "", "", 0},     // empty selects "Disable"
        {"x", "", "x", 0},
        {"-1", "", "-1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ModeDigitOf(c.text), c.digit);
        EXPECT_EQ(ModeTextOf(c.text), c.listText);
        EXPECT_EQ(ModeIndexOf(c.text), c.index);
    }
}

// The limits go in the order upper, lower, start zero, alert high, alert low; the built command
// puts the mode digit fourth, between start zero and alert high.
RowFields Full(const char* mode) { return {mode, {"50.00", "0.000", "0.000", "40.00", "10.00"}}; }
// Clears exactly one limit so that each "is empty" refusal can be reached alone. The chained
// conditional picks which member gets cleared, and any field not named before it falls through to
// alertLow.
RowFields Without(const char* mode, ChannelField f) {
    RowFields r = Full(mode);
    RowTexts& l = r.limits;
    (f == ChannelField::Upper       ? l.upper
     : f == ChannelField::Lower     ? l.lower
     : f == ChannelField::StartZero ? l.startZero
     : f == ChannelField::AlertHigh ? l.alertHigh
                                    : l.alertLow)
        .clear();
    return r;
}

TEST(AnalogCommands, SendsBuildTheirCommand) {
    const std::vector<std::string> names{"Analog_01", "Analog_02", "Analog_03"};
    // Only the mode and the two alerts are filled. The sensor command fills upper, lower and start
    // zero with its fixed 1.000, 0.000 and 1.000, while the temperature command carries just mode,
    // alert high and alert low.
    const RowFields sensor{"Capture Enable", {"", "", "", "30.00", "-5.00"}};
    struct Expected {
        int code;
        std::string text;
        bool remembered;
    };
    struct Case {
        const char* what;
        CommandBuild build;
        Expected command;
    };
    // Code and key are decided separately. Analog_03 keeps code 12008 but goes out as AD02 with a
    // count of 4. A humidity send while calibrating uses code 12000 and is not remembered.
    // ModelVariant(1) sends its humidity as AD02 and model 5 its second temperature as AD04,
    // matching the keys in the variant table.
    const Case cases[] = {
        {"channel 3",
         BuildChannelCommand(pw, "Analog_03", names, Full("Capture Enable"), 15),
         {12008, "654321#AD03:50.00,0.000,0.000,1,40.00,10.00#", true}},
        {"channel key on a small count",
         BuildChannelCommand(pw, "Analog_03", names, Full("Disable"), 4),
         {12008, "654321#AD02:50.00,0.000,0.000,0,40.00,10.00#", true}},
        {"sensor 5",
         BuildSensorCommand(pw, 5, sensor),
         {12209, "654321#AD09:1.000,0.000,1.000,1,30.00,-5.00#", true}},
        {"humidity",
         BuildHumidityCommand(ModelSevenVariant(), pw, Full("Capture Enable"), true, false),
         {12002, "654321#AD00:50.00,0.000,0.000,1,40.00,10.00#", true}},
        {"humidity while calibrating",
         BuildHumidityCommand(ModelSevenVariant(), pw, Full("Capture Enable"), true, true),
         {12000, "654321#AD00:50.00,0.000,0.000,1,40.00,10.00#", false}},
        {"humidity model 1",
         BuildHumidityCommand(ModelVariant(1), pw, Full("Disable"), true, false),
         {12002, "654321#AD02:50.00,0.000,0.000,0,40.00,10.00#", true}},
        {"temperature 1",
         BuildTemperatureCommand(ModelSevenVariant(), pw, 1, sensor),
         {12003, "654321#AD13:1,30.00,-5.00#", true}},
        {"temperature 2 model 5",
         BuildTemperatureCommand(ModelVariant(5), pw, 2, sensor),
         {12004, "654321#AD04:1,30.00,-5.00#", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT ends the case before command is dereferenced, and it prints the refusal that
        // took its place.
        ASSERT_TRUE(c.build.command) << c.build.refusal;
        EXPECT_EQ(c.build.command->code, c.command.code);
        EXPECT_EQ(c.build.command->text, c.command.text);
        // Sent first, then remembered.
        EXPECT_EQ(c.build.command->remember,
                  c.command.remembered ? Remember::AfterSend : Remember::No);
        EXPECT_EQ(c.build.command->forget, 0);
    }
}

// Each case leaves out one more check than the one before, so a refusal shows which check comes
// first. The name comes before the mode, and the mode before the limits. Among the limits, lower
// comes before upper, with start zero, alert high and alert low after them. For the humidity row,
// calibration is checked before anything else. The texts are compared character for character,
// including their spacing.
TEST(AnalogCommands, RefusalsInTheirOrder) {
    using F = ChannelField;
    const std::vector<std::string> names{"Analog_01", "Analog_02"};
    const AnalogVariant seven = ModelSevenVariant();
    const AnalogVariant five = ModelVariant(5);
    const RowFields noMode{"", {}};
    struct Case {
        CommandBuild build;
        std::string refusal;
    };
    const Case cases[] = {
        // A name that is not an entry comes before everything else.
        {BuildChannelCommand(pw, "x00", names, noMode, 15), "Please select Analog Channel!"},
        {BuildChannelCommand(pw, "", names, Full("Disable"), 15), "Please select Analog Channel!"},
        {BuildChannelCommand(pw, "Analog_02", names, noMode, 15),
         "Please select Analog Channel Alarm Type!"},
        {BuildChannelCommand(pw, "Analog_02", names, RowFields{"Disable", {}}, 15),
         "Analog Channel Lower limit is empty"},
        {BuildChannelCommand(pw, "Analog_02", names, Without("Disable", F::Upper), 15),
         "Analog Channel Upper limit is empty"},
        {BuildChannelCommand(pw, "Analog_02", names, Without("Disable", F::StartZero), 15),
         "Analog ChannelStart Zero is empty"},
        {BuildChannelCommand(pw, "Analog_02", names, Without("Disable", F::AlertHigh), 15),
         "Analog Channel Alert High is empty"},
        {BuildChannelCommand(pw, "Analog_02", names, Without("Disable", F::AlertLow), 15),
         "Analog Channel Alert Low is empty"},
        {BuildHumidityCommand(seven, pw, noMode, false, false),
         "Please Calibration Actual Humidity first!"},
        {BuildHumidityCommand(seven, pw, noMode, true, false),
         "Please select Humidity Sensor Alarm Type!"},
        {BuildHumidityCommand(seven, pw, Without("Disable", F::Lower), true, false),
         "Humidity Sensor Lower limit is empty"},
        {BuildHumidityCommand(seven, pw, Without("Disable", F::StartZero), true, false),
         "Humidity Sensor Start Zero is empty"},
        {BuildTemperatureCommand(seven, pw, 1, noMode),
         "Please select Temperature Sensor_1 Alarm Type!"},
        {BuildTemperatureCommand(seven, pw, 2, RowFields{"Disable", {}}),
         "Temperature Sensor_2 Alert High is empty"},
        {BuildTemperatureCommand(seven, pw, 2, Without("Disable", F::AlertLow)),
         "Temperature Sensor_2 Alert Low is empty"},
        {BuildTemperatureCommand(five, pw, 1, noMode),
         "Please select Temperature Sensor Alarm Type!"},
        {BuildTemperatureCommand(five, pw, 1, Without("Disable", F::AlertLow)),
         "Temperature Sensor Alert Low is empty"},
        {BuildTemperatureCommand(five, pw, 2, noMode),
         "Please select  Instant Flow Rate Alarm Type!"},
        {BuildTemperatureCommand(five, pw, 2, RowFields{"Disable", {}}),
         " Instant Flow Rate Alert High is empty"},
        {BuildTemperatureCommand(five, pw, 2, Without("Disable", F::AlertLow)),
         " Instant Flow Rate Alert Low is empty"},
        {BuildSensorCommand(pw, 7, noMode), "Please select Temperature Sensor_7 Alarm Type!"},
        {BuildSensorCommand(pw, 4, Without("Disable", F::AlertHigh)),
         "Temperature Sensor_4 Alert High is empty"},
    };
    // Every refusal must come with no command, the exact text and the error-box flag set.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.build.command) << c.refusal;
        EXPECT_EQ(c.build.refusal, c.refusal);
        EXPECT_TRUE(c.build.errorBox) << c.refusal;
    }
}

}  // namespace
