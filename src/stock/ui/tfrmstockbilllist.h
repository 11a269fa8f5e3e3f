#pragma once
// What the stocktake list (TfrmKCPD) and the transfer list (TfrmCKDB) add to
// the bill list: their columns; the lines grid stays hidden.
#include "documents/ui/tfrmbilllist.h"

class TfrmStockBillInput;

class TfrmStockBillList : public TfrmBillList {
    Q_OBJECT
public:
    TfrmStockBillList(Tdm &dm, ScreenHost *host, BillKind kind, QWidget *parent = nullptr);
    ~TfrmStockBillList() override;
};
