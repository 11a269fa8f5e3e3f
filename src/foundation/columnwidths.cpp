/*
 * Builds, on first use, a table of text column widths by scanning the server schema script line by
 * line, and checks values against it. TooLongFieldMessage and CheckFieldWidths both go through
 * ColumnWidth, so a column missing from the script is never limited.
 */
#include "columnwidths.h"
#include "schema.h"
#include "tdm.h"

#include <QHash>
#include <QRegularExpression>

namespace {
// "table.column" in lower case -> width, from the server form of the
// table definitions (the local form has the same columns and widths).
const QHash<QString, int> &widths()
{
    // Built once by a function-local static, which C++ initialises thread-safely. A missing script
    // leaves the map empty for the whole run, and every width is then 0.
    static const QHash<QString, int> map = [] {
        QHash<QString, int> m;
        QString script;
        try {
            script = SchemaScript(QStringLiteral("postgres.sql"));
        } catch (const DbError &) {
            return m;
        }
        static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression column(
            QStringLiteral("^\\s*(\\w+)\\s+(?:varchar|character\\s+varying|char)\\s*\\(\\s*(\\d+)\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        QString current;
        // One column per line is expected: a CREATE TABLE line sets the current table, a line
        // starting with ) ends it, and only lines in between are matched. Example: "  Name
        // varchar(40)," inside CREATE TABLE zlspinfo stores zlspinfo.name -> 40.
        for (const QString &line : script.split(QLatin1Char('\n'))) {
            const auto t = table.match(line);
            if (t.hasMatch()) {
                current = t.captured(1).toLower();
                continue;
            }
            if (line.trimmed().startsWith(QLatin1Char(')'))) {
                current.clear();
                continue;
            }
            if (current.isEmpty())
                continue;
            const auto c = column.match(line);
            if (c.hasMatch())
                m.insert(current + QLatin1Char('.') + c.captured(1).toLower(), c.captured(2).toInt());
        }
        return m;
    }();
    return map;
}
} // namespace

int ColumnWidth(const QString &table, const QString &column)
{
    return widths().value(table.trimmed().toLower() + QLatin1Char('.') + column.trimmed().toLower(), 0);
}

QString TooLongFieldMessage(const QString &table, const QList<TextFieldValue> &fields)
{
    for (const TextFieldValue &f : fields) {
        const int width = ColumnWidth(table, f.column);
        // Counted as the engines count: characters, not UTF-16 units.
        const int length = int(f.value.toUcs4().size());
        // A width of 0 means unknown, so such columns always pass; only the first value that is
        // too long is reported.
        if (width > 0 && length > width)
            return QStringLiteral("“%1”最多只能输入%2个字符（现有%3个），请修改。")
                .arg(f.caption)
                .arg(width)
                .arg(length);
    }
    return QString();
}

void CheckFieldWidths(const QString &table, const QList<TextFieldValue> &fields)
{
    const QString message = TooLongFieldMessage(table, fields);
    if (!message.isEmpty())
        throw DbError(message);
}
