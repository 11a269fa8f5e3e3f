#include "accountsetstore.h"
#include "dialect.h"
#include "helpers.h"
#include "inifile.h"
#include "schema.h"
#include "tdm.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QAtomicInt g_counter;

QString tempConnName()
{
    return QStringLiteral("kucun_store_%1").arg(g_counter.fetchAndAddRelaxed(1));
}

// Runs f on a connection to a server database and closes it afterwards.
template <typename F>
void withServerDb(const RuntimeVars &vars, const QString &db, F f)
{
    const QString conn = tempConnName();
    {
        QSqlDatabase c = Tdm::openDatabase(vars, db, conn);
        try {
            f(c);
        } catch (...) {
            c.close();
            c = QSqlDatabase();
            QSqlDatabase::removeDatabase(conn);
            throw;
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

// Database names are double-quoted identifiers on the server; a quote inside
// is doubled so a name cannot end the identifier.
QString quoteIdent(const QString &name)
{
    QString n = name.trimmed();
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void execOrThrow(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
}

void fillNewDatabase(const RuntimeVars &vars, const QString &name)
{
    const QString conn = tempConnName();
    {
        QSqlDatabase db = Tdm::openDatabase(vars, name, conn);
        auto d = SqlDialect::create(vars.IsNetworkMode());
        try {
            CreateAccountSetSchema(db, *d);
            SeedAccountSet(db, *d);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conn);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}
} // namespace

bool AccountSetExists(const RuntimeVars &vars, const QString &name)
{
    if (!vars.IsNetworkMode())
        return QFileInfo::exists(Tdm::accountSetFile(vars.AppPath, name));
    bool exists = false;
    withServerDb(vars, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=:n"));
        q.bindValue(QStringLiteral(":n"), name.trimmed());
        if (!q.exec())
            throw DbError(q.lastError().text());
        exists = q.next();
    });
    return exists;
}

void CreateEmptyAccountSet(const RuntimeVars &vars, const QString &name)
{
    if (!vars.IsNetworkMode()) {
        const QString file = Tdm::accountSetFile(vars.AppPath, name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (QFileInfo::exists(file))
            throw DbError(QStringLiteral("账套文件已存在：") + file);
        try {
            fillNewDatabase(vars, name);
        } catch (...) {
            QFile::remove(file);
            throw;
        }
        return;
    }
    withServerDb(vars, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
        execOrThrow(db, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoteIdent(name)));
    });
    try {
        fillNewDatabase(vars, name);
    } catch (...) {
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
        QFile::remove(Tdm::accountSetFile(vars.AppPath, name));
        return;
    }
    withServerDb(vars, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
        execOrThrow(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(name)));
    });
}

void CopyAccountSet(const RuntimeVars &vars, const QString &from, const QString &to)
{
    if (!vars.IsNetworkMode()) {
        const QString target = Tdm::accountSetFile(vars.AppPath, to);
        if (QFileInfo::exists(target))
            throw DbError(QStringLiteral("账套文件已存在：") + target);
        if (!QFile::copy(Tdm::accountSetFile(vars.AppPath, from), target))
            throw DbError(QStringLiteral("复制账套文件失败：") + target);
        return;
    }
    withServerDb(vars, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
        execOrThrow(db, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoteIdent(to), quoteIdent(from)));
    });
}

bool EnsureRegistry(const RuntimeVars &vars)
{
    auto d = SqlDialect::create(vars.IsNetworkMode());
    bool created = false;
    if (!vars.IsNetworkMode()) {
        const QString file = Tdm::registryFile(vars.AppPath);
        if (QFileInfo::exists(file))
            return false;
        QDir().mkpath(QFileInfo(file).absolutePath());
        const QString conn = tempConnName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(file);
            if (!db.open())
                throw DbError(db.lastError().text());
            try {
                CreateRegistrySchema(db, *d);
            } catch (...) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(conn);
                QFile::remove(file);
                throw;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        return true;
    }
    if (AccountSetExists(vars, QStringLiteral("MutilDB")))
        return false;
    withServerDb(vars, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
        execOrThrow(db, QStringLiteral("CREATE DATABASE \"MutilDB\" ENCODING 'UTF8' TEMPLATE template0"));
    });
    withServerDb(vars, QStringLiteral("MutilDB"), [&](QSqlDatabase &db) { CreateRegistrySchema(db, *d); });
    created = true;
    return created;
}

bool RegisterAccountSet(const RuntimeVars &vars, const QString &name, const QString &note, const QString &passwordHash)
{
    bool added = false;
    QString failure;
    const QString conn = tempConnName();
    {
        QSqlDatabase db = Tdm::openRegistry(vars, conn);
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT DBName FROM MultiDBTable WHERE DBName=:n"));
            q.bindValue(QStringLiteral(":n"), name.trimmed());
            const bool listed = !q.exec() || q.next();
            q.finish();
            if (!listed) {
                QSqlQuery ins(db);
                ins.prepare(
                    QStringLiteral("INSERT INTO MultiDBTable (DBName, DBData, DBPwd, DBNote) VALUES (:n, :d, :p, :t)"));
                ins.bindValue(QStringLiteral(":n"), name.trimmed());
                ins.bindValue(QStringLiteral(":d"),
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
                ins.bindValue(QStringLiteral(":p"), passwordHash);
                ins.bindValue(QStringLiteral(":t"), note);
                added = ins.exec();
                if (!added)
                    failure = ins.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    if (!failure.isEmpty())
        throw DbError(failure);
    return added;
}
