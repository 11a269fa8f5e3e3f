#include "searchcondition.h"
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
    return QStringLiteral(" WHERE ") + fieldName + QLatin1Char(' ') + dialect.likeCI() + QLatin1Char(' ')
        + QuotedStr(QLatin1Char('%') + v + QLatin1Char('%'));
}
