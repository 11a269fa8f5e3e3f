// kucunctl as administrators' scripts use it: init, sql, pinyin, capital, on
// both engines, with the same answers.
#include "kucunctlrun.h"
#include "testdb.h"
#include "foundation/accountsetstore.h"
#include "foundation/inifile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Only --home is given. Tests that need an account set add --db themselves, and the text commands
// need none.
CliRun kucunctl(const QString &home, const QStringList &args)
{
    return runKucunctl(QStringList{QStringLiteral("--home"), home} + args);
}
} // namespace

class TestKucunctl : public QObject {
    Q_OBJECT
private slots:
    void textCommands()
    {
        QTemporaryDir dir;
        // pinyin prints the initials. In the capital call, "--" ends option parsing so that "-3.5"
        // is read as an amount and not as an option.
        QCOMPARE(kucunctl(dir.path(), {QStringLiteral("pinyin"), QStringLiteral("张三")}).out, QStringLiteral("ZS\n"));
        QCOMPARE(kucunctl(dir.path(), {QStringLiteral("capital"), QStringLiteral("--"), QStringLiteral("-3.5")}).out,
                 QStringLiteral("负叁元伍角零分\n"));
        QCOMPARE(kucunctl(dir.path(), {QStringLiteral("capital"), QStringLiteral("1234.56")}).out,
                 QStringLiteral("壹仟贰佰叁拾肆元伍角陆分\n"));
        // An amount that cannot be parsed fails with a message on standard error.
        const CliRun bad = kucunctl(dir.path(), {QStringLiteral("capital"), QStringLiteral("abc")});
        QVERIFY(bad.code != 0);
        QVERIFY(!bad.err.isEmpty());
        // Beyond the range, also only after rounding to cents: an error, no empty line.
        for (const char *amount : {"1000000000000", "999999999999.996"}) {
            const CliRun big = kucunctl(dir.path(), {QStringLiteral("capital"), QString::fromLatin1(amount)});
            QVERIFY2(big.code != 0, amount);
            QVERIFY(big.out.isEmpty());
            QCOMPARE(big.err, QStringLiteral("金额必须小于 1,000,000,000,000。\n"));
        }
        // An unknown command must fail, not print help and exit 0.
        const CliRun unknown = kucunctl(dir.path(), {QStringLiteral("nosuch")});
        QVERIFY(unknown.code != 0);
    }

    void missingAccountSet()
    {
        QTemporaryDir dir;
        // The home is prepared for the local engine, and --db names a set that does not exist. The
        // run must fail with the missing-set message and print nothing on standard output.
        testdb::prepareHome(dir.path(), false);
        const CliRun r = kucunctl(dir.path(), {QStringLiteral("--db"), QStringLiteral("无此账套"),
                                               QStringLiteral("sql"), QStringLiteral("SELECT 1")});
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.startsWith(QStringLiteral("账套文件不存在，不能启动应用程序！请您与软件开发商联系")),
                 qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void initThenSqlSameOnBothEngines()
    {
        // This test needs both engines, so it is skipped without a configured server.
        if (!testdb::serverAvailable())
            QSKIP("PostgreSQL server not configured (KUCUN_PG_PORT)");
        QTemporaryDir localDir, serverDir;
        // Local: a home without SysSet.ini gets the defaults from init.
        const CliRun initLocal = kucunctl(localDir.path(), {QStringLiteral("init")});
        QCOMPARE(initLocal.code, 0);
        QVERIFY(initLocal.out.startsWith(QStringLiteral("Created\tWhat\n")));
        QVERIFY(initLocal.out.contains(QStringLiteral("SysSet.ini")));
        QVERIFY(QFile::exists(localDir.filePath(QStringLiteral("data/MultiDB.db"))));
        QVERIFY(QFile::exists(localDir.filePath(QStringLiteral("data/默认账套.db"))));
        QVERIFY(QFile::exists(localDir.filePath(QStringLiteral("data/qzSale.db"))));
        // A second init creates nothing and overwrites nothing.
        const CliRun again = kucunctl(localDir.path(), {QStringLiteral("init")});
        QCOMPARE(again.code, 0);
        QCOMPARE(again.out, QStringLiteral("Created\tWhat\n"));

        // Network: the server of Servercfg. Sets left by an earlier run on
        // the same server are removed first, so init creates them afresh.
        const RuntimeVars serverVars = testdb::prepareHome(serverDir.path(), true);
        for (const QString &name : {QStringLiteral("默认账套"), QStringLiteral("qzSale"), QStringLiteral("MutilDB")})
            DropAccountSet(serverVars, name);
        const CliRun initServer = kucunctl(serverDir.path(), {QStringLiteral("init")});
        QVERIFY2(initServer.code == 0, qPrintable(initServer.err));
        QVERIFY(initServer.out.contains(QStringLiteral("account set\t默认账套")));

        // Each query runs on both freshly initialised homes. The output is compared ignoring
        // letter case, and then the header line alone is compared exactly.
        const QStringList queries = {
            QStringLiteral("SELECT UserCode, UserName, UseState FROM ZLUSERINFO ORDER BY UserCode"),
            QStringLiteral("SELECT COUNT(*) AS n FROM zlfunmodule"),
            QStringLiteral("SELECT ModuleEnName, IfForm FROM ZlFunModule ORDER BY MainKey"),
            QStringLiteral("SELECT COUNT(*) AS n, SUM(CanPop) AS granted FROM ZlUserModule WHERE UserCode='admin'"),
            QStringLiteral("SELECT InOutType FROM ZlInOutType ORDER BY InOutType"),
            QStringLiteral("SELECT DWName FROM zldw ORDER BY DWName"),
            QStringLiteral("SELECT COUNT(*) AS n FROM STOCKINFO"),
            QStringLiteral("SELECT billqty, BillMoney, IsSH FROM sxch ORDER BY BillCode"),
        };
        for (const QString &q : queries) {
            const CliRun a = kucunctl(localDir.path(), {QStringLiteral("sql"), q});
            const CliRun b = kucunctl(serverDir.path(), {QStringLiteral("sql"), q});
            QVERIFY2(a.code == 0, qPrintable(a.err));
            QVERIFY2(b.code == 0, qPrintable(b.err));
            QCOMPARE(b.out.toLower(), a.out.toLower());
            // value(0) yields an empty string if a run printed no line, so the comparison fails
            // instead of crashing.
            QCOMPARE(b.lines().value(0), a.lines().value(0)); // the header exactly
        }
        // The demonstration set answers alike on both engines too.
        const QStringList demo = {
            QStringLiteral("SELECT COUNT(*) AS n FROM ZlSpInfo"),
            QStringLiteral("SELECT BillCode, BillQty, BillMoney FROM SXCH ORDER BY BillCode"),
            QStringLiteral("SELECT StockID, SpCode, SpCount, SpMoney FROM StockInfo ORDER BY StockID, SpCode"),
        };
        for (const QString &q : demo) {
            // init also creates the qzSale demonstration set on both engines, and its data must
            // answer alike.
            const CliRun a =
                kucunctl(localDir.path(), {QStringLiteral("--db"), QStringLiteral("qzSale"), QStringLiteral("sql"), q});
            const CliRun b = kucunctl(serverDir.path(),
                                      {QStringLiteral("--db"), QStringLiteral("qzSale"), QStringLiteral("sql"), q});
            QVERIFY2(a.code == 0, qPrintable(a.err));
            QCOMPARE(b.out.toLower(), a.out.toLower());
        }

        // A statement without result prints the number of rows changed.
        const CliRun upd =
            kucunctl(localDir.path(), {QStringLiteral("sql"), QStringLiteral("UPDATE ZlDW SET DWName=DWName")});
        QCOMPARE(upd.code, 0);
        const int units =
            kucunctl(localDir.path(), {QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) FROM ZlDW")})
                .out.split(QLatin1Char('\n'))
                .value(1)
                .toInt();
        QCOMPARE(upd.out, QStringLiteral("%1\n").arg(units));
        // An SQL error must reach standard error with a non-zero exit.
        const CliRun broken =
            kucunctl(localDir.path(), {QStringLiteral("sql"), QStringLiteral("SELECT * FROM NoSuchTable")});
        QVERIFY(broken.code != 0);
        QVERIFY(!broken.err.isEmpty());
    }

    // The header line of kucunctl sql is the same on both engines: the
    // names the local engine gives (an alias as written, a column as the
    // schema writes it, an expression as written).
    void sqlHeadersSameOnBothEngines()
    {
        // Both sets are freshly created; without a server the test is skipped.
        TestAccountSet local(false);
        TestAccountSet server(true);
        TESTDB_REQUIRE(server);
        for (TestAccountSet *ts : {&local, &server}) {
            // The same rows in both sets, so the join and the UNION return rows on both engines.
            ts->dm().exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
            ts->dm().exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount) VALUES (1, 'S1', 2)"));
        }
        struct Case {
            const char *sql;
            // A header is read from the local engine and compared with the server's; an empty
            // expected text leaves out the check against a fixed header.
            const char *header; // expected; empty: as the local engine says
        };
        // Lower-case names print in the schema's spelling, per table: KCPD's column gives CKid and
        // SXCH's gives CKID. Aliases and expressions print as written, and a bare parenthesised
        // column prints as its name.
        const Case cases[] = {
            {"SELECT ID, CKName FROM ZlCKInfo", "ID\tCKName"},
            {"select id, ckname from zlckinfo", "ID\tCKName"},
            {"SELECT c.ckname, s.spcount FROM ZlCKInfo c JOIN StockInfo s ON s.StockID=c.ID", "CKName\tSpCount"},
            {"SELECT k.ckid, x.ckid FROM KCPD k, SXCH x WHERE 1=0", "CKid\tCKID"},
            {"SELECT count(*) FROM ZlCKInfo", "count(*)"},
            {"SELECT  COUNT( * )  AS n, max(ID) FROM ZlCKInfo", "n\tmax(ID)"},
            {"SELECT CKName AS 名称, ID+1, CKName 别名, (ID) FROM ZlCKInfo", "名称\tID+1\t别名\tID"},
            {"SELECT CASE WHEN ID=1 THEN 'a' ELSE 'b' END FROM ZlCKInfo", "CASE WHEN ID=1 THEN 'a' ELSE 'b' END"},
            {"SELECT * FROM StockInfo", ""},
            {"SELECT s.*, c.CKName FROM StockInfo s, ZlCKInfo c WHERE s.StockID=c.ID", ""},
            {"SELECT * FROM (SELECT ID AS Nr, CKName FROM ZlCKInfo) t", "Nr\tCKName"},
            {"WITH w AS (SELECT ID, CKName AS Name FROM ZlCKInfo) SELECT name, w.id FROM w", "Name\tID"},
            {"SELECT SpCode FROM StockInfo UNION SELECT CKName FROM ZlCKInfo", "SpCode"},
            {"SELECT 1 AS \"A b\", 'x' y", "A b\ty"},
        };
        for (const Case &c : cases) {
            const QString sql = QString::fromUtf8(c.sql);
            const CliRun a = runKucunctl(local, {QStringLiteral("sql"), sql});
            const CliRun b = runKucunctl(server, {QStringLiteral("sql"), sql});
            QVERIFY2(a.code == 0, qPrintable(sql + a.err));
            QVERIFY2(b.code == 0, qPrintable(sql + b.err));
            QCOMPARE(b.lines().value(0), a.lines().value(0));
            // A non-empty expected header is also checked against the local output exactly.
            if (*c.header)
                QCOMPARE(a.lines().value(0), QString::fromUtf8(c.header));
        }
    }
};

QTEST_GUILESS_MAIN(TestKucunctl)
#include "tst_kucunctl.moc"
