/*
 * Wraps one Qt SQL connection, opened either on an SQLite file or on a PostgreSQL server database
 * under a unique Qt connection name, and turns every failed statement into a DbError through
 * ThrowSqlError. Statements run through exec and runOn, or through a prepared SqlStatement. Each
 * statement that writes a table (by WrittenTable) passes that table to recordWrite, which collects
 * it in m_notice. Inside a transaction the collected notice waits for commitTransaction. There it
 * goes out by pg_notify before COMMIT on the server, or by a local socket notice after COMMIT for
 * a file; outside a transaction it is sent at once. DbTransaction begins in its constructor, and
 * its destructor rolls back unless commit() returned; clearNotice runs at close, commit and
 * rollback, so no notice carries over to the next transaction.
 */
#include "sqlconnection.h"
#include "changepeers.h"
#include "sqlitefile.h"
#include "tdm.h"
#include "gridquery.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace {
// Shared by every SqlConnection, so each one gets its own Qt connection name; the atomic add keeps
// the names distinct across threads.
QAtomicInt g_connCounter;
}

// Tries the database text, then the overall text, then the driver text, each trimmed; the result
// is empty only when all three are empty.
QString SqlEngineText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

void ThrowSqlError(const QSqlError &e, const SqlDialect &d)
{
    QString text = SqlEngineText(e);
    // A full disk (SQLITE_FULL, PostgreSQL disk_full) is said in words the
    // user can act on; the engine's text follows.
    const QString code = e.nativeErrorCode();
    // Code "13" is checked only for the local engine and "53100" only for the server, with the
    // text test as a further way in. For example, code 13 with text "database or disk is full"
    // becomes DiskFullMessage() followed by that text in full-width parentheses.
    if ((!d.isNetwork() && code == QLatin1String("13")) || (d.isNetwork() && code == QLatin1String("53100"))
        || IsDiskFullError(text))
        text = DiskFullMessage() + QStringLiteral("（") + text + QStringLiteral("）");
    DbError err(text);
    // Both flags come from the dialect's reading of the error, so callers can retry a conflict or
    // report a number that was taken meanwhile.
    err.retryable = d.isRetryable(e);
    err.uniqueViolation = d.isUniqueViolation(e);
    throw err;
}

// --- statements prepared once ---------------------------------------------------

SqlStatement::SqlStatement(SqlConnection &conn, const QString &sql)
    : m_q(conn.m_db), m_conn(&conn), m_writes(WrittenTable(sql))
{
    // A closed connection throws its own not-open message before anything is prepared.
    conn.checkOpen();
    m_q.setForwardOnly(true);
    // Preparing here makes a bad statement fail when it is constructed, not at its first run.
    if (!m_q.prepare(sql))
        ThrowSqlError(m_q.lastError(), conn.dialect());
}

SqlStatement &SqlStatement::bind(const QString &name, const QVariant &v)
{
    // A missing leading colon is added, so bind("sCode", v) and bind(":sCode", v) bind the same
    // parameter.
    m_q.bindValue(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, v);
    return *this;
}

QSqlQuery &SqlStatement::run()
{
    if (!m_q.exec())
        ThrowSqlError(m_q.lastError(), m_conn->dialect());
    // m_writes was worked out once from the SQL; each successful run records it again, so outside
    // a transaction every run sends its own notice.
    if (!m_writes.isEmpty())
        m_conn->recordWrite(m_writes);
    return m_q;
}

// --- the connection -------------------------------------------------------------

SqlConnection::SqlConnection(bool network, const QString &namePrefix, const QString &notOpenMessage)
    : m_dialect(SqlDialect::create(network)),
      m_name(QStringLiteral("%1_%2").arg(namePrefix).arg(g_connCounter.fetchAndAddRelaxed(1))),
      m_notOpenMessage(notOpenMessage)
{
    // Id128 gives 32 hex digits without braces or dashes; the first 12 identify this connection's
    // notices.
    m_notice.sender = QUuid::createUuid().toString(QUuid::Id128).left(12);
}

SqlConnection::~SqlConnection()
{
    // close rolls back any open transaction before the Qt connection is removed.
    close();
}

void SqlConnection::failOpen(const QString &text)
{
    // Releasing this object's handle first lets removeDatabase drop the connection without another
    // reference still holding it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    throw DbError(text);
}

void SqlConnection::openLocal(const QString &file)
{
    // Closing first frees m_name, so the same name can be registered again with addDatabase.
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(file);
    m_localFile = file;
    // A file locked by another program is waited on for up to 30000 ms before the statement fails.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_db.open())
        failOpen(SqlEngineText(m_db.lastError()));
    // Opening does not read the file; a probe shows a locked or damaged file now.
    QString text;
    {
        QSqlQuery probe(m_db);
        // Counting sqlite_master forces a read of the file, so a locked or unreadable file fails
        // here rather than at the first real query.
        if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            // The probe is finished before prepareConnection runs its own statements on the same
            // connection.
            probe.finish();
            m_dialect->prepareConnection(m_db);
            return;
        }
        text = SqlEngineText(probe.lastError());
    }
    m_db.close();
    failOpen(text);
}

void SqlConnection::openServer(const ServerAddress &address, const QString &dbName, int timeoutSec)
{
    close();
    // An empty m_localFile makes sendLocalNotice return at once, so a server connection never
    // sends socket notices.
    m_localFile.clear();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    m_db.setHostName(address.host);
    m_db.setPort(address.port);
    m_db.setUserName(address.user);
    m_db.setPassword(address.password);
    m_db.setDatabaseName(dbName.trimmed());
    // timeoutSec goes to the driver as connect_timeout, in seconds.
    m_db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeoutSec));
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_db.open())
        failOpen(SqlEngineText(m_db.lastError()));
    m_dialect->prepareConnection(m_db);
}

void SqlConnection::close()
{
    if (m_db.isValid()) {
        if (m_inTrans) {
            QSqlQuery q(m_db);
            // The ROLLBACK result is ignored, because closing goes ahead either way.
            q.exec(QStringLiteral("ROLLBACK"));
            m_inTrans = false;
        }
        // The notice and the read-only flag are reset, so a reopened connection starts without
        // leftovers.
        clearNotice();
        m_readOnly = false;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

void SqlConnection::checkOpen() const
{
    if (!m_db.isOpen())
        throw DbError(m_notOpenMessage);
}

namespace {

// Runs a prepared or plain statement on q with the given parameters.
void runOn(QSqlQuery &q, const QString &sql, const SqlParams &params, const SqlDialect &dialect)
{
    // Without parameters the statement runs directly, with no prepare step.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            ThrowSqlError(q.lastError(), dialect);
        return;
    }
    if (!q.prepare(sql))
        ThrowSqlError(q.lastError(), dialect);
    for (const auto &p : params)
        q.bindValue(p.first.startsWith(QLatin1Char(':')) ? p.first : QLatin1Char(':') + p.first, p.second);
    if (!q.exec())
        ThrowSqlError(q.lastError(), dialect);
}

} // namespace

// The returned query is still active; scalar, exists, execCount and rows finish it once they have
// read what they need.
QSqlQuery SqlConnection::exec(const QString &sql, const SqlParams &params)
{
    checkOpen();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    runOn(q, sql, params, *m_dialect);
    // Writes are recorded even inside a transaction: recordWrite only collects them there, and
    // sending waits for the commit.
    const QString written = WrittenTable(sql);
    if (!written.isEmpty())
        recordWrite(written);
    return q;
}

// Unlike exec, this records no write and reads numeric columns as double for display.
QSqlQuery ExecForGrid(SqlConnection &conn, const QString &sql, const SqlParams &params)
{
    if (!conn.isOpen())
        return conn.exec(sql, params); // fails with the connection's own message
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    runOn(q, sql, params, conn.dialect());
    return q;
}

QVariant SqlConnection::scalar(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    QVariant v;
    // No row gives an invalid QVariant; further rows and columns are ignored.
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

bool SqlConnection::exists(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    const bool found = q.next();
    q.finish();
    return found;
}

int SqlConnection::execCount(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    // Qt gives -1 here when the driver cannot tell how many rows were affected.
    int n = q.numRowsAffected();
    q.finish();
    return n;
}

QList<QVariantMap> SqlConnection::rows(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    QList<QVariantMap> out;
    QSqlRecord rec = q.record();
    QStringList names;
    // Names are lowered once. Duplicate names collapse into one key, so "SELECT a.id, b.id" gives
    // one "id" holding b's value.
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i).toLower();
    while (q.next()) {
        QVariantMap m;
        for (int i = 0; i < names.size(); ++i)
            m.insert(names[i], q.value(i));
        out << m;
    }
    q.finish();
    return out;
}

// --- transactions ---------------------------------------------------------------

void SqlConnection::beginTransaction(bool readOnly)
{
    // A second begin on the same connection throws the busy message, so transactions never nest.
    if (m_inTrans)
        throw DbError(QStringLiteral("系统正忙。。。请稍后再试。"));
    if (!readOnly) {
        // Whether anybody will hear this transaction's notice is asked now:
        // inside the transaction a failed question would spoil it.
        if (m_dialect->isNetwork() && noticesOn())
            ServerPeersListen(*this);
        exec(m_dialect->beginTransaction()).finish();
    } else {
        // Set before the begin statements, so the catch can run the dialect's end statement even
        // when only some of them ran; recordWrite also ignores writes while this is set.
        m_readOnly = true;
        try {
            for (const QString &sql : m_dialect->beginReadOnlyTransaction())
                exec(sql).finish();
        } catch (...) {
            endReadOnly();
            throw;
        }
    }
    // Set only after every begin statement succeeded; a throw above leaves the connection outside
    // a transaction.
    m_inTrans = true;
}

void SqlConnection::endReadOnly()
{
    // The early return makes the call harmless after any commit or rollback.
    if (!m_readOnly)
        return;
    m_readOnly = false;
    const QString sql = m_dialect->endReadOnlyTransaction();
    // Skipped when the dialect has no end statement or the connection has already closed.
    if (!sql.isEmpty() && m_db.isOpen()) {
        QSqlQuery q(m_db);
        q.exec(sql);
    }
}

void SqlConnection::commitTransaction()
{
    if (!m_inTrans)
        return;
    QSqlQuery q(m_db);
    bool ok = true;
    QSqlError e;
    // The server sends a notice of the transaction only when it commits.
    if (m_dialect->isNetwork() && !m_notice.isEmpty() && noticesOn() && ServerPeersListen(*this)) {
        q.prepare(QStringLiteral("SELECT pg_notify(:c, :p)"));
        q.bindValue(QStringLiteral(":c"), ChangeChannel());
        q.bindValue(QStringLiteral(":p"), QString::fromUtf8(m_notice.encode()));
        ok = q.exec();
        if (!ok)
            e = q.lastError();
        q.finish();
    }
    // COMMIT is tried only when the notify succeeded; a failed notify ends in the rollback below.
    if (ok && !q.exec(QStringLiteral("COMMIT"))) {
        ok = false;
        e = q.lastError();
    }
    // State is cleared before throwing, so the connection can begin a new transaction after the
    // error.
    if (!ok) {
        QSqlQuery r(m_db);
        r.exec(QStringLiteral("ROLLBACK"));
        m_inTrans = false;
        clearNotice();
        endReadOnly();
        ThrowSqlError(e, *m_dialect);
    }
    m_inTrans = false;
    endReadOnly();
    // SQLite has no notify, so the local notice is sent only after COMMIT has succeeded.
    if (!m_dialect->isNetwork())
        sendLocalNotice();
    clearNotice();
}

void SqlConnection::clearNotice()
{
    m_notice.tables.clear();
    m_notice.bills.clear();
    m_notice.products.clear();
    m_notice.warehouses.clear();
    m_notice.partial = false;
    m_noticeKeys.clear();
}

void SqlConnection::noteChange(const DataChange &details)
{
    // With notices off nothing is collected, so a commit sends nothing.
    if (!noticesOn())
        return;
    for (const QString &t : details.tables)
        m_notice.addTable(t);
    // A notice holds a few hundred names at most (its text is short); a
    // larger posting says only that more changed.
    constexpr int MostNames = 1000;
    // Keys are prefixed by kind, so bill "12" and product "12" both count once. With 1000 keys
    // held, every later new bill or product sets partial instead of being named.
    auto add = [this](QStringList &list, const QString &key, const QString &value) {
        if (value.isEmpty() || m_noticeKeys.contains(key))
            return;
        if (m_noticeKeys.size() >= MostNames) {
            m_notice.partial = true;
            return;
        }
        m_noticeKeys.insert(key);
        list << value;
    };
    for (const QString &b : details.bills)
        add(m_notice.bills, QLatin1Char('b') + b, b);
    for (const QString &p : details.products)
        add(m_notice.products, QLatin1Char('p') + p, p);
    for (int w : details.warehouses) {
        const QString key = QLatin1Char('w') + QString::number(w);
        if (!m_noticeKeys.contains(key) && m_noticeKeys.size() < MostNames) {
            m_noticeKeys.insert(key);
            m_notice.warehouses << w;
        }
    }
    // The caller's partial flag is kept as well.
    m_notice.partial = m_notice.partial || details.partial;
}

void SqlConnection::recordWrite(const QString &table)
{
    // A read-only transaction and notices switched off both collect nothing.
    if (m_readOnly || !noticesOn())
        return;
    m_notice.addTable(table);
    // Inside a transaction the table only joins the notice, which commitTransaction sends.
    if (m_inTrans)
        return;
    // A statement outside a transaction has committed by now.
    if (m_dialect->isNetwork()) {
        // When nobody listens, the collected notice is dropped rather than sent.
        if (!ServerPeersListen(*this)) {
            clearNotice();
            return;
        }
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT pg_notify(:c, :p)"));
        q.bindValue(QStringLiteral(":c"), ChangeChannel());
        q.bindValue(QStringLiteral(":p"), QString::fromUtf8(m_notice.encode()));
        q.exec(); // a lost notice costs the others a prompt, not data
    } else {
        sendLocalNotice();
    }
    clearNotice();
}

void SqlConnection::sendLocalNotice()
{
    // Sends only when there is something to tell, a local file, notices on, and a listener
    // reported for that file.
    if (m_notice.isEmpty() || m_localFile.isEmpty() || !noticesOn() || !LocalPeersListen(m_localFile, m_ownSocket))
        return;
    SendLocalNotice(m_localFile, m_ownSocket, m_notice.encode());
}

void SqlConnection::rollbackTransaction()
{
    if (!m_inTrans)
        return;
    // Cleared before ROLLBACK, so the connection leaves the transaction even if the statement
    // fails.
    m_inTrans = false;
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    clearNotice();
    endReadOnly();
}

DbTransaction::DbTransaction(SqlConnection &conn, Mode mode) : m_conn(conn)
{
    // If begin throws, the constructor fails and the destructor never runs, so no rollback is
    // tried.
    m_conn.beginTransaction(mode == ReadOnly);
}

DbTransaction::DbTransaction(Tdm &dm, Mode mode) : DbTransaction(dm.conn(), mode) {}

DbTransaction::~DbTransaction()
{
    // Exceptions are swallowed, because a throwing destructor during stack unwinding would end the
    // program.
    if (!m_done) {
        try {
            m_conn.rollbackTransaction();
        } catch (...) {
        }
    }
}

void DbTransaction::commit()
{
    // If commit throws, m_done stays false and the destructor rolls back, which does nothing
    // because commitTransaction has already cleared m_inTrans.
    m_conn.commitTransaction();
    m_done = true;
}
