#pragma once
// The stocktake list "商品库存盘点单管理" (page of menu item mmKCPD).
#include "tfrmstockbilllist.h"

class TfrmKCPD : public TfrmStockBillList {
    Q_OBJECT
public:
    TfrmKCPD(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    TfrmBaseBillInput *createEditor() override;
};
