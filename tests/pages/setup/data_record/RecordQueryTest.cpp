/*
 * These tests check the record query's pure helpers without a page. The helpers give the count
 * choices for each link mode, the refusal for the first missing choice, the twelve-digit
 * selection, and the command text. They also combine these into a build that carries either the
 * command under its code or the refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/setup/data_record/RecordQuery.h"

namespace {

TEST(RecordQuery, CountChoicesByLink) {
    const std::vector<std::string> direct = RecordCountChoices(0);
    ASSERT_EQ(direct.size(), 99u);
    EXPECT_EQ(direct.front(), "1");
    EXPECT_EQ(direct[8], "9");  // no leading zero
    EXPECT_EQ(direct.back(), "99");
    EXPECT_EQ(RecordCountChoices(1), std::vector<std::string>{"1"});
    EXPECT_TRUE(RecordCountChoices(2).empty());
    // Any link mode other than 0 or 1, including negative ones, offers no counts.
    EXPECT_TRUE(RecordCountChoices(-1).empty());
}

TEST(RecordQuery, MissingSelectionsAreRefusedInOrder) {
    struct Case {
        std::string hour, minute, count;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"", "", "", "Please Select Hour !"},
        {"", "5", "10", "Please Select Hour !"},
        {"9", "", "", "Please Select Minute !"},
        {"9", "5", "", "Please Select Number of Records !"},
        {"0", "0", "1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordQueryRefusal(c.hour, c.minute, c.count), c.refusal)
            << c.hour << "/" << c.minute << "/" << c.count;
}

// The selection is a two-digit year, month, day, hour, minute and count, each zero-padded:
// 2005-07-09 23:59 with 99 gives "050709235999".
TEST(RecordQuery, SelectionKeepsEveryLeadingZero) {
    struct Case {
        int year, month, day, hour, minute, count;
        const char* selection;
    };
    const Case cases[] = {
        {2026, 12, 14, 9, 5, 10, "261214090510"},
        {2030, 1, 1, 0, 0, 1, "300101000001"},
        {2005, 7, 9, 23, 59, 99, "050709235999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordSelection(c.year, c.month, c.day, c.hour, c.minute, c.count), c.selection);
}

TEST(RecordQuery, CommandCarriesThePasswordAndTheSelection) {
    // The password comes first, then "#REDEEM", the selection and a closing "#".
    EXPECT_EQ(RecordQueryCommand("111111", "261214090510"), "111111#REDEEM261214090510#");
}

// The page's choices become the command under its code, never remembered, or
// the refusal of the first missing choice in the default box.
TEST(RecordQuery, TheBuildFromThePagesChoices) {
    struct Case {
        RecordQueryChoices choices;
        int code;
        std::optional<std::string> text;  // nullopt: refused
        std::string refusal;
    };
    const Case cases[] = {
        {{2026, 12, 14, "9", "5", "10"}, 15001, "111111#REDEEM261214090510#", ""},
        {{2030, 1, 1, "0", "0", "1"}, 15001, "111111#REDEEM300101000001#", ""},
        {{2026, 12, 14, "23", "59", "99"}, 2201, "111111#REDEEM261214235999#", ""},
        {{2026, 12, 14, "", "5", "10"}, 15001, std::nullopt, "Please Select Hour !"},
        {{2026, 12, 14, "9", "", "10"}, 15001, std::nullopt, "Please Select Minute !"},
        {{2026, 12, 14, "9", "5", ""}, 15001, std::nullopt, "Please Select Number of Records !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(c.refusal));
        // Without a code argument the build uses 15001; the 2201 case passes its code explicitly.
        const CommandBuild build = c.code == 15001 ? BuildRecordQuery("111111", c.choices)
                                                   : BuildRecordQuery("111111", c.choices, c.code);
        ASSERT_EQ(build.command.has_value(), c.text.has_value());
        if (c.text) {
            EXPECT_EQ(build.command->code, c.code);
            EXPECT_EQ(build.command->text, *c.text);
            // A built query is never remembered and forgets nothing.
            EXPECT_EQ(build.command->remember, Remember::No);
            EXPECT_EQ(build.command->forget, 0);
        } else {
            EXPECT_EQ(build.refusal, c.refusal);
            // A refusal carries its text with errorBox false.
            EXPECT_FALSE(build.errorBox);
        }
    }
}

}  // namespace
