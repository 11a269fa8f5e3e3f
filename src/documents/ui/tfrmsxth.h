#pragma once
// The receipt bill list "货品入库单据管理" (page of menu item mmSXTH).
#include "tfrmsxchlistbase.h"

class TfrmSXTH : public TfrmSxchListBase {
    Q_OBJECT
public:
    TfrmSXTH(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    TfrmBaseBillInput *createEditor() override;
};
