/*
 * Describes a committed data change as a small JSON notice and carries notices between programs
 * that work on the same account set. On a local file they travel over sockets in a private
 * per-file folder; in network mode they go over the server channel kucun_changes. DataChange
 * collects the tables, bills, products and warehouses touched, and drops detail to fit
 * MaxNoticeBytes. ChangeListener opens a local server or a second server connection and emits
 * changed() for each notice another program sent. WrittenTable and the bill helpers let writers
 * work out what a notice should hold.
 */
#include "datachanges.h"

#include "changepeers.h"
#include "settings.h"
#include "sqlconnection.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSqlDriver>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

// --- the change --------------------------------------------------------------

void DataChange::addTable(const QString &table)
{
    // Tables are kept lowercased, unique and sorted, so two changes over the same tables encode
    // alike; an empty name is ignored.
    const QString t = table.toLower();
    if (t.isEmpty() || tables.contains(t))
        return;
    tables.insert(std::lower_bound(tables.begin(), tables.end(), t), t);
}

bool DataChange::touches(const QStringList &watchedTables) const
{
    // An empty watch list means any table is of interest, so only a change with no tables fails.
    if (watchedTables.isEmpty())
        return !tables.isEmpty();
    for (const QString &w : watchedTables)
        if (tables.contains(w.toLower()))
            return true;
    return false;
}

bool DataChange::mayConcernBill(const QString &headerTable, const QString &billCode) const
{
    if (billCode.isEmpty())
        return false;
    if (bills.contains(billCode))
        return true;
    const QString header = headerTable.toLower();
    // Without a matching code, the bill may still be concerned when the notice lost its bill list
    // (none listed, or partial) and its header or line table was written. Example: headerTable
    // SXCH with tables {sxch_2} and no bills returns true.
    return (bills.isEmpty() || partial) && (tables.contains(header) || tables.contains(header + QStringLiteral("_2")));
}

namespace {

QJsonArray toArray(const QStringList &list)
{
    QJsonArray a;
    for (const QString &s : list)
        a.append(s);
    return a;
}

QStringList fromArray(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        if (e.isString())
            out << e.toString();
    return out;
}

QByteArray encodeObject(const DataChange &c, bool withProducts, bool withBills)
{
    QJsonObject o;
    // One-letter keys keep notices small; t, the table list, is always written.
    o.insert(QStringLiteral("t"), toArray(c.tables));
    if (withBills && !c.bills.isEmpty())
        o.insert(QStringLiteral("b"), toArray(c.bills));
    if (withProducts && !c.products.isEmpty())
        o.insert(QStringLiteral("p"), toArray(c.products));
    if (withProducts && !c.warehouses.isEmpty()) {
        QJsonArray w;
        for (int id : c.warehouses)
            w.append(id);
        o.insert(QStringLiteral("w"), w);
    }
    // more marks that detail was left out, either by the sender's partial flag or by the dropping
    // in encode.
    if (c.partial || !withProducts || !withBills)
        o.insert(QStringLiteral("more"), true);
    if (!c.sender.isEmpty())
        o.insert(QStringLiteral("s"), c.sender);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray DataChange::encode() const
{
    // Detail is given up step by step until the notice fits: first products and warehouses, then
    // bill codes. The table list is always kept, so the last form can still exceed MaxNoticeBytes.
    QByteArray text = encodeObject(*this, true, true);
    if (text.size() > MaxNoticeBytes)
        text = encodeObject(*this, false, true);
    if (text.size() > MaxNoticeBytes)
        text = encodeObject(*this, false, false);
    return text;
}

DataChange DataChange::decode(const QByteArray &notice)
{
    DataChange c;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(notice, &err);
    // Malformed text yields an empty change, which onNotice ignores.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return c;
    const QJsonObject o = doc.object();
    // Tables go through addTable, so a received list ends up lowercased, deduplicated and sorted
    // whatever the sender did.
    for (const QString &t : fromArray(o.value(QStringLiteral("t"))))
        c.addTable(t);
    c.bills = fromArray(o.value(QStringLiteral("b")));
    c.products = fromArray(o.value(QStringLiteral("p")));
    // Entries that are not numbers are skipped.
    for (const QJsonValue &w : o.value(QStringLiteral("w")).toArray())
        if (w.isDouble())
            c.warehouses << w.toInt();
    c.partial = o.value(QStringLiteral("more")).toBool();
    c.sender = o.value(QStringLiteral("s")).toString();
    return c;
}

QStringList BillTables()
{
    // Each bill has a header table and a _2 line table; StoredBillState and StoredBillDigest
    // accept only the header names.
    return {QStringLiteral("sxch"),   QStringLiteral("sxch_2"), QStringLiteral("kcpd"),
            QStringLiteral("kcpd_2"), QStringLiteral("ckdb"),   QStringLiteral("ckdb_2")};
}

QStringList MasterTables()
{
    return {QStringLiteral("zlspclass"),  QStringLiteral("zlspinfo"), QStringLiteral("zlcustom"),
            QStringLiteral("zlemployee"), QStringLiteral("zlckinfo"), QStringLiteral("zlspcolor"),
            QStringLiteral("zlsppinpai"), QStringLiteral("zlkg"),     QStringLiteral("zldw"),
            QStringLiteral("zlinouttype")};
}

QStringList StockTables()
{
    return BillTables() + QStringList{QStringLiteral("stockinfo"), QStringLiteral("zlspinfo"),
                                      QStringLiteral("zlspclass"), QStringLiteral("zlckinfo"),
                                      QStringLiteral("zlcustom"),  QStringLiteral("zlemployee")};
}

StoredBill StoredBillState(SqlConnection &conn, const QString &headerTable, const QString &billCode)
{
    // The table name comes from the program; only the bill tables are read.
    const QString table = headerTable.toLower();
    // The name is spliced into the SQL text, so only the listed header tables get past this check;
    // any other name counts as Draft.
    if (!BillTables().contains(table) || table.endsWith(QStringLiteral("_2")))
        return StoredBill::Draft;
    const QVariant state =
        conn.scalar(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM %2 WHERE BillCode = :c")
                        .arg(conn.dialect().isTrue(QStringLiteral("IsSH")), table),
                    {{QStringLiteral(":c"), billCode}});
    // No row gives an invalid value, meaning the bill is not stored.
    if (!state.isValid())
        return StoredBill::Missing;
    return state.toInt() != 0 ? StoredBill::Approved : StoredBill::Draft;
}

QByteArray StoredBillDigest(SqlConnection &conn, const QString &headerTable, const QString &billCode)
{
    const QString table = headerTable.toLower();
    if (!BillTables().contains(table) || table.endsWith(QStringLiteral("_2")))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const SqlParams code{{QStringLiteral(":c"), billCode}};
    // Each column adds its name, its value and a zero byte, and each row a newline, so
    // neighbouring values cannot run together. Null has its own marker, so it differs from an
    // empty string. QVariantMap iterates in key order, so column order does not change the digest.
    auto add = [&hash](const QList<QVariantMap> &rows) {
        for (const QVariantMap &row : rows) {
            for (auto it = row.begin(); it != row.end(); ++it) {
                hash.addData(it.key().toUtf8());
                hash.addData(it.value().isNull() ? QByteArray("\x01null") : it.value().toString().toUtf8());
                hash.addData(QByteArray(1, '\0'));
            }
            hash.addData(QByteArray(1, '\n'));
        }
    };
    add(conn.rows(QStringLiteral("SELECT * FROM %1 WHERE BillCode = :c").arg(table), code));
    // The separator keeps header rows apart from line rows, and ordering lines by SH makes the
    // digest independent of row order.
    hash.addData(QByteArray("--lines--"));
    add(conn.rows(QStringLiteral("SELECT * FROM %1_2 WHERE BillCode = :c ORDER BY SH").arg(table), code));
    return hash.result();
}

QString ChangeChannel()
{
    return QStringLiteral("kucun_changes");
}

QString WrittenTable(const QString &sql)
{
    // Only the statement's first words are looked at: a write of this
    // program starts with its verb.
    int i = 0;
    const int n = int(sql.size());
    auto skipSpace = [&] {
        while (i < n && sql.at(i).isSpace())
            ++i;
    };
    auto word = [&] {
        skipSpace();
        const int start = i;
        // Dots and quotes are read as part of a word, so a quoted or schema-qualified name stays
        // one word.
        while (i < n
               && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('.')
                   || sql.at(i) == QLatin1Char('"')))
            ++i;
        return sql.mid(start, i - start).toUpper();
    };
    // Examples: "update zlspinfo set ..." gives zlspinfo; INSERT OR REPLACE INTO main."StockInfo"
    // gives stockinfo once the quotes and the schema part are dropped; a SELECT gives an empty
    // name.
    const QString verb = word();
    QString table;
    if (verb == QLatin1String("UPDATE")) {
        table = word();
        if (table == QLatin1String("OR")) { // UPDATE OR REPLACE t
            word();
            table = word();
        }
    } else if (verb == QLatin1String("DELETE")) {
        if (word() == QLatin1String("FROM"))
            table = word();
    } else if (verb == QLatin1String("INSERT") || verb == QLatin1String("REPLACE")) {
        QString next = word();
        if (next == QLatin1String("OR")) { // INSERT OR REPLACE INTO t
            word();
            next = word();
        }
        if (next == QLatin1String("INTO"))
            table = word();
    }
    table.remove(QLatin1Char('"'));
    const int dot = int(table.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        table = table.mid(dot + 1);
    return table.toLower();
}

// --- programs on one local file ----------------------------------------------

QString LocalPeerFolder(const QString &accountSetFile)
{
    // The runtime folder is preferred; without one, a per-user folder under the temp path with the
    // uid in its name is used.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath() + QStringLiteral("/kucun-") + QString::number(getuid());
    else
        base += QStringLiteral("/kucun");
    QFileInfo fi(accountSetFile);
    // The canonical path is used when the file exists, so links and relative paths to one file map
    // to one folder. That folder is named by the first 16 hex digits of the path's SHA-1.
    const QString canonical = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return base + QLatin1Char('/') + QString::fromLatin1(hash);
}

namespace {

// Creates the folder (and its parent) for the owner alone; false when it
// exists with another owner or wider rights (another user could then read
// or plant sockets there).
bool ensurePrivateFolder(const QString &folder)
{
    const QString parent = QFileInfo(folder).absolutePath();
    // The parent is handled first, then the folder; a folder made here is limited to its owner
    // before it is checked.
    for (const QString &dir : {parent, folder}) {
        if (!QFileInfo::exists(dir)) {
            if (!QDir().mkdir(dir))
                return false;
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QFileInfo fi(dir);
        // An existing folder must be a directory owned by this user with no group or other rights,
        // or no socket is placed there.
        if (!fi.isDir() || fi.ownerId() != getuid())
            return false;
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther;
        if (fi.permissions() & others)
            return false;
    }
    return true;
}

} // namespace

void SendLocalNotice(const QString &accountSetFile, const QString &ownSocket, const QByteArray &notice)
{
    const QString folder = LocalPeerFolder(accountSetFile);
    const QFileInfo fi(folder);
    // With no usable folder nobody listens, and nothing is sent.
    if (!fi.isDir() || fi.ownerId() != getuid())
        return;
    const QStringList peers = QDir(folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : peers) {
        const QString path = folder + QLatin1Char('/') + name;
        // The program's own socket is skipped, so it does not hear its own notice.
        if (path == ownSocket)
            continue;
        QLocalSocket socket;
        socket.connectToServer(path);
        // Each peer gets half a second to accept, so one slow peer delays the writer by at most
        // that much.
        if (!socket.waitForConnected(500)) {
            // Nobody listens there any more: the program ended without
            // removing its socket.
            if (socket.error() == QLocalSocket::ConnectionRefusedError
                || socket.error() == QLocalSocket::ServerNotFoundError)
                QFile::remove(path);
            continue;
        }
        // One notice per line: the receiver splits with canReadLine, and compact JSON holds no raw
        // newline.
        socket.write(notice + '\n');
        socket.waitForBytesWritten(500);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(100);
    }
}

// --- hearing -----------------------------------------------------------------

struct ChangeListener::Private {
    RuntimeVars vars;
    // The program's main connection, not owned here; it supplies the sender name and is told the
    // local socket path.
    SqlConnection *own = nullptr;
    bool network = false;
    bool listening = false;
    // Set when listening failed or broke, so that the next successful subscribe emits resumed().
    bool lost = false;
    // server
    std::unique_ptr<SqlConnection> serverConn;
    QTimer *health = nullptr;
    // local file
    QString file;
    QLocalServer *server = nullptr;
};

namespace {
// Numbers each local socket of this process, so two listeners in one program get different paths.
QAtomicInt g_socketCounter;
}

ChangeListener::ChangeListener(const RuntimeVars &vars, SqlConnection &own, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    // Registered so that changed(DataChange) can be delivered through queued connections.
    qRegisterMetaType<DataChange>();
    d->own = &own;
    setVars(vars);
    d->health = new QTimer(this);
    // In network mode the timer checks the listening connection every 5 s and subscribes again
    // after a loss.
    d->health->setInterval(5000);
    connect(d->health, &QTimer::timeout, this, &ChangeListener::checkServer);
}

void ChangeListener::setVars(const RuntimeVars &vars)
{
    d->vars = vars;
    d->network = vars.IsNetworkMode();
    d->file = Tdm::accountSetFile(vars.AppPath, vars.CurDBName);
}

ChangeListener::~ChangeListener()
{
    stop();
}

void ChangeListener::setHealthInterval(int ms)
{
    d->health->setInterval(ms);
}

bool ChangeListener::isListening() const
{
    return d->listening;
}

bool ChangeListener::subscribe()
{
    try {
        // A second connection, named kucun_listen, used only for notifications and kept open as
        // long as the subscription lasts.
        d->serverConn = std::make_unique<SqlConnection>(true, QStringLiteral("kucun_listen"));
        Tdm::openDatabase(*d->serverConn, d->vars, d->vars.CurDBName);
    } catch (const DbError &) {
        d->serverConn.reset();
        return false;
    }
    try {
        // Named, so that an administrator sees what the extra connection is.
        d->serverConn->exec(QStringLiteral("SET application_name = 'kucun-listen'"));
    } catch (const DbError &) {
    }
    QSqlDriver *driver = d->serverConn->database().driver();
    // On failure the connection is dropped, so the next checkServer starts from scratch.
    if (!driver->subscribeToNotification(ChangeChannel())) {
        d->serverConn.reset();
        return false;
    }
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString &name, QSqlDriver::NotificationSource, const QVariant &payload) {
                if (name == ChangeChannel())
                    onNotice(payload.toString().toUtf8());
            });
    // The other programs send notices only while somebody listens: they
    // learn of this listener from the server's sessions and, at once, from a
    // greeting (a notice that names no table).
    try {
        // The listener's own server pid is recorded, so ServerPeersListen does not count this
        // program's listener as another program.
        SetOwnServerListener(d->own->database().connectionName(),
                             d->serverConn->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt());
        // The greeting carries a sender and no tables, which makes other programs note a peer at
        // once.
        DataChange hello;
        hello.sender = d->own->noticeSender();
        d->serverConn->exec(
            QStringLiteral("SELECT pg_notify(:c, :p)"),
            {{QStringLiteral(":c"), ChangeChannel()}, {QStringLiteral(":p"), QString::fromUtf8(hello.encode())}});
    } catch (const DbError &) {
    }
    return true;
}

bool ChangeListener::start()
{
    // Any earlier listener is torn down first, so start can be called again, for example after
    // setVars.
    stop();
    if (d->network) {
        d->listening = subscribe();
        // A failed subscribe marks the listener lost; the health timer keeps retrying and emits
        // resumed() once it succeeds.
        d->lost = !d->listening;
        d->health->start();
        return d->listening;
    }
    const QString folder = LocalPeerFolder(d->file);
    if (!ensurePrivateFolder(folder))
        return false;
    // The path is pid-counter, e.g. 4711-0 for the first listener of process 4711, inside the
    // per-file folder.
    const QString path = folder + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid())
                         + QLatin1Char('-') + QString::number(g_socketCounter.fetchAndAddRelaxed(1));
    // A stale socket file left at the same path would make listen fail.
    QLocalServer::removeServer(path);
    d->server = new QLocalServer(this);
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server->listen(path)) {
        delete d->server;
        d->server = nullptr;
        return false;
    }
    connect(d->server, &QLocalServer::newConnection, this, [this] {
        // All pending connections are taken, and each socket is read at once as well as on
        // readyRead, because a peer may have written before the signal was connected.
        while (QLocalSocket *s = d->server->nextPendingConnection()) {
            auto read = [this, s] {
                while (s->canReadLine())
                    onNotice(s->readLine().trimmed());
            };
            connect(s, &QLocalSocket::readyRead, this, read);
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            read();
        }
    });
    // The main connection learns its own socket path, so the notices it sends skip it.
    d->own->setOwnNoticeSocket(d->server->fullServerName());
    d->listening = true;
    return true;
}

void ChangeListener::stop()
{
    d->health->stop();
    // 0 clears the recorded pid and makes the next peer check ask the server.
    if (d->network)
        SetOwnServerListener(d->own->database().connectionName(), 0);
    if (d->serverConn) {
        // The driver's notification signal is cut before the connection goes, so no notice is
        // handled for a closed connection.
        if (QSqlDriver *driver = d->serverConn->database().driver())
            disconnect(driver, nullptr, this, nullptr);
        d->serverConn.reset();
    }
    if (d->server) {
        d->own->setOwnNoticeSocket(QString());
        d->server->close(); // removes the socket file
        delete d->server;
        d->server = nullptr;
    }
    d->listening = false;
}

void ChangeListener::checkServer()
{
    if (d->listening) {
        try {
            // A trivial query shows whether the connection still works; on error it is discarded
            // and a new subscription is tried at once.
            d->serverConn->scalar(QStringLiteral("SELECT 1"));
            return;
        } catch (const DbError &) {
            if (QSqlDriver *driver = d->serverConn->database().driver())
                disconnect(driver, nullptr, this, nullptr);
            d->serverConn.reset();
            d->listening = false;
            d->lost = true;
        }
    }
    d->listening = subscribe();
    if (d->listening && d->lost) {
        d->lost = false;
        emit resumed();
    }
}

void ChangeListener::onNotice(const QByteArray &notice)
{
    DataChange c = DataChange::decode(notice);
    // The server channel also delivers this program's own commits to its listener; they carry its
    // sender and are ignored.
    if (c.sender == d->own->noticeSender())
        return;
    if (c.isEmpty()) {
        // Another program has started listening.
        if (d->network && !c.sender.isEmpty())
            NoteServerPeer(d->own->database().connectionName());
        return;
    }
    emit changed(c);
}
