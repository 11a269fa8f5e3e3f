#pragma once
// The issue bill editor (出库单): window frmSXCHBill.
#include "tfrmsxchbillbase.h"

class TfrmSXCHBill : public TfrmSxchBillBase {
    Q_OBJECT
public:
    explicit TfrmSXCHBill(Tdm &dm, QWidget *parent = nullptr);
};
