/*
 * Turns a bill list's search criteria into SQL and moves its date range by the entries of the year
 * and month boxes. DefaultSearch gives the opening month. SearchWhere builds the date, field and
 * approval conditions, and BillListSql adds the table, the type filter of a shared table and the
 * ordering. The Apply functions rewrite FBeginDate and FEndDate as yyyy-MM-dd text, which
 * SearchWhere parses back, so both sides must keep that format.
 */
#include "billsearch.h"
#include "billkind.h"
#include "foundation/textsearch.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"

#include <QRegularExpression>

namespace {
QString iso(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

TSearchObj DefaultSearch(const QDate &today)
{
    TSearchObj s;
    // Example: today 2024-02-15 gives the begin date 2024-02-01, and the end date comes from
    // LastDayOfMonth of that first day.
    const QDate first(today.year(), today.month(), 1);
    s.FBeginDate = iso(first);
    s.FEndDate = iso(LastDayOfMonth(first));
    return s;
}

QList<SearchField> BillSearchFields(int kind)
{
    return BillKindOf(kind).searchFields;
}

QString SearchWhere(const SqlDialect &d, const TSearchObj &s)
{
    const QDate b = QDate::fromString(s.FBeginDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDate e = QDate::fromString(s.FEndDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // The date condition always opens the clause, so every later condition can start with AND.
    QString w = QStringLiteral(" WHERE ") + d.dateBetween(QStringLiteral("dDate"), b, e) + QLatin1Char(' ');
    const QString field = s.FFieldName.trimmed();
    const QString value = s.FFieldValue.trimmed();
    // The field comes from the list's own field box; anything that is not a
    // plain column name is ignored rather than put into the statement.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!field.isEmpty() && !value.isEmpty() && plainName.match(field).hasMatch()) {
        // With FLike the value becomes a quoted contains pattern; otherwise the code adds a quoted
        // exact equality.
        if (s.FLike)
            w += QStringLiteral(" AND ") + ContainsCondition(d, field, QuotedStr(ContainsPattern(value)));
        else
            w += QStringLiteral(" AND ") + field + QStringLiteral("=") + QuotedStr(value);
    }
    // Only bsComfir and bsCancel filter on IsSH; bsAll, bsOver and bsNotOver add nothing here.
    if (s.FBs == bsComfir)
        w += QStringLiteral(" AND ") + d.isTrue(QStringLiteral("IsSH"));
    else if (s.FBs == bsCancel)
        w += QStringLiteral(" AND ") + d.isFalse(QStringLiteral("IsSH"));
    return w;
}

QString BillListSql(const SqlDialect &d, int kind, const TSearchObj &s)
{
    const BillKindDesc &k = BillKindOf(kind);
    QString sql = QStringLiteral("SELECT * FROM ") + k.table + SearchWhere(d, s);
    // A table that holds two kinds is narrowed to this kind's stored type number.
    if (!k.typeColumn.isEmpty())
        sql += QStringLiteral(" AND %1 = %2").arg(k.typeColumn).arg(int(k.kind));
    return sql + QStringLiteral(" ORDER BY BillCode");
}

QString BillLinesSql(int kind)
{
    return QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode ORDER BY SH").arg(BillKindOf(kind).lineTable);
}

QStringList YearEntries()
{
    return {QStringLiteral("今年"), QStringLiteral("去年"), QStringLiteral("前年"), QStringLiteral("上一年"),
            QStringLiteral("下一年")};
}

QStringList MonthEntries()
{
    QStringList l;
    for (int m = 1; m <= 12; ++m)
        l << QStringLiteral("%1月份").arg(m);
    l << QStringLiteral("全年") << QStringLiteral("上半年") << QStringLiteral("下半年");
    return l;
}

bool ApplyYearEntry(TSearchObj &s, const QString &entry, const QDate &today)
{
    // 上一年 and 下一年 step from the year of the current begin date, or today's year when that date is
    // unreadable; the other entries count from today. Example: begin 2023-05-01 with today in 2025
    // gives 2022 for 上一年 and 2024 for 去年.
    const int y0 = s.beginDate().isValid() ? s.beginDate().year() : today.year();
    const int yn = today.year();
    int y = 0;
    if (entry == QStringLiteral("今年"))
        y = yn;
    else if (entry == QStringLiteral("去年"))
        y = yn - 1;
    else if (entry == QStringLiteral("前年"))
        y = yn - 2;
    else if (entry == QStringLiteral("上一年"))
        y = y0 - 1;
    else if (entry == QStringLiteral("下一年"))
        y = y0 + 1;
    else
        return false;
    s.FBeginDate = iso(QDate(y, 1, 1));
    s.FEndDate = iso(QDate(y, 12, 31));
    return true;
}

bool ApplyMonthEntry(TSearchObj &s, const QString &entry)
{
    // The year kept is the year of the current begin date, so a month entry stays in the year
    // chosen before it.
    const int y = s.beginDate().isValid() ? s.beginDate().year() : QDate::currentDate().year();
    if (entry == QStringLiteral("全年")) {
        s.FBeginDate = iso(QDate(y, 1, 1));
        s.FEndDate = iso(QDate(y, 12, 31));
        return true;
    }
    if (entry == QStringLiteral("上半年")) {
        s.FBeginDate = iso(QDate(y, 1, 1));
        s.FEndDate = iso(QDate(y, 6, 30));
        return true;
    }
    if (entry == QStringLiteral("下半年")) {
        s.FBeginDate = iso(QDate(y, 7, 1));
        s.FEndDate = iso(QDate(y, 12, 31));
        return true;
    }
    if (!entry.endsWith(QStringLiteral("月份")))
        return false;
    bool ok = false;
    // Drops the two-character 月份 suffix: "12月份" leaves "12", which is month 12. Any number outside
    // 1 to 12 is refused.
    const int m = entry.chopped(2).toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return false;
    const QDate first(y, m, 1);
    s.FBeginDate = iso(first);
    s.FEndDate = iso(LastDayOfMonth(first));
    return true;
}
