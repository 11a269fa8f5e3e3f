/*
 * Keeps the registry table on a connection of its own and builds the account-set create and delete
 * flows on it. Each query goes through SqlConnection::exec with named bindings. Names are trimmed
 * before binding, so " Shop " and "Shop" address the same row. A blank stored password means the
 * set accepts the default password from the settings file. Creation copies a template before
 * adding the row and drops the copy when the row cannot be added; deletion checks the password,
 * removes the file under exclusive access, and then the row.
 */
#include "accountsetregistry.h"
#include "foundation/inifile.h"
#include "foundation/accountsetlock.h"
#include "foundation/accountsetstore.h"
#include "foundation/passwords.h"
#include "foundation/tdm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

AccountSetRegistry::AccountSetRegistry(const RuntimeVars &vars)
    : m_vars(vars), m_conn(vars.IsNetworkMode(), QStringLiteral("kucun_registry"), QStringLiteral("账套管理库未打开。"))
{
}

AccountSetRegistry::~AccountSetRegistry()
{
    // Closes so the named connection does not outlive the object.
    close();
}

void AccountSetRegistry::open(const std::function<void(const QString &)> &progress)
{
    // Closes first, so calling open on an open registry starts a fresh connection.
    m_conn.close();
    Tdm::openRegistry(m_conn, m_vars, progress);
}

void AccountSetRegistry::close()
{
    m_conn.close();
}

QString AccountSetRegistry::listStatement()
{
    // list() reads columns by position, so the order must stay name, creation time, note.
    return QStringLiteral("SELECT DBName AS 账套名称, DBData AS 建日时间, DBNote AS 账套说明 FROM MultiDBTable");
}

QList<AccountSetEntry> AccountSetRegistry::list()
{
    QSqlQuery q = m_conn.exec(listStatement());
    QList<AccountSetEntry> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

bool AccountSetRegistry::contains(const QString &name)
{
    // Uses only the found flag; a DbError from the query reaches the caller.
    bool found = false;
    storedPassword(name, &found);
    return found;
}

QString AccountSetRegistry::storedPassword(const QString &name, bool *found)
{
    QSqlQuery q = m_conn.exec(QStringLiteral("SELECT DBPwd FROM MultiDBTable WHERE DBName=:sName"),
                              {{QStringLiteral(":sName"), name.trimmed()}});
    *found = q.next();
    // A missing row and a blank stored value both give empty text; found tells them apart.
    return *found ? q.value(0).toString().trimmed() : QString();
}

QString DefaultAccountSetPassword(const RuntimeVars &vars)
{
    // Read on every call, so a changed setting applies at once.
    return IniFile(vars.SysSetPath())
        .readString(QStringLiteral("SysSet"), QStringLiteral("DefaultDBPwd"), QStringLiteral("rx-h.mno"))
        .trimmed();
}

bool AccountSetRegistry::passwordMatches(const QString &name, const QString &password)
{
    bool found = false;
    const QString stored = storedPassword(name, &found);
    if (!found)
        return false;
    // No stored hash: the trimmed input must equal the default password exactly.
    if (stored.isEmpty())
        return password.trimmed() == DefaultAccountSetPassword(m_vars);
    return VerifyPassword(stored, password.trimmed());
}

void AccountSetRegistry::setPassword(const QString &name, const QString &newPassword)
{
    // An empty new password is hashed too, so afterwards the default password no longer opens the
    // set.
    const QString hash = HashPassword(newPassword.trimmed());
    // An empty stored value would mean "no password" and let the default in, so an empty hash is
    // treated as failure.
    if (hash.isEmpty())
        throw DbError(QStringLiteral("无法生成密码摘要。"));
    m_conn.exec(QStringLiteral("UPDATE MultiDBTable SET DBPwd=:sPWD WHERE DBName=:sName"),
                {{QStringLiteral(":sPWD"), hash}, {QStringLiteral(":sName"), name.trimmed()}});
}

void AccountSetRegistry::add(const QString &name, const QString &password, const QString &note)
{
    QString stored;
    // A blank password stores empty text, and the default password then applies.
    if (!password.trimmed().isEmpty()) {
        stored = HashPassword(password.trimmed());
        if (stored.isEmpty())
            throw DbError(QStringLiteral("无法生成密码摘要。"));
    }
    m_conn.exec(
        QStringLiteral(
            "INSERT INTO MultiDBTable (DBName, DBData, DBPwd, DBNote) VALUES (:sName, :sData, :sPWD, :sNote)"),
        {{QStringLiteral(":sName"), name.trimmed()},
         {QStringLiteral(":sData"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
         {QStringLiteral(":sPWD"), stored},
         {QStringLiteral(":sNote"), note.trimmed()}});
}

void AccountSetRegistry::remove(const QString &name)
{
    // A name with no row deletes nothing and raises no error.
    m_conn.exec(QStringLiteral("DELETE FROM MultiDBTable WHERE DBName=:sName"),
                {{QStringLiteral(":sName"), name.trimmed()}});
}

bool IsValidAccountSetName(const QString &name)
{
    const QString n = name.trimmed();
    // The leading-dot test also covers "." and "..".
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.startsWith(QLatin1Char('.')))
        return false;
    // Characters Windows refuses in file names; control characters below 0x20 are refused too. For
    // example, "a/b" fails and "Shop 1" passes.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : n) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

namespace {
enum class CopyTemplateResult { Copied, TargetExists };

// Makes the new set `name`: a consistent copy of the demonstration set when
// there is one (the engine's own copy: on a local file it includes what sits
// in the write-ahead log of a program that has the set open), else a set with
// the tables and the rows every new set needs. Never overwrites. Throws
// DbError when the copy or the creation fails.
CopyTemplateResult copyTemplate(const RuntimeVars &vars, const QString &name)
{
    // Checked first so an existing set is never overwritten; CreateAccountSet reports TargetExists
    // as a plain failure.
    if (AccountSetExists(vars, name))
        return CopyTemplateResult::TargetExists;
    if (AccountSetExists(vars, DemoAccountSetName))
        CopyAccountSet(vars, DemoAccountSetName, name);
    else
        CreateEmptyAccountSet(vars, name);
    return CopyTemplateResult::Copied;
}

enum class DeleteFileResult { Deleted, InUse, Failed };

DeleteFileResult deleteSetFile(const QString &file)
{
    ExclusiveAccountSetAccess access(file, nullptr);
    if (!access.granted())
        return DeleteFileResult::InUse;
    // Side files and the lock file are removed only after the main file is gone; failures to
    // remove them are ignored.
    if (!QFile::remove(file))
        return DeleteFileResult::Failed;
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
    QFile::remove(AccountSetLock::lockFileFor(file));
    return DeleteFileResult::Deleted;
}
} // namespace

Outcome CreateAccountSet(AccountSetRegistry &registry, const QString &name, const QString &password,
                         const QString &note)
{
    const QString failed = QStringLiteral("建立账套失败。");
    bool copied = false;
    try {
        // A name that already exists returns here with copied still false, so the catch below
        // never drops that existing set.
        if (copyTemplate(registry.vars(), name) != CopyTemplateResult::Copied)
            return Outcome::error(failed);
        copied = true;
        registry.add(name, password, note);
    } catch (const DbError &e) {
        // A copy that could not be registered would block the name without
        // being listed: take it away again.
        if (copied) {
            try {
                // Errors from the drop are swallowed so that the registration error is the one
                // reported.
                DropAccountSet(registry.vars(), name);
            } catch (...) {
            }
        }
        return Outcome::error(failed, e.message());
    }
    return Outcome::done(QStringLiteral("建立账套成功。"));
}

Outcome DeleteAccountSet(AccountSetRegistry &registry, const QString &name, const QString &password)
{
    try {
        // An unregistered name also gets the wrong-password warning, because passwordMatches
        // returns false for it.
        if (!registry.passwordMatches(name, password))
            return Outcome::warning(QStringLiteral("您提供的账套密码不正确，不能删除。"));
        // The registry row goes only after the file is gone.
        switch (deleteSetFile(Tdm::accountSetFile(registry.vars().AppPath, name))) {
        case DeleteFileResult::Deleted: break;
        case DeleteFileResult::InUse:
            return Outcome::error(QStringLiteral("删除账套失败，可能数据文件已经被占用，请稍后再试。"));
        case DeleteFileResult::Failed: return Outcome::error(QStringLiteral("删除账套失败。"));
        }
        // Reached only after the file is deleted, so a refused or failed delete keeps the set
        // listed.
        registry.remove(name);
    } catch (const DbError &e) {
        return Outcome::error(QStringLiteral("删除账套发生错误:"), e.message());
    }
    return Outcome::done(QStringLiteral("该账套已删除。"));
}
