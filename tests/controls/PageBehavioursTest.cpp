#include <gtest/gtest.h>

#include "controls/PageBehaviours.h"

namespace {

struct ScrollCase {
    int code, pos, min, max, track;
    bool moved;
    int newPos, scrollBy;
};

TEST(PageBehaviours, ScrollSteps) {
    const ScrollCase cases[] = {
        {SB_PAGEDOWN, 8, 0, 10, 0, false, 0, 0},  // 8 + 5 > 10: nothing
        {SB_LINEDOWN, 8, 0, 10, 0, true, 9, -10},
        {SB_LINEUP, 0, 0, 10, 0, false, 0, 0},
        {SB_PAGEUP, 6, 0, 10, 0, true, 1, 50},
        {SB_THUMBTRACK, 2, 0, 10, 7, true, 7, -50},
        {SB_TOP, 4, 0, 10, 0, true, 0, 40},
        {SB_BOTTOM, 4, 0, 20, 0, true, 20, -160},
        {SB_THUMBPOSITION, 4, 0, 20, 9, false, 0, 0},
        {SB_ENDSCROLL, 4, 0, 20, 9, false, 0, 0},
    };
    for (const auto& c : cases) {
        const ScrollStep s = ComputeScroll(c.code, c.pos, c.min, c.max, c.track);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.pos);
        EXPECT_EQ(s.moved, c.moved);
        if (c.moved) {
            EXPECT_EQ(s.position, c.newPos);
            EXPECT_EQ(s.scrollBy, c.scrollBy);
        }
    }
}

TEST(PageBehaviours, ZebraRows) {
    EXPECT_EQ(ZebraRowColour(0), QColor(Qt::white));
    EXPECT_EQ(ZebraRowColour(1), QColor(230, 235, 235));
    EXPECT_EQ(ZebraRowColour(2), QColor(Qt::white));
}

}  // namespace
