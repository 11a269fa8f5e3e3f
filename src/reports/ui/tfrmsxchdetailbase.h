#pragma once
// Issue and receipt detail: one row per bill line with its bill's header,
// filters for partner, handler, product, category, warehouse, in/out type
// and state; "查看" opens the row's bill read-only.
#include "tfrmreportbase.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmSxchDetailBase : public TfrmReportBase {
    Q_OBJECT
public:
    TfrmSxchDetailBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent = nullptr);

    void ViewRecord() override;
    void PrintRecord() override;

    QCheckBox *chkUnit, *chkMan, *chkSpCode, *chkSpName, *chkKg, *chkClass, *chkCK, *chkType;
    TButtonEdit *cbbUnit, *cbbMan, *cbbSpCode, *cbbSpName, *cbbkg, *cbbClass, *cbbInOutType;
    QComboBox *cbbCK;

protected:
    bool isReceipt() const { return reportId() == ReportId::ReceiptDetail; }
    TBillType printKind() const override { return isReceipt() ? btSTDetail : btSXDetail; }
};
