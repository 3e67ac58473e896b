// The pulse start value leaving its edit.
#include <gtest/gtest.h>

#include <string>

#include "pages/setup/digital/PulseStartZero.h"

namespace {

// Typed text is left-padded with zeros to eight characters; 123 becomes 00000123.
TEST(PulseStartZero, PadsWithZerosOrRefusesWhatIsTooLong) {
    struct Case {
        std::string typed;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "", ""},
        {"123", "00000123", ""},
        {"1", "00000001", ""},
        {"12345678", "12345678", ""},
        {"123456789", "", "Start Zero is error !"},
        {"ab c", "0000ab c", ""},  // not checked for digits
        {"00000123", "00000123", ""},
    };
    for (const Case& c : cases) {
        const PulseStartZeroFix fix = FormatPulseStartZero(c.typed);
        EXPECT_EQ(fix.text, c.text) << c.typed;
        EXPECT_EQ(fix.message, c.message) << c.typed;
    }
}

}  // namespace
