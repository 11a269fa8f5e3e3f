/*
 * Holds the shared body of the daily, monthly and yearly statistics. The constructor adds the
 * common filters. Criteria reads the panel criteria and then overwrites the bill type and state
 * from the two choice boxes, and ApplyCriteria writes them back. FillChart picks the chart's time
 * unit from the report id.
 */
#include "tfrmperiodsalebase.h"

#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>
#include <QComboBox>

// manLabel is the caption of the handler filter, so each derived screen words it its own way.
TfrmPeriodSaleBase::TfrmPeriodSaleBase(Tdm &dm, ScreenHost *host, ReportId id, const QString &manLabel, QWidget *parent)
    : TfrmStatisticBase(dm, host, id, parent)
{
    cbbType = addChoice(QStringLiteral("出入库报表"), "cbbType",
                        {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    cbbUnit = addPartnerFilter(QStringLiteral("往来单位"), &chkUnit);
    cbbMan = addHandlerFilter(manLabel, &chkMan);
    cbbSh = addComboFilter("chkSh", QStringLiteral("审核状态"), "cbbSh",
                           {QStringLiteral("未审核"), QStringLiteral("已审核")}, &chkSh);
    cbbSpName =
        addProductFilter(FilterRole::ProductName, "chkSpName", QStringLiteral("货品名称"), "cbbSpName", &chkSpName);
    cbbSpKg = addProductFilter(FilterRole::ProductSpec, "chkSpKg", QStringLiteral("规格型号"), "cbbSpKg", &chkSpKg);
}

ReportCriteria TfrmPeriodSaleBase::Criteria() const
{
    // The partner is the code part of "K00001)名称"; a text without ")"
    // gives an empty code, which matches no partner.
    ReportCriteria c = PanelCriteria();
    // For example, "统计入库报表" (index 1) gives billType 2 and "统计出库报表" gives 1.
    c.billType = cbbType->currentIndex() == 1 ? 2 : 1;
    const QString sh = CheckedText(chkSh, cbbSh);
    // Only the exact texts "已审核" and "未审核" narrow the state; any other result of CheckedText gives
    // All.
    c.state = sh == QStringLiteral("已审核")   ? BillStateFilter::Approved
              : sh == QStringLiteral("未审核") ? BillStateFilter::Draft
                                               : BillStateFilter::All;
    return c;
}

void TfrmPeriodSaleBase::ApplyCriteria(const ReportCriteria &c)
{
    ApplyPanelCriteria(c);
    cbbType->setCurrentIndex(c.billType == 2 ? 1 : 0);
    // The box is checked for Approved or Draft and unchecked for All. For All the combo is still
    // set to index 0 ("未审核").
    chkSh->setChecked(c.state != BillStateFilter::All);
    cbbSh->setCurrentIndex(c.state == BillStateFilter::Approved ? 1 : 0);
}

QString TfrmPeriodSaleBase::printInOutType() const
{
    return cbbType->currentText();
}

void TfrmPeriodSaleBase::FillChart()
{
    const ReportId id = reportId();
    // Daily maps to days and Monthly to months; every other id, Yearly included, maps to years.
    FillTimeSeries(QStringLiteral("总金额"), id == ReportId::Daily     ? TReportChart::TimeUnit::Day
                                             : id == ReportId::Monthly ? TReportChart::TimeUnit::Month
                                                                       : TReportChart::TimeUnit::Year);
}
