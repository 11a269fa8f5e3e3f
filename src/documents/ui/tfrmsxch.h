#pragma once
// The issue bill list "货品出库单据管理" (page of menu item mmSXCH).
#include "tfrmsxchlistbase.h"

class TfrmSXCH : public TfrmSxchListBase {
    Q_OBJECT
public:
    TfrmSXCH(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    TfrmBaseBillInput *createEditor() override;
};
