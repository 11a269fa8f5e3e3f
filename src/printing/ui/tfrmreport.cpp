/*
 * Report output dialog for a single report kind. ShowReport stores the master and detail datasets,
 * resolves the kind's template once and runs the dialog modally. Each output button then prepares
 * a fresh TReportEngine from those datasets and from the period in FBeginDate, FEndDate and
 * FInOutType, which the caller sets before ShowReport.
 */
#include "tfrmreport.h"

#include "reportchooser.h"
#include "reportoutput.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "printing/reporttemplates.h"

#include <QFileInfo>
#include <QTreeWidget>

TfrmReport::TfrmReport(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TfrmReport"));
    setWindowTitle(QStringLiteral("报表输出"));

    const TReportChooser c =
        BuildReportChooser(this, dm, 180, QStringLiteral("关闭(&C)"), {}, [this](int action) { output(action); });
    lvReport = c.lvReport;
    ComboBox1 = c.ComboBox1;
    btnYes = c.btnYes;
    btnPrint = c.btnPrint;
    btnDes = c.btnDes;
    btnClose = c.btnClose;
}

bool TfrmReport::ShowReport(TBillType billType, const ReportDataset &ado1, const ReportDataset &ado2)
{
    m_type = billType;
    m_master = ado1;
    m_detail = ado2;
    return showFor(billType);
}

bool TfrmReport::showFor(TBillType billType)
{
    const QString name = ReportTemplateName(billType);
    FstrReportFileName = name.isEmpty() ? QString() : ResolveTemplatePath(m_dm.vars().AppPath, name);
    lvReport->clear();
    // The list only ever holds this one fixed entry.
    auto *entry = new QTreeWidgetItem(lvReport, {QStringLiteral("报表模版")});
    lvReport->setCurrentItem(entry);
    // With no template file the error is shown and the dialog is never shown, returning false.
    if (FstrReportFileName.isEmpty()) {
        ShowError(QStringLiteral("报表文件不存在，请联系软件开发商。"), CaptionError);
        return false;
    }
    ExecDialog(this);
    return true;
}

void TfrmReport::output(int action)
{
    // Checked again since the file may have gone after the dialog opened.
    if (FstrReportFileName.isEmpty() || !QFileInfo::exists(FstrReportFileName)) {
        ShowError(QStringLiteral("报表文件不存在，请与软件开发商联系。"), CaptionError);
        return;
    }
    TReportEngine engine;
    const ReportPeriod period{FBeginDate, FEndDate, FInOutType};
    if (!PrepareBillReport(engine, FstrReportFileName, m_dm.vars(), ReportVariableSet::ReportOutput, m_master, m_detail,
                           period)) {
        ShowError(PrintFailureText(engine.error()), CaptionError);
        return;
    }
    // The designer gets the kind's template name, not the resolved path.
    if (!RunReportAction(this, engine, ComboBox1, action, m_dm.vars().AppPath, ReportTemplateName(m_type)))
        return;
    accept();
}
