/*
 * Tdm owns one named connection that talks either to a local SQLite account-set file or to a
 * server database, chosen by the mode in RuntimeVars. DataModuleCreate connects, upgrades the
 * schema and then loads company and system settings through InitVar; reopen connects again,
 * restarts an existing change listener and upgrades the schema again. For local files,
 * ConnToAccess takes a shared AccountSetLock, kept in a map keyed by the module's address, before
 * opening; close releases it. The remaining methods build codes and read stock, prices and
 * warehouses through the connection's query helpers.
 */
#include "tdm.h"
#include "accountsetlock.h"
#include "addresslookup.h"
#include "datachanges.h"
#include "helpers.h"
#include "inifile.h"
#include "schema.h"
#include "sqlitefile.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace {
// The lock of the local account-set file each data module has open, held
// shared while its connection is open. One thread uses the data modules.
std::map<const Tdm *, AccountSetLock> &fileLocks()
{
    // Entries are added by ConnToAccess and erased only in the destructor, so a lock object
    // outlives close and is reused on the next open.
    static std::map<const Tdm *, AccountSetLock> locks;
    return locks;
}

struct ServerTarget {
    SqlConnection::ServerAddress address;
    QString lookupMessage;
};

// A LinkFlag of 1 takes the configured IP; any other value looks the address up. The lookup
// message is returned rather than thrown, so each caller decides what to do with it. registry only
// controls whether the progress text is shown.
ServerTarget serverTarget(const RuntimeVars &vars, const std::function<void(const QString &)> &progress, bool registry)
{
    IniFile ini(vars.SysSetPath());
    ServerConfig cfg = LoadServerConfig(ini);
    ServerTarget t;
    if (cfg.LinkFlag == 1) {
        t.address.host = cfg.ServerIP.trimmed();
    } else {
        if (registry && progress)
            progress(QStringLiteral("正在登陆禾序IP精灵..."));
        AddressLookupResult r = LookupServerAddress(cfg);
        t.address.host = r.address.trimmed();
        t.lookupMessage = r.errorMessage;
    }
    bool ok = false;
    int port = cfg.ServerPort.trimmed().toInt(&ok);
    // A port that is not an integer, such as "" or "92a6", falls back to 9296.
    t.address.port = ok ? port : 9296;
    t.address.user = cfg.LoginNetName.trimmed();
    t.address.password = cfg.PWD.trimmed();
    return t;
}

} // namespace

Tdm::Tdm(const RuntimeVars &vars, QObject *parent)
    : QObject(parent), m_vars(vars), m_conn(vars.IsNetworkMode(), QStringLiteral("kucun_dm"))
{
    // The setting is read at every commit: switching it off stops the
    // notices at once.
    m_conn.setChangeNotices([this] { return m_vars.ChangeTip; });
}

Tdm::~Tdm()
{
    // The listener refers to the connection, which goes first.
    delete m_changes;
    m_changes = nullptr;
    // Erasing the entry after close destroys the module's lock object, so no entry remains keyed
    // by a freed address.
    close();
    fileLocks().erase(this);
}

AccountSetLock *HeldAccountSetLock(const Tdm &dm)
{
    auto it = fileLocks().find(&dm);
    // std::map keeps element addresses stable across other inserts, so the pointer stays valid
    // until this module is destroyed.
    return it == fileLocks().end() ? nullptr : &it->second;
}

QString Tdm::accountSetFile(const QString &appPath, const QString &dbName)
{
    // No separator is added after appPath, so it must already end with one: "/opt/k/" and " shop "
    // give "/opt/k/data/shop.db".
    return appPath + QStringLiteral("data/") + dbName.trimmed() + QStringLiteral(".db");
}

QString Tdm::registryFile(const QString &appPath)
{
    return appPath + QStringLiteral("data/MultiDB.db");
}

namespace {
// Installs what an account set of an older version lacks (schema.h).
void upgradeSchema(Tdm &dm)
{
    try {
        UpgradeAccountSetSchema(dm.conn());
    } catch (const DbError &e) {
        // Closing before rethrowing also releases the file lock, so a set whose upgrade failed is
        // not left open with an old schema.
        dm.close();
        throw DbError(QStringLiteral("账套结构升级失败，不能打开此账套：") + e.message());
    }
}
} // namespace

void Tdm::DataModuleCreate()
{
    if (m_vars.HelpFile.isEmpty())
        m_vars.HelpFile = m_vars.AppPath + QStringLiteral("help/index.html");
    if (IsNetworkMode())
        ConnToMSSQL2000();
    else
        ConnToAccess();
    upgradeSchema(*this);
    InitVar();
}

void Tdm::ConnToAccess()
{
    const QString file = accountSetFile(m_vars.AppPath, m_vars.CurDBName);
    if (!QFileInfo::exists(file))
        throw DbError(QStringLiteral("账套文件不存在，不能启动应用程序！请您与软件开发商联系 ") + VendorWebAddress
                      + QStringLiteral("。"));
    // Drops any earlier connection and its lock before the new set is taken.
    close();
    AccountSetLock &lock = fileLocks()[this];
    // The lock object is reused for the same file and replaced when the set changes.
    if (lock.accountSetFile() != file)
        lock = AccountSetLock(file);
    // When the shared lock cannot be taken, opening is refused with a message that the set is
    // being restored or compacted.
    if (!lock.isLocked() && !lock.tryLockShared())
        throw DbError(QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n")
                      + QStringLiteral("账套文件正在被其他程序恢复或整理，请稍后再试。"));
    const QString failure = QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n");
    try {
        m_conn.openLocal(file);
    } catch (const DbError &e) {
        throw DbError(failure + e.message());
    }
    // An empty file or another program's database opens as SQLite all the
    // same; without the tables of an account set it cannot be worked on.
    bool isAccountSet = false;
    try {
        // Both tables must be present, compared without regard to case. A failing query leaves
        // isAccountSet false, so it is handled like a foreign file.
        isAccountSet = m_conn
                           .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                                  "lower(name) IN ('zlcompany','zluserinfo')"))
                           .toInt()
                       == 2;
    } catch (const DbError &) {
    }
    if (!isAccountSet) {
        close();
        throw DbError(failure + QStringLiteral("文件“%1”不是本软件的账套文件。").arg(QFileInfo(file).fileName()));
    }
}

void Tdm::ConnToMSSQL2000()
{
    if (progress)
        progress(QStringLiteral("正在准备登陆指定账套..."));
    close();
    ServerTarget t = serverTarget(m_vars, progress, false);
    try {
        // The time limit passed here is 30, against the 15 used by openDatabase and openRegistry.
        m_conn.openServer(t.address, m_vars.CurDBName, 30);
    } catch (const DbError &e) {
        DbError err(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。\r\n") + e.message());
        // The address-lookup message travels with the error, so the caller can show why the lookup
        // failed.
        err.lookupMessage = t.lookupMessage;
        throw err;
    }
}

// Opens another connection with the same settings. Unlike ConnToMSSQL2000, a failed lookup is
// thrown at once; errors from opening are not wrapped, and no file lock is taken for a local set.
void Tdm::openDatabase(SqlConnection &conn, const RuntimeVars &vars, const QString &dbName)
{
    if (vars.IsNetworkMode()) {
        ServerTarget t = serverTarget(vars, {}, false);
        if (!t.lookupMessage.isEmpty())
            throw DbError(t.lookupMessage);
        conn.openServer(t.address, dbName, 15);
        return;
    }
    conn.openLocal(accountSetFile(vars.AppPath, dbName));
}

void Tdm::openRegistry(SqlConnection &conn, const RuntimeVars &vars,
                       const std::function<void(const QString &)> &progress)
{
    if (vars.IsNetworkMode()) {
        ServerTarget t = serverTarget(vars, progress, true);
        if (progress)
            progress(QStringLiteral("正在联接到远程服务器..."));
        try {
            conn.openServer(t.address, QStringLiteral("MutilDB"), 15);
            return;
        } catch (const DbError &e) {
            DbError err(QStringLiteral("连接到远程服务器失败，请点击【确定】按钮，配置服务器信息。") + e.message());
            err.lookupMessage = t.lookupMessage;
            throw err;
        }
    }
    const QString file = registryFile(vars.AppPath);
    // The file is checked first; a missing registry gets the vendor message instead of an empty
    // database being created by the open.
    if (!QFileInfo::exists(file))
        throw DbError(QStringLiteral("账套管理文件不存在，不能启动应用程序！请您与软件开发商联系 ") + VendorWebAddress
                      + QStringLiteral("。"));
    try {
        conn.openLocal(file);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("连接失败：") + e.message());
    }
}

void Tdm::close()
{
    m_conn.close();
    // A closed set is no longer held: another program may restore or
    // compact it (the maintenance steps take it exclusively themselves).
    auto it = fileLocks().find(this);
    if (it != fileLocks().end())
        it->second.unlock();
}

ChangeListener *Tdm::changes()
{
    // There is no listener while change notices are off or no connection is open.
    if (!m_vars.ChangeTip || !m_conn.isOpen())
        return nullptr;
    if (!m_changes) {
        m_changes = new ChangeListener(m_vars, m_conn, this);
        // The listener is created once and kept. A local one that fails to start is discarded, so
        // the next call tries again.
        if (!m_changes->start()) {
            // A server listener keeps trying by itself; a local one cannot.
            if (!IsNetworkMode()) {
                delete m_changes;
                m_changes = nullptr;
            }
        }
    }
    return m_changes;
}

void Tdm::reopen()
{
    if (IsNetworkMode())
        ConnToMSSQL2000();
    else
        ConnToAccess();
    // The listener gets the current vars before it restarts on the new connection.
    if (m_changes) {
        m_changes->setVars(m_vars);
        m_changes->start();
    }
    // A restored backup may come from an older version.
    upgradeSchema(*this);
}

void Tdm::InitVar()
{
    // The fields are cleared first, so a set without a company row leaves them empty rather than
    // keeping the previous set's values.
    m_vars.CompanyName.clear();
    m_vars.CompanyAddr.clear();
    m_vars.CompanyPhone.clear();
    m_vars.CompanyFax.clear();
    m_vars.CompanyMan.clear();
    m_vars.CompanyEmail.clear();
    const auto company = rows(QStringLiteral("SELECT * FROM ZlCompany"));
    if (!company.isEmpty()) {
        const QVariantMap &c = company.first();
        m_vars.CompanyName = c.value(QStringLiteral("companyname")).toString().trimmed();
        m_vars.CompanyAddr = c.value(QStringLiteral("companyaddr")).toString().trimmed();
        m_vars.CompanyPhone = c.value(QStringLiteral("companyphone")).toString().trimmed();
        m_vars.CompanyFax = c.value(QStringLiteral("companyfax")).toString().trimmed();
        m_vars.CompanyMan = c.value(QStringLiteral("companyman")).toString().trimmed();
        m_vars.CompanyEmail = c.value(QStringLiteral("companyemail")).toString().trimmed();
    }
    // Default settings are created before the file is read, so LoadSysSet always finds an ini
    // file.
    CreateDefaultSysSet(m_vars.SysSetPath(), m_vars.AppPath);
    IniFile ini(m_vars.SysSetPath());
    const int dbType = m_vars.DBType;
    LoadSysSet(ini, m_vars);
    // The mode of this run is fixed when the data module is created.
    m_vars.DBType = dbType;
}

// --- codes and lookups --------------------------------------------------------

QString Tdm::nextCode(const QString &table, const QString &column, const QString &head, int counterPos,
                      const QString &sep)
{
    // Master codes (no separator) count whatever their case: a hand-typed
    // "s00050" is S00050 on both engines (SQLite's LIKE ignores case,
    // PostgreSQL's does not). Bill numbers keep their exact form.
    const bool anyCase = sep.isEmpty();
    // For table ZlSpInfo, column SpCode and head "S", the query is SELECT MAX(UPPER(SpCode)) ...
    // LIKE 'S%'.
    const QString col = anyCase ? QStringLiteral("UPPER(%1)").arg(column.trimmed()) : column.trimmed();
    const QString sql =
        QStringLiteral("SELECT MAX(%1) AS MAXNO FROM %2 WHERE %1 LIKE %3")
            .arg(col, table.trimmed(), QuotedStr((anyCase ? head.toUpper() : head) + QStringLiteral("%")));
    const QVariant v = scalar(sql);
    const QString maxNo = v.isNull() ? QString() : v.toString();
    // With no matching code, numbering starts at head + sep + "00001".
    if (maxNo.isEmpty())
        return head + sep + QStringLiteral("00001");
    bool ok = false;
    // MAX compares text, so the counter is the five characters at counterPos: "S00049" gives
    // "00049" and then "S00050". A counter above 99999 gets six digits, because the width given to
    // arg is only a minimum.
    const QString digits = maxNo.mid(counterPos, 5);
    const int n = digits.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return head + sep + QStringLiteral("%1").arg(n + 1, 5, 10, QLatin1Char('0'));
}

QString Tdm::GetAutoCode(const QString &table, const QString &column, const QString &prefix)
{
    if (table.trimmed().isEmpty() || column.trimmed().isEmpty() || prefix.trimmed().isEmpty())
        return QString();
    const QString p = prefix.trimmed();
    return nextCode(table, column, p, p.size(), QString());
}

QString Tdm::GetBillCode(const QString &table, const QString &column, const QString &prefix)
{
    if (table.trimmed().isEmpty() || column.trimmed().isEmpty() || prefix.trimmed().isEmpty())
        return QString();
    // The date in the head makes LIKE match only the current day's bills, so bill numbers start
    // again at 00001 each day.
    const QString head = prefix.trimmed() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // counterPos skips the head and the "-" that follows it.
    return nextCode(table, column, head, head.size() + 1, QStringLiteral("-"));
}

bool Tdm::HaveValue(const QString &table, const QString &column, const QString &value)
{
    // Table and column are names from the program, never typed by a user;
    // anything but a plain name is refused rather than put into the text.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString t = table.trimmed(), c = column.trimmed();
    if (!name.match(t).hasMatch() || !name.match(c).hasMatch())
        throw DbError(QStringLiteral("无效的表名或字段名：%1.%2").arg(t, c));
    return exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1=:sValue LIMIT 1").arg(c, t),
                  {{QStringLiteral(":sValue"), value.trimmed()}});
}

bool Tdm::CheckStock(const QString &spCode, int stockId, Money qty)
{
    const QString count = dialect().checkedCount(QStringLiteral("SpCount"));
    // True when the stock row for this item and warehouse holds less than qty; the dialect
    // supplies the column expression and the bound quantity.
    return exists(
        QStringLiteral("SELECT SpCount FROM StockInfo WHERE SpCode=:sCode AND StockID=:iID AND %1<:sQty LIMIT 1")
            .arg(count),
        {{QStringLiteral(":sCode"), spCode.trimmed()},
         {QStringLiteral(":iID"), stockId},
         {QStringLiteral(":sQty"), dialect().moneyValue(qty)}});
}

Money Tdm::GetCosPrice(const QString &spCode, int stockId)
{
    const QVariant v = scalar(QStringLiteral("SELECT SpMoney FROM StockInfo WHERE StockID=:iID AND SpCode=:sCode"),
                              {{QStringLiteral(":iID"), stockId}, {QStringLiteral(":sCode"), spCode.trimmed()}});
    return Money::fromVariant(v);
}

QString Tdm::GetSpField(const QString &spCode, const QString &column)
{
    const QVariant v =
        scalar(QStringLiteral("SELECT %1 FROM ZlSpInfo WHERE SpCode=:sCode LIMIT 1").arg(column.trimmed()),
               {{QStringLiteral(":sCode"), spCode.trimmed()}});
    // A missing row or a NULL value gives empty text.
    return v.isNull() ? QString() : v.toString();
}

QString Tdm::GetDefaultCK()
{
    // Finds the default warehouse by the name stored in the settings; empty text when no warehouse
    // has that name.
    const auto r = rows(QStringLiteral("SELECT ID, CKName FROM ZlCkInfo WHERE CKName=:sName"),
                        {{QStringLiteral(":sName"), m_vars.DefaultCK}});
    if (r.isEmpty())
        return QString();
    return IdNameText(r.first().value(QStringLiteral("id")).toInt(),
                      r.first().value(QStringLiteral("ckname")).toString());
}

QString Tdm::GetCKInfo(int id)
{
    const auto r =
        rows(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
    if (r.isEmpty())
        return QString();
    return IdNameText(r.first().value(QStringLiteral("id")).toInt(),
                      r.first().value(QStringLiteral("ckname")).toString().trimmed());
}

QList<WarehouseEntry> Tdm::GetWarehouses()
{
    QList<WarehouseEntry> out;
    // Ordered by ID so the list keeps a stable order.
    for (const QVariantMap &r : rows(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo ORDER BY ID")))
        out.append({r.value(QStringLiteral("id")).toInt(), r.value(QStringLiteral("ckname")).toString().trimmed()});
    return out;
}

QString WarehouseEntry::text() const
{
    return IdNameText(id, name);
}
