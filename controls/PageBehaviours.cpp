#include "controls/PageBehaviours.h"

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
    if (code <= SB_PAGEDOWN && (target < minimum || target > maximum)) return step;
    step.moved = true;
    step.position = target;
    step.scrollBy = (position - target) * 10;
    return step;
}

QColor ZebraRowColour(int row) { return row % 2 ? QColor(230, 235, 235) : QColor(Qt::white); }
