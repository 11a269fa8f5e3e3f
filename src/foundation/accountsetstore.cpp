/*
 * Creates, checks, copies and drops account-set databases and the registry that lists them. Each
 * call chooses between a local file named by Tdm::accountSetFile and a server database, going by
 * vars.IsNetworkMode(). Server databases are created, cloned and dropped through a connection to
 * the postgres database, and a new one is then opened separately to lay down its tables and seed
 * rows. Creation undoes itself on failure by removing the file or dropping the database, so
 * callers get either a complete account set or a DbError.
 */
#include "accountsetstore.h"
#include "dialect.h"
#include "helpers.h"
#include "inifile.h"
#include "schema.h"
#include "sqlitefile.h"
#include "tdm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Runs f on a connection to a server database and closes it afterwards.
template <typename F>
void withServerDb(const RuntimeVars &vars, const QString &db, F f)
{
    SqlConnection conn(vars.IsNetworkMode(), QStringLiteral("kucun_store"));
    Tdm::openDatabase(conn, vars, db);
    // f runs while the connection to db is open; the connection is scoped to this call, so an
    // exception from f leaves through its destructor.
    f(conn);
}

// Database names are double-quoted identifiers on the server; a quote inside
// is doubled so a name cannot end the identifier.
QString quoteIdent(const QString &name)
{
    // Example: ab"c becomes "ab""c" with its surrounding quotes, so the server sees one
    // identifier. The name is trimmed first, matching the trimmed name AccountSetExists looks up.
    QString n = name.trimmed();
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Opens the just-created empty file or database, then creates the account-set tables and
// afterwards the rows a new set starts with, in that order.
void fillNewDatabase(const RuntimeVars &vars, const QString &name)
{
    SqlConnection conn(vars.IsNetworkMode(), QStringLiteral("kucun_store"));
    Tdm::openDatabase(conn, vars, name);
    CreateAccountSetSchema(conn);
    SeedAccountSet(conn);
}
} // namespace

bool AccountSetExists(const RuntimeVars &vars, const QString &name)
{
    // In local mode the account set exists exactly when its file does.
    if (!vars.IsNetworkMode())
        return QFileInfo::exists(Tdm::accountSetFile(vars.AppPath, name));
    bool exists = false;
    // The catalogue is asked from the postgres database, which is there whatever account sets
    // exist.
    withServerDb(vars, QStringLiteral("postgres"), [&](SqlConnection &db) {
        exists = db.exists(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=:n"),
                           {{QStringLiteral(":n"), name.trimmed()}});
    });
    return exists;
}

void CreateEmptyAccountSet(const RuntimeVars &vars, const QString &name)
{
    if (!vars.IsNetworkMode()) {
        const QString file = Tdm::accountSetFile(vars.AppPath, name);
        // The folder is made before the check, so a first account set under a fresh AppPath can be
        // created.
        QDir().mkpath(QFileInfo(file).absolutePath());
        // An existing file is never reused: schema and seed rows would otherwise go into a set
        // that already holds data.
        if (QFileInfo::exists(file))
            throw DbError(QStringLiteral("账套文件已存在：") + file);
        try {
            fillNewDatabase(vars, name);
        } catch (...) {
            // A failed schema or seed step leaves a half-made file; removing it lets the same name
            // be created again.
            QFile::remove(file);
            throw;
        }
        return;
    }
    withServerDb(vars, QStringLiteral("postgres"), [&](SqlConnection &db) {
        // TEMPLATE template0 with UTF8 gives a database in a fixed encoding with nothing from the
        // default template.
        db.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoteIdent(name)));
    });
    try {
        fillNewDatabase(vars, name);
    } catch (...) {
        // The drop is best effort: its own error is swallowed, so the caller sees the original
        // failure rethrown below.
        try {
            DropAccountSet(vars, name);
        } catch (...) {
        }
        throw;
    }
}

void DropAccountSet(const RuntimeVars &vars, const QString &name)
{
    if (!vars.IsNetworkMode()) {
        // Removing a missing file is not an error here, so dropping an absent local set does
        // nothing.
        QFile::remove(Tdm::accountSetFile(vars.AppPath, name));
        return;
    }
    withServerDb(vars, QStringLiteral("postgres"), [&](SqlConnection &db) {
        // IF EXISTS makes a repeated drop harmless, and WITH (FORCE) ends sessions still connected
        // to the database so they cannot block the drop.
        db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(name)));
    });
}

void CopyAccountSet(const RuntimeVars &vars, const QString &from, const QString &to)
{
    if (!vars.IsNetworkMode()) {
        const QString target = Tdm::accountSetFile(vars.AppPath, to);
        // A copy never overwrites an existing set; the check comes before the snapshot writes
        // anything.
        if (QFileInfo::exists(target))
            throw DbError(QStringLiteral("账套文件已存在：") + target);
        // The engine's snapshot, never a byte copy: committed changes may
        // still sit in the source's write-ahead log.
        const QString error = SqliteSnapshot(Tdm::accountSetFile(vars.AppPath, from), target);
        if (!error.isEmpty())
            throw DbError(QStringLiteral("复制账套文件失败：") + error);
        return;
    }
    withServerDb(vars, QStringLiteral("postgres"), [&](SqlConnection &db) {
        // The server clones the source database as a template. It refuses while other sessions are
        // connected to the source, and that error reaches the caller.
        db.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoteIdent(to), quoteIdent(from)));
    });
}

bool EnsureRegistry(const RuntimeVars &vars)
{
    bool created = false;
    if (!vars.IsNetworkMode()) {
        const QString file = Tdm::registryFile(vars.AppPath);
        // An existing registry file is left as it is and reported as not created.
        if (QFileInfo::exists(file))
            return false;
        QDir().mkpath(QFileInfo(file).absolutePath());
        try {
            SqlConnection conn(false, QStringLiteral("kucun_store"));
            conn.openLocal(file);
            CreateRegistrySchema(conn);
        } catch (...) {
            // A schema failure removes the new file, so the next call tries again instead of
            // finding an empty registry.
            QFile::remove(file);
            throw;
        }
        return true;
    }
    // The registry database is looked up by name the same way as an account set.
    if (AccountSetExists(vars, QStringLiteral("MutilDB")))
        return false;
    withServerDb(vars, QStringLiteral("postgres"), [&](SqlConnection &db) {
        db.exec(QStringLiteral("CREATE DATABASE \"MutilDB\" ENCODING 'UTF8' TEMPLATE template0"));
    });
    // A second connection, to the new database, creates the registry table there.
    withServerDb(vars, QStringLiteral("MutilDB"), [&](SqlConnection &db) { CreateRegistrySchema(db); });
    created = true;
    return created;
}

bool RegisterAccountSet(const RuntimeVars &vars, const QString &name, const QString &note, const QString &passwordHash)
{
    SqlConnection conn(vars.IsNetworkMode(), QStringLiteral("kucun_store"));
    Tdm::openRegistry(conn, vars);
    // The trimmed name is both checked and stored, so names that differ only by outer spaces count
    // as the same entry.
    if (conn.exists(QStringLiteral("SELECT DBName FROM MultiDBTable WHERE DBName=:n"),
                    {{QStringLiteral(":n"), name.trimmed()}}))
        return false;
    // DBData holds the creation time as local-time text in yyyy-MM-dd hh:mm:ss form. The password
    // arrives already hashed and is stored as given.
    conn.exec(QStringLiteral("INSERT INTO MultiDBTable (DBName, DBData, DBPwd, DBNote) VALUES (:n, :d, :p, :t)"),
              {{QStringLiteral(":n"), name.trimmed()},
               {QStringLiteral(":d"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
               {QStringLiteral(":p"), passwordHash},
               {QStringLiteral(":t"), note}});
    return true;
}
