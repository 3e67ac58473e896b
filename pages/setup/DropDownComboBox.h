#pragma once
// A drop-down list that tells its owner each time it is about to drop down,
// so the owner can fill it first.

#include <QComboBox>

class CDropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void dropDown();
};
