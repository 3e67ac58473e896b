// Alarm text replies: which row they fill and what the row shows.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "pages/alarm/AlarmMessageReply.h"
#include "pages/alarm/AlarmMessageRows.h"

// Failures show the reply as text.
void PrintTo(const AlarmTextReply& r, std::ostream* os) {
    *os << "{" << (r.checked ? (*r.checked ? "checked" : "unchecked") : "box kept") << ", "
        << ::testing::PrintToString(r.content) << "}";
}

namespace {

// Each case gives a template, a pending code and a reply, and expects the row's channel or no row,
// then the flag and the content the row shows.
TEST(AlarmMessageReply, TheRowFollowsThePendingCodeAndTheTextFillsIt) {
    struct Case {
        const AlarmTemplate* t;
        int pending;
        std::string reply;
        std::optional<int> channel;  // nullopt: no row of the page
        std::optional<bool> checked;
        std::string content;
    };
    const AlarmTemplate* ad = &AdAlarmTemplate();
    const AlarmTemplate* in = &InAlarmTemplate();
    // "1HELLO" gives checked with "ELLO": the character after the flag is dropped whether or not
    // it is a comma. Line ends are trimmed at both ends but kept inside the text. "ALRM!" is
    // spelled out on any row, "ALM!" only on channel 15. The in template has no channel 3, the ad
    // template no channel 15, and a Set code or -1 finds no row.
    const Case cases[] = {
        {ad, 19103, "1,HELLO", 3, true, "HELLO"},
        {ad, 19103, "0,HELLO", 3, false, "HELLO"},
        {ad, 19103, "HELLO", 3, std::nullopt, "HELLO"},
        {ad, 19103, "1", 3, true, ""},
        {ad, 19103, "0", 3, false, ""},
        {ad, 19103, "1HELLO", 3, true, "ELLO"},
        {ad, 19103, "1,ALRM! ALRM!", 3, true, "ALARM! ALARM!"},
        // The line ends before and after the text are not part of it; one
        // inside it stays.
        {ad, 19103, "1,HELLO\r\n", 3, true, "HELLO"},
        {ad, 19103, "0,HELLO\n", 3, false, "HELLO"},
        {ad, 19103, "HELLO\r", 3, std::nullopt, "HELLO"},
        {ad, 19103, "1,A\r\nB\n\r", 3, true, "A\r\nB"},
        {ad, 19103, "1\r\n", 3, true, ""},
        {ad, 19103, "\r\n1,HELLO", 3, true, "HELLO"},
        {ad, 19103, "\n0,HELLO\r\n", 3, false, "HELLO"},
        {ad, 19103, "\r\n\r\nHELLO\r", 3, std::nullopt, "HELLO"},
        {ad, 19103, "\r1,A\r\nB\r\n", 3, true, "A\r\nB"},
        {ad, 19103, "\r\n1\r\n", 3, true, ""},
        {in, 19115, "\r\n0,ALM!\r\n", 15, false, "ALARM!"},
        {ad, 19103, "ALRM!", 3, std::nullopt, "ALARM!"},
        {ad, 19100, "0,ALM!", 0, false, "ALM!"},
        {ad, 19114, "1,T2", 14, true, "T2"},
        {in, 19115, "0,ALM!", 15, false, "ALARM!"},
        {in, 19115, "1,ALRM!ALM!", 15, true, "ALARM!ALARM!"},
        {in, 19116, "0,ALM!", 16, false, "ALM!"},
        {in, 19116, "0,ALRM!", 16, false, "ALARM!"},
        {in, 19103, "1,HELLO", std::nullopt, {}, {}},
        {ad, 19115, "1,HELLO", std::nullopt, {}, {}},
        {ad, 19003, "Set success!", std::nullopt, {}, {}},
        {ad, -1, "1,HELLO", std::nullopt, {}, {}},
        {&SModelAdAlarmTemplate(), 19113, "1,HELLO", std::nullopt, {}, {}},
        {&FullInAlarmTemplate(), 19131, "1,IN16", 31, true, "IN16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t->id) + " " + std::to_string(c.pending) + " " +
                     testing::PrintToString(c.reply));
        // A null row means the page leaves every row as it is.
        const AlarmRow* row = RowForPendingCode(*c.t, c.pending);
        if (!c.channel) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->channel, *c.channel);
        // The row's channel decides which abbreviations are spelled out.
        EXPECT_EQ(ReadAlarmTextReply(c.reply, row->channel),
                  (AlarmTextReply{c.checked, c.content}));
    }
}

// An error answer, once the line ends around it are trimmed, gives `std::nullopt` rather than a
// reply to show.
TEST(AlarmMessageReply, AWholeTextErrorIsNoAlarmText) {
    // The line ends before and after it are the reply's, as around a text.
    for (const char* answer :
         {"Password is error!", "SMS format is error!", "Password is error!\r\n",
          "SMS format is error!\r", "Password is error!\n\r\n", "\r\nPassword is error!",
          "\r\nPassword is error!\r\n", "\nSMS format is error!\r\n",
          "\r\n\r\nPassword is error!\r"})
        EXPECT_EQ(ReadAlarmTextReply(answer, 3), std::nullopt) << testing::PrintToString(answer);
    // Only as the whole reply: inside a text it is the text.
    EXPECT_EQ(ReadAlarmTextReply("1,Password is error!", 3),
              (AlarmTextReply{true, "Password is error!"}));
    // An extra "!" makes it no longer the whole error text, so it is read as text with the box
    // kept.
    EXPECT_EQ(ReadAlarmTextReply("Password is error!!", 3),
              (AlarmTextReply{std::nullopt, "Password is error!!"}));
}

TEST(AlarmMessageReply, ALongReplyIsKeptWholeAndGrowsOnlyByTheSpelledOutWords) {
    std::string reply = "1,";
    for (int i = 0; i < 1000; ++i) reply += "ALRM!";
    const AlarmTextReply r = *ReadAlarmTextReply(reply, 3);
    // The "1," prefix goes, and each 5-character "ALRM!" becomes 6 characters, so 1000 of them
    // give 6000.
    EXPECT_EQ(r.content.size(), 6000u);
    EXPECT_EQ(r.content.find("ALRM!"), std::string::npos);
}

TEST(AlarmMessageReply, TheSpelledOutWordsTakeTimeInProportionToTheReply) {
    // A megabyte of abbreviations, and on the power source the short ones
    // too: a few milliseconds when each character is copied once.
    std::string ad = "1,";
    // "ALRM!" 200000 times gives 1,200,000 characters of content, and "ALM!" 100000 times on
    // channel 15 gives 600,000.
    for (int i = 0; i < 200000; ++i) ad += "ALRM!";
    std::string power = "1,";
    for (int i = 0; i < 100000; ++i) power += "ALM!";
    const auto start = std::chrono::steady_clock::now();
    const AlarmTextReply r = *ReadAlarmTextReply(ad, 3);
    const AlarmTextReply p = *ReadAlarmTextReply(power, 15);
    const auto took = std::chrono::steady_clock::now() - start;
    // The 500 ms bound fails when each replacement recopies the rest of the text, but not when
    // each character is copied once.
    EXPECT_LT(took, std::chrono::milliseconds(500));
    EXPECT_EQ(r.content.size(), 200000u * 6);
    // The last 12 characters are two whole "ALARM!" words, so the end of the text is spelled out
    // too.
    EXPECT_EQ(r.content.substr(r.content.size() - 12), "ALARM!ALARM!");
    EXPECT_EQ(p.content.size(), 100000u * 6);
    EXPECT_EQ(p.content.find("ALM!"), std::string::npos);
}

}  // namespace
