#pragma once
// The data module: the one connection to the current account set, the SQL
// dialect of its engine, transactions, the runtime values and the small
// lookups every screen shares.
#include "dialect.h"
#include "money.h"
#include "settings.h"
#include "sqlconnection.h"

#include <QObject>
#include <functional>

// A warehouse as the lists and choices show it.
struct WarehouseEntry {
    int id = 0;
    QString name; // trimmed
    // "3)主仓库"
    QString text() const;
};

class ChangeListener;

class Tdm : public QObject {
    Q_OBJECT
public:
    // vars.AppPath, vars.CurDBName and vars.DBType must be set.
    explicit Tdm(const RuntimeVars &vars, QObject *parent = nullptr);
    ~Tdm() override;

    RuntimeVars &vars() { return m_vars; }
    const RuntimeVars &vars() const { return m_vars; }
    bool IsNetworkMode() const { return m_vars.IsNetworkMode(); }
    const SqlDialect &dialect() const { return m_conn.dialect(); }
    // The connection every statement of this account set goes through.
    SqlConnection &conn() { return m_conn; }
    QSqlDatabase &ADOCon() { return m_conn.database(); }

    // Connects in the mode of DBType and loads the runtime values (InitVar).
    // Throws DbError with the message to show.
    void DataModuleCreate();
    void ConnToAccess();
    void ConnToMSSQL2000();
    void InitVar();
    void close();
    void reopen();

    // Hears what other programs commit on this account set (created and
    // started on first use; nullptr while the setting ChangeTip is off or it
    // cannot listen). Opening the set again restarts it.
    ChangeListener *changes();

    // Progress notices while connecting ("正在准备登陆指定账套..."); the
    // program shows them in a small window.
    std::function<void(const QString &)> progress;

    // --- statements (see SqlConnection) --------------------------------------
    QSqlQuery exec(const QString &sql, const SqlParams &params = {}) { return m_conn.exec(sql, params); }
    QVariant scalar(const QString &sql, const SqlParams &params = {}) { return m_conn.scalar(sql, params); }
    int execCount(const QString &sql, const SqlParams &params = {}) { return m_conn.execCount(sql, params); }
    bool exists(const QString &sql, const SqlParams &params = {}) { return m_conn.exists(sql, params); }
    QList<QVariantMap> rows(const QString &sql, const SqlParams &params = {}) { return m_conn.rows(sql, params); }
    SqlStatement prepare(const QString &sql) { return m_conn.prepare(sql); }
    // Whether a DbTransaction is open on the connection.
    bool inTransaction() const { return m_conn.inTransaction(); }

    // --- codes and lookups -------------------------------------------------
    QString GetAutoCode(const QString &table, const QString &column, const QString &prefix);
    QString GetBillCode(const QString &table, const QString &column, const QString &prefix);
    bool HaveValue(const QString &table, const QString &column, const QString &value);
    bool CheckStock(const QString &spCode, int stockId, Money qty);
    Money GetCosPrice(const QString &spCode, int stockId);
    QString GetSpField(const QString &spCode, const QString &column);
    QString GetDefaultCK();
    QString GetCKInfo(int id);
    // Every warehouse, in ID order.
    QList<WarehouseEntry> GetWarehouses();

    // Path of the local account-set file of a name, and of the registry.
    static QString accountSetFile(const QString &appPath, const QString &dbName);
    static QString registryFile(const QString &appPath);

    // Opens conn on another database of the same engine (the server's
    // maintenance database, or an account set being created); throws
    // DbError with the engine's text.
    static void openDatabase(SqlConnection &conn, const RuntimeVars &vars, const QString &dbName);
    // Opens the account-set registry on conn, with the registry's messages.
    static void openRegistry(SqlConnection &conn, const RuntimeVars &vars,
                             const std::function<void(const QString &)> &progress = {});

private:
    QString nextCode(const QString &table, const QString &column, const QString &head, int counterPos,
                     const QString &sep);

    RuntimeVars m_vars;
    SqlConnection m_conn;
    ChangeListener *m_changes = nullptr;
};
