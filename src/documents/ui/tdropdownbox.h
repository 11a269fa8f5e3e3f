#pragma once
// A combo box without typing that tells before its list drops down, so that
// the screen can refill the list first (warehouse box, search field box).
#include <QComboBox>

class TDropDownBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void aboutToShowPopup();
};
