/*
 * Turns a prepared TReportEngine into output: a preview dialog, a print on a named or
 * dialog-chosen printer, or the template designer. Each print path applies the engine's page setup
 * to a high-resolution QPrinter before the engine paints, and failures come back as the engine's
 * error text for the caller to show through PrintFailureText.
 */
#include "reportoutput.h"

#include "tfrmreportdesigner.h"
#include "tprinterbox.h"

#include "foundation/prompter.h"
#include "foundation/ui/dialogs.h"
#include "printing/reportengine.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

QString PrintFailureText(const QString &error)
{
    return QStringLiteral("打印失败，调用打印进程出错，错误信息：") + error + QStringLiteral("; 请与软件开发商联系。");
}

bool PreviewReport(QWidget *parent, TReportEngine &engine, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    engine.ApplyPageSetup(&printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("frmPreview"));
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    dlg.resize(1000, 760);
    QString failure;
    // The preview can request its pages more than once; only the first failure is kept.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *p) {
        if (!engine.Print(p, p->fromPage(), p->toPage()) && failure.isEmpty())
            failure = engine.error();
    });
    ExecDialog(&dlg);
    if (!failure.isEmpty()) {
        *error = failure;
        return false;
    }
    return true;
}

PrintOutcome PrintReportOn(QWidget *parent, TReportEngine &engine, TPrinterBox *box, QString *error)
{
    const QString name = box->text().trimmed();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请选择打印机。"), CaptionWarning);
        box->showPopup();
        return PrintOutcome::Stopped;
    }
    // A failed refill stops printing before any printer is set up.
    if (!box->refill(true))
        return PrintOutcome::Stopped;

    QPrinter printer(QPrinter::HighResolution);
    engine.ApplyPageSetup(&printer);
    if (box->printers().contains(name)) {
        printer.setPrinterName(name);
        // setPrinterName keeps the page layout only when the printer supports
        // it; give the template's paper again.
        engine.ApplyPageSetup(&printer);
    } else {
        QPrintDialog dlg(&printer, parent);
        dlg.setObjectName(QStringLiteral("frmPrintDialog"));
        dlg.setWindowTitle(QStringLiteral("打印"));
        if (ExecDialog(&dlg) != QDialog::Accepted)
            return PrintOutcome::Done;
    }
    // Only a page range chosen in the print dialog limits the pages; otherwise 0 is passed for
    // both bounds.
    const bool ranged = printer.printRange() == QPrinter::PageRange;
    if (!engine.Print(&printer, ranged ? printer.fromPage() : 0, ranged ? printer.toPage() : 0)) {
        *error = engine.error();
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Done;
}

void DesignReport(QWidget *parent, TReportEngine &engine, const QString &appPath, const QString &templateName)
{
    // The designer runs modally and is destroyed when it returns.
    TfrmReportDesigner dlg(engine, appPath, templateName, parent);
    ExecDialog(&dlg);
}
