#pragma once
// "库存盘点明细报表": the lines of stocktake bills, filtered by handler,
// product, category, warehouse and state; "查看" opens the stocktake
// read-only.
#include "tfrmreportbase.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmKCPDDetail : public TfrmReportBase {
    Q_OBJECT
public:
    explicit TfrmKCPDDetail(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void ViewRecord() override;

    QCheckBox *chkMan, *chkSpCode, *chkSpName, *chkKg, *chkClass, *chkCK;
    TButtonEdit *cbbMan, *cbbSpCode, *cbbSpName, *cbbkg, *cbbClass;
    QComboBox *cbbCK;

protected:
    TBillType printKind() const override { return btPDDetail; }
};
