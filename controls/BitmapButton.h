#pragma once
// A push button with two images: bitmap 143 while the mouse is over it, 144
// otherwise. It clicks like any button.

#include <QPushButton>

class CBitmapButton : public QPushButton {
    Q_OBJECT
public:
    explicit CBitmapButton(const QString& text = QString(), QWidget* parent = nullptr);

    void SetBitmaps(const QPixmap& hover, const QPixmap& normal);
    bool IsHovered() const { return m_bHovered; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void ShowImage();

    QIcon m_hover;
    QIcon m_normal;
    bool m_bHovered = false;
};

// Gives a send button the program's two send-button bitmaps.
void SkinSendButton(CBitmapButton* button);
