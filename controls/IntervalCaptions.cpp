/*
 * Looks up the two captions by objectName on the page and gives each one magenta text on an
 * unfilled background. A caption that is missing is skipped.
 */
#include "controls/IntervalCaptions.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

void OnIntervalCaptionsCtlColor(QWidget* page) {
    for (const char* id : {"1107", "1108"}) {
        QLabel* caption = page->findChild<QLabel*>(QString::fromLatin1(id));
        if (!caption) continue;
        QPalette pal = caption->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 0, 255));
        caption->setPalette(pal);
        caption->setAutoFillBackground(false);  // the page shows through
    }
}
