/*
 * Emits aboutToShowPopup before QComboBox opens the list, so connected slots can refill the items
 * first.
 */
#include "tdropdownbox.h"

void TDropDownBox::showPopup()
{
    emit aboutToShowPopup();
    QComboBox::showPopup();
}
