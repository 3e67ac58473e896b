/*
 * Swaps the button's icon between a hover image and a normal image as the mouse enters and leaves.
 * SetBitmaps stores both icons, and ShowImage picks one from the hover flag that the enter and
 * leave events keep.
 */
#include "controls/BitmapButton.h"

#include "res/Resources.h"

CBitmapButton::CBitmapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Without this attribute the widget gets no hover enter and leave events to switch the icon
    // on.
    setAttribute(Qt::WA_Hover);
}

void CBitmapButton::SetBitmaps(const QPixmap& hover, const QPixmap& normal) {
    m_hover = QIcon(hover);
    m_normal = QIcon(normal);
    // The icon size follows the normal image; a null normal image keeps the size already set.
    if (!normal.isNull()) setIconSize(normal.size());
    ShowImage();
}

void CBitmapButton::enterEvent(QEnterEvent* e) {
    m_bHovered = true;
    ShowImage();
    QPushButton::enterEvent(e);
}

void CBitmapButton::leaveEvent(QEvent* e) {
    m_bHovered = false;
    ShowImage();
    QPushButton::leaveEvent(e);
}

void CBitmapButton::ShowImage() { setIcon(m_bHovered ? m_hover : m_normal); }

void SkinSendButton(CBitmapButton* button) {
    button->SetBitmaps(LoadBitmap(IDB_SEND_HOVER), LoadBitmap(IDB_SEND));
}
