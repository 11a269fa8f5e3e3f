/*
 * Checks and runs what the operator types into the SQL console. A script is reduced to trimmed
 * non-blank lines, each line is split by SqlStatements and vetted by refusal before anything
 * executes, and then all lines run inside one DbTransaction. A query is vetted the same way, must
 * be a row statement, and runs in a read-only transaction whose result goes to the caller's load
 * callback with engine-neutral titles. Script files are decoded as UTF-8 with a GBK fallback, and
 * MayOpenModule reads the operator's module rights.
 */
#include "sqlconsole.h"

#include "foundation/gbk.h"
#include "foundation/gridquery.h"
#include "foundation/sqlheaders.h"
#include "foundation/sqltext.h"
#include "foundation/tdm.h"

#include <QFile>
#include <QSqlRecord>
#include <QStringDecoder>

QStringList SqlScriptLines(const QString &script)
{
    QStringList lines;
    QString text = script;
    // CRLF is collapsed first so that it yields one break rather than an empty extra line; a lone
    // CR then also counts as a break, e.g. "a\r\nb\rc" gives three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

namespace {

const QString TextUpdateFailed = QStringLiteral("更新失败：");
const QString TextQueryFailed = QStringLiteral("查询失败：");

// Why a statement typed into the console is refused before it runs; empty
// when it may run. line is its line number in update mode, 0 in query mode.
QString refusal(const QStringList &statements, int line)
{
    // The number counts only non-blank lines, because RunSqlScript numbers the output of
    // SqlScriptLines, so blank lines in the editor do not advance it.
    const QString where = line > 0 ? QStringLiteral("第%1行").arg(line) : QStringLiteral("命令");
    if (statements.size() > 1)
        return QStringLiteral("%1有 %2 条语句（以分号隔开）。每次只能执行一条语句，请每行只写一条语句。")
            .arg(where)
            .arg(statements.size());
    if (!statements.isEmpty() && IsTransactionControl(statements.first()))
        return QStringLiteral("%1“%2”是事务控制语句，不能在这里执行。每次执行自动在一个事务中进行："
                              "全部语句成功后提交，出错时全部撤销。")
            .arg(where, statements.first().left(40));
    return QString();
}

} // namespace

Outcome RunSqlScript(Tdm &dm, const QString &script)
{
    // Every line is read first: a refused line stops the run before any runs.
    QList<QPair<int, QString>> statements;
    int number = 0;
    for (const QString &line : SqlScriptLines(script)) {
        ++number;
        const QStringList parts = SqlStatements(line);
        const QString refused = refusal(parts, number);
        if (!refused.isEmpty())
            return Outcome::warning(refused);
        if (!parts.isEmpty()) // a line holding only a comment runs nothing
            statements << qMakePair(number, parts.first());
    }
    // current names the line being executed so that a failure can be reported against it; it is
    // reset to 0 before commit, so a failing commit is reported without a line number.
    int current = 0;
    try {
        DbTransaction transaction(dm);
        for (const auto &[line, sql] : statements) {
            current = line;
            dm.exec(sql).finish();
        }
        current = 0;
        transaction.commit();
    } catch (const DbError &e) {
        const QString where = current > 0 ? QStringLiteral("第%1行：").arg(current) : QString();
        return Outcome::make(Outcome::Kind::Warning, TextUpdateFailed,
                             where + e.message() + QStringLiteral("（本次执行的语句已全部撤销。）"), QString());
    }
    return Outcome::done(QStringLiteral("更新成功。"));
}

Outcome RunSqlQuery(Tdm &dm, const QString &text,
                    const std::function<void(QSqlQuery &, const QStringList &titles)> &load)
{
    const QStringList parts = SqlStatements(text);
    const QString refused = refusal(parts, 0);
    if (!refused.isEmpty())
        return Outcome::warning(refused);
    const QString notAQuery =
        QStringLiteral("查询命令只能执行返回记录的语句（如 SELECT）。其它语句请选择“更新命令”后再执行。");
    // An empty statement list, such as text holding only a comment, is refused with the same
    // message as a non-query.
    if (parts.isEmpty() || !IsRowStatement(parts.first()))
        return Outcome::warning(notAQuery);
    try {
        // Nothing a query runs can change the account set: the transaction
        // refuses writes and is rolled back when the rows are read.
        DbTransaction transaction(dm, DbTransaction::ReadOnly);
        QSqlQuery q = ExecForGrid(dm.conn(), parts.first());
        // Checked again after execution because only the engine's result tells whether the
        // statement produced a result set.
        if (!q.isSelect())
            return Outcome::warning(notAQuery);
        const QSqlRecord rec = q.record();
        QStringList names;
        for (int i = 0; i < rec.count(); ++i)
            names << rec.fieldName(i);
        // load runs while the read-only transaction is still open, so it must read the rows inside
        // the callback.
        load(q, ResultColumnNames(dm.dialect(), parts.first(), names));
    } catch (const DbError &e) {
        return Outcome::make(Outcome::Kind::Warning, TextQueryFailed, e.message(), QString());
    }
    return Outcome::done();
}

QString ReadSqlFile(const QString &fileName, bool *ok)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray bytes = f.readAll();
    if (ok)
        *ok = true;
    // Stateless decoding makes hasError cover the whole buffer; any invalid UTF-8 sequence sends
    // the entire file to the GBK decoder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = FromGbk(bytes);
    // The byte-order mark is stripped after decoding, whichever decoder produced the text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool MayOpenModule(Tdm &dm, const QString &menuName)
{
    const auto rows = dm.rows(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode=:sCode "
                                             "AND IfForm=:bForm"),
                              {{QStringLiteral(":sCode"), dm.vars().CurUserCode}, {QStringLiteral(":bForm"), 1}});
    for (const auto &r : rows) {
        // Module names are trimmed and compared case-insensitively; the first matching row
        // decides, and only a CanPop of exactly 1 allows the screen.
        if (r.value(QStringLiteral("moduleenname")).toString().trimmed().compare(menuName, Qt::CaseInsensitive) == 0)
            return r.value(QStringLiteral("canpop")).toInt() == 1;
    }
    // With no matching row the menu item is unrestricted, so the screen may open.
    return true;
}
