/*
 * Sets up the yearly period statistic. It starts on the current year instead of the base's current
 * month, and the "业务日期" choice can replace the panel dates.
 */
#include "tfrmyearsale.h"

#include "reports/reportperiod.h"

#include <QComboBox>

TfrmYearSale::TfrmYearSale(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmPeriodSaleBase(dm, host, ReportId::Yearly, QStringLiteral("经  手  人"), parent)
{
    setModuleName(QStringLiteral("mmYearSaleReport"));
    setDateLabels(QStringLiteral("起日"), QStringLiteral("止日"));
    // Replaces the month period set by the TfrmReportBase constructor, which has already run at
    // this point.
    const DatePeriod p = YearPeriod(ReportToday());
    setPeriod(p.first, p.second);
    cbbYear = addChoice(QStringLiteral("业务日期"), "cbbYear", YearChoices());
    connect(cbbYear, &QComboBox::activated, this, [this](int i) { ChooseYear(cbbYear->itemText(i)); });
}

void TfrmYearSale::ChooseYear(const QString &choice)
{
    // p starts as the panel's dates, so when ApplyYearChoice returns false nothing changes; an
    // accepted choice does not rebuild the report.
    DatePeriod p{beginDate(), endDate()};
    if (ApplyYearChoice(choice, ReportToday(), &p))
        setPeriod(p.first, p.second);
}
