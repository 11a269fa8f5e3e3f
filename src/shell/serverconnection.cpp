/*
 * Loads, checks and saves the server connection values of the Servercfg section, and runs a trial
 * connection with them. CheckServerDialogValues guards SaveServerDialogValues, so a failed check
 * writes nothing. TestServerConnection works in up to four steps. For the lookup link kind it
 * first asks LookupServerAddress for the host. It then probes the port over TCP and opens the
 * account-set database. If that fails, it opens the server's postgres database to tell a refused
 * login from a missing database. Each trial database connection gets a fresh name from a shared
 * atomic counter.
 */
#include "serverconnection.h"

#include "foundation/addresslookup.h"
#include "foundation/gbk.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTcpSocket>

namespace {
const QString kServercfg = QStringLiteral("Servercfg");
// Gives each trial connection its own name, so repeated or overlapping tests never reuse a name
// already registered with QSqlDatabase.
QAtomicInt g_testCounter;

// Builds the warning that also tells the dialog which box to focus.
Outcome refuse(const QString &text, const QString &field)
{
    return Outcome::warning(text).focusing(field);
}

} // namespace

Outcome CheckServerDialogValues(const ServerDialogValues &v)
{
    // Only the boxes of the chosen link kind are checked, in box order, and the first empty one
    // wins. Text of only spaces counts as empty. The port is not checked as a number here.
    if (v.LinkFlag == LinkWan) {
        if (v.WanUser.trimmed().isEmpty())
            return refuse(QStringLiteral("请输入禾序IP精灵的用户名。"), QStringLiteral("edtWanUser"));
        if (v.WanPassword.trimmed().isEmpty())
            return refuse(QStringLiteral("请输入禾序IP精灵的验证密码。"), QStringLiteral("edtWanPSW"));
    } else {
        if (v.ServerIP.trimmed().isEmpty())
            return refuse(QStringLiteral("服务器名或IP地址不能为空。"), QStringLiteral("edtIP"));
        if (v.ServerPort.trimmed().isEmpty())
            return refuse(QStringLiteral("请输入服务器端口号。"), QStringLiteral("edtPort"));
        if (v.LoginNetName.trimmed().isEmpty())
            return refuse(QStringLiteral("数据库用户名不能为空。默认为：sa"), QStringLiteral("edtName"));
    }
    return Outcome::done();
}

namespace {

int portOf(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Anything that is not a number from 1 to 65535 falls back to 9296, the port
    // LoadServerDialogValues shows by default: " 5432 " gives 5432, while "0", "70000" and "abc"
    // give 9296.
    return ok && port > 0 && port < 65536 ? port : 9296;
}

// Opens (and closes) a connection to one database; empty text on success,
// else the engine's reason.
QString tryDatabase(const QString &host, int port, const QString &user, const QString &password, const QString &dbName,
                    int timeoutSec)
{
    const QString name = QStringLiteral("kucun_servertest_%1").arg(g_testCounter.fetchAndAddRelaxed(1));
    QString reason;
    {
        // The handle lives only in this block, which ends before removeDatabase runs, since Qt
        // removes a connection cleanly only when no handle to it is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        db.setDatabaseName(dbName);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeoutSec));
        if (!db.open()) {
            const QSqlError e = db.lastError();
            // On failure the reason is never empty: the server's text, else Qt's text, else a
            // fixed "unknown" text. So an empty return means the database opened.
            reason = e.databaseText().trimmed();
            if (reason.isEmpty())
                reason = e.text().trimmed();
            if (reason.isEmpty())
                reason = QStringLiteral("未知错误");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}
} // namespace

ServerDialogValues LoadServerDialogValues(const RuntimeVars &vars)
{
    const IniFile ini(vars.SysSetPath());
    ServerDialogValues v;
    v.ServerPort = ini.readString(kServercfg, QStringLiteral("ServerPort"), QStringLiteral("9296"));
    v.LoginNetName = ini.readString(kServercfg, QStringLiteral("LoginNetName"), QStringLiteral("sa"));
    // No password is built into the program: an absent one shows empty.
    v.PWD = ini.readString(kServercfg, QStringLiteral("PWD"));
    // Any stored value other than LinkWan, including a missing key, reads as LinkLan.
    v.LinkFlag = ini.readInteger(kServercfg, QStringLiteral("LinkFlag"), LinkLan) == LinkWan ? LinkWan : LinkLan;
    // Only the keys of the stored link kind are read; the other kind's fields stay empty.
    if (v.LinkFlag == LinkLan) {
        v.ServerIP = ini.readString(kServercfg, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    } else {
        v.WanUser = ini.readString(kServercfg, QStringLiteral("WanUser"));
        v.WanPassword = Base64Decode(ini.readString(kServercfg, QStringLiteral("WanPsw")));
    }
    return v;
}

Outcome SaveServerDialogValues(const RuntimeVars &vars, const ServerDialogValues &v)
{
    const Outcome checked = CheckServerDialogValues(v);
    if (!checked.ok())
        return checked;
    IniFile ini(vars.SysSetPath());
    // Only the chosen kind's keys are written; keys of the other kind stay in the file as they
    // were.
    if (v.LinkFlag == LinkWan) {
        ini.writeInteger(kServercfg, QStringLiteral("LinkFlag"), LinkWan);
        ini.writeString(kServercfg, QStringLiteral("WanUser"), v.WanUser.trimmed());
        ini.writeString(kServercfg, QStringLiteral("WanPsw"), Base64Encode(v.WanPassword.trimmed()));
    } else {
        ini.writeInteger(kServercfg, QStringLiteral("LinkFlag"), LinkLan);
        ini.writeString(kServercfg, QStringLiteral("ServerIP"), v.ServerIP.trimmed());
    }
    ini.writeString(kServercfg, QStringLiteral("ServerPort"), v.ServerPort.trimmed());
    ini.writeString(kServercfg, QStringLiteral("LoginNetName"), v.LoginNetName.trimmed());
    ini.writeString(kServercfg, QStringLiteral("PWD"), v.PWD.trimmed());
    if (!ini.save())
        return Outcome::error(QStringLiteral("写入配置文件失败：") + vars.SysSetPath());
    return Outcome::done(ServerSavedText);
}

Outcome TestServerConnection(const ServerDialogValues &v, const QString &webUrl, const QString &dbName, int timeoutSec,
                             ServerTestResult *result)
{
    const auto failed = [result](ServerTestResult why, const QString &text) {
        if (result)
            *result = why;
        return Outcome::warning(text);
    };
    // Set to Ok up front so a successful test leaves Ok; each failure overwrites it through
    // failed.
    if (result)
        *result = ServerTestResult::Ok;
    QString host = v.ServerIP.trimmed();
    if (v.LinkFlag == LinkWan) {
        ServerConfig cfg;
        cfg.WEBURL = webUrl.trimmed().isEmpty() ? DefaultWebUrl : webUrl.trimmed();
        cfg.WanUser = v.WanUser.trimmed();
        // The lookup receives the password Base64 encoded, the same form as the stored WanPsw key.
        cfg.WanPsw = Base64Encode(v.WanPassword.trimmed());
        // timeoutSec is turned into milliseconds here and for the TCP wait. With the two database
        // attempts, the whole test can take up to four such timeouts.
        const AddressLookupResult r = LookupServerAddress(cfg, timeoutSec * 1000);
        if (!r.ok()) {
            return failed(ServerTestResult::LookupFailed, QStringLiteral("没有取得服务器地址：") + r.errorMessage);
        }
        host = r.address.trimmed();
    }
    const int port = portOf(v.ServerPort);
    const QString where = host + QLatin1Char(':') + QString::number(port);

    {
        // The bare TCP probe runs first, so an unreachable host or closed port is reported as
        // Unreachable rather than as a database error. abort drops the connection at once.
        QTcpSocket socket;
        socket.connectToHost(host, quint16(port));
        if (!socket.waitForConnected(timeoutSec * 1000)) {
            return failed(ServerTestResult::Unreachable,
                          QStringLiteral("连接测试失败：无法连接到服务器 %1，请检查服务器地址和端口号，"
                                         "并确认服务器已经启动。\n原因：%2")
                              .arg(where, socket.errorString()));
        }
        socket.abort();
    }

    const QString user = v.LoginNetName.trimmed();
    const QString password = v.PWD.trimmed();
    const QString target = dbName.trimmed();
    const QString reason = tryDatabase(host, port, user, password, target, timeoutSec);
    if (reason.isEmpty())
        return Outcome::done(QStringLiteral("连接测试成功：服务器 %1 上的账套“%2”可以正常登录。").arg(where, target));
    // Whether the login itself works shows on the server's own database.
    const QString loginReason = tryDatabase(host, port, user, password, QStringLiteral("postgres"), timeoutSec);
    // If the postgres database opens, the credentials work, so the account set is missing or not
    // open to this user; otherwise the login itself is taken as refused. Both messages carry the
    // account-set attempt's reason.
    if (loginReason.isEmpty())
        return failed(ServerTestResult::DatabaseMissing,
                      QStringLiteral("连接测试失败：服务器 %1 上没有账套数据库“%2”，或该用户无权打开它。\n原因：%3")
                          .arg(where, target, reason));
    return failed(ServerTestResult::LoginRefused,
                  QStringLiteral("连接测试失败：服务器 %1 拒绝了数据库用户“%2”的登录，请检查用户名和密码。\n原因：%3")
                      .arg(where, user, reason));
}
