/*
 * Does whole-file work on SQLite database files through short-lived Qt SQL connections rather than
 * byte copies. Each operation opens its own uniquely named connection through withConnection,
 * which closes and unregisters it before returning, so calls share no connection state.
 * SqliteSnapshot copies with VACUUM INTO and clears a partial target on error. SqliteReplaceFile
 * first runs SqliteDetachLog on both files so their write-ahead logs are folded in, then renames
 * the work file over the target. Errors travel back as text, and empty text means success.
 */
#include "sqlitefile.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace {
// Counter that gives each private connection a distinct name; the atomic fetch keeps names unique
// even when calls come from several threads.
QAtomicInt g_fileConn;

// Prefers the driver's own message and falls back to Qt's combined text when the driver gave none.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// Runs f on a private connection to file; the connection is closed and
// removed afterwards. f returns the error text.
template <typename F>
QString withConnection(const QString &file, int busyMs, F f)
{
    // A fixed name would clash with a connection that is still registered; for example, the third
    // call uses "kucun_file_2".
    const QString name = QStringLiteral("kucun_file_%1").arg(g_fileConn.fetchAndAddRelaxed(1));
    QString result;
    {
        // The handle lives in its own block, so no copy of the connection remains when it is
        // removed below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // The engine waits up to busyMs milliseconds for a lock held elsewhere before failing:
        // 30000 for a snapshot, 2000 for detaching a log.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
        if (!db.open())
            result = errorText(db.lastError());
        else
            result = f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// With set empty it only reads the mode; otherwise it asks for set. It returns the mode the engine
// reports afterwards, in lower case, which differs from set when the switch did not take. On
// failure it stores the error and returns empty text.
QString journalMode(QSqlDatabase &db, const QString &set, QString *error)
{
    QSqlQuery q(db);
    const QString sql =
        set.isEmpty() ? QStringLiteral("PRAGMA journal_mode") : QStringLiteral("PRAGMA journal_mode=%1").arg(set);
    if (!q.exec(sql)) {
        *error = errorText(q.lastError());
        return QString();
    }
    const QString mode = q.next() ? q.value(0).toString().toLower() : QString();
    q.finish();
    return mode;
}
} // namespace

QStringList SqliteSidecarFiles(const QString &file)
{
    return {file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

void RemoveSqliteSidecars(const QString &file)
{
    for (const QString &f : SqliteSidecarFiles(file))
        QFile::remove(f);
}

QString SqliteSnapshot(const QString &source, const QString &target)
{
    // Opening a missing source would create an empty database, and VACUUM INTO refuses an existing
    // target, so both cases are caught here with their own messages.
    if (!QFileInfo::exists(source))
        return QStringLiteral("源数据文件不存在。");
    if (QFileInfo::exists(target))
        return QStringLiteral("目标文件已存在。");
    const QString error = withConnection(source, 30000, [&](QSqlDatabase &db) -> QString {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("VACUUM INTO :sFile")))
            return errorText(q.lastError());
        // The path is bound as a parameter, so quotes in a file name need no escaping.
        q.bindValue(QStringLiteral(":sFile"), target);
        if (!q.exec())
            return errorText(q.lastError());
        return QString();
    });
    if (!error.isEmpty()) {
        // Nothing half-written stays behind (a full disk stops the copy
        // part of the way).
        QFile::remove(target);
        RemoveSqliteSidecars(target);
        // A disk-full error gets the user-facing message, with the engine text appended in
        // full-width parentheses.
        return IsDiskFullError(error) ? DiskFullMessage() + QStringLiteral("（") + error + QStringLiteral("）") : error;
    }
    return QString();
}

QString SqliteDetachLog(const QString &file)
{
    QString error;
    error = withConnection(file, 2000, [&](QSqlDatabase &db) -> QString {
        QString e;
        const QString mode = journalMode(db, QString(), &e);
        if (!e.isEmpty())
            return e;
        // A file in any other mode already holds all its changes, so there is nothing to do.
        if (mode != QLatin1String("wal"))
            return QString();
        // Leaving WAL mode needs the file to itself; it folds the log back
        // into the file first.
        const QString now = journalMode(db, QStringLiteral("DELETE"), &e);
        if (!e.isEmpty())
            return e;
        // While other connections hold the file, the engine stays in WAL and reports "wal", so any
        // answer other than "delete" means the file is in use.
        if (now != QLatin1String("delete"))
            return QStringLiteral("数据文件正被其他程序使用。");
        return QString();
    });
    if (!error.isEmpty())
        return error;
    // Checked after the private connection is closed: a non-empty log that remains belongs to
    // another process.
    const QFileInfo wal(file + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0)
        return QStringLiteral("数据文件正被其他程序使用。");
    return QString();
}

QString SqliteReplaceFile(const QString &work, const QString &file)
{
    // The work file must not bring a log of its own either.
    QString error = SqliteDetachLog(work);
    if (!error.isEmpty())
        return error;
    // Work is detached before file, so a failure on work returns before file is touched; a file
    // that does not exist yet needs no detaching.
    if (QFileInfo::exists(file)) {
        error = SqliteDetachLog(file);
        if (!error.isEmpty())
            return error;
    }
    std::error_code ec;
    // A single rename replaces an existing file, so the target is never missing part of the way
    // through.
    std::filesystem::rename(std::filesystem::path(work.toStdString()), std::filesystem::path(file.toStdString()), ec);
    if (ec)
        return QString::fromStdString(ec.message());
    // What is left of the work file's name; the account set's own "-shm",
    // if any, is rebuilt by the engine.
    RemoveSqliteSidecars(work);
    return QString();
}

bool IsDiskFullError(const QString &engineText)
{
    // Matches by substring and ignores case, because the wording depends on the engine and the
    // operating system; any of the three phrases counts.
    return engineText.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
           || engineText.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
           || engineText.contains(QLatin1String("could not extend file"), Qt::CaseInsensitive);
}

QString DiskFullMessage()
{
    return QStringLiteral("磁盘空间已满，操作没有完成，数据未作任何改动。");
}
