#pragma once
// Behaviours shared by the dialogs: fixed-step scrolling and zebra lists.

#include <QColor>

// Scroll codes of a scroll bar.
enum ScrollCode {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// One scroll step: the bar's position counts in units of 10 pixels; a line is
// one unit, a page five. A step past the range's end changes nothing.
struct ScrollStep {
    bool moved = false;
    int position = 0;  // the bar's new position
    int scrollBy = 0;  // pixels the content moves (positive: towards the top)
};
ScrollStep ComputeScroll(int code, int position, int minimum, int maximum, int trackPosition);
// The scroll code of a scroll bar's action (QAbstractSlider::SliderAction),
// -1 for an action that has none.
int ScrollCodeOf(int sliderAction);

// Report-list rows: odd rows tinted, even rows white, black text.
QColor ZebraRowColour(int row);
