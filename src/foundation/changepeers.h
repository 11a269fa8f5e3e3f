#pragma once
// Whether anybody else would hear a change notice. A program that works alone
// on its account set sends nothing: on a local file one look at the peer
// folder's time stamp answers, on a server one look at the server's sessions
// every few seconds (and at once when another program says it has started
// listening).
#include <QString>

class SqlConnection;

// Whether a program other than the one listening on `ownSocket` listens on
// the local account-set file. The folder is listed again only when its time
// stamp changed since the last listing.
bool LocalPeersListen(const QString &accountSetFile, const QString &ownSocket);

// Whether another program listens on the server's change channel of the
// connection's database. Asked of the server at most every PeerCheckMs and
// never inside a transaction (the connection asks before it begins one); an
// error counts as yes (a notice too many costs nothing but a prompt).
bool ServerPeersListen(SqlConnection &conn);
inline constexpr int PeerCheckMs = 2000;

// The listener of the connection named `connectionName` is the server
// session `backendPid` (0: none); it is not counted as another program.
void SetOwnServerListener(const QString &connectionName, int backendPid);
// Another program has started listening: the connection's next commit
// sends its notice without asking the server.
void NoteServerPeer(const QString &connectionName);
