/*
 * Emits dropDown just before the popup opens, so connected slots run first.
 */
#include "pages/setup/DropDownComboBox.h"

void CDropDownComboBox::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}
