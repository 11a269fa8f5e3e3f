#pragma once
// "仓库调拨明细报表": the lines of transfer bills with both warehouse
// names, filtered by handler, product and state; "查看" opens the transfer
// read-only.
#include "tfrmreportbase.h"

class QCheckBox;
class TButtonEdit;

class TfrmCKDBDetail : public TfrmReportBase {
    Q_OBJECT
public:
    explicit TfrmCKDBDetail(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void ViewRecord() override;

    QCheckBox *chkMan, *chkSpCode, *chkSpName, *chkKg;
    TButtonEdit *cbbMan, *cbbSpCode, *cbbSpName, *cbbkg;

protected:
    TBillType printKind() const override { return btCKDBDetail; }
};
