/*
 * Delivery-note dialog: lists the template names from DeliveryNoteTemplates. For the chosen one it
 * resolves the template file, reads the bill through the BillPrintSource callback, prepares a
 * TReportEngine and hands it to RunReportAction, closing with accept when that succeeds. Renaming
 * goes through RenameDeliveryNoteTemplate and reloads the list with the new name selected.
 */
#include "tfrmbillreport.h"

#include "reportchooser.h"
#include "reportoutput.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "printing/reporttemplates.h"

#include <QPushButton>
#include <QTreeWidget>

TfrmBillReport::TfrmBillReport(Tdm &dm, BillPrintSource bill, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_bill(std::move(bill))
{
    setObjectName(QStringLiteral("TfrmBillReport"));
    setWindowTitle(QStringLiteral("送货单报表管理"));

    const TReportChooser c =
        BuildReportChooser(this, dm, 200, QStringLiteral("关闭(&E)"), {{"BitBtn1", QStringLiteral("重命名单据")}},
                           [this](int action) { output(action); });
    lvReport = c.lvReport;
    lvReport->setToolTip(QStringLiteral("双击可执行报表输出操作"));
    ComboBox1 = c.ComboBox1;
    btnYes = c.btnYes;
    btnPrint = c.btnPrint;
    btnDes = c.btnDes;
    // Exactly one extra button is requested above, so index 0 is BitBtn1.
    BitBtn1 = c.extra.at(0);
    btnClose = c.btnClose;
    connect(BitBtn1, &QPushButton::clicked, this, [this] { rename(); });
    // A double click previews the template.
    connect(lvReport, &QTreeWidget::itemDoubleClicked, this, [this] { output(raPreview); });

    loadTemplates();
}

void TfrmBillReport::loadTemplates(const QString &select)
{
    lvReport->clear();
    QStringList names;
    try {
        names = DeliveryNoteTemplates(m_dm);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
    QTreeWidgetItem *current = nullptr;
    for (const QString &n : names) {
        auto *item = new QTreeWidgetItem(lvReport, {n});
        if (!current)
            current = item;
        // The first entry is chosen unless a later entry matches select; once current holds a
        // match it is not replaced, so the first match wins.
        if (!select.isEmpty() && n == select && current->text(0) != select)
            current = item;
    }
    if (current)
        lvReport->setCurrentItem(current);
}

QString TfrmBillReport::selectedName() const
{
    const QTreeWidgetItem *i = lvReport->currentItem();
    // A current item that is no longer selected counts as no choice.
    return i && i->isSelected() ? i->text(0).trimmed() : QString();
}

void TfrmBillReport::output(int action)
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请选择列表中的报表。"), CaptionWarning);
        return;
    }
    const QString path = ResolveTemplatePath(m_dm.vars().AppPath, name);
    if (path.isEmpty()) {
        ShowWarning(QStringLiteral("报表文件不存在，请联系软件开发商。"), CaptionWarning);
        return;
    }
    BillPrintData bill;
    try {
        // The bill is read only after a template path is found; a DbError aborts the output with
        // the print failure message.
        bill = m_bill();
    } catch (const DbError &e) {
        ShowError(PrintFailureText(e.message()), CaptionError);
        return;
    }
    TReportEngine engine;
    if (!PrepareBillReport(engine, path, m_dm.vars(), ReportVariableSet::DeliveryNote, bill.master, bill.detail)) {
        ShowError(PrintFailureText(engine.error()), CaptionError);
        return;
    }
    if (!RunReportAction(this, engine, ComboBox1, action, m_dm.vars().AppPath, name))
        return;
    // The dialog closes only after the output finished; failures and stops return earlier and keep
    // it open.
    accept();
}

void TfrmBillReport::rename()
{
    const QString old = selectedName();
    if (old.isEmpty()) {
        ShowWarning(QStringLiteral("请选择列表中的报表。"), CaptionWarning);
        return;
    }
    bool ok = false;
    const QString answer = Prompter::current().inputText(
        QStringLiteral("重命名单据名称"), QStringLiteral("旧名：") + old + QStringLiteral("。请输入新的报表名称："),
        old, false, &ok);
    if (!ok)
        return;
    const TemplateRenameOutcome r = RenameDeliveryNoteTemplate(m_dm, old, answer);
    if (!r.message.isEmpty())
        ShowTip(r.message, CaptionTip);
    // The list is rebuilt only on a successful rename, selecting the new name as entered minus
    // surrounding blanks.
    if (r.renamed)
        loadTemplates(answer.trimmed());
}
