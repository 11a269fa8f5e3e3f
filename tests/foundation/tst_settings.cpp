/*
 * Tests the settings layer. It covers writing a default SysSet.ini, loading it into RuntimeVars
 * with defaults for missing or unreadable keys, case-insensitive sections and keys, integer and
 * boolean parsing, the database type and server settings, edits that keep unknown content, saves
 * that restrict permissions and leave no partial files, and how the program folder is resolved.
 * init gives each test function its own new folder inside one shared temporary directory, so files
 * left by one test cannot affect the next.
 */
#include <QtTest>
#include <QTemporaryDir>
#include <unistd.h>

#include "foundation/apppath.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"

namespace {
// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncates first and reports success only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void freshFileHasDefaults();
    void existingFileIsLeftAlone();
    void loadUsesDefaultsForMissingKeys();
    void keysMatchWithoutCase();
    void readInteger_data();
    void readInteger();
    void dbTypeAndServerConfig();
    void writeValueChangesOneKey();
    void roundTripKeepsUnknownContent();
    void saveCreatesFolderAndNeverLeavesHalfFile();
    void homeIsOptionThenEnvironmentThenUserFolder();

private:
    // Lives as long as the test object, so all per-test folders sit under it until the object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_app; // AppPath with trailing '/'
};

void TestSettings::init()
{
    QVERIFY(m_dir.isValid());
    // QtTest runs init before each test function. The random number gives each run a new folder
    // under the shared m_dir.
    m_app = m_dir.path() + QStringLiteral("/app") + QString::number(QRandomGenerator::global()->generate()) + '/';
    QVERIFY(QDir().mkpath(m_app));
}

void TestSettings::freshFileHasDefaults()
{
    const QString path = m_app + "SysSet.ini";
    // Returns true because no file exists yet in the fresh folder.
    QVERIFY(CreateDefaultSysSet(path, m_app));

    // The comparison is exact, so section order, key order, blank lines and the trailing newline
    // all matter. AutoDir is built from the given app folder plus "Backup".
    const QString expected = "[FloatSet]\n"
                             "PriceSet=0.00\n"
                             "CountSet=0.\n"
                             "MoneySet=0.00\n"
                             "\n"
                             "[SysSet]\n"
                             "UpdataCnt=0\n"
                             "SavedPopPrint=0\n"
                             "SaveAndSh=0\n"
                             "DefaultCK=\n"
                             "DefaultEmp=\n"
                             "NotOutStock=0\n"
                             "ShowBlue=0\n"
                             "ShowGreen=0\n"
                             "FontSize=8\n"
                             "SelectPrice=1\n"
                             "IfCosPrice=0\n"
                             "MultiDB=326\n"
                             "OutIfTip=0\n"
                             "IfLogin=0\n"
                             "AutoBackup=0\n"
                             "AutoDir="
                             + m_app
                             + "Backup\n"
                               "FirstRun=0\n"
                               "HelpTip=0\n"
                               "DBType=326\n"
                               "AutoSpCode=1\n"
                               "AutoEmpCode=1\n"
                               "AutoCusCode=1\n"
                               "OutPrice=1\n"
                               "LastLoginUser=admin\n"
                               "ShowZero=0\n"
                               "\n"
                               "[Servercfg]\n"
                               "LinkFlag=1\n"
                               "ServerIP=127.0.0.1\n"
                               "LoginNetName=sa\n"
                               "PWD=\n";
    // ReadUser and WriteUser are masked out because they depend on who runs the test. What remains
    // must be exactly owner read and write, with no group, other or execute bits.
    QCOMPARE(QString::fromUtf8(readAll(path)), expected);
    // It may hold the server password: owner only.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // FontSize and OutPrice are first set to values the file does not hold, so the checks below
    // prove LoadSysSet replaced them.
    RuntimeVars vars;
    vars.AppPath = m_app;
    vars.FontSize = 99;
    vars.OutPrice = false;
    LoadSysSet(IniFile(path), vars);
    QCOMPARE(vars.CountSet, QStringLiteral("0."));
    QCOMPARE(vars.PriceSet, QStringLiteral("0.00"));
    QCOMPARE(vars.FontSize, 8);
    QCOMPARE(vars.OutPrice, true);
    QCOMPARE(vars.AutoSpCode, true);
    QCOMPARE(vars.AutoDir, m_app + "Backup");
    // The DBType written in the default file reads back as DBTypeLocal.
    QCOMPARE(vars.DBType, DBTypeLocal);
    QCOMPARE(vars.LastLoginUser, QStringLiteral("admin"));
}

void TestSettings::existingFileIsLeftAlone()
{
    const QString path = m_app + "SysSet.ini";
    QVERIFY(writeFile(path, "[SysSet]\nFontSize=12\n"));
    // Returns false for an existing file and leaves its bytes exactly as they were.
    QVERIFY(!CreateDefaultSysSet(path, m_app));
    QCOMPARE(readAll(path), QByteArray("[SysSet]\nFontSize=12\n"));
}

void TestSettings::loadUsesDefaultsForMissingKeys()
{
    // An older file without FloatSet shows two decimals for quantities too.
    const QString path = m_app + "SysSet.ini";
    // FontSize is not a number, IME has spaces around its value, LastLoginUser is present but
    // empty, and FloatSet and most SysSet keys are missing.
    QVERIFY(writeFile(path, "[SysSet]\nFontSize=abc\nIME= 搜狗拼音 \nLastLoginUser=\n"));
    RuntimeVars vars;
    vars.AppPath = m_app;
    // These start at the opposite of their defaults, so the checks show that missing keys reset
    // them instead of leaving the earlier values.
    vars.OutPrice = false;
    vars.AutoCusCode = false;
    vars.ShowZero = true;
    LoadSysSet(IniFile(path), vars);
    // Without a FloatSet section CountSet falls back to "0.00", not to the "0." written by
    // CreateDefaultSysSet.
    QCOMPARE(vars.CountSet, QStringLiteral("0.00"));
    QCOMPARE(vars.MoneySet, QStringLiteral("0.00"));
    // "abc" is not an integer, so the default of 8 applies.
    QCOMPARE(vars.FontSize, 8);
    QCOMPARE(vars.IME, QStringLiteral("搜狗拼音"));
    // Present but empty is what the file says.
    QCOMPARE(vars.LastLoginUser, QString());
    QCOMPARE(vars.OutPrice, true);
    QCOMPARE(vars.AutoCusCode, true);
    QCOMPARE(vars.ShowZero, false);
    QCOMPARE(vars.MultiDB, DBTypeLocal);
    QCOMPARE(vars.AutoDir, m_app + "Backup");
    QCOMPARE(vars.DefaultCK, QString());
}

void TestSettings::keysMatchWithoutCase()
{
    const QString path = m_app + "SysSet.ini";
    // Combines a UTF-8 byte order mark, CRLF line ends, section and key names in other letter
    // cases, and spaces around '='.
    QVERIFY(writeFile(path, "\xEF\xBB\xBF[sysset]\r\nfontsize = 14\r\nDEFAULTCK=主仓库\r\n"
                            "[FLOATSET]\r\ncountset=0.000\r\n"));
    IniFile ini(path);
    QVERIFY(ini.existed());
    QVERIFY(ini.hasKey("SysSet", "FontSize"));
    RuntimeVars vars;
    LoadSysSet(ini, vars);
    QCOMPARE(vars.FontSize, 14);
    QCOMPARE(vars.DefaultCK, QStringLiteral("主仓库"));
    QCOMPARE(vars.CountSet, QStringLiteral("0.000"));

    // Writing in another case updates the key in place, keeping its spelling.
    QVERIFY(IniFile::writeValue(path, "SYSSET", "FontSize", "10"));
    QCOMPARE(QString::fromUtf8(readAll(path)),
             QStringLiteral("[sysset]\nfontsize=10\nDEFAULTCK=主仓库\n\n[FLOATSET]\ncountset=0.000\n"));
}

void TestSettings::readInteger_data()
{
    // Each row gives the raw value, then what readInteger returns with default 7 and what readBool
    // returns with default true.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("number") << QByteArray("12") << 12 << true;
    // Only an integer 0 reads as false. Text that is not an integer, such as "8.5" or an empty
    // value, falls back to the default of each call.
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("negative") << QByteArray("-3") << -3 << true;
    QTest::newRow("text") << QByteArray("abc") << 7 << true;
    QTest::newRow("decimal") << QByteArray("8.5") << 7 << true;
    QTest::newRow("empty") << QByteArray("") << 7 << true;
}

void TestSettings::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    const QString path = m_app + "t.ini";
    QVERIFY(writeFile(path, "[S]\nK=" + value + "\n"));
    IniFile ini(path);
    QCOMPARE(ini.readInteger("S", "K", 7), integer);
    QCOMPARE(ini.readBool("S", "K", true), boolean);
    // A missing key and a missing section both give the default.
    QCOMPARE(ini.readInteger("S", "Missing", 7), 7);
    QCOMPARE(ini.readInteger("Missing", "K", 7), 7);
}

void TestSettings::dbTypeAndServerConfig()
{
    const QString path = m_app + "SysSet.ini";
    // With no file yet the type is DBTypeLocal. Of the values tried, only 929 gives DBTypeNetwork.
    QCOMPARE(ReadDBType(IniFile(path)), DBTypeLocal);
    QVERIFY(writeFile(path, "[SysSet]\nDBType=929\n"));
    QCOMPARE(ReadDBType(IniFile(path)), DBTypeNetwork);
    QVERIFY(writeFile(path, "[SysSet]\nDBType=1\n"));
    QCOMPARE(ReadDBType(IniFile(path)), DBTypeLocal);

    // The file has no Servercfg section, so every field shows its default. The port stays a
    // string.
    ServerConfig absent = LoadServerConfig(IniFile(path));
    QCOMPARE(absent.LinkFlag, 1);
    QCOMPARE(absent.ServerIP, QString());
    QCOMPARE(absent.ServerPort, QStringLiteral("9296"));
    QCOMPARE(absent.LoginNetName, QStringLiteral("sa"));
    QCOMPARE(absent.WEBURL, DefaultWebUrl);

    // Lower-case section and key names still match, and the PWD value contains '=' itself.
    QVERIFY(writeFile(path, "[servercfg]\nlinkflag=2\nServerIP=db.local\nServerPort=5432\n"
                            "LoginNetName=kucun\nPWD=s3=cret\nWanUser=u\nWanPsw=YWJj\nWEBURL=lookup.example\n"));
    ServerConfig c = LoadServerConfig(IniFile(path));
    QCOMPARE(c.LinkFlag, 2);
    QCOMPARE(c.ServerIP, QStringLiteral("db.local"));
    QCOMPARE(c.ServerPort, QStringLiteral("5432"));
    QCOMPARE(c.LoginNetName, QStringLiteral("kucun"));
    // The line is split at the first '=', so later '=' characters stay in the value.
    QCOMPARE(c.PWD, QStringLiteral("s3=cret"));
    QCOMPARE(c.WanUser, QStringLiteral("u"));
    // The value is returned exactly as the file holds it.
    QCOMPARE(c.WanPsw, QStringLiteral("YWJj"));
    QCOMPARE(c.WEBURL, QStringLiteral("lookup.example"));
}

void TestSettings::writeValueChangesOneKey()
{
    const QString path = m_app + "SysSet.ini";
    QVERIFY(CreateDefaultSysSet(path, m_app));
    const QString before = QString::fromUtf8(readAll(path));

    // Only this one line may change; the rest of the default file must stay byte for byte the
    // same.
    QVERIFY(IniFile::writeValue(path, "SysSet", "LastLoginUser", "U002"));
    QString expected = before;
    expected.replace("LastLoginUser=admin", "LastLoginUser=U002");
    QCOMPARE(QString::fromUtf8(readAll(path)), expected);

    // A new key goes to the end of its section, a new section to the end.
    QVERIFY(IniFile::writeValue(path, "SysSet", "Printer", "HP"));
    QVERIFY(IniFile::writeValue(path, "Extra", "A", "1"));
    const QString after = QString::fromUtf8(readAll(path));
    // A new key goes after the last key of its section and before the blank line that separates it
    // from the next section.
    QVERIFY(after.contains("ShowZero=0\nPrinter=HP\n\n[Servercfg]"));
    QVERIFY(after.endsWith("PWD=\n\n[Extra]\nA=1\n"));
    // writeValue also saves with group and other read bits cleared.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestSettings::roundTripKeepsUnknownContent()
{
    const QString path = m_app + "SysSet.ini";
    const QByteArray original = "; written by hand\n"
                                "[SysSet]\n"
                                "FontSize=9\n"
                                "; keep this comment\n"
                                "Custom Key=值 = with equals\n"
                                "\n"
                                "[Mine]\n"
                                "x=1\n";
    QVERIFY(writeFile(path, original));
    // The mode is widened on purpose, so the check at the end shows that save narrows it.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther));
    IniFile ini(path);
    // Section and key lookups ignore case, a key may contain a space, and the value keeps its
    // inner '=' characters.
    QCOMPARE(ini.readString("sysset", "custom key"), QStringLiteral("值 = with equals"));
    ini.writeInteger("SysSet", "FontSize", 11);
    // Values are one line each: a line break cannot smuggle in another key.
    ini.writeString("SysSet", "DefaultEmp", "张三\nDBType=929");
    QVERIFY(ini.save());

    // The leading comment and the inner comment are kept, a blank line is put before the first
    // section, the new key is added at the end of SysSet, and the unknown [Mine] section stays.
    QCOMPARE(QString::fromUtf8(readAll(path)),
             QStringLiteral("; written by hand\n\n"
                            "[SysSet]\nFontSize=11\n; keep this comment\nCustom Key=值 = with equals\n"
                            "DefaultEmp=张三 DBType=929\n\n"
                            "[Mine]\nx=1\n"));
    // The text after the line break did not become a key of its own, so the type is still
    // DBTypeLocal.
    QCOMPARE(ReadDBType(IniFile(path)), DBTypeLocal);
    // Saving narrows an older, wider mode to the owner.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestSettings::saveCreatesFolderAndNeverLeavesHalfFile()
{
    // Neither folder on this path exists yet.
    const QString path = m_app + "GridDB/deeper/layout.ini";
    IniFile ini(path);
    QVERIFY(!ini.existed());
    ini.writeString("DBGridParams", "Columns", "3");
    QVERIFY(ini.save());
    QVERIFY(ini.existed());
    QCOMPARE(readAll(path), QByteArray("[DBGridParams]\nColumns=3\n"));
    // Only the file itself is left in the folder: no temporary copies.
    QCOMPARE(QDir(m_app + "GridDB/deeper").entryList(QDir::Files | QDir::Hidden), QStringList{"layout.ini"});

    // A file that cannot be read is not replaced by what little is known.
    if (::geteuid() != 0) {
        // With read permission removed, writeValue must fail instead of writing a file that holds
        // only the new key. The content is checked after read permission is restored.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QVERIFY(!IniFile::writeValue(path, "DBGridParams", "Columns", "4"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readAll(path), QByteArray("[DBGridParams]\nColumns=3\n"));
    }
}

// Without --home the programs keep their data where KUCUN_HOME points, else
// in the user's data folder, never beside the program.
void TestSettings::homeIsOptionThenEnvironmentThenUserFolder()
{
    QTemporaryDir base;
    const QString option = base.filePath(QStringLiteral("option"));
    const QString env = base.filePath(QStringLiteral("env"));
    // The environment and the application name are saved here and restored at the end, so later
    // tests see them unchanged.
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("KUCUN_HOME");
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("kucun"));
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("xdg")).toUtf8());
    qputenv("KUCUN_HOME", env.toUtf8());

    // A non-empty option wins, and a trailing '/' is added.
    QCOMPARE(ResolveAppPath(option), option + QLatin1Char('/'));
    // An empty option falls back to KUCUN_HOME.
    QCOMPARE(ResolveAppPath(QString()), env + QLatin1Char('/'));
    qunsetenv("KUCUN_HOME");
    const QString user = base.filePath(QStringLiteral("xdg/kucun/"));
    // An option of only spaces counts as none. With KUCUN_HOME unset, the folder becomes the
    // application name under XDG_DATA_HOME, and ResolveAppPath creates it.
    QCOMPARE(ResolveAppPath(QStringLiteral("  ")), user);
    QVERIFY(QFileInfo(user).isDir());

    QCoreApplication::setApplicationName(oldName);
    // Restores the earlier value, then unsets the variable if it was not set before. KUCUN_HOME
    // was already unset above and is set again only if it had a value.
    qputenv("XDG_DATA_HOME", oldXdg);
    if (!oldHome.isEmpty())
        qputenv("KUCUN_HOME", oldHome);
    if (oldXdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
