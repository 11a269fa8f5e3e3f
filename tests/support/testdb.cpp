/*
 * Builds throw-away account sets for tests on the local file engine or the network server. A set
 * that gets past the server check has its own temporary home with SysSet.ini. The first such set
 * per engine in a process creates a seeded template (a file in its own temporary folder, or a
 * server database named after the process id), and later sets copy it instead of seeding anew.
 * Each set owns the data module opened on its copy and releases it before the server database is
 * dropped.
 */
#include "testdb.h"
#include "foundation/accountsetstore.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTest>

namespace {
QAtomicInt g_seq;
QString g_localTemplate;  // seeded file to copy
QString g_serverTemplate; // seeded server database to copy
QTemporaryDir *g_templateDir = nullptr;

QString uniqueName()
{
    // Process id, the clock's milliseconds modulo 100000 and a per-process counter keep names
    // apart across runs and within one; pid 4242, clock remainder 12345 and the third call give
    // kt_4242_12345_2.
    return QStringLiteral("kt_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000)
        .arg(g_seq.fetchAndAddRelaxed(1));
}
} // namespace

namespace testdb {

void addEngines()
{
    QTest::addColumn<bool>("network");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgres") << true;
}

bool currentNetwork()
{
    // A test without rows has no data tag, and so no network column to read; false then selects
    // the local engine.
    if (!QTest::currentDataTag())
        return false;
    return *static_cast<bool *>(QTest::qData("network", qMetaTypeId<bool>()));
}

void addBillMasters(Tdm &dm, const QStringList &productCodes)
{
    for (int id = 1; id <= 4; ++id)
        dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (:i, :n)"),
                {{QStringLiteral(":i"), id}, {QStringLiteral(":n"), QStringLiteral("仓库%1").arg(id)}});
    for (const QString &code : productCodes)
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpState, SpClass) VALUES (:c, :c, '启用', 0)"),
                {{QStringLiteral(":c"), code}});
}

bool serverAvailable()
{
    return !qEnvironmentVariable("KUCUN_PG_PORT").isEmpty();
}

RuntimeVars prepareHome(const QString &home, bool network)
{
    RuntimeVars v;
    // A trailing slash is ensured because other paths, such as the data folder below, are formed
    // by appending to AppPath.
    v.AppPath = home.endsWith(QLatin1Char('/')) ? home : home + QLatin1Char('/');
    QDir().mkpath(v.AppPath + QStringLiteral("data"));
    CreateDefaultSysSet(v.SysSetPath(), v.AppPath);
    IniFile ini(v.SysSetPath());
    ini.writeInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), network ? DBTypeNetwork : DBTypeLocal);
    if (network) {
        ini.writeInteger(QStringLiteral("Servercfg"), QStringLiteral("LinkFlag"), 1);
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("ServerIP"),
                        qEnvironmentVariable("KUCUN_PG_HOST", QStringLiteral("127.0.0.1")));
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("ServerPort"),
                        qEnvironmentVariable("KUCUN_PG_PORT"));
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("LoginNetName"),
                        qEnvironmentVariable("KUCUN_PG_USER", QStringLiteral("sa")));
        ini.writeString(QStringLiteral("Servercfg"), QStringLiteral("PWD"), qEnvironmentVariable("KUCUN_PG_PASSWORD"));
    }
    ini.save();
    v.DBType = network ? DBTypeNetwork : DBTypeLocal;
    return v;
}

} // namespace testdb

TestAccountSet::TestAccountSet(bool network, const QString &dbName)
{
    // Returning here leaves m_ok false and m_dm empty, so the caller's TESTDB_REQUIRE skips the
    // test before dm() is used.
    if (network && !testdb::serverAvailable())
        return;
    m_vars = testdb::prepareHome(m_dir.path(), network);
    m_name = dbName.isEmpty() ? uniqueName() : dbName;
    m_vars.CurDBName = m_name;
    m_vars.CurUserCode = QStringLiteral("admin");
    m_vars.CurUserName = QStringLiteral("超级管理员");

    if (!network) {
        if (g_localTemplate.isEmpty()) {
            g_templateDir = new QTemporaryDir;
            RuntimeVars tv = testdb::prepareHome(g_templateDir->path(), false);
            CreateEmptyAccountSet(tv, QStringLiteral("template"));
            g_localTemplate = Tdm::accountSetFile(tv.AppPath, QStringLiteral("template"));
        }
        QFile::copy(g_localTemplate, Tdm::accountSetFile(m_vars.AppPath, m_name));
    } else {
        if (g_serverTemplate.isEmpty()) {
            g_serverTemplate = QStringLiteral("kt_tmpl_%1").arg(QCoreApplication::applicationPid());
            // A template database of the same name that already exists is dropped first, so the
            // template is always seeded afresh.
            if (AccountSetExists(m_vars, g_serverTemplate))
                DropAccountSet(m_vars, g_serverTemplate);
            CreateEmptyAccountSet(m_vars, g_serverTemplate);
        }
        CopyAccountSet(m_vars, g_serverTemplate, m_name);
    }
    m_dm = std::make_unique<Tdm>(m_vars);
    m_dm->DataModuleCreate();
    m_dm->vars().CurUserCode = m_vars.CurUserCode;
    m_dm->vars().CurUserName = m_vars.CurUserName;
    m_ok = true;
}

TestAccountSet::~TestAccountSet()
{
    // The data module goes before the server database is dropped; a failing drop is swallowed so
    // the destructor never throws. A local file lies in m_dir and is removed with that temporary
    // folder.
    m_dm.reset();
    if (m_ok && m_vars.IsNetworkMode()) {
        try {
            DropAccountSet(m_vars, m_name);
        } catch (...) {
        }
    }
}

std::unique_ptr<Tdm> TestAccountSet::openAnother() const
{
    // Built from the same m_vars, so it opens the same file or database as dm(); the caller owns
    // the returned module.
    auto dm = std::make_unique<Tdm>(m_vars);
    dm->DataModuleCreate();
    dm->vars().CurUserCode = m_vars.CurUserCode;
    dm->vars().CurUserName = m_vars.CurUserName;
    return dm;
}
