#pragma once
// The data module: the one connection to the current account set, the SQL
// dialect of its engine, transactions, the runtime values and the small
// lookups every screen shares.
#include "dialect.h"
#include "money.h"
#include "settings.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>

// Failure of a database operation or of connecting; what() is UTF-8, and
// message() is the text to show.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    const QString &message() const { return m_msg; }
    bool retryable = false;
    // The statement broke a unique index (a number taken in the meantime).
    bool uniqueViolation = false;
    // A message of the server-address lookup to show before this one.
    QString lookupMessage;
private:
    QString m_msg;
};

// Throws the DbError of a failed statement: the engine's text, and whether
// the failure is a transient conflict or a unique-index violation.
[[noreturn]] void ThrowSqlError(const class QSqlError &e, const SqlDialect &d);

// Named parameters bound to a statement (":sCode" -> value).
using SqlParams = QList<QPair<QString, QVariant>>;
// A condition of a list (" WHERE ..." or empty) with the values it binds.
struct SqlCondition {
    QString where;
    SqlParams params;
    bool isEmpty() const { return where.trimmed().isEmpty(); }
};

class Tdm : public QObject {
    Q_OBJECT
public:
    // vars.AppPath, vars.CurDBName and vars.DBType must be set.
    explicit Tdm(const RuntimeVars &vars, QObject *parent = nullptr);
    ~Tdm() override;

    RuntimeVars &vars() { return m_vars; }
    const RuntimeVars &vars() const { return m_vars; }
    bool IsNetworkMode() const { return m_vars.IsNetworkMode(); }
    const SqlDialect &dialect() const { return *m_dialect; }
    QSqlDatabase &ADOCon() { return m_db; }

    // Connects in the mode of DBType and loads the runtime values (InitVar).
    // Throws DbError with the message to show.
    void DataModuleCreate();
    void ConnToAccess();
    void ConnToMSSQL2000();
    void InitVar();
    void close();
    void reopen();

    // Progress notices while connecting ("正在准备登陆指定账套..."); the
    // program shows them in a small window.
    std::function<void(const QString &)> progress;

    // --- statements -------------------------------------------------------
    // Prepares and runs; throws DbError on failure.
    QSqlQuery exec(const QString &sql, const SqlParams &params = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql, const SqlParams &params = {});
    // Rows affected by a statement without result.
    int execCount(const QString &sql, const SqlParams &params = {});
    // Whether the statement returns at least one row.
    bool exists(const QString &sql, const SqlParams &params = {});
    // Every row as a map keyed by the column names in lower case.
    QList<QVariantMap> rows(const QString &sql, const SqlParams &params = {});

    // --- transactions (never nested) --------------------------------------
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_inTrans; }

    // --- codes and lookups -------------------------------------------------
    QString GetAutoCode(const QString &table, const QString &column, const QString &prefix);
    QString GetBillCode(const QString &table, const QString &column, const QString &prefix);
    bool HaveValue(const QString &table, const QString &column, const QString &value);
    bool CheckStock(const QString &spCode, int stockId, Money qty);
    Money GetCosPrice(const QString &spCode, int stockId);
    QString GetSpField(const QString &spCode, const QString &column);
    QString GetDefaultCK();
    QString GetCKInfo(int id);

    // Path of the local account-set file of a name, and of the registry.
    static QString accountSetFile(const QString &appPath, const QString &dbName);
    static QString registryFile(const QString &appPath);

    // Opens a connection to another database of the same engine (the
    // registry, or an account set being created); throws DbError with the
    // engine's text. name is the Qt connection name.
    static QSqlDatabase openDatabase(const RuntimeVars &vars, const QString &dbName, const QString &connName);
    // Opens the account-set registry on its own connection, with the
    // registry's messages.
    static QSqlDatabase openRegistry(const RuntimeVars &vars, const QString &connName,
                                     const std::function<void(const QString &)> &progress = {});

private:
    QString nextCode(const QString &table, const QString &column, const QString &head, int counterPos,
                     const QString &sep);

    RuntimeVars m_vars;
    std::unique_ptr<SqlDialect> m_dialect;
    QSqlDatabase m_db;
    QString m_connName;
    bool m_inTrans = false;
};

// Rolls back unless committed; the only way screens and logic open a
// transaction.
class DbTransaction {
public:
    explicit DbTransaction(Tdm &dm) : m_dm(dm) { m_dm.beginTrans(); }
    ~DbTransaction() { if (!m_done) { try { m_dm.rollbackTrans(); } catch (...) {} } }
    void commit() { m_dm.commitTrans(); m_done = true; }
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;
private:
    Tdm &m_dm;
    bool m_done = false;
};
