/*
 * Draws each of the program's images with QPainter into a transparent pixmap, fresh on every call,
 * because nothing is cached. LoadBitmap maps a resource number to its drawing and returns a null
 * pixmap for any other number. LoadIcon wraps the same pixmap in an icon.
 */
#include "res/Resources.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The transparent fill leaves only the drawn shapes visible.
QPixmap Blank(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// The gradient is centred up and to the left of the lamp's middle (9,9 in a 24-pixel image, radius
// 12). The centre colour is lightened to 170% and fades to the given colour, so the lamp shows a
// highlight; rim sets only the outline.
QPixmap Lamp(const QColor& centre, const QColor& rim) {
    QPixmap pm = Blank(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(9, 9), 12);
    g.setColorAt(0, centre.lighter(170));
    g.setColorAt(1, centre);
    p.setBrush(g);
    p.setPen(QPen(rim, 1.5));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    return pm;
}

QPixmap SendArrow(bool hover) {
    QPixmap pm = Blank(20, 20);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hover state differs only in its fill colour, so both images have the same size and
    // shape.
    const QColor fill = hover ? QColor(40, 120, 215) : QColor(110, 125, 140);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    QPainterPath arrow;
    arrow.moveTo(6, 5);
    arrow.lineTo(15, 10);
    arrow.lineTo(6, 15);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return pm;
}

QPixmap TabImage(bool selected) {
    QPixmap pm = Blank(15, 15);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 80, 90), 1));
    // Selected and unselected tab images differ only in their fill.
    p.setBrush(selected ? QColor(60, 170, 75) : QColor(200, 205, 210));
    p.drawEllipse(QRectF(2.5, 2.5, 10, 10));
    return pm;
}

QPixmap RelayOn() {
    QPixmap pm = Blank(18, 18);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A closed switch: two contacts joined by the lever.
    p.setPen(QPen(QColor(30, 100, 40), 1.5));
    p.setBrush(QColor(60, 175, 75));
    p.drawEllipse(QRectF(2, 2, 14, 14));
    // The round cap keeps the lever's ends soft against the two white contact dots drawn next.
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 11), QPointF(12.5, 7));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4.5, 10, 2, 2));
    p.drawEllipse(QRectF(11.5, 10, 2, 2));
    return pm;
}

QPixmap MainIcon() {
    QPixmap pm = Blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A logger box with its antenna and a signal arc.
    p.setPen(QPen(QColor(40, 50, 60), 1.5));
    p.setBrush(QColor(45, 110, 180));
    p.drawRoundedRect(QRectF(5, 12, 18, 17), 3, 3);
    p.setBrush(QColor(170, 230, 140));
    p.drawRect(QRectF(8, 16, 12, 5));
    p.drawLine(QPointF(19, 12), QPointF(19, 4));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 140, 30), 2));
    // Qt takes arc angles in sixteenths of a degree. The arc starts at -60 degrees and spans 120,
    // so it bows out on the right of the antenna top.
    p.drawArc(QRectF(20, 2, 9, 9), -60 * 16, 120 * 16);
    return pm;
}

}  // namespace

QPixmap LoadBitmap(int id) {
    switch (id) {
        case IDB_FAILURE:
            return Lamp(QColor(200, 40, 35), QColor(110, 20, 20));
        case IDB_SUCCESS:
            return Lamp(QColor(40, 170, 60), QColor(20, 90, 30));
        case IDB_SEND_HOVER:
            return SendArrow(true);
        case IDB_SEND:
            return SendArrow(false);
        case IDI_TAB:
            return TabImage(false);
        case IDI_TAB_SELECTED:
            return TabImage(true);
        case IDI_MAIN:
            return MainIcon();
        case IDI_RELAY_ON:
            return RelayOn();
        // An unknown number gives a null pixmap, and LoadIcon then gives a null icon.
        default:
            return {};
    }
}

QIcon LoadIcon(int id) { return QIcon(LoadBitmap(id)); }
