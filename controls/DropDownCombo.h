#pragma once
// A drop-down list that tells when its list is about to open, so its owner
// can refill it first.

#include <QComboBox>

class CDropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        emit dropDown();
        QComboBox::showPopup();
    }

signals:
    void dropDown();
};
