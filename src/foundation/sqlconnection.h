#pragma once
// The one road from the program to a database: a connection (an account
// set, the account-set registry, or the server's maintenance database) with
// the dialect of its engine, statements with named, bound parameters,
// statements prepared once and run many times, and the conversion of every
// engine failure into a DbError. Transactions are opened only through
// DbTransaction.
#include "datachanges.h"
#include "dialect.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlError;
class Tdm;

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

// The engine's own text of a failure (the driver's when the engine gave none).
QString SqlEngineText(const QSqlError &e);
// Throws the DbError of a failed statement: the engine's text, and whether
// the failure is a transient conflict or a unique-index violation.
[[noreturn]] void ThrowSqlError(const QSqlError &e, const SqlDialect &d);

// Named parameters bound to a statement (":sCode" -> value).
using SqlParams = QList<QPair<QString, QVariant>>;
// A condition of a list (" WHERE ..." or empty) with the values it binds.
struct SqlCondition {
    QString where;
    SqlParams params;
    bool isEmpty() const { return where.trimmed().isEmpty(); }
};

class SqlConnection;

// A statement prepared once on a connection and run many times with new
// values (the statements of a posting, the rows of an import). Throws
// DbError when preparing or running fails.
class SqlStatement {
public:
    SqlStatement(SqlConnection &conn, const QString &sql);
    SqlStatement &bind(const QString &name, const QVariant &v);
    QSqlQuery &run();
    QSqlQuery &query() { return m_q; }
    void finish() { m_q.finish(); }

private:
    QSqlQuery m_q;
    SqlConnection *m_conn;
    QString m_writes; // the table the statement writes, if any
};

class SqlConnection {
public:
    // A closed connection of the engine of network. namePrefix names the
    // Qt connection (a counter makes it unique); notOpenMessage is the
    // failure of a statement run while it is closed.
    explicit SqlConnection(bool network, const QString &namePrefix = QStringLiteral("kucun_conn"),
                           const QString &notOpenMessage = QStringLiteral("数据库连接未打开。"));
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Where a server database is reached.
    struct ServerAddress {
        QString host;
        int port = 9296;
        QString user;
        QString password;
    };
    // Opens a local SQLite file (closing what was open) and reads it once,
    // so that a locked or damaged file fails now. Throws DbError with the
    // engine's text and stays closed then.
    void openLocal(const QString &file);
    // Opens a database on the server. Throws DbError with the engine's text.
    void openServer(const ServerAddress &address, const QString &dbName, int timeoutSec);
    // Rolls back an open transaction and closes; the object can be opened
    // again.
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase &database() { return m_db; }
    const SqlDialect &dialect() const { return *m_dialect; }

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
    // A statement to run many times (see SqlStatement).
    SqlStatement prepare(const QString &sql) { return SqlStatement(*this, sql); }

    bool inTransaction() const { return m_inTrans; }

    // --- telling other programs what was committed (datachanges.h) -----------
    // Whether commits send notices; asked at every commit, so a changed
    // setting counts at once. Without it nothing is sent.
    void setChangeNotices(std::function<bool()> on) { m_noticesOn = std::move(on); }
    // Adds bill numbers, product codes or warehouses to what the open
    // transaction (or, outside one, the next statement) tells the others.
    void noteChange(const DataChange &details);
    // The id notices of this connection carry.
    const QString &noticeSender() const { return m_notice.sender; }
    // The socket this program listens on for the local file (not written to).
    void setOwnNoticeSocket(const QString &path) { m_ownSocket = path; }

private:
    friend class DbTransaction;
    friend class SqlStatement;
    void checkOpen() const;
    [[noreturn]] void failOpen(const QString &text);
    void beginTransaction(bool readOnly = false);
    void commitTransaction();
    void rollbackTransaction();
    void endReadOnly();
    // A statement wrote this table: remembered for the transaction's notice,
    // sent at once outside a transaction.
    void recordWrite(const QString &table);
    bool noticesOn() const { return m_noticesOn && m_noticesOn(); }
    void sendLocalNotice();
    void clearNotice();

    std::unique_ptr<SqlDialect> m_dialect;
    QSqlDatabase m_db;
    QString m_name;
    QString m_notOpenMessage;
    bool m_inTrans = false;
    bool m_readOnly = false;
    QString m_localFile;
    std::function<bool()> m_noticesOn;
    DataChange m_notice;        // what the open transaction wrote so far
    QSet<QString> m_noticeKeys; // its bills, products and warehouses, to add each once
    QString m_ownSocket;
};

// Rolls back unless committed; the only way to open a transaction.
// Transactions are never nested: a second guard on the same connection
// throws DbError ("系统正忙。。。请稍后再试。").
class DbTransaction {
public:
    // ReadOnly: nothing can be written in it (the engine refuses); it is
    // meant to be rolled back.
    enum Mode { ReadWrite, ReadOnly };
    explicit DbTransaction(SqlConnection &conn, Mode mode = ReadWrite);
    explicit DbTransaction(Tdm &dm, Mode mode = ReadWrite);
    ~DbTransaction();
    // Commits; on failure the transaction is rolled back and DbError thrown.
    void commit();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

private:
    SqlConnection &m_conn;
    bool m_done = false;
};
