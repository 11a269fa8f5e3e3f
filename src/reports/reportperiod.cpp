/*
 * Computes report date ranges from a reference day that tests can fix through ReportTodayScope,
 * which sets the file-level g_today for its lifetime. The Apply functions write a period only for
 * a known choice and return false otherwise.
 */
#include "reportperiod.h"

#include "foundation/helpers.h"

namespace {
QDate g_today;
}

QDate ReportToday()
{
    // A default-constructed g_today is invalid, so without a scope the system date is used.
    return g_today.isValid() ? g_today : QDate::currentDate();
}

ReportTodayScope::ReportTodayScope(const QDate &day) : ScopedOverride(g_today, day) {}

DatePeriod MonthPeriod(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    return {first, LastDayOfMonth(first)};
}

DatePeriod YearPeriod(const QDate &day)
{
    return {QDate(day.year(), 1, 1), QDate(day.year(), 12, 31)};
}

QStringList MonthChoices()
{
    return {QStringLiteral("本月"),  QStringLiteral("上月"), QStringLiteral("下月"),   QStringLiteral("近2月"),
            QStringLiteral("近6月"), QStringLiteral("今年"), QStringLiteral("上半年"), QStringLiteral("下半年")};
}

QStringList YearChoices()
{
    QStringList list{QStringLiteral("今年"), QStringLiteral("去年")};
    for (int n = 2; n <= 10; ++n)
        list << QStringLiteral("近%1年").arg(n);
    return list;
}

bool ApplyMonthChoice(const QString &choice, const QDate &today, DatePeriod *period)
{
    const int y = today.year();
    const QDate thisMonth(y, today.month(), 1);
    // Example with today 2024-05-17: 本月 gives 2024-05-01 to 2024-05-31, 近2月 gives 2024-04-01 to
    // 2024-05-31, 近6月 gives 2023-12-01 to 2024-05-31, and 上半年 gives 2024-01-01 to 2024-06-30.
    if (choice == QStringLiteral("本月")) {
        *period = MonthPeriod(thisMonth);
    } else if (choice == QStringLiteral("上月") || choice == QStringLiteral("下月")) {
        // Counted from the month of the end date on show, so that 下月 then
        // 上月 comes back to where it started. An unset end date counts from
        // today.
        const QDate end = period->second.isValid() ? period->second : today;
        // Example: an end date of 2024-01-31 with 上月 gives 2023-12-01 to 2023-12-31, and 下月 from
        // there returns to 2024-01-01 to 2024-01-31.
        const QDate month(end.year(), end.month(), 1);
        *period = MonthPeriod(month.addMonths(choice == QStringLiteral("上月") ? -1 : 1));
    } else if (choice == QStringLiteral("近2月")) {
        *period = {thisMonth.addMonths(-1), LastDayOfMonth(thisMonth)};
    } else if (choice == QStringLiteral("近6月")) {
        *period = {thisMonth.addMonths(-5), LastDayOfMonth(thisMonth)};
    } else if (choice == QStringLiteral("今年")) {
        *period = YearPeriod(today);
    } else if (choice == QStringLiteral("上半年")) {
        *period = {QDate(y, 1, 1), QDate(y, 6, 30)};
    } else if (choice == QStringLiteral("下半年")) {
        *period = {QDate(y, 7, 1), QDate(y, 12, 31)};
    } else {
        return false;
    }
    return true;
}

bool ApplyYearChoice(const QString &choice, const QDate &today, DatePeriod *period)
{
    const int y = today.year();
    if (choice == QStringLiteral("今年")) {
        *period = YearPeriod(today);
        return true;
    }
    if (choice == QStringLiteral("去年")) {
        *period = {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)};
        return true;
    }
    if (choice.startsWith(QStringLiteral("近")) && choice.endsWith(QStringLiteral("年"))) {
        bool ok = false;
        // mid strips the leading 近 and the trailing 年, so 近3年 gives 3, and with today in 2024 the
        // period is 2022-01-01 to 2024-12-31. Text that is not a number, or a number outside 2 to
        // 10, leaves the period unchanged.
        const int n = choice.mid(1, choice.size() - 2).toInt(&ok);
        if (!ok || n < 2 || n > 10)
            return false;
        *period = {QDate(y - (n - 1), 1, 1), QDate(y, 12, 31)};
        return true;
    }
    return false;
}
