/*
 * Checks the reply-parsing helpers against tables of cases: looking up a field by key, taking text
 * up to a separator, telling an empty value from an absent one, trimming framing line ends,
 * checking numbers, formatting five-character values, and reading a status reply into the device
 * profile's counts. Each row carries its input and the expected result, and SCOPED_TRACE tags any
 * failure with the row's input. The status tests write the shared g_DeviceProfile model before
 * each call, and their fixture holds a SharedStateGuard while they run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>

#include "link/CommandState.h"
#include "link/ReplyParse.h"
#include "support/SharedStateGuard.h"

namespace {

// Each row expects the text between the key and the next ';' and the index where the key starts,
// or -1 when it is absent. For example, "A02:" in "A01:12.5;A02:3;" starts at 9 and yields "3". A
// key with no ';' after it is still reported as found, at 0, but with an empty value.
TEST(ReplyParse, GetFieldValueTakesTheTextUpToTheNextSemicolon) {
    struct Case {
        std::string reply;
        std::string key;
        int start;
        std::string value;
        int keyPos;
    };
    const Case cases[] = {
        {"A01:12.5;A02:3;", "A02:", 0, "3", 9},
        {"A01:12.5;A02:3;", "A01:", 0, "12.5", 0},
        {"A01:12.5;A02:3;", "A03:", 0, "", -1},
        {"K01:0101", "K01:", 0, "", 0},  // no closing ";": empty, yet found
        {"STA:;K01:1;", "STA:", 0, "", 0},
        {"A01:1;A01:2;", "A01:", 1, "2", 6},  // the first at or after the start
        {"A01:1;", "A01:", 6, "", -1},
        {"A01:1;", "A01:", 7, "", -1},  // start beyond the end: absent
        {"A01:1;", "A01:", -1, "", -1},
        {"A01:1;", "", 0, "", -1},  // no key: absent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply + " / " + c.key + " from " + std::to_string(c.start));
        // The position is seeded with a value no row expects, so each row proves the function
        // writes it on every path, the absent ones included.
        int pos = 1234;
        EXPECT_EQ(GetFieldValue(c.reply, c.key, c.start, &pos), c.value);
        EXPECT_EQ(pos, c.keyPos);
        EXPECT_EQ(GetFieldValue(c.reply, c.key, c.start), c.value);  // no position wanted
    }
}

// For example, "1,22,3" from 2 finds the comma at 4 and returns "22". A start that sits on the
// separator returns an empty text with that position, and an empty separator counts as not found.
TEST(ReplyParse, GetTextBeforeTakesTheTextUpToTheSeparator) {
    struct Case {
        std::string text;
        std::string separator;
        int start;
        std::string before;
        int sepPos;
    };
    const Case cases[] = {
        {"ab,cd", ",", 0, "ab", 2},  {"ab,cd", ",", 3, "", -1}, {"ab,cd", ",", 2, "", 2},
        {"1,22,3", ",", 2, "22", 4}, {"ab,cd", ",", 6, "", -1}, {"ab,cd", "", 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " from " + std::to_string(c.start));
        int pos = 1234;
        EXPECT_EQ(GetTextBefore(c.text, c.separator, c.start, &pos), c.before);
        EXPECT_EQ(pos, c.sepPos);
    }
}

// The end expected is the separator's index: in "ID:cmnet;IP:1;", "IP:" starts at 9, its value at
// 12, and the ';' at 13. An empty value is "" and a missing separator is nullopt, and the nullopt
// rows expect end to stay at its starting 0.
TEST(ReplyParse, GetValueUpToTellsAnEmptyValueFromAnAbsentOne) {
    const struct {
        const char* reply;
        const char* key;
        const char* separator;
        std::optional<std::string> value;
        std::size_t end;
    } cases[] = {
        {"ID:cmnet;IP:1;", "IP:", ";", "1", 13},
        {"CP:123,5;", "CP:", ",", "123", 6},
        {"ID:;", "ID:", ";", "", 3},
        {"ID:cmnet", "ID:", ";", std::nullopt, 0},  // no separator after the key
        {"IP:1;", "ID:", ";", std::nullopt, 0},
        {"", "ID:", ";", std::nullopt, 0},
        {"ID:a;ID:b;", "ID:", ";", "a", 4},  // the first key counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " " + c.key);
        std::size_t end = 0;
        EXPECT_EQ(GetValueUpTo(c.reply, c.key, c.separator, &end), c.value);
        EXPECT_EQ(end, c.end);
    }
}

// Only CR and LF at the two ends go, however many: a burst may be megabytes
// of them, read a word at a time. A vertical tab or form feed is no line end.
TEST(ReplyParse, TheLineEndsAroundATextGo) {
    // The expected text is the input with its leading and trailing CR and LF removed. Line ends
    // inside the text, as in "A\r\nB", are kept. SaysNothing must hold exactly when that trimmed
    // text is empty.
    struct Case {
        std::string text, said;
    } const cases[] = {
        {"", ""},
        {"\r\n", ""},
        {std::string(4099, '\n'), ""},
        {"\r\nPassword is error!\r\n", "Password is error!"},
        {"\n\n\n\n\n\n\n\x0b\n", "\x0b"},
        {"\n\x0b\r\n\r\n\r\n\r\n\r\n\r", "\x0b"},
        {"\r\n\r\n\r\n\r\nA\r\nB\r\n\r\n\r\n\r\n\r\n", "A\r\nB"},
        {std::string(8, '\r') + "\x0c" + std::string(16, '\n'), "\x0c"},
        {"12345678\r\n", "12345678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutFramingLineEnds(c.text), c.said) << testing::PrintToString(c.text);
        EXPECT_EQ(SaysNothing(c.text), c.said.empty()) << testing::PrintToString(c.text);
    }
    // The success text still matches inside framing line ends, but an extra trailing '!' makes it
    // fail.
    EXPECT_TRUE(IsInitializeSucceeded("\r\ninitialize succesed!\n"));
    EXPECT_FALSE(IsInitializeSucceeded("initialize succesed!!"));
}

// CheckNumber gives the index of the decimal point, for example 3 in "-12.5". It gives 0 when
// there is no point, so "12", ".5" and a lone "-" all give 0. It gives -1 for a leading '+', a
// space, a comma, a second point, a second minus or a letter.
TEST(ReplyParse, CheckNumberGivesThePositionOfThePoint) {
    const std::pair<std::string, int> cases[] = {
        {"", -1},     {"-", 0},      {"5.", 1},   {".5", 0},  {"1-2", -1}, {"12", 0},   {"12.5", 2},
        {"-12.5", 3}, {"1.2.3", -1}, {"12a", -1}, {" 1", -1}, {"+1", -1},  {"--1", -1}, {"1,5", -1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CheckNumber(text), expected) << text;
}

// The markers are "E" for empty, "F" for not a number, and "B" for a value that cannot fit in five
// characters. Values that fit are padded with zeros or decimals: "1234" becomes "01234", "-123"
// becomes "-0123", and "0.1" becomes "0.100". Extra digits are cut, not rounded: "12345.67" gives
// "12345" and "-9999.5" gives "-9999".
TEST(ReplyParse, FormatValue5GivesFiveCharactersOrAMarker) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "E"},
        {"12a", "F"},
        {"1.2.3", "F"},
        {"100000", "B"},
        {"99999.5", "B"},
        {"12.5", "12.50"},
        {"0.1", "0.100"},
        {"1234", "01234"},
        {"-123", "-0123"},
        {"99999", "99999"},
        {"-5", "-5.00"},
        {"12345.67", "12345"},
        {"-9999", "-9999"},
        {"-9999.5", "-9999"},
        {"-99999.5", "B"},
        // Five integer digits and a minus do not fit: cut, they lost a digit.
        {"-12345", "B"},
        {"-10000", "B"},
        {"-99999", "B"},
        {"-9999.9999999", "B"},  // prints as -10000.000000
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FormatValue5(value), expected) << value;
}

TEST(ReplyParse, FormatValue5ReadsAndPrintsAPointUnderAnyLocale) {
    // The name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // A German locale uses a comma as its decimal separator, so it shows whether the point is
    // still read and printed. Two common spellings are tried.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no foreign locale installed";
    EXPECT_EQ(FormatValue5("12.5"), "12.50");
    EXPECT_EQ(FormatValue5("-0.25"), "-0.25");
    std::setlocale(LC_ALL, old.c_str());
}

class StatusReplyTest : public ::testing::Test {
protected:
    SharedStateGuard m_guard;  // the device profile
};

// Each row expects VELKOR and TQ740_H to count 15 whatever the reply holds. TQ740_L and TQ740_WM
// count 5 unless a key such as "A05:" or "A07:" is present, even with an empty value or no closing
// ';'. A05 through A20 are checked, and "A25:" or keys of another form leave the count at 5.
TEST_F(StatusReplyTest, AnalogCountDependsOnTheModel) {
    struct Case {
        int model;
        std::string reply;
        int count;
    };
    const std::string fiveInputs = "#STA:A00:1;A01:2;A02:3;A03:4;A04:5;#";
    const Case cases[] = {
        {MODEL_VELKOR, "", 15},
        {MODEL_VELKOR, fiveInputs, 15},
        {MODEL_TQ740_H, fiveInputs, 15},
        {MODEL_TQ740_L, fiveInputs, 5},
        {MODEL_TQ740_WM, fiveInputs, 5},
        {MODEL_TQ740_L, "", 5},
        {MODEL_TQ740_L, fiveInputs + "A05:6;", 15},
        {MODEL_TQ740_WM, "A07:;", 15},           // present with an empty value
        {MODEL_TQ740_L, "A05:6", 15},            // present without a closing ";"
        {MODEL_TQ740_L, "A25:1;", 5},            // beyond 20, after a gap: not scanned
        {MODEL_TQ740_L, "XA05:1;", 15},          // a key inside another text counts
        {MODEL_TQ740_L, "A005:1;A5:1;A05;", 5},  // not the key's form
        {MODEL_TQ740_L, "A00:;A01:;A02:;A03:;A04:;A06:;", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.reply);
        g_DeviceProfile.m_nModel = c.model;
        EXPECT_EQ(CountAnalogFields(c.reply, "A"), c.count);
    }
}

// The count takes one pass over the reply: 20,000 keys in a row, each one
// present, are counted in a few milliseconds.
TEST_F(StatusReplyTest, AReplyOfTwentyThousandKeysIsCountedInLinearTime) {
    std::string reply = "#STA:000001;";
    for (int i = 0; i < 20000; ++i)
        reply += "A" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":1;";
    reply += "#";
    for (int model : {MODEL_VELKOR, MODEL_TQ740_L}) {
        g_DeviceProfile.m_nModel = model;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CountAnalogFields(reply, "A"), 15);
        const auto took = std::chrono::steady_clock::now() - start;
        // The 250 ms bound leaves room above the few milliseconds one pass takes.
        EXPECT_LT(took, std::chrono::milliseconds(250)) << model;
    }
}

// The input count is expected to be the number of digits in K01's value (6 for "010110"), and the
// relay count the number in O01's value (4 for "0101"). On TQ740_L the analog count stays 5 when
// only A00 and A01 appear.
TEST_F(StatusReplyTest, StatusReplyFillsTheCounts) {
    g_DeviceProfile.m_nModel = MODEL_TQ740_L;
    ParseStatusReply("#STA:A00:1;A01:2;K01:010110;O01:0101;#");
    EXPECT_EQ(g_DeviceProfile.m_nAnalogCount, 5);
    EXPECT_EQ(g_DeviceProfile.m_nInputCount, 6);
    EXPECT_EQ(g_DeviceProfile.m_nRelayCount, 4);

    g_DeviceProfile.m_nModel = MODEL_VELKOR;
    ParseStatusReply("#STA:A00:1;#");
    EXPECT_EQ(g_DeviceProfile.m_nAnalogCount, 15);
    EXPECT_EQ(g_DeviceProfile.m_nInputCount, 0);  // missing keys
    EXPECT_EQ(g_DeviceProfile.m_nRelayCount, 0);
}

}  // namespace
