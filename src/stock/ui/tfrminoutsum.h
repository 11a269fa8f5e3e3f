#pragma once
// "商品进出存汇总表": the approved movements of a period summed per product
// and warehouse, with the quantity on hand now.
#include "tfrminoutbase.h"

class QLabel;
class TCellColourDelegate;

class TfrmInOutSum : public TfrmInOutBase {
    Q_OBJECT
public:
    TfrmInOutSum(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    void RefreshRecord() override;

    QLabel *lblTip = nullptr;
    // Background of a cell: light green on the receipt side, light yellow
    // on the issue side, none elsewhere.
    QColor cellBackground(int column) const;

private:
    TCellColourDelegate *m_colours = nullptr;
};
