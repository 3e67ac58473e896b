#pragma once
// Tables of built commands, refusals and field fixes of the dormant pages'
// plain modules: every command of these pages carries its own code and is
// never remembered, every message is shown in the default box.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"

struct Built {
    const char* what;
    CommandBuild build;
    int code;
    std::string text;
};

// Each command goes out under its code, one of first to last, unremembered.
inline void ExpectBuilt(const std::vector<Built>& cases, int first, int last) {
    for (const Built& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.build.command) << c.build.refusal;
        EXPECT_EQ(c.build.command->code, c.code);
        EXPECT_GE(c.code, first);
        EXPECT_LE(c.code, last);
        EXPECT_EQ(c.build.command->text, c.text);
        EXPECT_EQ(c.build.command->remember, Remember::No);
        EXPECT_EQ(c.build.command->forget, 0);
    }
}

struct Refused {
    const char* what;
    CommandBuild build;
    std::string message;
};

inline void ExpectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.build.command);
        EXPECT_EQ(c.build.refusal, c.message);
        EXPECT_FALSE(c.build.errorBox);
    }
}

struct Fixed {
    const char* what;
    FieldFix fix;
    std::string message;  // empty: none
    std::optional<std::string> text;
};

inline void ExpectFixes(const std::vector<Fixed>& cases) {
    for (const Fixed& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fix.message, c.message);
        EXPECT_FALSE(c.fix.errorBox);  // the default box, not "Error"
        EXPECT_EQ(c.fix.text, c.text);
    }
}
