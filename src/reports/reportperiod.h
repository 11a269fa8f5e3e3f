#pragma once
// Periods of the report screens: the start period of a report and the
// choices of the "业务日期" boxes of the monthly and yearly statistics.
#include "foundation/scopedoverride.h"

#include <QDate>
#include <QPair>
#include <QStringList>

using DatePeriod = QPair<QDate, QDate>;

// The day the report screens count from: today, or the day a test fixed.
QDate ReportToday();
// While it lives, the report screens count from the given day (tests).
class ReportTodayScope : ScopedOverride<QDate> {
public:
    explicit ReportTodayScope(const QDate &day);
};

// First and last day of the month of a date.
DatePeriod MonthPeriod(const QDate &day);
// January 1 and December 31 of the year of a date.
DatePeriod YearPeriod(const QDate &day);

// "本月", "上月", "下月", "近2月", "近6月", "今年", "上半年", "下半年".
QStringList MonthChoices();
// "今年", "去年", "近2年" … "近10年".
QStringList YearChoices();

// Dates of a monthly choice. "上月" and "下月" count from the month of
// currentEnd (the end date shown when choosing), the others from today.
// False for an unknown choice (the dates are left alone).
bool ApplyMonthChoice(const QString &choice, const QDate &today, DatePeriod *period);
// Dates of a yearly choice; false for an unknown choice.
bool ApplyYearChoice(const QString &choice, const QDate &today, DatePeriod *period);
