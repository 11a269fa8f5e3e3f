#pragma once
// The transfer list "仓库调拨单据管理" (page of menu item mmKCDB).
#include "tfrmstockbilllist.h"

class TfrmCKDB : public TfrmStockBillList {
    Q_OBJECT
public:
    TfrmCKDB(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    TfrmBaseBillInput *createEditor() override;
};
