/*
 * Common base of the report screens. The constructor names and titles the screen from the report's
 * info and sets the current month as the period. RefreshRecord builds the report from the virtual
 * Criteria and signals the outcome. PrintRecord passes the derived screen's print kind and in/out
 * type.
 */
#include "tfrmreportbase.h"

#include "foundation/prompter.h"
#include "reports/reportperiod.h"

TfrmReportBase::TfrmReportBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, host, parent), m_id(id)
{
    const ReportInfo &info = GetReportInfo(id);
    setObjectName(info.className);
    setWindowTitle(info.caption);
    const DatePeriod p = MonthPeriod(ReportToday());
    setPeriod(p.first, p.second);
}

ReportCriteria TfrmReportBase::Criteria() const
{
    return PanelCriteria();
}

void TfrmReportBase::ApplyCriteria(const ReportCriteria &c)
{
    ApplyPanelCriteria(c);
}

void TfrmReportBase::RefreshRecord()
{
    // Criteria is virtual, so the extra fields of a derived screen reach OpenReport; built carries
    // whether the result set opened.
    emit built(OpenReport(m_id, Criteria(), m_warnOnError));
}

void TfrmReportBase::PrintRecord()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    PrintGrid(printKind(), beginDate(), endDate(), printInOutType());
}
