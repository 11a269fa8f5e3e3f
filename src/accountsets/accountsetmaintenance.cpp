/*
 * Backs up, restores and compacts a local account-set file, and turns each result into the Outcome
 * shown to the user. Every copy is made by the engine (SqliteSnapshot) and then checked with
 * isAccountSetFile: the header bytes, quick_check, and the four required tables. Restore and
 * compaction first close the data module's connection and take exclusive access. They then build a
 * work file beside the set, check it, and let SqliteReplaceFile put it in place. A Reopen guard
 * reopens the connection on every way out. The Outcome wrappers map each mix of return value,
 * error text and exception to its own user text.
 */
#include "accountsetmaintenance.h"
#include "foundation/accountsetlock.h"
#include "foundation/sqlitefile.h"
#include "foundation/tdm.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Gives each private connection a distinct name, so nested or concurrent uses never share or
// replace one QSqlDatabase entry; relaxed ordering is enough because only uniqueness matters.
QAtomicInt g_maintCounter;

QString connName()
{
    // Successive calls yield "kucun_maint_0", "kucun_maint_1", and so on.
    return QStringLiteral("kucun_maint_%1").arg(g_maintCounter.fetchAndAddRelaxed(1));
}

// Runs f on a private SQLite connection to file and removes the connection.
template <typename F>
auto withSqlite(const QString &file, bool readOnly, F f)
{
    const QString name = connName();
    // Declared before db so it is destroyed last: closer closes, db's handle goes, then
    // removeDatabase runs with no handle left in this scope.
    struct Cleanup {
        QString name;
        ~Cleanup() { QSqlDatabase::removeDatabase(name); }
    } cleanup{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // Closes the connection even when f throws.
    struct Closer {
        QSqlDatabase &db;
        ~Closer() { db.close(); }
    } closer{db};
    return f(db);
}

bool isSqliteHeader(const QString &file)
{
    QFile f(file);
    // Every SQLite 3 file starts with these 16 bytes; a short, empty or unreadable file fails here
    // before the engine ever opens it.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A readable SQLite file that holds the tables of an account set.
bool isAccountSetFile(const QString &file)
{
    if (!isSqliteHeader(file))
        return false;
    return withSqlite(file, true, [](QSqlDatabase &db) {
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // quick_check returns a single "ok" row when it finds nothing wrong, so any other first
        // row counts as damage.
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()
            || q.value(0).toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return false;
        // Releases the first result before the query object runs the next statement.
        q.finish();
        // lower(name) matches the table names regardless of case; the count must be exactly 4,
        // meaning all four tables are present.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                   "lower(name) IN ('zluserinfo','zlfunmodule','zlusermodule','zlcompany')"))
            || !q.next())
            return false;
        return q.value(0).toInt() == 4;
    });
}

// Reopens the data module's connection when leaving a scope.
class Reopen {
public:
    explicit Reopen(Tdm &dm) : m_dm(dm) {}
    // noexcept(false) lets a DbError from reopen reach the caller. While another exception is
    // already unwinding, a second one would call std::terminate, so it is swallowed there.
    ~Reopen() noexcept(false)
    {
        if (std::uncaught_exceptions() == 0)
            m_dm.reopen();
        else
            try {
                m_dm.reopen();
            } catch (...) {
            }
    }

private:
    Tdm &m_dm;
};
} // namespace

QString BackupFolder(const RuntimeVars &vars)
{
    return vars.AppPath + QStringLiteral("Backup");
}

QString CurrentAccountSetFile(const RuntimeVars &vars)
{
    return Tdm::accountSetFile(vars.AppPath, vars.CurDBName);
}

QString WithAccountSetExtension(const QString &fileName)
{
    // Compares in lower case, so "Shop.DB" is kept as is while "Shop" becomes "Shop.db".
    if (fileName.toLower().endsWith(AccountSetExtension))
        return fileName;
    return fileName + AccountSetExtension;
}

QString SnapshotAccountSet(const QString &source, const QString &target)
{
    // Checked first, so the cleanup below only ever removes a file this call wrote.
    if (QFileInfo::exists(target))
        return QStringLiteral("目标文件已经存在。");
    // The engine writes a consistent snapshot (one read transaction, also
    // while other programs write); a byte copy of the file could miss changes
    // still held in its write-ahead log.
    const QString error = SqliteSnapshot(source, target);
    if (!error.isEmpty())
        return error;
    if (!isAccountSetFile(target)) {
        QFile::remove(target);
        return QStringLiteral("备份文件检查未通过。");
    }
    return QString();
}

bool BackupAccountSet(Tdm &dm, const QString &target, QString *error)
{
    const QString source = CurrentAccountSetFile(dm.vars());
    // Both refusals leave error untouched; a caller that starts from empty text therefore sees
    // empty text.
    if (QFileInfo::exists(target) || !QFileInfo::exists(source))
        return false;
    const QString e = SnapshotAccountSet(source, target);
    if (error)
        *error = e;
    return e.isEmpty();
}

bool RestoreAccountSet(Tdm &dm, const QString &source, QString *error)
{
    const QString file = CurrentAccountSetFile(dm.vars());
    const QString work = file + QStringLiteral(".restore");
    // Built before close(), so every return and every exception path reopens the connection.
    Reopen reopen(dm);
    dm.close();
    // Refused while another program has the set open: its later work would
    // be written to the replaced file and lost.
    ExclusiveAccountSetAccess access(file, HeldAccountSetLock(dm));
    if (!access.granted())
        return false;
    // Clears leftovers of an interrupted restore; QFile::copy refuses to overwrite an existing
    // file.
    QFile::remove(work);
    RemoveSqliteSidecars(work);
    // Shared by all failure paths. Empty text marks a failed copy, which RestoreCurrentAccountSet
    // reports as "busy".
    auto fail = [&](const QString &e) {
        QFile::remove(work);
        RemoveSqliteSidecars(work);
        if (error)
            *error = e;
        return false;
    };
    if (!QFile::copy(source, work))
        return fail(QString());
    // A backup copied together with its log brings the log along; it is
    // folded into the work file before the file is checked.
    const QFileInfo wal(source + QStringLiteral("-wal"));
    // An empty log is skipped; a copied log named work + "-wal" is the one the engine reads with
    // the work file.
    if (wal.exists() && wal.size() > 0 && !QFile::copy(wal.filePath(), work + QStringLiteral("-wal")))
        return fail(QString());
    // The header test keeps SqliteDetachLog off non-database files. Every failure here yields
    // RestoreNotAnAccountSet, which the caller compares by value.
    if (!isSqliteHeader(work) || !SqliteDetachLog(work).isEmpty() || !isAccountSetFile(work))
        return fail(RestoreNotAnAccountSet);
    const QString e = SqliteReplaceFile(work, file);
    if (!e.isEmpty())
        return fail(e);
    return true;
}

namespace {
// The compaction itself: true when the work file replaced the account set;
// otherwise inUse when another program holds it, or the engine's text in
// error (empty when the work file was no account set, or the file is gone).
bool compressFile(Tdm &dm, const QString &file, QString *error, bool *inUse)
{
    // Returns with error empty and inUse false, so CompressDB shows the plain failure text.
    if (!QFileInfo::exists(file))
        return false;
    const QString work = file + QStringLiteral(".compact");
    Reopen reopen(dm);
    dm.close();
    // The program's held lock is passed only when the target is the set this program has open; any
    // other file gets nullptr.
    const bool current = QFileInfo(file) == QFileInfo(CurrentAccountSetFile(dm.vars()));
    ExclusiveAccountSetAccess access(file, current ? HeldAccountSetLock(dm) : nullptr);
    if (!access.granted()) {
        *inUse = true;
        return false;
    }
    QFile::remove(work);
    RemoveSqliteSidecars(work);
    *error = SqliteSnapshot(file, work);
    if (!error->isEmpty())
        return false;
    // A snapshot that fails the check leaves error empty, so only "系统维护失败。" is shown.
    if (!isAccountSetFile(work)) {
        QFile::remove(work);
        RemoveSqliteSidecars(work);
        return false;
    }
    *error = SqliteReplaceFile(work, file);
    if (!error->isEmpty()) {
        QFile::remove(work);
        RemoveSqliteSidecars(work);
        return false;
    }
    return true;
}
} // namespace

Outcome CompressDB(Tdm &dm, const QString &file)
{
    QString error;
    bool inUse = false;
    bool compacted = false;
    // compressFile's Reopen runs as it returns, so a failed reopen surfaces here and becomes the
    // Warning.
    try {
        compacted = compressFile(dm, file, &error, &inUse);
    } catch (const std::exception &e) {
        // Uses DbError's own message when the exception is one, otherwise what().
        const auto *db = dynamic_cast<const DbError *>(&e);
        return Outcome::make(Outcome::Kind::Warning, QStringLiteral("系统维护失败："),
                             db ? db->message() : QString::fromUtf8(e.what()), QString());
    }
    if (compacted)
        return Outcome::done(QStringLiteral("系统维护成功，请重新启动本软件。"));
    if (inUse)
        return Outcome::error(QStringLiteral("系统维护失败，可能数据文件已经被占用，请稍后再试。"));
    const Outcome failed = Outcome::error(QStringLiteral("系统维护失败。"));
    if (error.isEmpty())
        return failed;
    // The screen shows the engine's text first, then the failure itself.
    Outcome o = Outcome::error(error).followedBy(failed);
    o.summary = QStringLiteral("系统维护失败：") + error;
    return o;
}

Outcome MakeAutoBackup(Tdm &dm, const QDateTime &now, QString *target)
{
    const RuntimeVars &v = dm.vars();
    // Returns before closing, so the connection stays open when no backup is made.
    if (!v.AutoBackup || v.IsNetworkMode())
        return Outcome::done();
    dm.close();
    // Hours, minutes and seconds are joined with underscores because ':' is not allowed in Windows
    // file names.
    const QString name = now.toString(QStringLiteral("yyyy-MM-dd hh_mm_ss")) + AccountSetExtension;
    QString dir = v.AutoDir.trimmed();
    if (dir.isEmpty()) {
        dir = BackupFolder(v);
        // mkpath's result is ignored; a folder that cannot be made shows up as a failed snapshot
        // below.
        QDir().mkpath(dir);
    } else if (!QFileInfo(dir).isDir()) {
        return Outcome::info(
            QStringLiteral("指定的自动备份目录不存在，本次备份不成功，请在系统管理-系统全局参数设置处重新指定目录。"));
    }
    const QString to = QDir(dir).filePath(name);
    // Set before the checks, so the caller learns the name even when the backup fails.
    if (target)
        *target = to;
    if (QFileInfo::exists(to) || !SnapshotAccountSet(CurrentAccountSetFile(v), to).isEmpty())
        return Outcome::warning(QStringLiteral("本次自动备份不成功，请手工备份。"));
    return Outcome::done();
}

Outcome BackupCurrentAccountSet(Tdm &dm, const QString &target)
{
    try {
        QString error;
        if (BackupAccountSet(dm, target, &error))
            return Outcome::done(QStringLiteral("已成功备份当前账套。"));
        // Empty text means target already existed or the current set's file was missing.
        if (error.isEmpty())
            return Outcome::error(QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
        return Outcome::error(QStringLiteral("数据备份失败："), error);
    } catch (const DbError &e) {
        return Outcome::error(e.message());
    }
}

Outcome RestoreCurrentAccountSet(Tdm &dm, const QString &source)
{
    try {
        QString error;
        if (RestoreAccountSet(dm, source, &error))
            return Outcome::done(QStringLiteral("数据恢复成功，请重新启动本软件。"));
        const QString busy = QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。");
        // Empty text comes from a refused lock or a failed copy, both reported as "busy".
        if (error.isEmpty())
            return Outcome::error(busy);
        // A file that is not an account set gets its own message instead of "busy".
        if (error == RestoreNotAnAccountSet)
            return Outcome::error(QStringLiteral("数据恢复失败："), error);
        return Outcome::error(busy + QLatin1Char('\n'), error);
    } catch (const DbError &e) {
        return Outcome::error(e.message());
    }
}
