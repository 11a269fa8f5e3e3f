#include "schema.h"
#include "dialect.h"
#include "passwords.h"
#include "sqlconnection.h"

#include <QFile>
#include <functional>
#include <QRegularExpression>
#include <QSet>

// The resource lives in a static library; it must be registered explicitly
// or the linker drops it.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

// Runs the statements in one transaction; rolls back and throws on the
// first failure, naming the start of the statement that failed.
void runInTransaction(SqlConnection &conn, const QStringList &statements,
                      const std::function<void(SqlConnection &)> &after = {})
{
    DbTransaction tx(conn);
    for (const QString &sql : statements) {
        try {
            conn.exec(sql).finish();
        } catch (const DbError &e) {
            DbError named(e.message() + QStringLiteral("\n") + sql.left(200));
            named.retryable = e.retryable;
            named.uniqueViolation = e.uniqueViolation;
            throw named;
        }
    }
    if (after)
        after(conn);
    tx.commit();
}

void runScript(SqlConnection &conn, const QString &name, const std::function<void(SqlConnection &)> &after = {})
{
    runInTransaction(conn, SplitSqlScript(SchemaScript(name)), after);
}

} // namespace

QStringList SplitSqlScript(const QString &script)
{
    static const QRegularExpression triggerHead(QStringLiteral("^CREATE\\s+TRIGGER\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += raw;
        // A SQLite trigger body (BEGIN ... END;) and a PostgreSQL function body
        // ($$ ... $$) hold statements of their own: cut only after their end.
        const bool inTrigger = triggerHead.match(current).hasMatch() && current.contains(QStringLiteral("\nBEGIN"))
                               && line.compare(QStringLiteral("END;"), Qt::CaseInsensitive) != 0;
        const bool inBody = current.count(QStringLiteral("$$")) % 2 == 1;
        if (line.endsWith(QLatin1Char(';')) && !inTrigger && !inBody) {
            current = current.trimmed();
            current.chop(1);
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QString SchemaScript(const QString &name)
{
    initSchemaResource();
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("找不到建表脚本：") + name);
    return QString::fromUtf8(f.readAll());
}

namespace {
// One step of the upgrade of older account sets: a statement that fails
// while the step is missing, and the idempotent script that adds it.
struct UpgradeStep {
    const char *probe;
    const char *sqliteScript;
    const char *postgresScript;
};

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        {"SELECT ID, BillCode, BillKind, SH, StockID, SpCode, Direction, QtyChange, CountBefore, CostBefore, "
         "CountAfter, CostAfter, OperMan, OperTime FROM StockJournal WHERE 1=0",
         "upgrade_sqlite.sql", "upgrade_postgres.sql"},
    };
    return steps;
}

QString stepScript(const UpgradeStep &s, const SqlDialect &d)
{
    return QString::fromLatin1(d.isNetwork() ? s.postgresScript : s.sqliteScript);
}
} // namespace

void CreateAccountSetSchema(SqlConnection &conn)
{
    const SqlDialect &d = conn.dialect();
    QStringList statements =
        SplitSqlScript(SchemaScript(d.isNetwork() ? QStringLiteral("postgres.sql") : QStringLiteral("sqlite.sql")));
    QStringList seen;
    for (const UpgradeStep &s : upgradeSteps()) {
        const QString name = stepScript(s, d);
        if (seen.contains(name))
            continue;
        seen << name;
        statements << SplitSqlScript(SchemaScript(name));
    }
    runInTransaction(conn, statements);
}

static void upgradeJournalSteps(SqlConnection &conn)
{
    const SqlDialect &d = conn.dialect();
    for (const UpgradeStep &s : upgradeSteps()) {
        try {
            conn.exec(QString::fromLatin1(s.probe)).finish();
            continue;
        } catch (const DbError &) {
            // The step is missing: install it below.
        }
        QStringList statements;
        // Programs opening the same server database at once take turns; the
        // local file is serialised by the write transaction itself.
        if (d.isNetwork())
            statements << QStringLiteral("SELECT pg_advisory_xact_lock(5318008)");
        statements << SplitSqlScript(SchemaScript(stepScript(s, d)));
        runInTransaction(conn, statements);
    }
}

namespace {

QString sectionText(const QString &script, const QString &name)
{
    const QString begin = QStringLiteral("-- @begin ") + name + QLatin1Char('\n');
    const QString end = QStringLiteral("-- @end ") + name + QLatin1Char('\n');
    const qsizetype b = script.indexOf(begin);
    if (b < 0)
        return QString();
    const qsizetype e = script.indexOf(end, b);
    if (e < 0)
        return QString();
    return script.mid(b + begin.size(), e - b - begin.size());
}

QString accountSetScriptName(const SqlDialect &d)
{
    return d.isNetwork() ? QStringLiteral("postgres.sql") : QStringLiteral("sqlite.sql");
}

// Lower-case names of the tables, views, triggers and functions a section
// creates.
QSet<QString> createdNames(const QString &section)
{
    static const QRegularExpression re(
        QStringLiteral("CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:UNIQUE\\s+)?(TABLE|VIEW|TRIGGER|FUNCTION)\\s+"
                       "(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    auto it = re.globalMatch(section);
    while (it.hasNext())
        names.insert(it.next().captured(2).toLower());
    return names;
}

QSet<QString> presentNames(SqlConnection &conn)
{
    const SqlDialect &d = conn.dialect();
    const QString sql =
        d.isNetwork()
            ? QStringLiteral("SELECT lower(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace "
                             "WHERE n.nspname=current_schema() AND c.relkind IN ('r','v') "
                             "UNION SELECT lower(t.tgname) FROM pg_trigger t WHERE NOT t.tgisinternal "
                             "UNION SELECT lower(p.proname) FROM pg_proc p JOIN pg_namespace n ON n.oid=p.pronamespace "
                             "WHERE n.nspname=current_schema()")
            : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN ('table','view','trigger')");
    QSqlQuery q = conn.exec(sql);
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

} // namespace

QStringList SchemaSection(const SqlDialect &d, const QString &name)
{
    return SplitSqlScript(sectionText(SchemaScript(accountSetScriptName(d)), name));
}

static void upgradeMoveTotals(SqlConnection &conn)
{
    const SqlDialect &d = conn.dialect();
    const QString script = SchemaScript(accountSetScriptName(d));
    const QString totals = sectionText(script, QStringLiteral("movetotals"));
    const QSet<QString> wanted = createdNames(totals);
    const QSet<QString> present = presentNames(conn);
    bool complete = true;
    for (const QString &n : wanted)
        complete = complete && present.contains(n);
    if (complete)
        return;
    // Something is missing (an older account set, or a trigger dropped by
    // hand): install everything again and recount the totals, since the
    // bills may have changed while the triggers were not there.
    runInTransaction(conn, SplitSqlScript(totals)
                               + SplitSqlScript(sectionText(script, QStringLiteral("movetotals-rebuild"))));
}

void UpgradeAccountSetSchema(SqlConnection &conn)
{
    upgradeJournalSteps(conn);
    upgradeMoveTotals(conn);
}

void SeedAccountSet(SqlConnection &conn)
{
    const QString hash = HashPassword(QString());
    if (hash.isEmpty())
        throw DbError(QStringLiteral("无法生成密码散列。"));
    runScript(conn, QStringLiteral("seed.sql"), [&](SqlConnection &c) {
        c.exec(QStringLiteral("UPDATE ZlUserInfo SET UserPassWord=:p WHERE UserCode='admin'"),
               {{QStringLiteral(":p"), hash}})
            .finish();
    });
}

void CreateRegistrySchema(SqlConnection &conn)
{
    runScript(conn, conn.dialect().isNetwork() ? QStringLiteral("registry_postgres.sql")
                                               : QStringLiteral("registry_sqlite.sql"));
}

void ResetIdentity(SqlConnection &conn, const QString &table, const QString &column)
{
    if (!conn.dialect().isNetwork())
        return;
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(table).hasMatch() || !ident.match(column).hasMatch())
        throw DbError(QStringLiteral("非法的表名或列名：") + table + QStringLiteral(".") + column);
    // Unquoted names are stored in lower case; pg_get_serial_sequence takes
    // the column name as written, so pass it folded.
    const QString t = table.toLower();
    const QString c = column.toLower();
    const QString sql =
        QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
            .arg(t, c);
    conn.exec(sql).finish();
}
