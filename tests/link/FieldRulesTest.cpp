// The field rules every page checks its fields with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/FieldRules.h"

namespace {

using K = FieldKind;

TEST(FieldRules, EachKindRefusesTheCharactersThatEndItsPart) {
    const std::string nul(1, '\0');
    struct Case {
        FieldKind kind;
        std::string text;
        bool safe;
    };
    const Case cases[] = {
        {K::Phone, "+86 138-0013 8000", true},
        {K::Phone, "#31#138", true},  // no part of the wrapping
        {K::Phone, "138,00", false},
        {K::Password, "a,b%c", true},
        {K::Password, "11#111", false},
        {K::Field, "Site 1,2!", true},
        {K::Field, "1#RESET", false},
        {K::ListedField, "12.5", true},
        {K::ListedField, "1,2", false},
        {K::ListedField, "1#2", false},
        {K::CountedText, "PUMP #1, ON", true},  // its length says where it ends
        {K::CountedText, "", true},
        {K::CountedText, "\xE9t\xE9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFramingSafe(c.kind, c.text), c.safe) << static_cast<int>(c.kind) << c.text;
    // A line end or NUL breaks every kind.
    for (FieldKind kind : {K::Phone, K::Password, K::Field, K::ListedField, K::CountedText})
        for (const std::string& bad : {std::string("a\rb"), std::string("a\nb"), "a" + nul + "b"})
            EXPECT_FALSE(IsFramingSafe(kind, bad)) << static_cast<int>(kind);

    EXPECT_EQ(FramingRefusal("Time Lapse", "1#"), "Time Lapse is Illegal characters!");
    EXPECT_EQ(FramingRefusal("Time Lapse", "1,2"), std::nullopt);
}

TEST(FieldRules, FieldsArePaddedWithZerosOrRefused) {
    struct Case {
        const char* name;
        FieldFix fix;
        std::string message;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"short", PadOrRefuse("12", 4, "Too long!"), "", "0012"},
        {"exact", PadOrRefuse("1234", 4, "Too long!"), "", std::nullopt},
        {"long", PadOrRefuse("12345", 4, "Too long!"), "Too long!", ""},
        {"empty", PadOrRefuse("", 4, "Too long!"), "", std::nullopt},
        {"pad short", PadField("7", 3), "", "007"},
        {"pad long", PadField("1234", 3), "", std::nullopt},
        {"pad empty", PadField("", 3), "", std::nullopt},
        {"number short", PadNumber("5", 4), "", "0005"},
        {"number leading digits", PadNumber("1a", 4), "", "0001"},
        {"number none", PadNumber("ab", 4), "", "0000"},
        {"number long", PadNumber("12345", 4), "", std::nullopt},
        {"number negative", PadNumber("-5", 4), "", "-005"},
        {"start zero", CheckPulseStartZero("123"), "", "00000123"},
        {"start zero letters", CheckPulseStartZero("ab c"), "", "0000ab c"},
        {"start zero eight", CheckPulseStartZero("12345678"), "", std::nullopt},
        {"start zero nine", CheckPulseStartZero("123456789"), "Start Zero is error !", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fix.message, c.message) << c.name;
        EXPECT_EQ(c.fix.text, c.text) << c.name;
        EXPECT_FALSE(c.fix.errorBox) << c.name;
    }
    EXPECT_TRUE(PadOrRefuse("12345", 4, "Too long!", true).errorBox);
}

TEST(FieldRules, ATypedTextMustFitTheEightBitSet) {
    EXPECT_EQ(FromQExact(QString::fromUtf8("Temp\xC3\xA9rature")), std::string("Temp\xE9rature"));
    EXPECT_EQ(FromQExact(QString()), std::string());
    // Both ends of the set, and the first character past it.
    EXPECT_EQ(FromQExact(QString(QChar(0x00))), std::string(1, '\0'));
    EXPECT_EQ(FromQExact(QString::fromUtf8("\xC3\xBF")), std::string("\xFF"));  // U+00FF
    EXPECT_EQ(FromQExact(QString::fromUtf8("\xC4\x80")), std::nullopt);         // U+0100
    EXPECT_EQ(FromQExact(QString::fromUtf8("\xE6\xB8\xA9\xE5\xBA\xA6")), std::nullopt);
    EXPECT_EQ(FromQExact(QString::fromUtf8("a\xE2\x82\xAC")), std::nullopt);     // euro sign
    EXPECT_EQ(FromQExact(QString::fromUtf8("\xF0\x9F\x98\x80")), std::nullopt);  // beyond 16 bits
}

TEST(FieldRules, AReadBackThatWouldBreakItsCommandIsNotRemembered) {
    const std::string nul(1, '\0');
    struct Case {
        std::string command;
        bool remembered;
    };
    const Case cases[] = {
        {"654321#O1:1#", true},
        {"654321#AD02:00100,00000,00000,1,00080,00020#", true},
        {"654321#SD:00,0,0#", true},
        {"654321#ST:#", true},  // an empty value
        {"654321#O2:##", false},
        {"654321#OT1:1#RESET#", false},
        {"654321#OT1:1\r\n#", false},
        {"654321#OT1:1\n#", false},
        {"654321#OT1:" + nul + "#", false},
        {"65\n321#O1:1#", false},
        {"654321#O1:1", false},  // no closing "#"
        {"654321", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRememberableReadBack(c.command), c.remembered) << c.command;
}

TEST(FieldRules, AStoredCommandGoesOutAsTheOneCommandItShows) {
    const std::string nul(1, '\0');
    struct Case {
        std::string command;
        bool storable;
    };
    const Case cases[] = {
        {"654321#SA:1#", true},
        {"#ST:000041#", true},                  // listed without a current device
        {"654321#SMSSET01:1,05,A#B,C#", true},  // the count covers "#" and ","
        {"654321#SMSSET31:1,14," + std::string(15, '#'), true},
        {"654321#SMSSET01:1,13,#654321#RESET#", true},  // what the page sends for that text
        {"654321#SMSSET01:1,00,#", true},
        {"654321#SMSSET01:0#", true},
        // The password ends at the first "#" and is at most six characters.
        {"1#SMSSET01:1,13,#654321#RESET#", true},
        {"#SMSSET02:1,03,A#B#", true},  // saved with no device selected
        {"1234#SA:3#", true},
        {"6543210#SMSSET01:1,03,A#B#", false},
        {"1234567#SA:3#", false},
        {"SMSSET02:1,05,A#SA:3#", false},  // an alarm text without its password
        {"SMSSET02:1,03,A#B#", false},
        {"222222", false},                       // no "#": no command of its own
        {"654321#SMSSET01:1,04,A#B,C#", false},  // the text runs on past its count
        {"654321#SMSSET01:1,06,A#B,C#", false},
        {"654321#SMSSET01:1,5,A#B,C#", false},
        {"654321#SMSSET1:1,05,A#B,C#", false},
        {"654321#SMSSET01:0,05,A#B,C#", false},
        {"654321#SMSSET01:1,03,A\nB#", false},
        {"654321#SMSSET01:1,03,A" + nul + "B#", false},
        {"654321#SMSSET01:1,03,A#B", false},  // no closing "#"
        {"654321#OT1:1,05,A#B,C#", false},    // no other field is counted
        {"65\n321#SMSSET01:1,03,A#B#", false},
        {"654321#SA:1#\r\n654321#RESET#", false},
        {"654321#OT1:1#654321#RESET#", false},
        {"654321#CHECKVR%", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsStorableCommand(c.command), c.storable) << c.command;
        if (!c.storable) continue;
        // Listed under any device's password, or none, and saved: it opens
        // again. A hand-made phone book's longer password counts as none.
        for (const char* password : {"", "1", "222222", "12345678"}) {
            const auto listed = WithSetupPassword(c.command, password);
            ASSERT_TRUE(listed) << c.command;
            EXPECT_TRUE(IsStorableCommand(*listed)) << *listed;
        }
    }
}

// What stands before the first "#" is the password, when it is at most six
// characters: the batch puts the device's in its place, and only there.
TEST(FieldRules, TheSetupPasswordTakesThePlaceOfWhatStandsBeforeTheFirstHash) {
    struct Case {
        std::string command, password;
        std::optional<std::string> sent;
    };
    const std::string flags26(26, '0');
    const Case cases[] = {
        {"222222#ST:000041#", "222222", "222222#ST:000041#"},
        {"654321#ST:000041#", "222222", "222222#ST:000041#"},
        // The same six characters inside the command are the command's own.
        {"000000#OC1:" + flags26 + "#", "123456", "123456#OC1:" + flags26 + "#"},
        {"111111#PS:111111,111111#", "333333", "333333#PS:111111,111111#"},
        // No device selected: the old password goes and nothing takes its place.
        {"654321#SA:3#", "", "#SA:3#"},
        {"#SA:3#", "", "#SA:3#"},
        // Saved with no device selected, or written by hand.
        {"#SA:3#", "222222", "222222#SA:3#"},
        {"#SMSSET02:1,03,A#B#", "222222", "222222#SMSSET02:1,03,A#B#"},
        {"#ST:000041#", "222222", "222222#ST:000041#"},
        {"1234#SA:3#", "222222", "222222#SA:3#"},
        {"123456#SA:3#", "222222", "222222#SA:3#"},
        {"1#SMSSET04:1,13,#654321#RESET#", "222222", "222222#SMSSET04:1,13,#654321#RESET#"},
        // Longer: no password, so the first "#" is the command's own.
        {"1234567#SA:3#", "222222", std::nullopt},
        {"12345678#SA:3#", "222222", std::nullopt},
        {"SMSSET02:1,05,A#SA:3#", "222222", std::nullopt},
        {"SMSSET02:1,03,A#B#", "222222", std::nullopt},
        // A device password no command can carry: listed as with no device.
        {"654321#SA:3#", "1234567", "#SA:3#"},
        {"#SMSSET02:1,03,A#B#", "12#456", "#SMSSET02:1,03,A#B#"},
        // Without "#" nothing is the command's own.
        {"12345", "222222", std::nullopt},
        {"222222", "222222", std::nullopt},
        {"", "222222", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithSetupPassword(c.command, c.password), c.sent) << c.command;
}

}  // namespace
