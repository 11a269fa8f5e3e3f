#pragma once
// The account-set registry (table MultiDBTable): which account sets exist,
// their creation time, description and password. Local mode keeps it in
// data/MultiDB.db, network mode in the server database MutilDB.
//
// An account-set password guards only deleting the set and changing that
// password. It is stored as a salted hash; a set created without a password
// stores nothing and accepts the default password.
#include "foundation/outcome.h"
#include "foundation/settings.h"

#include <QList>
#include "foundation/sqlconnection.h"
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Password of an account set created without one: the setting DefaultDBPwd
// of section SysSet, "rx-h.mno" when the key is absent.
QString DefaultAccountSetPassword(const RuntimeVars &vars);
// Name of the demonstration account set, the template of new ones.
inline const QString DemoAccountSetName = QStringLiteral("qzSale");

struct AccountSetEntry {
    QString name;    // DBName
    QString created; // DBData
    QString note;    // DBNote
};

class AccountSetRegistry {
public:
    explicit AccountSetRegistry(const RuntimeVars &vars);
    ~AccountSetRegistry();
    AccountSetRegistry(const AccountSetRegistry &) = delete;
    AccountSetRegistry &operator=(const AccountSetRegistry &) = delete;

    // Opens the registry on its own connection. Throws DbError with the
    // message to show (and, in network mode, the address lookup's message).
    void open(const std::function<void(const QString &)> &progress = {});
    void close();
    bool isOpen() const { return m_conn.isOpen(); }
    QSqlDatabase &database() { return m_conn.database(); }
    const RuntimeVars &vars() const { return m_vars; }

    // The statement of the chooser's list.
    static QString listStatement();
    QList<AccountSetEntry> list();
    bool contains(const QString &name);

    // True when the password opens the set: the stored hash matches, or the
    // set was created without a password and the default one is given.
    // False as well when the set is not registered. Throws DbError.
    bool passwordMatches(const QString &name, const QString &password);
    // Stores the hash of the new password (an empty one too). Throws DbError.
    void setPassword(const QString &name, const QString &newPassword);
    // Adds the row of a new set; a blank password stores nothing (the
    // default then applies). Throws DbError.
    void add(const QString &name, const QString &password, const QString &note);
    // Removes the row of a set. Throws DbError.
    void remove(const QString &name);

private:
    QString storedPassword(const QString &name, bool *found);

    RuntimeVars m_vars;
    SqlConnection m_conn;
};

// A name that can serve as an account-set file name: not blank, no folder
// separators or characters that file systems refuse, not "." or "..".
bool IsValidAccountSetName(const QString &name);

// Creates the account set `name` as a copy of the demonstration set (the
// file data/qzSale.db in local mode, the server database qzSale in network
// mode; never overwriting) and registers it with its password and note. A
// copy that cannot be registered is taken away again. Done with
// "建立账套成功。", or an error "建立账套失败。" (with the engine's text).
Outcome CreateAccountSet(AccountSetRegistry &registry, const QString &name, const QString &password,
                         const QString &note);
// Deletes a local account set when the password opens it: its file (with the
// engine's journal files beside it, so a later set of the same name never
// picks them up), then its registry row. Refused while any program has the
// set open. Done with "该账套已删除。", a warning for a wrong password, or an
// error.
Outcome DeleteAccountSet(AccountSetRegistry &registry, const QString &name, const QString &password);
