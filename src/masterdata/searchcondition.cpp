#include "searchcondition.h"
#include "foundation/textsearch.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"

QString SearchCondition(const SqlDialect &dialect, const QString &fieldName, const QString &caption,
                        const QString &value, bool exact, bool *dateInvalid)
{
    if (dateInvalid)
        *dateInvalid = false;
    const QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    if (caption.contains(QStringLiteral("日期"))) {
        if (!IsValidDate(v)) {
            if (dateInvalid)
                *dateInvalid = true;
            return {};
        }
        const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
        return QStringLiteral(" WHERE ") + dialect.dateBetween(fieldName, d, d);
    }
    if (exact)
        return QStringLiteral(" WHERE ") + fieldName + QStringLiteral(" = ") + QuotedStr(v);
    // Any case, and "%", "_" and "\" of the value searched for as typed.
    return QStringLiteral(" WHERE ") + ContainsCondition(dialect, fieldName, QuotedStr(ContainsPattern(v)));
}
