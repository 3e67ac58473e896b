/*
 * Turns scroll-bar actions into fixed-step moves of a bar position and a pixel offset, and gives
 * report-list rows their alternating colour.
 */
#include "controls/PageBehaviours.h"

#include <QAbstractSlider>

ScrollStep ComputeScroll(int code, int position, int minimum, int maximum, int trackPosition) {
    ScrollStep step;
    int target = position;
    switch (code) {
        case SB_LINEUP:
            target = position - 1;
            break;
        case SB_LINEDOWN:
            target = position + 1;
            break;
        case SB_PAGEUP:
            target = position - 5;
            break;
        case SB_PAGEDOWN:
            target = position + 5;
            break;
        case SB_THUMBTRACK:
            target = trackPosition;
            break;
        case SB_TOP:
            target = minimum;
            break;
        case SB_BOTTOM:
            target = maximum;
            break;
        default:
            return step;
    }
    // Only line and page steps (codes 0 to 3) are bounded, and a step leaving [minimum, maximum]
    // is refused whole, not clamped. Example: position 2 and minimum 0 with SB_PAGEUP gives -3, so
    // nothing moves.
    if (code <= SB_PAGEDOWN && (target < minimum || target > maximum)) return step;
    step.moved = true;
    step.position = target;
    // The content moves against the bar at 10 pixels a unit: a line down from 4 to 5 gives
    // scrollBy -10.
    step.scrollBy = (position - target) * 10;
    return step;
}

int ScrollCodeOf(int sliderAction) {
    switch (sliderAction) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

// Any row with a nonzero remainder is tinted, so a negative odd row (remainder -1) is tinted as
// well.
QColor ZebraRowColour(int row) { return row % 2 ? QColor(230, 235, 235) : QColor(Qt::white); }
