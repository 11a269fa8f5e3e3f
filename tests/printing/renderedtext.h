#pragma once
// Reading rendered templates back as text: the cells of every table row of
// the rendered HTML, and the names a template prints.
#include <QRegularExpression>
#include <QStringList>

namespace rendered {

// The cells (td and th) of every table row of rendered HTML, as plain text:
// tags and &nbsp; removed, runs of white space made one space, trimmed.
// Other entities stay as they are, so the escaping shows.
inline QList<QStringList> tableRows(const QString &html)
{
    static const QRegularExpression rowRe(QStringLiteral("<tr>(.*?)</tr>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellRe(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tagRe(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaceRe(QStringLiteral("\\s+"));
    QList<QStringList> rows;
    for (auto r = rowRe.globalMatch(html); r.hasNext();) {
        QStringList cells;
        for (auto c = cellRe.globalMatch(r.next().captured(1)); c.hasNext();) {
            QString t = c.next().captured(1);
            t.remove(tagRe);
            t.replace(QStringLiteral("&nbsp;"), QString());
            t.replace(spaceRe, QStringLiteral(" "));
            cells << t.trimmed();
        }
        rows << cells;
    }
    return rows;
}

// Names a template prints: {{主表.X}} (master), names inside {{#从表}} and
// {{从表合计.X}} (detail columns).
inline void templateNames(const QString &source, QStringList *master, QStringList *detail)
{
    static const QRegularExpression masterRe(QStringLiteral("\\{\\{[#/^]?主表\\.([^}]+)\\}\\}"));
    for (auto m = masterRe.globalMatch(source); m.hasNext();)
        *master << m.next().captured(1);
    static const QRegularExpression sumRe(QStringLiteral("\\{\\{从表合计\\.([^}]+)\\}\\}"));
    for (auto m = sumRe.globalMatch(source); m.hasNext();)
        *detail << m.next().captured(1);
    const int from = source.indexOf(QStringLiteral("{{#从表}}"));
    const int to = source.indexOf(QStringLiteral("{{/从表}}"));
    static const QRegularExpression nameRe(QStringLiteral("\\{\\{([^#/^>!{}][^}]*)\\}\\}"));
    if (from >= 0 && to > from)
        for (auto m = nameRe.globalMatch(source.mid(from, to - from)); m.hasNext();) {
            const QString n = m.next().captured(1).trimmed();
            if (n != QStringLiteral("行号"))
                *detail << n;
        }
}

} // namespace rendered
