// The Power Meter Setup page's commands and read-back, without the page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/models/power_meter/PowerMeterCommands.h"

namespace {

using Strings = std::vector<std::string>;
using Modes = std::vector<std::optional<std::string>>;

// Set turns each meter's mode into one digit in row order, Enable as 1 and Disable as 0: {Enable,
// Disable, Disable, Enable} gives RB:1001 under code 17001, remembered before sending. Reset
// always sends RB:0000 under the same code and is not remembered.
TEST(PowerMeterCommands, SetSendsOneDigitPerMeterOrRefuses) {
    EXPECT_EQ(PowerMeterRows(),
              (Strings{"Power Meter #1", "Power Meter #2", "Power Meter #3", "Power Meter #4"}));
    EXPECT_EQ(PowerMeterModes(), (Strings{"Disable", "Enable"}));

    const CommandBuild set =
        BuildPowerMeterSetCommand("654321", {"Enable", "Disable", "Disable", "Enable"});
    ASSERT_TRUE(set.command);
    EXPECT_EQ(set.command->text, "654321#RB:1001#");
    EXPECT_EQ(set.command->code, 17001);
    EXPECT_EQ(set.command->remember, Remember::BeforeSend);

    // One blank mode, all four blank, or a lowercase "enable" each refuse with an error box, so
    // matching a mode is exact and case-sensitive.
    for (const Strings& modes : {Strings{"Enable", "", "Disable", "Enable"}, Strings(4, ""),
                                 Strings{"Enable", "enable", "Disable", "Enable"}}) {
        const CommandBuild refused = BuildPowerMeterSetCommand("654321", modes);
        EXPECT_FALSE(refused.command);
        EXPECT_EQ(refused.refusal, "Operation Mode setup is incomplete,please check!");
        EXPECT_TRUE(refused.errorBox);
    }

    const CommandBuild reset = BuildPowerMeterResetCommand("654321");
    ASSERT_TRUE(reset.command);
    EXPECT_EQ(reset.command->text, "654321#RB:0000#");
    EXPECT_EQ(reset.command->code, 17001);
    EXPECT_EQ(reset.command->remember, Remember::No);
}

TEST(PowerMeterCommands, ReadBackChangesOnlyTheRowsWithAFlag) {
    // An empty optional stands for a row the read-back leaves unchanged.
    const std::optional<std::string> keep;
    struct Case {
        std::string reply;
        std::optional<Modes> modes;  // nullopt: nothing read, nothing remembered
        std::string remembered;
    };
    // "RB:10;" sets the first two rows only. The 'x' in "1x01" keeps row 2. Without a closing ';',
    // "RB:1111" changes nothing and the remembered text has an empty value. With two RB fields the
    // first one is used. Six digits set all four rows, but all six are remembered. A reply with no
    // RB field, or an empty reply, reads nothing.
    const Case cases[] = {
        {"#STC1:123456;RB:10;", Modes{"Enable", "Disable", keep, keep}, "654321#RB:10#"},
        {"#STC1:RB:1x01;", Modes{"Enable", keep, "Disable", "Enable"}, "654321#RB:1x01#"},
        {"#STC1:RB:1111", Modes{keep, keep, keep, keep}, "654321#RB:#"},
        {"#STC1:RB:01;RB:10;", Modes{"Disable", "Enable", keep, keep}, "654321#RB:01#"},
        {"#STC1:RB:101011;", Modes{"Enable", "Disable", "Enable", "Disable"}, "654321#RB:101011#"},
        {"#STC1:123456;", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    // Checks first that a read-back exists exactly when one is expected; only then are its modes
    // and the remembered code and text pair compared.
    for (const Case& c : cases) {
        const std::optional<PowerMeterReadBack> r = ReadPowerMeterModes(c.reply, "654321");
        ASSERT_EQ(r.has_value(), c.modes.has_value()) << c.reply;
        if (!r) continue;
        EXPECT_EQ(r->modes, *c.modes) << c.reply;
        EXPECT_EQ(r->remembered, (std::pair<int, std::string>{17001, c.remembered})) << c.reply;
    }
}

}  // namespace
