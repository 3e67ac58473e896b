#include "controls/Focus.h"

#include <QWidget>

void HideKeepingFocus(QWidget* hidden, QWidget* shown) {
    const QWidget* focus = hidden->window()->focusWidget();
    if (shown && focus && (focus == hidden || hidden->isAncestorOf(focus)))
        shown->setFocus(Qt::OtherFocusReason);
    hidden->hide();
}
