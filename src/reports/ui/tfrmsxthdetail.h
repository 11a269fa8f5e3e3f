#pragma once
// "入库明细报表": the lines of receipt bills.
#include "tfrmsxchdetailbase.h"

class TfrmSXTHDETAIL : public TfrmSxchDetailBase {
    Q_OBJECT
public:
    explicit TfrmSXTHDETAIL(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr)
        : TfrmSxchDetailBase(dm, host, ReportId::ReceiptDetail, parent)
    {
    }
};
