#include "tdm.h"
#include "accountsetlock.h"
#include "addresslookup.h"
#include "helpers.h"
#include "inifile.h"
#include "schema.h"
#include "sqlitefile.h"

#include <QAtomicInt>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <map>

namespace {
QAtomicInt g_connCounter;

// The lock of the local account-set file each data module has open, held
// shared while its connection is open. One thread uses the data modules.
std::map<const Tdm *, AccountSetLock> &fileLocks()
{
    static std::map<const Tdm *, AccountSetLock> locks;
    return locks;
}

QString engineText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}


struct ServerTarget {
    QString host;
    int port = 9296;
    QString user;
    QString password;
    QString lookupMessage;
};

ServerTarget serverTarget(const RuntimeVars &vars, const std::function<void(const QString &)> &progress,
                          bool registry)
{
    IniFile ini(vars.SysSetPath());
    ServerConfig cfg = LoadServerConfig(ini);
    ServerTarget t;
    if (cfg.LinkFlag == 1) {
        t.host = cfg.ServerIP.trimmed();
    } else {
        if (registry && progress)
            progress(QStringLiteral("正在登陆禾序IP精灵..."));
        AddressLookupResult r = LookupServerAddress(cfg);
        t.host = r.address.trimmed();
        t.lookupMessage = r.errorMessage;
    }
    bool ok = false;
    int port = cfg.ServerPort.trimmed().toInt(&ok);
    t.port = ok ? port : 9296;
    t.user = cfg.LoginNetName.trimmed();
    t.password = cfg.PWD.trimmed();
    return t;
}

QSqlDatabase openServerDb(const ServerTarget &t, const QString &dbName, const QString &connName, int timeoutSec,
                          const SqlDialect &d)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    db.setHostName(t.host);
    db.setPort(t.port);
    db.setUserName(t.user);
    db.setPassword(t.password);
    db.setDatabaseName(dbName.trimmed());
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeoutSec));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        QString text = engineText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName);
        throw DbError(text);
    }
    d.prepareConnection(db);
    return db;
}

QSqlDatabase openLocalDb(const QString &file, const QString &connName, const SqlDialect &d)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QString text;
    if (db.open()) {
        // Opening does not read the file; a probe shows a locked or damaged file now.
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            probe.finish();
            d.prepareConnection(db);
            return db;
        }
        text = engineText(probe.lastError());
        db.close();
    } else {
        text = engineText(db.lastError());
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName);
    throw DbError(text);
}
} // namespace

void ThrowSqlError(const QSqlError &e, const SqlDialect &d)
{
    QString text = engineText(e);
    // A full disk (SQLITE_FULL, PostgreSQL disk_full) is said in words the
    // user can act on; the engine's text follows.
    const QString code = e.nativeErrorCode();
    if ((!d.isNetwork() && code == QLatin1String("13")) || (d.isNetwork() && code == QLatin1String("53100"))
        || IsDiskFullError(text))
        text = DiskFullMessage() + QStringLiteral("（") + text + QStringLiteral("）");
    DbError err(text);
    err.retryable = d.isRetryable(e);
    err.uniqueViolation = d.isUniqueViolation(e);
    throw err;
}

Tdm::Tdm(const RuntimeVars &vars, QObject *parent)
    : QObject(parent), m_vars(vars), m_dialect(SqlDialect::create(vars.IsNetworkMode()))
{
    m_connName = QStringLiteral("kucun_dm_%1").arg(g_connCounter.fetchAndAddRelaxed(1));
}

Tdm::~Tdm()
{
    close();
    fileLocks().erase(this);
}

AccountSetLock *HeldAccountSetLock(const Tdm &dm)
{
    auto it = fileLocks().find(&dm);
    return it == fileLocks().end() ? nullptr : &it->second;
}

QString Tdm::accountSetFile(const QString &appPath, const QString &dbName)
{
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
        UpgradeAccountSetSchema(dm.ADOCon(), dm.dialect());
    } catch (const DbError &e) {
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
    close();
    AccountSetLock &lock = fileLocks()[this];
    if (lock.accountSetFile() != file)
        lock = AccountSetLock(file);
    if (!lock.isLocked() && !lock.tryLockShared())
        throw DbError(QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n")
                      + QStringLiteral("账套文件正在被其他程序恢复或整理，请稍后再试。"));
    const QString failure = QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\r\n");
    try {
        m_db = openLocalDb(file, m_connName, *m_dialect);
    } catch (const DbError &e) {
        throw DbError(failure + e.message());
    }
    // An empty file or another program's database opens as SQLite all the
    // same; without the tables of an account set it cannot be worked on.
    bool isAccountSet = false;
    {
        QSqlQuery q(m_db);
        isAccountSet = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                             "lower(name) IN ('zlcompany','zluserinfo')"))
                       && q.next() && q.value(0).toInt() == 2;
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
        m_db = openServerDb(t, m_vars.CurDBName, m_connName, 30, *m_dialect);
    } catch (const DbError &e) {
        DbError err(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。\r\n") + e.message());
        err.lookupMessage = t.lookupMessage;
        throw err;
    }
}

QSqlDatabase Tdm::openDatabase(const RuntimeVars &vars, const QString &dbName, const QString &connName)
{
    auto d = SqlDialect::create(vars.IsNetworkMode());
    if (vars.IsNetworkMode()) {
        ServerTarget t = serverTarget(vars, {}, false);
        if (!t.lookupMessage.isEmpty())
            throw DbError(t.lookupMessage);
        return openServerDb(t, dbName, connName, 15, *d);
    }
    return openLocalDb(accountSetFile(vars.AppPath, dbName), connName, *d);
}

QSqlDatabase Tdm::openRegistry(const RuntimeVars &vars, const QString &connName,
                               const std::function<void(const QString &)> &progress)
{
    auto d = SqlDialect::create(vars.IsNetworkMode());
    if (vars.IsNetworkMode()) {
        ServerTarget t = serverTarget(vars, progress, true);
        if (progress)
            progress(QStringLiteral("正在联接到远程服务器..."));
        try {
            return openServerDb(t, QStringLiteral("MutilDB"), connName, 15, *d);
        } catch (const DbError &e) {
            DbError err(QStringLiteral("连接到远程服务器失败，请点击【确定】按钮，配置服务器信息。") + e.message());
            err.lookupMessage = t.lookupMessage;
            throw err;
        }
    }
    const QString file = registryFile(vars.AppPath);
    if (!QFileInfo::exists(file))
        throw DbError(QStringLiteral("账套管理文件不存在，不能启动应用程序！请您与软件开发商联系 ") + VendorWebAddress
                      + QStringLiteral("。"));
    try {
        return openLocalDb(file, connName, *d);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("连接失败：") + e.message());
    }
}

void Tdm::close()
{
    if (m_db.isValid()) {
        if (m_inTrans) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
            m_inTrans = false;
        }
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connName);
    }
    // A closed set is no longer held: another program may restore or
    // compact it (the maintenance steps take it exclusively themselves).
    auto it = fileLocks().find(this);
    if (it != fileLocks().end())
        it->second.unlock();
}

void Tdm::reopen()
{
    if (IsNetworkMode())
        ConnToMSSQL2000();
    else
        ConnToAccess();
    // A restored backup may come from an older version.
    upgradeSchema(*this);
}

void Tdm::InitVar()
{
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
    CreateDefaultSysSet(m_vars.SysSetPath(), m_vars.AppPath);
    IniFile ini(m_vars.SysSetPath());
    const int dbType = m_vars.DBType;
    LoadSysSet(ini, m_vars);
    // The mode of this run is fixed when the data module is created.
    m_vars.DBType = dbType;
}

// --- statements -------------------------------------------------------------

QSqlQuery Tdm::exec(const QString &sql, const SqlParams &params)
{
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("数据库连接未打开。"));
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            ThrowSqlError(q.lastError(), *m_dialect);
        return q;
    }
    if (!q.prepare(sql))
        ThrowSqlError(q.lastError(), *m_dialect);
    for (const auto &p : params)
        q.bindValue(p.first.startsWith(QLatin1Char(':')) ? p.first : QLatin1Char(':') + p.first, p.second);
    if (!q.exec())
        ThrowSqlError(q.lastError(), *m_dialect);
    return q;
}

QVariant Tdm::scalar(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

bool Tdm::exists(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    const bool found = q.next();
    q.finish();
    return found;
}

int Tdm::execCount(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    int n = q.numRowsAffected();
    q.finish();
    return n;
}

QList<QVariantMap> Tdm::rows(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    QList<QVariantMap> out;
    QSqlRecord rec = q.record();
    QStringList names;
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

// --- transactions -----------------------------------------------------------

void Tdm::beginTrans()
{
    if (m_inTrans)
        throw DbError(QStringLiteral("系统正忙。。。请稍后再试。"));
    exec(m_dialect->beginTransaction()).finish();
    m_inTrans = true;
}

void Tdm::commitTrans()
{
    if (!m_inTrans)
        return;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        QSqlError e = q.lastError();
        QSqlQuery r(m_db);
        r.exec(QStringLiteral("ROLLBACK"));
        m_inTrans = false;
        ThrowSqlError(e, *m_dialect);
    }
    m_inTrans = false;
}

void Tdm::rollbackTrans()
{
    if (!m_inTrans)
        return;
    m_inTrans = false;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

// --- codes and lookups --------------------------------------------------------

QString Tdm::nextCode(const QString &table, const QString &column, const QString &head, int counterPos,
                      const QString &sep)
{
    // Master codes (no separator) count whatever their case: a hand-typed
    // "s00050" is S00050 on both engines (SQLite's LIKE ignores case,
    // PostgreSQL's does not). Bill numbers keep their exact form.
    const bool anyCase = sep.isEmpty();
    const QString col = anyCase ? QStringLiteral("UPPER(%1)").arg(column.trimmed()) : column.trimmed();
    const QString sql = QStringLiteral("SELECT MAX(%1) AS MAXNO FROM %2 WHERE %1 LIKE %3")
                            .arg(col, table.trimmed(),
                                 QuotedStr((anyCase ? head.toUpper() : head) + QStringLiteral("%")));
    const QVariant v = scalar(sql);
    const QString maxNo = v.isNull() ? QString() : v.toString();
    if (maxNo.isEmpty())
        return head + sep + QStringLiteral("00001");
    bool ok = false;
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
    const QString head = prefix.trimmed() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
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
    const QString count = m_dialect->checkedCount(QStringLiteral("SpCount"));
    return exists(QStringLiteral("SELECT SpCount FROM StockInfo WHERE SpCode=:sCode AND StockID=:iID AND %1<:sQty LIMIT 1")
                           .arg(count),
                       {{QStringLiteral(":sCode"), spCode.trimmed()},
                        {QStringLiteral(":iID"), stockId},
                        {QStringLiteral(":sQty"), m_dialect->moneyValue(qty)}});
}

Money Tdm::GetCosPrice(const QString &spCode, int stockId)
{
    const QVariant v = scalar(QStringLiteral("SELECT SpMoney FROM StockInfo WHERE StockID=:iID AND SpCode=:sCode"),
                              {{QStringLiteral(":iID"), stockId}, {QStringLiteral(":sCode"), spCode.trimmed()}});
    return Money::fromVariant(v);
}

QString Tdm::GetSpField(const QString &spCode, const QString &column)
{
    const QVariant v = scalar(QStringLiteral("SELECT %1 FROM ZlSpInfo WHERE SpCode=:sCode LIMIT 1").arg(column.trimmed()),
                              {{QStringLiteral(":sCode"), spCode.trimmed()}});
    return v.isNull() ? QString() : v.toString();
}

QString Tdm::GetDefaultCK()
{
    const auto r = rows(QStringLiteral("SELECT ID, CKName FROM ZlCkInfo WHERE CKName=:sName"),
                        {{QStringLiteral(":sName"), m_vars.DefaultCK}});
    if (r.isEmpty())
        return QString();
    return IdNameText(r.first().value(QStringLiteral("id")).toInt(), r.first().value(QStringLiteral("ckname")).toString());
}

QString Tdm::GetCKInfo(int id)
{
    const auto r = rows(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
    if (r.isEmpty())
        return QString();
    return IdNameText(r.first().value(QStringLiteral("id")).toInt(),
                      r.first().value(QStringLiteral("ckname")).toString().trimmed());
}
