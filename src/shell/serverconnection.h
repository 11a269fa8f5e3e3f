#pragma once
// The server connection settings (section Servercfg of SysSet.ini) as the
// server connection dialog shows and saves them, and a trial connection with
// typed values that tells what failed. The password is passed around only in
// memory: no message, log line or error text carries it.
#include "foundation/outcome.h"

#include <QString>

struct RuntimeVars;

inline constexpr int LinkLan = 1; // fixed server address
inline constexpr int LinkWan = 2; // address from the lookup service

struct ServerDialogValues {
    int LinkFlag = LinkLan;
    QString ServerIP;    // with LinkLan
    QString WanUser;     // with LinkWan
    QString WanPassword; // with LinkWan, in clear (stored as Base64)
    QString ServerPort;
    QString LoginNetName;
    QString PWD;
};

// Values for a dialog opening on the file of vars: port "9296", user "sa",
// address "127.0.0.1" and an empty password when absent; the lookup password
// decoded from Base64.
ServerDialogValues LoadServerDialogValues(const RuntimeVars &vars);

// The first check of the chosen link kind that the boxes fail: a warning
// naming the box it is about ("edtIP", "edtPort", "edtName", "edtWanUser",
// "edtWanPSW"); a silent done when none fails.
Outcome CheckServerDialogValues(const ServerDialogValues &values);
inline const QString ServerSavedText = QStringLiteral("服务器配置信息保存成功，请重新启动本软件。");
// Checks the boxes of the chosen link kind and writes the keys of that kind
// (values trimmed) to SysSet.ini; nothing is written when a check fails.
// Done with ServerSavedText, or the check's warning, or an error when the
// file cannot be written.
Outcome SaveServerDialogValues(const RuntimeVars &vars, const ServerDialogValues &values);

enum class ServerTestResult {
    Ok,
    LookupFailed,    // the address lookup service gave no address
    Unreachable,     // nothing answers at address and port
    LoginRefused,    // the server refused the user name or password
    DatabaseMissing, // logged in, but the account-set database does not exist
};
// Tries to reach the server with the boxes' values and to open the
// database dbName; nothing is saved. timeoutSec bounds each step. Done with
// a tip when the account set opens, else a warning with the engine's
// reason; result, when given, receives which step failed.
Outcome TestServerConnection(const ServerDialogValues &values, const QString &webUrl, const QString &dbName,
                             int timeoutSec = 5, ServerTestResult *result = nullptr);
