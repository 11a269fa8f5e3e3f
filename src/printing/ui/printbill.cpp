#include "printbill.h"

#include "reportoutput.h"
#include "tfrmbillreport.h"
#include "tfrmreport.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "printing/reporttemplates.h"

void PrintBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode)
{
    if (type == btSXCH) {
        TfrmBillReport frm(dm, billCode, parent);
        ExecDialog(&frm);
        return;
    }
    TfrmReport frm(dm, parent);
    frm.ShowReport(type, billCode);
}

void PreviewBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode)
{
    QString name;
    ReportVariableSet set = ReportVariableSet::ReportOutput;
    if (type == btSXCH) {
        set = ReportVariableSet::DeliveryNote;
        try {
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
    const QString path = name.isEmpty() ? QString() : ResolveTemplatePath(dm.vars().AppPath, name);
    if (path.isEmpty()) {
        ShowError(QStringLiteral("报表文件不存在，请联系软件开发商。"), CaptionError);
        return;
    }
    ReportDataset master, detail;
    TReportEngine engine;
    QString error;
    try {
        LoadBillDatasets(dm, type, billCode, &master, &detail);
    } catch (const DbError &e) {
        ShowError(PrintFailureText(e.message()), CaptionError);
        return;
    }
    if (!PrepareBillReport(engine, path, dm.vars(), set, master, detail) || !PreviewReport(parent, engine, &error))
        ShowError(PrintFailureText(error.isEmpty() ? engine.error() : error), CaptionError);
}

void PrintReport(Tdm &dm, QWidget *parent, TBillType type, const ReportDataset &data, const ReportPeriod &period)
{
    TfrmReport frm(dm, parent);
    frm.FBeginDate = period.beginDate;
    frm.FEndDate = period.endDate;
    frm.FInOutType = period.inOutType;
    frm.SetReportDataset(data);
    frm.ShowReport(type, QString());
}
