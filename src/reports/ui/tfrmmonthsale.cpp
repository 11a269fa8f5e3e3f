/*
 * Sets up the monthly period statistic, which keeps the base's current-month period, and lets the
 * "业务日期" choice replace the panel dates.
 */
#include "tfrmmonthsale.h"

#include "reports/reportperiod.h"

#include <QComboBox>

TfrmMonthSale::TfrmMonthSale(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmPeriodSaleBase(dm, host, ReportId::Monthly, QStringLiteral("经  手  人"), parent)
{
    setModuleName(QStringLiteral("mmMonthSaleReport"));
    setDateLabels(QStringLiteral("起日 "), QStringLiteral("止日 "));
    cbbMonth = addChoice(QStringLiteral("业务日期"), "cbbMonth", MonthChoices());
    connect(cbbMonth, &QComboBox::activated, this, [this](int i) { ChooseMonth(cbbMonth->itemText(i)); });
}

void TfrmMonthSale::ChooseMonth(const QString &choice)
{
    // p starts as the panel's dates, so when ApplyMonthChoice returns false nothing changes; an
    // accepted choice only moves the period and does not rebuild the report.
    DatePeriod p{beginDate(), endDate()};
    if (ApplyMonthChoice(choice, ReportToday(), &p))
        setPeriod(p.first, p.second);
}
