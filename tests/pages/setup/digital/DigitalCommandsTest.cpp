// The Digital Channel page's rows, choices, commands and read-back, without
// the page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "pages/setup/digital/DigitalCommands.h"
#include "pages/setup/digital/DigitalReply.h"

namespace {

using Strings = std::vector<std::string>;
using namespace DigitalMode;

// These are the nine Velkor rows: the power source, inputs 01 to 04, then 11 to 14.
const Strings kNine = {"Power Source",     "Digital Input_01", "Digital Input_02",
                       "Digital Input_03", "Digital Input_04", "Digital Input_11",
                       "Digital Input_12", "Digital Input_13", "Digital Input_14"};

TEST(DigitalCommands, RowsByModelAndInputCount) {
    EXPECT_EQ(DigitalRowNames(MODEL_VELKOR, 5), kNine);
    EXPECT_EQ(DigitalRowNames(MODEL_VELKOR, 16), kNine);  // no more rows beyond the threshold
    // Below five inputs, the Velkor shows only the four inputs, without the power source row.
    EXPECT_EQ(DigitalRowNames(MODEL_VELKOR, 4), (Strings{"Digital Input_01", "Digital Input_02",
                                                         "Digital Input_03", "Digital Input_04"}));
    EXPECT_EQ(DigitalRowNames(MODEL_TQ740_WM, 3),
              (Strings{"Pulse Channel 01", "POS Total", "NEG Total"}));
    EXPECT_EQ(DigitalRowNames(MODEL_TQ740_H, 0), Strings{});
    const Strings hx = DigitalRowNames(MODEL_TQ740_HX, 5);
    // The HX gives a power source row plus sixteen inputs, and the H gives a power source row plus
    // one row per input.
    ASSERT_EQ(hx.size(), 17u);
    EXPECT_EQ(hx[16], "Digital Input_16");
    const Strings h = DigitalRowNames(MODEL_TQ740_H, 10);
    ASSERT_EQ(h.size(), 11u);
    EXPECT_EQ(h[0], "Power Source");
    EXPECT_EQ(h[10], "Digital Input_10");
}

TEST(DigitalCommands, ChoicesByModelAndRow) {
    // The input set is the alarm set with Pulse added.
    const Strings input = DigitalInputSet(), alarm = DigitalAlarmSet(), power = DigitalPowerSet();
    const Strings onOff = {kOnOff};
    EXPECT_EQ(input, (Strings{kDisable, kPulse, kNormallyOpen, kNormallyClosed, kChangeState}));
    EXPECT_EQ(alarm, (Strings{kDisable, kNormallyOpen, kNormallyClosed, kChangeState}));
    EXPECT_EQ(power, (Strings{kNoAlarm, kPowerResume, kPowerLoss, kPowerResumeLoss}));
    struct Case {
        int model;
        int row;
        std::optional<Strings> choices;
    };
    // A row index outside the model's rows gives nullopt, as do -1 and row 17 on the Velkor.
    const Case cases[] = {
        {MODEL_VELKOR, 0, power},          {MODEL_VELKOR, 3, alarm},
        {MODEL_VELKOR, 4, onOff},          {MODEL_VELKOR, 16, onOff},
        {MODEL_VELKOR, 17, std::nullopt},  {MODEL_TQ740_H, 6, input},
        {MODEL_TQ740_H, 7, alarm},         {MODEL_TQ740_H, 11, std::nullopt},
        {MODEL_TQ740_HX, 11, onOff},       {MODEL_TQ740_L, 0, input},
        {MODEL_TQ740_WM, 10, input},       {MODEL_TQ740_S, 0, power},
        {MODEL_TQ740_S, 2, input},         {MODEL_TQ740_S, 3, alarm},
        {MODEL_TQ740_S, 11, std::nullopt}, {MODEL_VELKOR, -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitalRowChoices(c.model, c.row), c.choices) << c.model << " row " << c.row;
}

TEST(DigitalCommands, SetWritesOneDigitPerRowOnTheRowsScale) {
    const Strings fiveOnOff(5, kOnOff);
    auto rows = [](Strings head, const Strings& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        int model;
        Strings modes;
        // An empty text marks a case that must be refused.
        std::string text;  // empty: refused as incomplete
    };
    const Case cases[] = {
        {MODEL_VELKOR, rows({kNoAlarm, kNormallyOpen, kDisable, kChangeState}, fiveOnOff),
         "654321#PA:02040000000#"},
        {MODEL_VELKOR, rows({kPowerLoss, kNormallyClosed, kNormallyOpen, kChangeState}, fiveOnOff),
         "654321#PA:33240000000#"},
        // Short scale from row 4 on the Velkor, from row 3 on the S model.
        {MODEL_VELKOR, {kNoAlarm, kOnOff, kDisable, kDisable, kChangeState}, "654321#PA:000300#"},
        {MODEL_TQ740_S,
         {kPowerResume, kPulse, kNormallyOpen, kNormallyClosed, kOnOff},
         "654321#PA:2122#"},
        {MODEL_TQ740_H, {kPowerResumeLoss, kPulse, kOnOff, kChangeState}, "654321#PA:414#"},
        {MODEL_VELKOR, rows({kNoAlarm, kUndefined, kDisable, kDisable}, fiveOnOff), ""},
        {MODEL_VELKOR, rows({kNoAlarm, "", kDisable, kDisable}, fiveOnOff), ""},
        {MODEL_TQ740_S, {kNoAlarm, kDisable, kDisable, kPulse}, ""},
        {MODEL_VELKOR, {}, ""},  // no status reply yet: no rows
        {MODEL_TQ740_H, {}, ""},
    };
    for (const Case& c : cases) {
        // Row modes go in as plain strings, the way the page's cells hold them.
        const CommandBuild b = BuildInputModesCommand("654321", c.model, c.modes);
        if (c.text.empty()) {
            EXPECT_FALSE(b.command) << b.command->text;
            EXPECT_EQ(b.refusal, "Operation Mode setup is incomplete,please check!");
            EXPECT_TRUE(b.errorBox);
            continue;
        }
        ASSERT_TRUE(b.command) << c.text;
        EXPECT_EQ(b.command->text, c.text);
        EXPECT_EQ(b.command->code, 13001);
        // Remember::BeforeSend, the same as each command here.
        EXPECT_EQ(b.command->remember, Remember::BeforeSend);
    }
}

TEST(DigitalCommands, PulseStartZeroSendsTheEditTextUnderItsRow) {
    // The edit text goes out as typed after LPn. Padding is left to FormatPulseStartZero.
    const CommandBuild one = BuildPulseStartZeroCommand("654321", 1, "00000123");
    ASSERT_TRUE(one.command);
    EXPECT_EQ(one.command->text, "654321#LP1:00000123#");
    EXPECT_EQ(one.command->code, 13002);
    EXPECT_EQ(one.command->remember, Remember::BeforeSend);
    const CommandBuild six = BuildPulseStartZeroCommand("654321", 6, "12");
    ASSERT_TRUE(six.command);
    EXPECT_EQ(six.command->text, "654321#LP6:12#");
    // Codes run from 13001 upward: LP1 is 13002 and LP6 is 13007.
    EXPECT_EQ(six.command->code, 13007);

    const CommandBuild empty = BuildPulseStartZeroCommand("654321", 2, "");
    EXPECT_FALSE(empty.command);
    EXPECT_EQ(empty.refusal, "Pulse Start Zero is empty!");
    EXPECT_TRUE(empty.errorBox);
    // A "#" would end the command early and start another one.
    EXPECT_FALSE(BuildPulseStartZeroCommand("654321", 2, "1#RESET").command);
}

TEST(DigitalReply, ReadBackFillsTheRowsAndRemembersPa) {
    // A nullopt mode means the row's cell is kept as it is, while an empty string clears it.
    const std::optional<std::string> keep;
    using Modes = std::vector<std::optional<std::string>>;
    const std::optional<std::string> onOff = std::string(kOnOff);
    struct Case {
        std::string reply;
        int model;
        int rows;
        Modes modes;
        std::string remembered;
    };
    // Digit 1 on an alarm row reads Undefined. Rows beyond the digits keep their cells, except
    // on/off rows, which are always written.
    const Case cases[] = {
        {"#STC2:A;PA:31240000000;", MODEL_VELKOR, 9,
         Modes{kPowerLoss, kUndefined, kNormallyOpen, kChangeState, onOff, onOff, onOff, onOff,
               onOff},
         "654321#PA:31240000000#"},
        // No value: row 0 and the alarm rows are still written, digit 0.
        {"#STC2:A00:1;", MODEL_VELKOR, 9,
         Modes{kNoAlarm, kDisable, kDisable, kDisable, onOff, onOff, onOff, onOff, onOff},
         "654321#PA:#"},
        // A digit with no mode in the row's set (power 5, alarm 9) leaves the cell empty.
        {";PA:59x;", MODEL_VELKOR, 3, Modes{"", "", kDisable}, "654321#PA:59x#"},
        {";PA:1;", MODEL_TQ740_H, 3, Modes{kNoAlarm, keep, keep}, "654321#PA:1#"},
        {";PA:21402;", MODEL_TQ740_H, 4, Modes{kPowerResume, kPulse, kChangeState, kDisable},
         "654321#PA:21402#"},
        {";PA:0;", MODEL_TQ740_HX, 17,
         Modes{kNoAlarm, keep, keep, keep, keep, keep, keep, keep, keep, keep, keep, onOff, onOff,
               onOff, onOff, onOff, onOff},
         "654321#PA:0#"},
        {";PA:0414;", MODEL_TQ740_S, 5, Modes{kNoAlarm, kChangeState, kPulse, "", keep},
         "654321#PA:0414#"},
        {";PA:12;", MODEL_TQ740_L, 4, Modes{kPulse, kNormallyOpen, keep, keep}, "654321#PA:12#"},
    };
    for (const Case& c : cases) {
        const std::optional<DigitalReadBack> r =
            ReadDigitalModes(c.reply, c.model, c.rows, "654321");
        ASSERT_TRUE(r) << c.reply;
        EXPECT_EQ(r->modes, c.modes) << c.reply;
        EXPECT_EQ(r->remembered, (std::pair<int, std::string>{13001, c.remembered}));
    }
    // An empty reply gives no read-back at all, not a read-back with nothing in it.
    EXPECT_FALSE(ReadDigitalModes("", MODEL_VELKOR, 9, "654321"));
}

}  // namespace
