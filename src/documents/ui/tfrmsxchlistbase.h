#pragma once
// What the receipt list (TfrmSXTH) and the issue list (TfrmSXCH) add to the
// bill list: their columns and the lines of the current bill under the
// headers.
#include "tfrmbilllist.h"

class TfrmSxchBillBase;

class TfrmSxchListBase : public TfrmBillList {
    Q_OBJECT
public:
    // billType 2: receipts, 1: issues.
    TfrmSxchListBase(Tdm &dm, ScreenHost *host, int billType, QWidget *parent = nullptr);
    ~TfrmSxchListBase() override;

    int billType() const { return kind(); }
    bool isReceipt() const { return kind() == BillReceipt; }

    void LoadLines() override;
};
