#pragma once
// "送货单报表管理": the delivery-note screen that prints issue bills. It lists
// the templates registered in ZlReport, lets the user rename them, and
// previews, prints or designs the chosen one for the issue bill it was
// opened for. Created for one output, shown modally, discarded.
#include "printing/billreport.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TPrinterBox;
class Tdm;

class TfrmBillReport : public QDialog {
    Q_OBJECT
public:
    // bill: reads the issue bill to print (the bill the issue list or editor
    // stands on) when an output is asked for.
    TfrmBillReport(Tdm &dm, BillPrintSource bill, QWidget *parent = nullptr);

    // Name of the selected template, empty when none.
    QString selectedName() const;
    // Reloads the list from ZlReport and selects the first entry (or the
    // entry of select when given).
    void loadTemplates(const QString &select = QString());
    void rename();

    QTreeWidget *lvReport = nullptr;
    TPrinterBox *ComboBox1 = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnDes = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void output(int action);

    Tdm &m_dm;
    BillPrintSource m_bill;
};
