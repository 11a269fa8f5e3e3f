#include "changepeers.h"

#include "datachanges.h"
#include "sqlconnection.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// --- local file ----------------------------------------------------------------

struct FolderListing {
    QString folder;         // the peer folder of the file, worked out once
    QByteArray folderBytes; // the same, as the system names it
    bool listed = false;
    timespec mtime{};    // the folder's time stamp at the listing
    timespec listedAt{}; // when it was listed
    QString own;         // the socket left out when `others` was counted
    bool others = false; // whether the listing holds another socket
};

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

double secondsBetween(const timespec &from, const timespec &to)
{
    return double(to.tv_sec - from.tv_sec) + double(to.tv_nsec - from.tv_nsec) / 1e9;
}

QMutex g_localMutex;
QHash<QString, FolderListing> g_localListings;

// --- server --------------------------------------------------------------------

struct ServerPeers {
    int ownListener = 0;  // backend pid of this connection's own listener
    bool checked = false; // whether `others` holds an answer
    bool others = true;
    QElapsedTimer since; // when `others` was asked
};

QMutex g_serverMutex;
QHash<QString, ServerPeers> g_serverPeers;

} // namespace

bool LocalPeersListen(const QString &accountSetFile, const QString &ownSocket)
{
    if (accountSetFile.isEmpty())
        return false;
    QMutexLocker lock(&g_localMutex);
    FolderListing &l = g_localListings[accountSetFile];
    if (l.folder.isEmpty()) {
        l.folder = LocalPeerFolder(accountSetFile);
        l.folderBytes = QFile::encodeName(l.folder);
    }
    struct stat st {};
    if (::stat(l.folderBytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        l.listed = false;
        return false;
    }
    // A socket added in the same clock tick as the listing would leave the
    // time stamp as it was: a listing made so soon after the last change is
    // not trusted and is made again next time.
    const bool fresh =
        l.listed && l.own == ownSocket && sameTime(st.st_mtim, l.mtime) && secondsBetween(l.mtime, l.listedAt) > 0.05;
    if (!fresh) {
        clock_gettime(CLOCK_REALTIME, &l.listedAt);
        l.mtime = st.st_mtim;
        l.own = ownSocket;
        l.others = false;
        const QStringList sockets = QDir(l.folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        for (const QString &name : sockets)
            if (l.folder + QLatin1Char('/') + name != ownSocket)
                l.others = true;
        l.listed = true;
    }
    return l.others;
}

bool ServerPeersListen(SqlConnection &conn)
{
    const QString name = conn.database().connectionName();
    int own = 0;
    {
        QMutexLocker lock(&g_serverMutex);
        ServerPeers &p = g_serverPeers[name];
        const bool fresh = p.checked && p.since.isValid() && p.since.elapsed() < PeerCheckMs;
        // Inside a transaction a failed question would spoil the transaction:
        // the answer as it stands is used (the start of the transaction asked).
        if (fresh || (conn.inTransaction() && p.checked))
            return p.others;
        if (conn.inTransaction())
            return true;
        own = p.ownListener;
    }
    bool others = true;
    try {
        // Every program's listener names its session "kucun-listen"; the
        // server shows other users' session names too.
        others = conn.exists(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE application_name = 'kucun-listen' "
                                            "AND datname = current_database() AND pid <> :own"),
                             {{QStringLiteral(":own"), own}});
    } catch (const DbError &) {
        others = true;
    }
    QMutexLocker lock(&g_serverMutex);
    ServerPeers &p = g_serverPeers[name];
    p.others = others;
    p.checked = true;
    p.since.start();
    return others;
}

void SetOwnServerListener(const QString &connectionName, int backendPid)
{
    QMutexLocker lock(&g_serverMutex);
    ServerPeers &p = g_serverPeers[connectionName];
    p.ownListener = backendPid;
    p.checked = false;
}

void NoteServerPeer(const QString &connectionName)
{
    QMutexLocker lock(&g_serverMutex);
    ServerPeers &p = g_serverPeers[connectionName];
    p.others = true;
    p.checked = true;
    p.since.start();
}
