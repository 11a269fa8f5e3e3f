#pragma once
// The receipt bill editor (入库单): window frmSHTHBill.
#include "tfrmsxchbillbase.h"

class TfrmSHTHBill : public TfrmSxchBillBase {
    Q_OBJECT
public:
    explicit TfrmSHTHBill(Tdm &dm, QWidget *parent = nullptr);
};
