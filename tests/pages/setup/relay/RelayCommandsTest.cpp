// The Relay Output page's rows, flag strings, commands and read-backs,
// without the page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "pages/setup/relay/RelayCommands.h"
#include "pages/setup/relay/RelayReply.h"

namespace {

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<int, std::string>>;
using States = std::vector<std::optional<std::string>>;

// The alarm list's column 2 with "On" at the given rows, "Off" elsewhere.
Strings OnAt(int model, std::initializer_list<int> rows) {
    // Every row starts as Off, sized by the model's alarm rows, so an index out of range writes
    // past the end.
    Strings control(RelayAlarmRows(model).size(), "Off");
    for (int r : rows) control[static_cast<std::size_t>(r)] = "On";
    return control;
}

TEST(RelayCommands, AlarmRowsByModel) {
    const std::pair<int, std::size_t> counts[] = {
        {MODEL_TQ740_H, 20},  {MODEL_TQ740_L, 10}, {MODEL_TQ740_P, 14}, {MODEL_TQ740_HX, 26},
        {MODEL_TQ740_LX, 26}, {MODEL_TQ740_WM, 8}, {MODEL_TQ740_S, 23}, {MODEL_VELKOR, 20},
    };
    // Row counts differ by model: 8 on the WM, 26 on the HX and LX.
    for (const auto& [model, count] : counts) EXPECT_EQ(RelayAlarmRows(model).size(), count);
    const Strings velkor = RelayAlarmRows(MODEL_VELKOR);
    EXPECT_EQ(velkor[6], "AD06");
    EXPECT_EQ(velkor[7], "Temperature_3");
    EXPECT_EQ(velkor[13], "Temperature_1");
    EXPECT_EQ(velkor[15], "Power Source");
    EXPECT_EQ(velkor[16], "IN1");
    EXPECT_EQ(velkor[19], "IN4");
    EXPECT_EQ(RelayAlarmRows(MODEL_TQ740_WM)[2], "Temperature ");
    EXPECT_EQ(RelayAlarmRows(MODEL_TQ740_S)[11], "Temperature 2");
    EXPECT_EQ(RelayAlarmRows(MODEL_TQ740_L)[5], "Power Input");
}

TEST(RelayCommands, FlagStringsCarryTheModelsPadding) {
    struct Case {
        int model;
        Strings control;
        std::string flags;
    };
    // Rows map to flag positions with per-model gaps. On the H, row 7 is position 13 and row 19 is
    // 25; on the P, row 1 is 13; on the WM, row 2 is 3; on the S, row 11 is 14. The Velkor and L
    // rows sit at their own index.
    const Case cases[] = {
        {MODEL_VELKOR, OnAt(MODEL_VELKOR, {0, 16}), "10000000000000001000000000"},
        {MODEL_TQ740_H, OnAt(MODEL_TQ740_H, {0, 7, 19}), "10000000000001000000000001"},
        {MODEL_TQ740_P, OnAt(MODEL_TQ740_P, {0, 1}), "10000000000001000000000000"},
        {MODEL_TQ740_WM, OnAt(MODEL_TQ740_WM, {1, 2}), "010100000"},
        {MODEL_TQ740_S, OnAt(MODEL_TQ740_S, {10, 11}), "00000000001000100000000000"},
        {MODEL_TQ740_L, OnAt(MODEL_TQ740_L, {9}), "0000000001"},
        {MODEL_TQ740_HX, OnAt(MODEL_TQ740_HX, {25}), "00000000000000000000000001"},
        // Anything but "On" is a cleared flag, an empty cell too.
        {MODEL_TQ740_L, {"On", "", "on", "Off"}, "1000"},
    };
    for (const Case& c : cases) EXPECT_EQ(AlarmFlags(c.model, c.control), c.flags) << c.model;
}

TEST(RelayCommands, OnlyAnEntryNamesARelay) {
    const Strings ten = RelayEntries(10);
    // Even a count of 0 offers two relays.
    EXPECT_EQ(RelayEntries(0), (Strings{"Relay_1", "Relay_2"}));
    EXPECT_EQ(ten.back(), "Relay_10");
    struct Case {
        std::string text;
        std::optional<int> number;
    };
    const Case cases[] = {{"Relay_1", 1},  {"Relay_10", 10},           {"Relay_11", std::nullopt},
                          {"Relay_x", {}}, {"", std::nullopt},         {"relay_1", std::nullopt},
                          {"1", {}},       {"Relay_1 ", std::nullopt}, {"Relay_", std::nullopt}};
    // A relay number comes only from a text equal to one of the entries, so Relay_11 is rejected
    // against a list of ten, and so are case or space differences.
    for (const Case& c : cases) EXPECT_EQ(RelayNumber(c.text, ten), c.number) << c.text;
}

TEST(RelayCommands, TimeLapseBecomesFourDigits) {
    const std::pair<std::string, std::string> cases[] = {{"5", "0005"}, {"123", "0123"},
                                                         {"", ""},      {"1234", "1234"},
                                                         {"x", "0000"}, {"12345", "12345"}};
    for (const auto& [typed, shown] : cases) EXPECT_EQ(FormatTimeLapse(typed), shown) << typed;
}

TEST(RelayCommands, CommandsAreSentUnderTheirCodeAndRememberedPerRelay) {
    struct Case {
        CommandBuild built;
        std::string text;  // empty: nothing sent
        int code;
        int memory;
    };
    // The memory code is 14000 plus ten times the relay plus the kind: relay 10's switch is 14101,
    // relay 2's time lapse 14022.
    const Case cases[] = {
        {BuildRelaySwitchCommand("654321", 1, "On"), "654321#O1:1#", 14001, 14011},
        {BuildRelaySwitchCommand("654321", 10, "Off"), "654321#O10:0#", 14001, 14101},
        {BuildTimeLapseCommand("654321", 2, "0005"), "654321#OT2:0005#", 14002, 14022},
        {BuildAssociatedAlarmsCommand("654321", 1, MODEL_VELKOR, OnAt(MODEL_VELKOR, {0, 16})),
         "654321#OC1:10000000000000001000000000#", 14003, 14013},
        {BuildRelaySwitchCommand("654321", 1, ""), "", 0, 0},
        {BuildRelaySwitchCommand("654321", 1, "Onn"), "", 0, 0},
        {BuildTimeLapseCommand("654321", 1, ""), "", 0, 0},
    };
    for (const Case& c : cases) {
        if (c.text.empty()) {
            // An empty or unknown value builds Nothing, with neither a command nor a refusal box
            // asserted.
            EXPECT_EQ(c.built.kind, CommandBuild::Kind::Nothing);
            continue;
        }
        ASSERT_TRUE(c.built.command) << c.text;
        EXPECT_EQ(c.built.command->text, c.text);
        EXPECT_EQ(c.built.command->code, c.code);
        EXPECT_EQ(c.built.command->remember, Remember::BeforeSend);
        EXPECT_EQ(c.built.command->rememberCode, c.memory);
    }
    // The relay is checked first, whatever the value.
    for (const CommandBuild& r :
         {BuildRelaySwitchCommand("654321", std::nullopt, ""),
          BuildTimeLapseCommand("654321", std::nullopt, ""),
          BuildAssociatedAlarmsCommand("654321", std::nullopt, MODEL_VELKOR, {})}) {
        // The relay is checked first, so a missing relay gives the same refusal for all three
        // commands.
        EXPECT_FALSE(r.command);
        EXPECT_EQ(r.refusal, "Relay Channel_No. is empty!");
        EXPECT_TRUE(r.errorBox);
    }
    // A # in the time lapse would end the command early, so nothing is built.
    EXPECT_FALSE(BuildTimeLapseCommand("654321", 1, "1#O1:1").command);
}

TEST(RelayReply, SwitchStatesRememberEveryCharacter) {
    const std::optional<RelayStates> two =
        ReadRelayStates("#STA:K01:00000;O01:10;A00:1;", "654321");
    ASSERT_TRUE(two);
    // Each character after O01: is one relay's state, and each state is remembered under 14000
    // plus ten times the relay plus 1.
    EXPECT_EQ(two->states, (States{"1", "0"}));
    EXPECT_EQ(two->remembered, (Pairs{{14011, "654321#O1:1#"}, {14021, "654321#O2:0#"}}));

    const std::optional<RelayStates> odd = ReadRelayStates(";O01:x1;", "654321");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->states, (States{std::nullopt, "1"}));
    // A character that is not a state leaves that relay unset, yet it is still remembered as
    // typed.
    EXPECT_EQ(odd->remembered, (Pairs{{14011, "654321#O1:x#"}, {14021, "654321#O2:1#"}}));

    // A value longer than any relay count stops before the keys of other pages.
    const std::optional<RelayStates> flood =
        ReadRelayStates(";O01:" + std::string(500, '1') + ";", "654321");
    ASSERT_TRUE(flood);
    EXPECT_EQ(flood->states.size(), 99u);
    // Reading stops after 99 relays, so the last memory code is 14000 + 990 + 1.
    EXPECT_EQ(flood->remembered.back().first, 14991);
    EXPECT_FALSE(ReadRelayStates("", "654321"));
}

TEST(RelayReply, TimeLapsesAndAlarmLinksPerRelayEvenWhenAbsent) {
    const std::optional<RelayValues> lapses =
        ReadRelayTimeLapses("#STC1:123456;OUT1:0005;OUT2:;", 2, "654321");
    ASSERT_TRUE(lapses);
    EXPECT_EQ(lapses->values, (Strings{"0005", ""}));
    // An empty OUT2: still reads as an empty value and is remembered as such.
    EXPECT_EQ(lapses->remembered, (Pairs{{14012, "654321#OT1:0005#"}, {14022, "654321#OT2:#"}}));

    const std::optional<RelayValues> links =
        ReadRelayAlarmLinks("#STC3:COUT1:10000000000000001000000000;", 2, "654321");
    ASSERT_TRUE(links);
    // Relays past the last COUTn key read empty but are still remembered, one per relay up to the
    // count given.
    EXPECT_EQ(links->values, (Strings{"10000000000000001000000000", ""}));
    EXPECT_EQ(links->remembered,
              (Pairs{{14013, "654321#OC1:10000000000000001000000000#"}, {14023, "654321#OC2:#"}}));
    // No relays: nothing read, nothing remembered.
    const std::optional<RelayValues> none = ReadRelayAlarmLinks("#STC3:COUT1:1;", 0, "654321");
    ASSERT_TRUE(none);
    // A count of 0 still gives a read-back, only an empty one.
    EXPECT_TRUE(none->remembered.empty());
    EXPECT_FALSE(ReadRelayTimeLapses("", 2, "654321"));
}

TEST(RelayReply, StoredFlagsShowInTheirRows) {
    // The P keeps the humidity flag and its thirteen last positions.
    EXPECT_EQ(StoredAlarmFlags(MODEL_TQ740_P, "10000000000001000000000001"), "11000000000001");
    // Strings too short for that mapping come back unchanged.
    EXPECT_EQ(StoredAlarmFlags(MODEL_TQ740_P, "1"), "1");
    EXPECT_EQ(StoredAlarmFlags(MODEL_TQ740_P, ""), "");
    EXPECT_EQ(StoredAlarmFlags(MODEL_VELKOR, "10"), "10");

    // Velkor: positions 20 to 25 have no row; "x" leaves its row.
    States velkor(20, std::string("0"));
    velkor[0] = "1";
    velkor[16] = "1";
    velkor[3] = std::nullopt;
    // Positions match rows one to one here; x gives nullopt and positions 20 to 24 are dropped.
    EXPECT_EQ(OverviewAlarmStates(MODEL_VELKOR, "100x000000000000100011111", 20), velkor);
    // H: the padding positions 7 to 12 show nowhere, position 13 is row 7.
    const States h = OverviewAlarmStates(MODEL_TQ740_H, "00000001111111", 20);
    EXPECT_EQ(h[6], "0");
    EXPECT_EQ(h[7], "1");
    // Position 14 does not exist, so row 8 is nullopt rather than Off.
    EXPECT_EQ(h[8], std::nullopt);
    // Extra characters beyond the row count are ignored.
    EXPECT_EQ(OverviewAlarmStates(MODEL_VELKOR, "111", 2), (States{"1", "1"}));
}

TEST(RelayReply, SelectingARelayWritesOnlyItsOwnFlags) {
    const std::string complete = "10000000000001000000000001";  // H: rows 0, 7 and 19
    EXPECT_EQ(SelectedRelayControl(MODEL_TQ740_H, complete, 20), OnAt(MODEL_TQ740_H, {0, 7, 19}));
    // A short string leaves the other rows empty, not the previous relay's.
    Strings shortFlags(20);
    shortFlags[0] = "On";
    shortFlags[1] = "Off";
    // Rows past the string's end are empty strings, which the page shows as blank cells.
    EXPECT_EQ(SelectedRelayControl(MODEL_TQ740_H, "10", 20), shortFlags);
    // Any character but "0" reads "On"; the Velkor's padding has no row.
    Strings velkor = OnAt(MODEL_VELKOR, {0});
    EXPECT_EQ(SelectedRelayControl(MODEL_VELKOR, "x0000000000000000000111111", 20), velkor);
    // On the WM, position 2 is padding and row 2 is position 3, so only row 1 reads On.
    EXPECT_EQ(SelectedRelayControl(MODEL_TQ740_WM, "011000000", 8),
              (Strings{"Off", "On", "Off", "Off", "Off", "Off", "Off", "Off"}));
}

}  // namespace
