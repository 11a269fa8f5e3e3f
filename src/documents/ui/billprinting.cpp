/*
 * Opens printing for a stored bill. Issue bills go to the delivery-note screen. Other kinds are
 * read in full and shown on the report screen, or previewed directly with a template resolved from
 * the application path.
 */
#include "billprinting.h"

#include "documents/billprint.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "printing/reportengine.h"
#include "printing/reporttemplates.h"
#include "printing/ui/reportoutput.h"
#include "printing/ui/tfrmbillreport.h"
#include "printing/ui/tfrmreport.h"

void PrintBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode)
{
    const BillPrintSource source = StoredBillPrintSource(dm, billCode);
    if (type == btSXCH) {
        // The delivery-note screen takes the source itself, so an issue bill is not read here.
        TfrmBillReport frm(dm, source, parent);
        ExecDialog(&frm);
        return;
    }
    BillPrintData bill;
    try {
        // A read failure is shown to the user and nothing is opened.
        bill = source();
    } catch (const DbError &e) {
        ShowError(PrintFailureText(e.message()), CaptionError);
        return;
    }
    TfrmReport frm(dm, parent);
    frm.ShowReport(type, bill.master, bill.detail);
}

void PreviewBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode)
{
    QString name;
    ReportVariableSet set = ReportVariableSet::ReportOutput;
    if (type == btSXCH) {
        set = ReportVariableSet::DeliveryNote;
        try {
            // The first delivery-note template whose file resolves is used. A database error
            // leaves name empty, so the bill kind's template is tried instead.
            for (const QString &n : DeliveryNoteTemplates(dm)) {
                if (!ResolveTemplatePath(dm.vars().AppPath, n).isEmpty()) {
                    name = n;
                    break;
                }
            }
        } catch (const DbError &) {
        }
    }
    if (name.isEmpty())
        name = ReportTemplateName(type);
    // An empty path, whether from no name or from a file that does not resolve, stops the preview
    // before the bill is read.
    const QString path = name.isEmpty() ? QString() : ResolveTemplatePath(dm.vars().AppPath, name);
    if (path.isEmpty()) {
        ShowError(QStringLiteral("报表文件不存在，请联系软件开发商。"), CaptionError);
        return;
    }
    BillPrintData bill;
    try {
        bill = StoredBillPrintSource(dm, billCode)();
    } catch (const DbError &e) {
        ShowError(PrintFailureText(e.message()), CaptionError);
        return;
    }
    TReportEngine engine;
    QString error;
    // The engine's own error is shown only when the preview gave none.
    if (!PrepareBillReport(engine, path, dm.vars(), set, bill.master, bill.detail)
        || !PreviewReport(parent, engine, &error))
        ShowError(PrintFailureText(error.isEmpty() ? engine.error() : error), CaptionError);
}
