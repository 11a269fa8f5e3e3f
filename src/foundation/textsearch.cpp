/*
 * Builds containment conditions that ignore case and treat the keyword literally, and checks
 * whether a code is taken regardless of case. The rhs of ContainsCondition is meant to hold what
 * ContainsPattern returns, which is why both use the backslash as escape.
 */
#include "textsearch.h"
#include "dialect.h"
#include "tdm.h"

QString ContainsCondition(const SqlDialect &d, const QString &column, const QString &rhs)
{
    return column + QLatin1Char(' ') + d.likeCI() + QLatin1Char(' ') + rhs + QStringLiteral(" ESCAPE '\\'");
}

QString ContainsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    // For example, "5%_a" becomes "%5\%\_a%", so the typed percent and underscore match only
    // themselves.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

bool CodeTaken(Tdm &dm, const QString &table, const QString &column, const QString &code)
{
    return dm.exists(QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%1)=UPPER(:sCode) LIMIT 1")
                         .arg(column.trimmed(), table.trimmed()),
                     {{QStringLiteral(":sCode"), code.trimmed()}});
}
