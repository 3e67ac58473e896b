// Reading block 2 into the Analog Channel page: rows, list rows and the
// commands remembered from them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pages/setup/analog/AnalogReply.h"

namespace {

using Strings = std::vector<std::string>;
// Checks how a block 2 reply becomes the Analog Channel page's data. SplitAdValue cuts one ADnn
// value into a fixed number of fields. ReadBlock2 places each key into the humidity row, the
// sensor rows, the two temperature rows or the list rows, as the model variant decides. It also
// builds the remembered commands, each made of pw, the key and its fields, padded with empty
// fields when the reply is short or lacks the key. The expected results differ by model: which
// keys fill which rows and how many list rows exist.
const std::string pw = "654321";
const std::string kReply =
    "#STC2:AD00:100.0,0.000,0.000,1,80.00,20.00;AD01:10.00,0.000,0.000,2,9.000,1.000;"
    "AD07:1.000,0.000,1.000,1,40.00,-10.0;AD13:1,30.00,-5.00;#";

// Copies the remembered pairs into a map so a test can look commands up by key. The map loses
// their order, so order is checked on r.remembered itself.
std::map<int, std::string> Remembered(const Read2Result& r) {
    return {r.remembered.begin(), r.remembered.end()};
}

TEST(AnalogReply, SplitFillsFromTheLeft) {
    struct Case {
        std::string value;
        std::size_t count;
        Strings fields;
    };
    const Case cases[] = {
        {"1,30.00,-5.00", 3, {"1", "30.00", "-5.00"}},
        {"1", 3, {"1", "", ""}},
        {"1,30.00", 3, {"1", "30.00", ""}},
        {"", 3, {"", "", ""}},
        {"1,2,3,4", 3, {"1", "2", "3,4"}},  // the last field takes the rest
        {"a,,b", 6, {"a", "", "b", "", "", ""}},
        {",", 6, {"", "", "", "", "", ""}},
        {"1,2,3,4,5,6", 6, {"1", "2", "3", "4", "5", "6"}},
    };
    // Fields are cut at commas from the left and the last one keeps the rest, so "1,2,3,4" with 3
    // ends in "3,4". Missing fields come back empty, so every case expects exactly count strings.
    for (const Case& c : cases) EXPECT_EQ(SplitAdValue(c.value, c.count), c.fields) << c.value;
}

TEST(AnalogReply, ModelSevenRowsListAndMemory) {
    // For model 7, AD00 feeds humidity, AD07 to AD12 the six sensor rows, AD13 and AD14 the
    // temperatures, and AD01 to AD06 the six list rows, starting at row 0.
    const Read2Result r = ReadBlock2(kReply, ModelSevenVariant(), 15, pw);
    EXPECT_TRUE(r.hasHumidity);
    // A six-field value keeps its fourth field as the flag and the other five as limits:
    // "100.0,0.000,0.000,1,80.00,20.00" gives flag "1" and limits 100.0, 0.000, 0.000, 80.00,
    // 20.00.
    EXPECT_EQ(r.humidity, (AdRow{0, "1", {"100.0", "0.000", "0.000", "80.00", "20.00"}}));
    ASSERT_EQ(r.sensors.size(), 6u);
    EXPECT_EQ(r.sensors[0], (AdRow{7, "1", {"1.000", "0.000", "1.000", "40.00", "-10.0"}}));
    // A key absent from the reply leaves its row with the key, an empty flag and no limits.
    EXPECT_EQ(r.sensors[5], (AdRow{12, "", {}}));
    // A three-field value is flag, alert high, alert low, so only the last two limit slots are
    // filled and the first three stay empty.
    EXPECT_EQ(r.temperature1, (AdRow{13, "1", {"", "", "", "30.00", "-5.00"}}));
    EXPECT_EQ(r.temperature2, (AdRow{14, "", {}}));
    ASSERT_EQ(r.list.size(), 6u);
    EXPECT_EQ(r.list[0],
              (ListRowValues{
                  0, "Capture & Alert Enable", {"10.00", "0.000", "0.000", "9.000", "1.000"}}));
    EXPECT_EQ(r.list[5], (ListRowValues{5, "", {}}));

    const auto m = Remembered(r);
    EXPECT_EQ(m.at(12002), "654321#AD00:100.0,0.000,0.000,1,80.00,20.00#");
    EXPECT_EQ(m.at(12207), "654321#AD07:1.000,0.000,1.000,1,40.00,-10.0#");
    EXPECT_EQ(m.at(12003), "654321#AD13:1,30.00,-5.00#");
    EXPECT_EQ(m.at(12006), "654321#AD01:10.00,0.000,0.000,2,9.000,1.000#");
    // Absent keys are remembered with empty fields.
    EXPECT_EQ(m.at(12004), "654321#AD14:,,#");
    EXPECT_EQ(m.at(12212), "654321#AD12:,,,,,#");
    EXPECT_EQ(m.at(12011), "654321#AD06:,,,,,#");
    // Fifteen entries: one humidity, six sensors, two temperatures and six channels. The first
    // temperature therefore sits at index 7, after 1 + 6 earlier entries.
    EXPECT_EQ(m.size(), 1u + 6 + 2 + 6);
    // Filled in the page's order: humidity, sensors, temperatures, channels.
    EXPECT_EQ(r.remembered.front().first, 12002);
    EXPECT_EQ(r.remembered[7].first, 12003);
    EXPECT_EQ(r.remembered.back().first, 12011);
}

TEST(AnalogReply, ShortValuesAreNotShifted) {
    // AD13:1 carries only the flag, so both alerts stay empty instead of taking later fields. The
    // remembered commands are padded with commas to three and six fields.
    const Read2Result r = ReadBlock2("#STC2:AD13:1;AD01:5,6;#", ModelSevenVariant(), 15, pw);
    EXPECT_EQ(r.temperature1, (AdRow{13, "1", {"", "", "", "", ""}}));
    const auto m = Remembered(r);
    EXPECT_EQ(m.at(12003), "654321#AD13:1,,#");
    EXPECT_EQ(m.at(12006), "654321#AD01:5,6,,,,#");
}

TEST(AnalogReply, OtherModels) {
    const std::string reply =
        "#STC2:AD00:1,2,3,1,4,5;AD01:9,8,7,2,6,5;AD02:11,12,13,1,14,15;AD03:1,30.00,-5.00;"
        "AD04:2,40.00,1.000;AD13:0,10.00,5.000;AD14:1,20.00,3.000;#";
    {
        SCOPED_TRACE("model 1");
        // Model 1 reads humidity from AD02 and the first temperature from AD03, and gives the list
        // twelve rows with AD00 at row 0.
        const Read2Result r = ReadBlock2(reply, ModelVariant(1), 15, pw);
        EXPECT_EQ(r.humidity.key, 2);
        EXPECT_EQ(r.humidity.limits.upper, "11");
        EXPECT_EQ(r.temperature1, (AdRow{3, "1", {"", "", "", "30.00", "-5.00"}}));
        ASSERT_EQ(r.list.size(), 12u);
        EXPECT_EQ(r.list[0].row, 0);
        EXPECT_EQ(r.list[0].limits.upper, "1");
        // Channel 3 shares the three-field temperature key.
        EXPECT_EQ(r.list[3], (ListRowValues{3, "Capture Enable", {"", "", "", "30.00", "-5.00"}}));
        const auto m = Remembered(r);
        EXPECT_EQ(m.at(12002), "654321#AD02:11,12,13,1,14,15#");
        EXPECT_EQ(m.at(12003), "654321#AD03:1,30.00,-5.00#");
        EXPECT_EQ(m.at(12005), "654321#AD00:1,2,3,1,4,5#");
        // The channel row filled from the three-field AD03 is remembered in six-field form, with
        // the flag fourth and the two alerts last.
        EXPECT_EQ(m.at(12008), "654321#AD03:,,,1,30.00,-5.00#");
    }
    {
        SCOPED_TRACE("model 2");
        const Read2Result r = ReadBlock2(reply, ModelVariant(2), 15, pw);
        // Model 2 has no list rows. Its only remembered commands are humidity from AD00 and the
        // two temperatures from AD13 and AD14.
        EXPECT_TRUE(r.list.empty());
        const auto m = Remembered(r);
        EXPECT_EQ(m, (std::map<int, std::string>{{12002, "654321#AD00:1,2,3,1,4,5#"},
                                                 {12003, "654321#AD13:0,10.00,5.000#"},
                                                 {12004, "654321#AD14:1,20.00,3.000#"}}));
    }
    {
        SCOPED_TRACE("model 5");
        // Model 5 is read with 5 rather than 15 as the third argument. It has no humidity row,
        // takes the second temperature from AD04 and has two list rows.
        const Read2Result r = ReadBlock2(reply, ModelVariant(5), 5, pw);
        EXPECT_FALSE(r.hasHumidity);
        EXPECT_EQ(r.temperature2.key, 4);
        ASSERT_EQ(r.list.size(), 2u);
        const auto m = Remembered(r);
        // With no humidity row, nothing is remembered under 12002.
        EXPECT_EQ(m.count(12002), 0u);
        EXPECT_EQ(m.at(12004), "654321#AD04:2,40.00,1.000#");
        EXPECT_EQ(m.at(12006), "654321#AD01:9,8,7,2,6,5#");
    }
}

}  // namespace
