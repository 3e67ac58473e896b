// The phone-book page's rules as plain functions: what leaving an edit does,
// what the buttons refuse, and the order of the list's sort.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/CommandState.h"
#include "storage/phone_book/PhoneBookFields.h"

namespace {

// Each check returns the edit's text afterwards, the message to show ("" for none) and whether to
// empty the edit first. IDs shorter than six are padded with zeros, for example "12" becomes
// "000012", and longer ones are kept. A phone is digits with an optional leading '+'. A password
// must have six characters or be empty.
TEST(PhoneBookFields, LeavingAnEditKeepsPadsOrEmptiesIt) {
    struct Case {
        const char* what;
        PhoneBookFieldCheck check;
        std::string text;     // the edit afterwards
        std::string message;  // "" for none
        bool emptyFirst;
    };
    const Case cases[] = {
        {"id one digit", CheckPhoneBookId("7"), "000007", "", false},
        {"id two digits", CheckPhoneBookId("12"), "000012", "", false},
        {"id five digits", CheckPhoneBookId("12345"), "012345", "", false},
        {"id six digits", CheckPhoneBookId("123456"), "123456", "", false},
        {"id longer, from the file", CheckPhoneBookId("1234567"), "1234567", "", false},
        {"id empty", CheckPhoneBookId(""), "", "", false},
        {"phone plus", CheckPhoneBookPhone("+8613800138000"), "+8613800138000", "", false},
        {"phone two zeros", CheckPhoneBookPhone("008613800138000"), "008613800138000", "", false},
        {"phone plus only", CheckPhoneBookPhone("+"), "+", "", false},
        {"phone empty", CheckPhoneBookPhone(""), "", "", false},
        {"phone blank", CheckPhoneBookPhone("+86 13800138000"), "", "PhoneNumber is error !",
         false},
        {"phone plus later", CheckPhoneBookPhone("86+138"), "", "PhoneNumber is error !", false},
        {"phone two plus", CheckPhoneBookPhone("++86"), "", "PhoneNumber is error !", false},
        {"phone letter first", CheckPhoneBookPhone("a123"), "", "PhoneNumber is error !", false},
        {"phone dash", CheckPhoneBookPhone("0171-23"), "", "PhoneNumber is error !", false},
        {"enquiry six", CheckPhoneBookEnquiryPassword("123456"), "123456", "", false},
        {"enquiry empty", CheckPhoneBookEnquiryPassword(""), "", "", false},
        {"enquiry five", CheckPhoneBookEnquiryPassword("12345"), "",
         "GSM Query Password Is 6 Number!", true},
        {"enquiry seven", CheckPhoneBookEnquiryPassword("1234567"), "",
         "GSM Query Password Is 6 Number!", true},
        {"setup six", CheckPhoneBookSetupPassword("654321"), "654321", "", false},
        {"setup one", CheckPhoneBookSetupPassword("1"), "", "GSM Setup Password Is 6 Number!",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.check.m_strText, c.text);
        EXPECT_EQ(c.check.m_strMessage, c.message);
        // m_bEmptyFirst is compared only when a message is shown, because emptyFirst is
        // meaningless without one.
        if (!c.message.empty()) {
            EXPECT_EQ(c.check.m_bEmptyFirst, c.emptyFirst);
        }
    }
}

// The limit is 19 for MODEL_VELKOR, MODEL_TQ740_H and MODEL_TQ740_S and 18 for MODEL_TQ740_WM. A
// number within the limit gives nullopt; a longer one gives a refusal naming the limit.
TEST(PhoneBookFields, PhoneLengthDependsOnTheModel) {
    struct Case {
        int model;
        std::size_t length;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {MODEL_VELKOR, 19, std::nullopt},
        {MODEL_VELKOR, 20, "Phone Number over 19 Number!"},
        {MODEL_TQ740_H, 20, "Phone Number over 19 Number!"},
        {MODEL_TQ740_S, 19, std::nullopt},
        {MODEL_TQ740_WM, 18, std::nullopt},
        {MODEL_TQ740_WM, 19, "Phone Number over 18 Number!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", " << c.length);
        // The test number is c.length copies of '1', so only its length matters.
        EXPECT_EQ(PhoneLengthRefusal(std::string(c.length, '1'), c.model), c.refusal);
    }
}

// Fields are checked in the order ID, phone, enquiry, setup, and only the first empty one is
// reported. In the fourth case both passwords are empty, yet only the enquiry message appears.
TEST(PhoneBookFields, TheFirstEmptyFieldIsRefused) {
    struct Case {
        PhoneBookEntry fields;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {{"", "", "", ""}, "GSM ID Is Null!"},
        {{"", "1", "111111", "222222"}, "GSM ID Is Null!"},
        {{"000001", "", "111111", "222222"}, "GSM Phone Number Is Null!"},
        {{"000001", "1", "", ""}, "GSM Qudry Password Is Null!"},
        {{"000001", "1", "111111", ""}, "GSM Setup Password Is Null!"},
        {{"000001", "1", "111111", "222222"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneBookFieldsRefusal(c.fields), c.refusal);
}

// Reduces any comparison result to -1, 0 or 1, since only the sign is specified.
int Sign(int v) { return (v > 0) - (v < 0); }

// Bytes compare as unsigned values, so 0xE9 sorts after 'z' (0x7A); a signed char would put it
// first.
TEST(PhoneBookFields, TextsCompareAsUnsignedBytes) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"000001", "000002", -1}, {"000001", "1", -1},  // leading zeros count
        {"12", "123", -1},                              // a prefix first
        {"B", "a", -1},                                 // no locale, no case folding
        {"\xE9", "z", 1},                               // Latin-1 above ASCII, not a negative char
        {"\xE9", "\xE8", 1},      {"same", "same", 0}, {"", "0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(Sign(ComparePhoneBookTexts(c.a, c.b)), c.sign);
        // Swapping the arguments must flip the sign, which keeps the order consistent for sorting.
        EXPECT_EQ(Sign(ComparePhoneBookTexts(c.b, c.a)), -c.sign);
    }
}

// A click on the sorted column flips its direction; a click on any other column sorts it
// ascending.
TEST(PhoneBookFields, AClickReversesTheSortedColumnOrSortsAnotherAscending) {
    const PhoneBookSort start;  // column 0 counts as sorted ascending
    EXPECT_EQ(NextPhoneBookSort(start, 0), (PhoneBookSort{0, false}));
    EXPECT_EQ(NextPhoneBookSort({0, false}, 0), (PhoneBookSort{0, true}));
    EXPECT_EQ(NextPhoneBookSort(start, 1), (PhoneBookSort{1, true}));
    EXPECT_EQ(NextPhoneBookSort({1, false}, 3), (PhoneBookSort{3, true}));

    const PhoneBookEntry a{"000002", "139", "111111", "999999"};
    const PhoneBookEntry b{"000001", "138", "222222", "000000"};
    // The chosen column's texts are compared, and descending negates the result. Column 0:
    // "000002" after "000001" gives a positive result. Columns 2 and 3 compare the stored
    // passwords: "111111" before "222222", and "999999" after "000000".
    EXPECT_GT(ComparePhoneBookItems(a, b, {0, true}), 0);
    EXPECT_LT(ComparePhoneBookItems(a, b, {0, false}), 0);
    EXPECT_LT(ComparePhoneBookItems(a, b, {2, true}), 0);
    EXPECT_GT(ComparePhoneBookItems(a, b, {3, true}), 0);
}

}  // namespace
