/*
 * Checks the text helpers from link/Text.h. CFormat, AtoF and AtoL must keep the point as the
 * decimal separator while a foreign C locale is active. PadLeft pads with zeros and leaves longer
 * input whole, bytes survive a ToQ/FromQ round trip, and CFormat does not cut long output.
 * ForeignLocale swaps the C locale for the length of one test and puts the old one back when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "link/Text.h"

namespace {

// Qt takes the C library locale from the environment; numbers must not follow it.
class ForeignLocale {
public:
    ForeignLocale() {
        // A null name only queries the current locale, and the result is copied because the next
        // setlocale call may overwrite the string it points to.
        m_old = std::setlocale(LC_ALL, nullptr);
        // Installed locales differ between systems, so each name is tried in turn and the first
        // one accepted is kept.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ar_EG.UTF-8"})
            if (std::setlocale(LC_ALL, name)) {
                active = true;
                return;
            }
    }
    bool active = false;
    ~ForeignLocale() { std::setlocale(LC_ALL, m_old.c_str()); }

private:
    std::string m_old;
};

TEST(Text, NumbersUseThePointUnderAnyLocale) {
    ForeignLocale foreign;
    // Without a foreign locale the test would prove nothing, so it is skipped rather than passed.
    if (!foreign.active) GTEST_SKIP() << "no foreign locale installed";
    ASSERT_EQ(CFormat("%s", "x"), "x");
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale really is foreign
    EXPECT_EQ(CFormat("%f", 12.5), "12.500000");
    EXPECT_EQ(CFormat("%05d", -5), "-0005");
    EXPECT_DOUBLE_EQ(AtoF("12.75abc"), 12.75);
    EXPECT_EQ(AtoL("  42x"), 42);
}

TEST(Text, PadLeftFillsWithZerosAndNeverCuts) {
    EXPECT_EQ(PadLeft("12", 6), "000012");
    EXPECT_EQ(PadLeft("1234567", 6), "1234567");
    EXPECT_EQ(PadLeft("", 2), "00");
}

TEST(Text, Latin1SurvivesTheWidgetBoundary) {
    const std::string bytes("\xE9t\xE9\xFF", 4);
    EXPECT_EQ(ToQ(bytes).size(), 4);
    EXPECT_EQ(FromQ(ToQ(bytes)), bytes);
}

TEST(Text, LongFormatsAreNotCut) {
    const std::string s(1000, 'x');
    EXPECT_EQ(CFormat("%s#", s.c_str()).size(), 1001u);
}

}  // namespace
