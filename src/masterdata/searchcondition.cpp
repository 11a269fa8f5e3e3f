/*
 * Builds a list's search condition and splices it into the list's statement. SearchCondition turns
 * one field and its typed value into a condition with bound parameters. ListRequeryStatement
 * replaces whatever follows the statement's head with that condition and the list's order.
 */
#include "searchcondition.h"
#include "foundation/textsearch.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"

QString ListRequeryStatement(const QString &current, const SqlCondition &where, const QString &blankWhere,
                             const QString &orderBy)
{
    QString head = SqlBeforeWhere(current);
    // A statement opened without WHERE still ends in its ORDER BY.
    const int order = head.toUpper().indexOf(QLatin1String(" ORDER BY"));
    if (order >= 0)
        head.truncate(order);
    return head.trimmed() + (where.isEmpty() ? blankWhere : where.where) + orderBy;
}

SqlCondition SearchCondition(const SqlDialect &dialect, const QString &fieldName, const QString &caption,
                        const QString &value, bool exact, bool *dateInvalid)
{
    if (dateInvalid)
        *dateInvalid = false;
    const QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    // The caption, not the column type, chooses date handling; a bad date gives an empty condition
    // with the flag set.
    if (caption.contains(QStringLiteral("日期"))) {
        if (!IsValidDate(v)) {
            if (dateInvalid)
                *dateInvalid = true;
            return {};
        }
        const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
        return {QStringLiteral(" WHERE ") + dialect.dateBetween(fieldName, d, d), {}};
    }
    if (exact)
        return {QStringLiteral(" WHERE ") + fieldName + QStringLiteral(" = :sFind"), {{QStringLiteral(":sFind"), v}}};
    // Any case, and "%", "_" and "\" of the value searched for as typed.
    return {QStringLiteral(" WHERE ") + ContainsCondition(dialect, fieldName, QStringLiteral(":sFind")),
            {{QStringLiteral(":sFind"), ContainsPattern(v)}}};
}
