/*
 * Builds the SQL and bound parameters of the product, partner and employee pickers, and reads one
 * stock quantity for a picker's status strip. Every query binds a state parameter :sState first.
 * Keyword queries then add one :kN parameter per searched column through likeAny, and the callers
 * combine its OR-joined conditions with the state test by AND. Table and column names are fixed
 * strings, apart from category IDs reparsed as integers and an employee column matched against a
 * fixed list.
 */
#include "pickerqueries.h"
#include "foundation/textsearch.h"
#include "employees.h"
#include "foundation/helpers.h"
#include "partners.h"

#include <QHash>

namespace {
// The product state. Partners and employees use PartnerStateActive and EmployeeStateActive
// instead.
const QString Active = QStringLiteral("启用");

// Containment conditions over several columns (any case, the keyword
// taken literally), each with its own placeholder (a placeholder used
// twice is not portable).
QString likeAny(const SqlDialect &dialect, const QStringList &columns, const QString &keyword, SqlParams &params)
{
    // The keyword is trimmed once, and the same pattern is bound to every placeholder. For three
    // columns the text reads cond(:k0) OR cond(:k1) OR cond(:k2), and three params are appended.
    const QString pattern = ContainsPattern(keyword.trimmed());
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral(":k%1").arg(i);
        parts << ContainsCondition(dialect, columns[i], name);
        params << qMakePair(name, QVariant(pattern));
    }
    // The OR-joined text carries no parentheses of its own, so callers that place it after an AND
    // wrap it.
    return parts.join(QStringLiteral(" OR "));
}
} // namespace

PickerQuery ProductPickerClassQuery(const QString &classIdList)
{
    QStringList ids;
    // Each piece must parse as an integer: "3, 7,,x" gives 3 and 7, the empty piece is skipped and
    // x is dropped. The numbers are rebuilt with QString::number, so only digits and commas reach
    // the IN list.
    for (const QString &part : classIdList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    PickerQuery q;
    q.params << qMakePair(QStringLiteral(":sState"), QVariant(Active));
    q.sql = SqlBeforeWhere(ProductPickerSql) + QStringLiteral(" WHERE SpState=:sState ");
    // With no usable ID the category filter is left out, and every active product is listed.
    if (!ids.isEmpty())
        q.sql += QStringLiteral("AND SpClass IN (%1) ").arg(ids.join(QLatin1Char(',')));
    q.sql += QStringLiteral("ORDER BY SpCode");
    return q;
}

PickerQuery ProductPickerKeywordQuery(const SqlDialect &dialect, const QString &keyword)
{
    PickerQuery q;
    q.params << qMakePair(QStringLiteral(":sState"), QVariant(Active));
    const QString cond =
        likeAny(dialect,
                {QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpKg"), QStringLiteral("SpSn"),
                 QStringLiteral("IMCode"), QStringLiteral("SpPinPai"), QStringLiteral("SpColor")},
                keyword, q.params);
    q.sql = SqlBeforeWhere(ProductPickerSql) + QStringLiteral(" WHERE (SpState=:sState) AND (") + cond
            + QStringLiteral(") ORDER BY SpCode");
    return q;
}

PickerQuery PartnerPickerActiveQuery()
{
    return {SqlBeforeWhere(PartnerPickerSql) + QStringLiteral(" WHERE CusState=:sState ORDER BY CusCode"),
            {{QStringLiteral(":sState"), PartnerStateActive}}};
}

PickerQuery PartnerPickerKeywordQuery(const SqlDialect &dialect, const QString &keyword)
{
    PickerQuery q;
    q.params << qMakePair(QStringLiteral(":sState"), QVariant(PartnerStateActive));
    const QString cond = likeAny(dialect,
                                 {QStringLiteral("CusCode"), QStringLiteral("CusName"), QStringLiteral("CusMan"),
                                  QStringLiteral("CusPhone"), QStringLiteral("CusAddr"), QStringLiteral("IMCode")},
                                 keyword, q.params);
    q.sql = SqlBeforeWhere(PartnerPickerSql) + QStringLiteral(" WHERE (CusState=:sState) AND (") + cond
            + QStringLiteral(") ORDER BY CusCode");
    return q;
}

PickerQuery EmployeePickerActiveQuery()
{
    return {SqlBeforeWhere(EmployeePickerSql) + QStringLiteral(" WHERE EmpState=:sState ORDER BY EmpCode"),
            {{QStringLiteral(":sState"), EmployeeStateActive}}};
}

QStringList EmployeePickerFields()
{
    return {QStringLiteral("拼音简码"), QStringLiteral("工号"), QStringLiteral("姓名"),
            QStringLiteral("性别"),     QStringLiteral("电话"), QStringLiteral("地址")};
}

QString EmployeePickerColumn(const QString &fieldCaption)
{
    static const QHash<QString, QString> map{
        {QStringLiteral("工号"), QStringLiteral("EmpCode")}, {QStringLiteral("姓名"), QStringLiteral("EmpName")},
        {QStringLiteral("性别"), QStringLiteral("EmpSex")},  {QStringLiteral("电话"), QStringLiteral("EmpPhone")},
        {QStringLiteral("地址"), QStringLiteral("EmpAddr")}, {QStringLiteral("拼音简码"), QStringLiteral("IMCode")}};
    // The caption is trimmed; an unknown one yields an empty QString from the hash.
    return map.value(fieldCaption.trimmed());
}

PickerQuery EmployeePickerFieldQuery(const SqlDialect &dialect, const QString &column, const QString &keyword)
{
    PickerQuery q;
    // Only the picker's own columns may stand in the statement.
    static const QStringList allowed{QStringLiteral("EmpCode"),  QStringLiteral("EmpName"), QStringLiteral("EmpSex"),
                                     QStringLiteral("EmpPhone"), QStringLiteral("EmpAddr"), QStringLiteral("IMCode")};
    // A column not in the list, including an empty one from EmployeePickerColumn, falls back to
    // IMCode. A match keeps the caller's spelling, since the test ignores case.
    const QString col = allowed.contains(column, Qt::CaseInsensitive) ? column : QStringLiteral("IMCode");
    q.params << qMakePair(QStringLiteral(":sState"), QVariant(EmployeeStateActive));
    // With a single column likeAny returns one condition without OR, so it needs no parentheses
    // after the AND.
    const QString cond = likeAny(dialect, {col}, keyword, q.params);
    q.sql = SqlBeforeWhere(EmployeePickerSql) + QStringLiteral(" WHERE EmpState=:sState  AND ") + cond
            + QStringLiteral(" ORDER BY EmpCode");
    return q;
}

Money PickerStockCount(Tdm &dm, int warehouseId, const QString &spCode)
{
    // The stock row is keyed by warehouse ID plus the trimmed product code.
    const QVariant v = dm.scalar(QStringLiteral("SELECT SpCount FROM StockInfo WHERE StockID=:iID AND SpCode=:sCode"),
                                 {{QStringLiteral(":iID"), warehouseId}, {QStringLiteral(":sCode"), spCode.trimmed()}});
    return Money::fromVariant(v);
}

QString StockStripText(Money count)
{
    return QStringLiteral("当前库存量：") + count.toPlainString();
}
