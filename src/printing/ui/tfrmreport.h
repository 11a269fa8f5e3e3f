#pragma once
// "报表输出": the report output screen used by every bill kind except issues
// and by the report screens. The caller names a kind (TBillType); the
// screen picks the template and datasets, and offers preview, printing and
// the designer. Created for one output, shown modally, discarded.
#include "printing/billreport.h"
#include "printing/reportdataset.h"
#include "printing/tbilltype.h"

#include <QDateTime>
#include <QDialog>

class QPushButton;
class QTreeWidget;
class TPrinterBox;
class Tdm;

class TfrmReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReport(Tdm &dm, QWidget *parent = nullptr);

    // The template path and what report screens set before asking for
    // their kind.
    QString FstrReportFileName;
    QDateTime FBeginDate;
    QDateTime FEndDate;
    QString FInOutType;

    // Binds ready datasets as "主表" and "从表" (a bill's header and lines,
    // or a report screen's dataset as both) and shows the screen modally;
    // false when it was not shown (no template for the kind).
    bool ShowReport(TBillType billType, const ReportDataset &ado1, const ReportDataset &ado2);

    TBillType billType() const { return m_type; }

    QTreeWidget *lvReport = nullptr;
    TPrinterBox *ComboBox1 = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnDes = nullptr;
    QPushButton *btnClose = nullptr;

private:
    bool showFor(TBillType billType);
    void output(int action);

    Tdm &m_dm;
    TBillType m_type = btSXCH;
    ReportDataset m_master;
    ReportDataset m_detail;
};
