#pragma once
// Telling the other programs that work on the same account set what a commit
// changed, and hearing what they changed.
//
// Every statement that writes through a SqlConnection names its table; the
// connection gathers those names for the transaction (a statement outside a
// transaction is its own) and, with the bill numbers, product codes and
// warehouses that a writer added with noteChange(), sends them when the
// transaction commits:
// - on a server, by `pg_notify` on the channel "kucun_changes", inside the
//   transaction, so the others hear of a change only when it is committed;
// - on a local file, after the commit, by a line written to the socket of
//   every other program that has the file open (a folder of sockets per
//   account set, readable by the owner only).
// A notice never holds the data itself. The other side is a ChangeListener.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLocalServer;
class QTimer;
class SqlConnection;
struct RuntimeVars;

// What one commit changed.
struct DataChange {
    QStringList tables;   // lower case, sorted, each once
    QStringList bills;    // bill numbers, when the writer named them
    QStringList products; // product codes, when the writer named them
    QList<int> warehouses;
    // The details were longer than a notice may be and were left out: any
    // bill, product or warehouse of the tables may be concerned.
    bool partial = false;
    // Who sent it (a random id of the sending connection).
    QString sender;

    bool isEmpty() const { return tables.isEmpty(); }
    void addTable(const QString &table);
    // Whether one of the tables (any case) was written; an empty list
    // matches every change.
    bool touches(const QStringList &watchedTables) const;
    // Whether the change may concern this bill: it names it, or it wrote the
    // bill's header table without naming its bills.
    bool mayConcernBill(const QString &headerTable, const QString &billCode) const;

    // The notice text: compact JSON, never longer than MaxNoticeBytes (the
    // details are dropped, and `partial` set, when it would be).
    QByteArray encode() const;
    // An empty change when the text is not a notice.
    static DataChange decode(const QByteArray &notice);
};

// The longest notice (PostgreSQL takes payloads below 8000 bytes).
inline constexpr int MaxNoticeBytes = 7900;
// The tables the pages watch: the bills' headers and lines; master data;
// what stock views and reports read (stock rows, bills, master data).
QStringList BillTables();
QStringList MasterTables();
QStringList StockTables();

// What is stored of a bill now: gone, a draft, or approved. headerTable is
// one of the bill header tables of BillTables().
enum class StoredBill { Missing, Draft, Approved };
StoredBill StoredBillState(SqlConnection &conn, const QString &headerTable, const QString &billCode);
// A digest of everything stored of a bill (its header and lines): equal
// digests, unchanged bill. Empty when the table is not a bill table.
QByteArray StoredBillDigest(SqlConnection &conn, const QString &headerTable, const QString &billCode);

// The server's channel.
QString ChangeChannel();

// The lower-case table a statement writes (INSERT INTO t, UPDATE t,
// DELETE FROM t, REPLACE INTO t), or an empty text.
QString WrittenTable(const QString &sql);

// The folder of the sockets of the programs that have the local account-set
// file open (below the user's runtime or temporary folder, owner only).
QString LocalPeerFolder(const QString &accountSetFile);
// Writes a notice to every socket in the folder but `ownSocket`; removes the
// sockets of programs that are gone. Nothing happens when no other program
// listens.
void SendLocalNotice(const QString &accountSetFile, const QString &ownSocket, const QByteArray &notice);

// Hears the changes other programs commit on the account set of a
// connection. On a server it keeps a connection of its own that listens on
// the channel, checks it every `healthInterval` and opens it again when the
// server dropped it (then says `resumed`, since notices may have been
// missed). On a local file it listens on a socket in the peer folder.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    // vars name the account set and, on a server, where it is; `own` is the
    // connection whose notices are its own (they are not reported).
    ChangeListener(const RuntimeVars &vars, SqlConnection &own, QObject *parent = nullptr);
    ~ChangeListener() override;

    // The account set to listen to from the next start().
    void setVars(const RuntimeVars &vars);
    // Starts listening; false (and nothing heard) when it cannot.
    bool start();
    void stop();
    bool isListening() const;
    // How often the server connection is checked (milliseconds).
    void setHealthInterval(int ms);

signals:
    void changed(const DataChange &change);
    // Listening again after the server connection was lost: changes made
    // meanwhile were not heard.
    void resumed();

private:
    void onNotice(const QByteArray &notice);
    void checkServer();
    bool subscribe();

    struct Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_METATYPE(DataChange)
