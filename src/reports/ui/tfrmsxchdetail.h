#pragma once
// "货品出库明细报表": the lines of issue bills.
#include "tfrmsxchdetailbase.h"

class TfrmSXCHDetail : public TfrmSxchDetailBase {
    Q_OBJECT
public:
    explicit TfrmSXCHDetail(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr)
        : TfrmSxchDetailBase(dm, host, ReportId::IssueDetail, parent)
    {
    }
};
