#pragma once
// "应收客户账款对账单": the approved issue and receipt bills of a period
// whose receivable differs from what was received, with what is still
// owed; "查看" opens the bill read-only.
#include "tfrmreportbase.h"

class QCheckBox;
class TButtonEdit;

class TfrmYsGetCount : public TfrmReportBase {
    Q_OBJECT
public:
    explicit TfrmYsGetCount(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void ViewRecord() override;

    QCheckBox *chkUnit, *chkMan;
    TButtonEdit *cbbUnit, *cbbMan;

protected:
    TBillType printKind() const override { return btNotGet; }
};
