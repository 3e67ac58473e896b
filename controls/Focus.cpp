#include "controls/Focus.h"

#include <QWidget>

namespace {

// A widget about to go away under the focus hands it to shown.
void HandOnFocus(QWidget* going, QWidget* shown) {
    if (shown && HoldsFocus(going)) shown->setFocus(Qt::OtherFocusReason);
}

}  // namespace

bool HoldsFocus(const QWidget* w) {
    const QWidget* focus = w->window()->focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

void HideKeepingFocus(QWidget* hidden, QWidget* shown) {
    HandOnFocus(hidden, shown);
    hidden->hide();
}

void SetEnabledKeepingFocus(QWidget* w, bool enabled, QWidget* shown) {
    if (!enabled) HandOnFocus(w, shown);
    w->setEnabled(enabled);
}
