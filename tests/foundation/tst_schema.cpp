// Tables, indexes and starting rows of a new account set, on both engines.
#include "foundation/passwords.h"
#include "foundation/schema.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The tables a new account set must hold; each one is queried under three spellings of its name.
const QStringList kTables = {
    QStringLiteral("SXCH"),        QStringLiteral("SXCH_2"),       QStringLiteral("KCPD"),
    QStringLiteral("KCPD_2"),      QStringLiteral("CKDB"),         QStringLiteral("CKDB_2"),
    QStringLiteral("StockInfo"),   QStringLiteral("ZlSpClass"),    QStringLiteral("ZlSpInfo"),
    QStringLiteral("ZlCustom"),    QStringLiteral("ZlEmployee"),   QStringLiteral("ZlCKInfo"),
    QStringLiteral("ZlSpColor"),   QStringLiteral("ZlSpPinPai"),   QStringLiteral("ZlKg"),
    QStringLiteral("ZlDW"),        QStringLiteral("ZlInOutType"),  QStringLiteral("ZlUserInfo"),
    QStringLiteral("ZlFunModule"), QStringLiteral("ZlUserModule"), QStringLiteral("ZlCompany"),
    QStringLiteral("ZlReport"),
};

// Every item of the main menu, as the main window names it.
const QStringList kMenuItems = {
    // 系统管理
    QStringLiteral("mmSysSet"),
    QStringLiteral("mmNetConne"),
    QStringLiteral("mmOperMan"),
    QStringLiteral("mmModWenTi"),
    QStringLiteral("mmModPas"),
    QStringLiteral("mmBackup"),
    QStringLiteral("mmRest"),
    QStringLiteral("mmReBuildData"),
    QStringLiteral("mmSQL"),
    QStringLiteral("mmClean"),
    QStringLiteral("mmClose"),
    QStringLiteral("N9"),
    QStringLiteral("mmLock"),
    QStringLiteral("mmOut"),
    // 资料管理
    QStringLiteral("mmCustom"),
    QStringLiteral("mmEmp"),
    QStringLiteral("mmDW"),
    QStringLiteral("mmSpKG"),
    QStringLiteral("mmCls"),
    QStringLiteral("mmSpInfo"),
    QStringLiteral("mmZlCkInfo"),
    // 库存管理
    QStringLiteral("mmInOutType"),
    QStringLiteral("mmSXTH"),
    QStringLiteral("mmSXCH"),
    QStringLiteral("mmKCPD"),
    QStringLiteral("mmKCDB"),
    QStringLiteral("mmviewstock"),
    QStringLiteral("mmInOut"),
    QStringLiteral("N20"),
    // 报表中心
    QStringLiteral("mmDaySaleReport"),
    QStringLiteral("mmMonthSaleReport"),
    QStringLiteral("mmYearSaleReport"),
    QStringLiteral("mmSXCHDetail"),
    QStringLiteral("mmSXTHDetail"),
    QStringLiteral("mmKCPDDetail"),
    QStringLiteral("mmCKDBDetail"),
    QStringLiteral("mmkhsum"),
    QStringLiteral("mmempsum"),
    QStringLiteral("mmspsum"),
    QStringLiteral("mmYSSum"),
    QStringLiteral("mmYs"),
    // 系统帮助
    QStringLiteral("N5"),
    QStringLiteral("N3"),
    QStringLiteral("N13"),
    QStringLiteral("N65"),
};

// Buttons whose rights rows every bill screen expects under its menu module.
QStringList billControls()
{
    return {QStringLiteral("btnAdd"),   QStringLiteral("btnMod"),     QStringLiteral("btnDel"),
            QStringLiteral("btnView"),  QStringLiteral("btnRefresh"), QStringLiteral("btnExcel"),
            QStringLiteral("btnPrint"), QStringLiteral("btnSh"),      QStringLiteral("btnNoSh"),
            QStringLiteral("btnSave")};
}

// Buttons whose rights rows every master-data screen expects under its menu module.
QStringList masterControls()
{
    return {QStringLiteral("btnAdd"),  QStringLiteral("btnMod"),     QStringLiteral("btnDel"),
            QStringLiteral("btnView"), QStringLiteral("btnRefresh"), QStringLiteral("btnExcel")};
}

// Whether the statement fails (and leaves the connection usable).
bool fails(Tdm &dm, const QString &sql)
{
    // Only DbError counts as failure; any other exception leaves this helper and fails the test.
    try {
        dm.exec(sql);
        return false;
    } catch (const DbError &) {
        return true;
    }
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void splitScript_data();
    void splitScript();

    // addEngines supplies the bool column "network", so each test after it runs once per engine.
    void tablesAndNameCase_data() { testdb::addEngines(); }
    void tablesAndNameCase();
    void builtInOperator_data() { testdb::addEngines(); }
    void builtInOperator();
    void moduleCatalogue_data() { testdb::addEngines(); }
    void moduleCatalogue();
    void uniqueKeys_data() { testdb::addEngines(); }
    void uniqueKeys();
    void headerDeleteTakesLines_data() { testdb::addEngines(); }
    void headerDeleteTakesLines();
    void unwrittenColumnsReadZero_data() { testdb::addEngines(); }
    void unwrittenColumnsReadZero();
    void identityAfterExplicitIds_data() { testdb::addEngines(); }
    void identityAfterExplicitIds();
    void registryAndRerun_data() { testdb::addEngines(); }
    void registryAndRerun();
};

void TestSchema::splitScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    // Comment lines are dropped even when indented, and so are blank lines. The semicolon that
    // ends a statement is removed from it.
    QTest::newRow("comments and blank lines")
        << QStringLiteral("-- head\n\nCREATE TABLE a (x INTEGER);\n  -- indented comment\nINSERT INTO a VALUES (1);\n")
        << QStringList{QStringLiteral("CREATE TABLE a (x INTEGER)"), QStringLiteral("INSERT INTO a VALUES (1)")};
    // A statement spread over several lines is kept with its inner newlines and indentation.
    QTest::newRow("statement over several lines")
        << QStringLiteral("CREATE TABLE b (\n    x INTEGER,\n    y TEXT\n);\n")
        << QStringList{QStringLiteral("CREATE TABLE b (\n    x INTEGER,\n    y TEXT\n)")};
    // A semicolon inside a line does not split the statement. A final statement with no semicolon
    // is still returned.
    QTest::newRow("semicolon inside a line stays")
        << QStringLiteral("INSERT INTO a (t) VALUES ('x;y');\nSELECT 1")
        << QStringList{QStringLiteral("INSERT INTO a (t) VALUES ('x;y')"), QStringLiteral("SELECT 1")};
    // Inside BEGIN … END, lines ending in semicolons do not split; the trigger ends at END.
    QTest::newRow("trigger body kept whole")
        << QStringLiteral("CREATE TRIGGER IF NOT EXISTS t AFTER INSERT ON a\nBEGIN\n  UPDATE b SET x=1;\n  DELETE FROM "
                          "c;\nEND;\nSELECT 1;\n")
        << QStringList{QStringLiteral("CREATE TRIGGER IF NOT EXISTS t AFTER INSERT ON a\nBEGIN\n  UPDATE b SET x=1;\n  "
                                      "DELETE FROM c;\nEND"),
                       QStringLiteral("SELECT 1")};
    // A $$-quoted body is likewise kept whole up to the closing $$.
    QTest::newRow("function body kept whole")
        << QStringLiteral("CREATE OR REPLACE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$\nBEGIN\n  DELETE FROM "
                          "a;\nEND\n$$;\nSELECT 2;\n")
        << QStringList{QStringLiteral("CREATE OR REPLACE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$\nBEGIN\n  "
                                      "DELETE FROM a;\nEND\n$$"),
                       QStringLiteral("SELECT 2")};
}

void TestSchema::splitScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(SplitSqlScript(script), statements);
}

void TestSchema::tablesAndNameCase()
{
    QFETCH(bool, network);
    // Each test builds its own account set for the row's engine and checks that it is usable
    // before going on.
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    for (const QString &t : kTables) {
        // Each table must be reachable under its own, upper-case and lower-case name.
        QVERIFY2(!fails(dm, QStringLiteral("SELECT * FROM %1").arg(t)), qPrintable(t));
        QVERIFY2(!fails(dm, QStringLiteral("SELECT * FROM %1").arg(t.toUpper())), qPrintable(t));
        QVERIFY2(!fails(dm, QStringLiteral("SELECT * FROM %1").arg(t.toLower())), qPrintable(t));
    }
    // Spellings the program's own statements use.
    QVERIFY(!fails(dm, QStringLiteral("SELECT * FROM STOCKINFO")));
    QVERIFY(!fails(dm, QStringLiteral("select billqty, SXNote, ISSH, ckid from sxch")));
    QVERIFY(!fails(dm, QStringLiteral("SELECT ID, CKName FROM ZLCkInfo")));
    QVERIFY(!fails(dm, QStringLiteral("SELECT CompanyEMail, CompanyURL FROM ZlCompany")));
    QVERIFY(!fails(dm, QStringLiteral("SELECT SpDW, spdw, SpSN FROM zlspinfo")));

    // Row keys are looked up in lower case, whatever spelling the column was created with.
    const QVariantMap company = dm.rows(QStringLiteral("SELECT * FROM ZlCompany")).value(0);
    QVERIFY(!company.value(QStringLiteral("companyname")).toString().trimmed().isEmpty());
    // The starting rows include at least 8 in/out types and 10 units.
    QVERIFY(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlInOutType")).toInt() >= 8);
    QVERIFY(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlDW")).toInt() >= 10);
}

void TestSchema::builtInOperator()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    const QList<QVariantMap> users = ts.dm().rows(QStringLiteral("SELECT * FROM ZlUserInfo"));
    // A new set holds exactly one operator.
    QCOMPARE(users.size(), 1);
    const QVariantMap admin = users.first();
    QCOMPARE(admin.value(QStringLiteral("usercode")).toString(), QStringLiteral("admin"));
    QCOMPARE(admin.value(QStringLiteral("username")).toString(), QStringLiteral("超级管理员"));
    QCOMPARE(admin.value(QStringLiteral("usestate")).toInt(), 1);
    const QString hash = admin.value(QStringLiteral("userpassword")).toString();
    QVERIFY(IsPasswordHash(hash));
    // The stored hash accepts an empty password and rejects "admin".
    QVERIFY(VerifyPassword(hash, QString()));
    QVERIFY(!VerifyPassword(hash, QStringLiteral("admin")));
    // No typed answer recovers the password of a new set.
    QVERIFY(!VerifyPassword(admin.value(QStringLiteral("userdaan")).toString(), QString()));
}

void TestSchema::moduleCatalogue()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();

    const QList<QVariantMap> modules = dm.rows(QStringLiteral("SELECT * FROM ZlFunModule ORDER BY UpKey"));
    QSet<int> keys;
    QHash<QString, int> menuRows; // lower-case name -> IfForm 1 rows
    for (const QVariantMap &m : modules) {
        const int key = m.value(QStringLiteral("mainkey")).toInt();
        const int up = m.value(QStringLiteral("upkey")).toInt();
        // MainKey must be unique, or the rights tree could not tell its nodes apart.
        QVERIFY2(!keys.contains(key), "MainKey repeated");
        // The rights tree is built from rows ordered by UpKey: a parent must
        // already be there when its child comes.
        QVERIFY2(up == 0 || keys.contains(up), qPrintable(m.value(QStringLiteral("moduleenname")).toString()));
        keys.insert(key);
        QVERIFY(!m.value(QStringLiteral("modulechname")).toString().trimmed().isEmpty());
        // Only rows with IfForm 1 stand for menu items. Names are counted in lower case, so two
        // rows that differ only in case would count 2 and fail the check below.
        if (m.value(QStringLiteral("ifform")).toInt() == 1)
            ++menuRows[m.value(QStringLiteral("moduleenname")).toString().toLower()];
    }
    // The main window matches menu items without regard to case.
    for (const QString &item : kMenuItems)
        QVERIFY2(menuRows.value(item.toLower()) == 1, qPrintable(item));

    // Each guarded screen finds its controls with the statement of the
    // rights check, which compares the module name exactly.
    const QList<QPair<QString, QStringList>> guarded = {
        {QStringLiteral("mmEmp"), masterControls() << QStringLiteral("btnPrint")},
        {QStringLiteral("mmCustom"), masterControls() << QStringLiteral("btnPrint")},
        {QStringLiteral("mmSpInfo"), masterControls() << QStringLiteral("btnPrint")},
        {QStringLiteral("mmCKInfo"), masterControls()},
        {QStringLiteral("mmSXTH"), billControls()},
        {QStringLiteral("mmSXCH"), billControls()},
        {QStringLiteral("mmKCPD"), billControls()},
        {QStringLiteral("mmCKDB"), billControls()},
        {QStringLiteral("mmViewStock"),
         {QStringLiteral("btnRefresh"), QStringLiteral("btnExcel"), QStringLiteral("btnPrint"),
          QStringLiteral("btnDel")}},
        {QStringLiteral("mmOperMan"),
         {QStringLiteral("btnAdd"), QStringLiteral("btnMod"), QStringLiteral("btnDel"), QStringLiteral("btnSave")}},
    };
    // The query finds the children of the named module through UpKey = MainKey of the admin's
    // rights rows, matching the name exactly.
    for (const auto &g : guarded) {
        const QString sql = QStringLiteral("select ModuleEnName,CanPop from ZlUserModule where UserCode='admin' AND "
                                           "UpKey IN (SELECT MainKey FROM ZlUserModule WHERE UserCode='admin' AND "
                                           "ModuleEnName='%1')")
                                .arg(g.first);
        QSet<QString> names;
        for (const QVariantMap &r : dm.rows(sql)) {
            names.insert(r.value(QStringLiteral("moduleenname")).toString());
            // Every child right of the built-in operator must be granted with CanPop 1.
            QCOMPARE(r.value(QStringLiteral("canpop")).toInt(), 1);
        }
        // Each listed control must be among the children; extra children are allowed.
        for (const QString &c : g.second)
            QVERIFY2(names.contains(c), qPrintable(g.first + QLatin1Char(' ') + c));
    }

    // The built-in operator holds every right.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode='admin'")).toInt(),
             modules.size());
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode='admin' AND CanPop=1")).toInt(),
             modules.size());
}

void TestSchema::uniqueKeys()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // Each statement must succeed once and fail when repeated unchanged, proving a unique key on
    // the written columns.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("INSERT INTO SXCH (BillCode, BillType) VALUES ('RK.20250101-00001', 2)"), QString()},
        {QStringLiteral("INSERT INTO KCPD (BillCode) VALUES ('PD.20250101-00001')"), QString()},
        {QStringLiteral("INSERT INTO CKDB (BillCode) VALUES ('DB.20250101-00001')"), QString()},
        {QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode) VALUES ('RK.20250101-00001', 1, 'S00001')"),
         QString()},
        {QStringLiteral("INSERT INTO StockInfo (StockID, SpCode) VALUES (1, 'S00001')"), QString()},
        {QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName) VALUES ('S00001', 'a')"), QString()},
        {QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName) VALUES ('K00001', 'a')"), QString()},
        {QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName) VALUES ('E00001', 'a')"), QString()},
        {QStringLiteral("INSERT INTO ZlCKInfo (CKName) VALUES ('主仓库')"), QString()},
    };
    for (const auto &c : cases) {
        QVERIFY2(!fails(dm, c.first), qPrintable(c.first));
        QVERIFY2(fails(dm, c.first), qPrintable(QStringLiteral("duplicate accepted: ") + c.first));
    }
    // The seeded admin already holds UserCode 'admin', so this first insert already fails.
    QVERIFY(fails(dm, QStringLiteral("INSERT INTO ZlUserInfo (UserCode, UserName) VALUES ('admin', 'x')")));
    // Another line number, another warehouse: accepted.
    QVERIFY(!fails(
        dm, QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode) VALUES ('RK.20250101-00001', 2, 'S00001')")));
    QVERIFY(!fails(dm, QStringLiteral("INSERT INTO StockInfo (StockID, SpCode) VALUES (2, 'S00001')")));
    // A line needs its header.
    QVERIFY(fails(dm, QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH) VALUES ('RK.19990101-00001', 1)")));
}

void TestSchema::headerDeleteTakesLines()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // For each header table and its _2 line table, two bills with three lines each are written
    // before deleting.
    for (const QString &h : {QStringLiteral("SXCH"), QStringLiteral("KCPD"), QStringLiteral("CKDB")}) {
        for (const QString &code : {QStringLiteral("X-1"), QStringLiteral("X-2")}) {
            dm.exec(QStringLiteral("INSERT INTO %1 (BillCode) VALUES ('%2')").arg(h, code));
            for (int sh = 1; sh <= 3; ++sh)
                dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode) VALUES ('%2', %3, 'S1')")
                            .arg(h, code)
                            .arg(sh));
        }
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode='X-1'").arg(h));
        // Deleting header X-1 removes its three lines and leaves X-2's three in place.
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1_2 WHERE BillCode='X-1'").arg(h)).toInt(), 0);
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1_2 WHERE BillCode='X-2'").arg(h)).toInt(), 3);
        // Emptying the header table empties the line table.
        dm.exec(QStringLiteral("DELETE FROM %1").arg(h));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1_2").arg(h)).toInt(), 0);
    }
}

void TestSchema::unwrittenColumnsReadZero()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // Only key columns are written, so the checked columns rely entirely on the defaults.
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType) VALUES ('RK.20250101-00001', 2)"));
    dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode) VALUES ('RK.20250101-00001', 1, 'S1')"));
    dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode) VALUES ('PD.20250101-00001')"));
    dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode) VALUES ('PD.20250101-00001', 1, 'S1')"));
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName) VALUES ('S1', 'a')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName) VALUES ('K1', 'a')"));
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode) VALUES (1, 'S1')"));
    const QList<QPair<QString, QString>> reads = {
        {QStringLiteral("SXCH"), QStringLiteral("YhMoney, YsMoney, GetedMoney, WLMoney, BillMoney, BillQty")},
        {QStringLiteral("SXCH_2"), QStringLiteral("JK, JKPrice, SpQty, SpPrice, SpMoney")},
        {QStringLiteral("KCPD_2"), QStringLiteral("SpQty, SpPDQty, SpSysQty")},
        {QStringLiteral("ZlSpInfo"), QStringLiteral("SpCosPrice, SpCosQty, SpLow, SpHi, SpCount")},
        {QStringLiteral("ZlCustom"), QStringLiteral("YsMoney, YfMoney, CusPrice")},
        {QStringLiteral("StockInfo"), QStringLiteral("SpCount, SpMoney, SpCosQty")},
    };
    for (const auto &r : reads) {
        // exec returns the query positioned before the row that was just written.
        QSqlQuery q = dm.exec(QStringLiteral("SELECT %1 FROM %2").arg(r.second, r.first));
        QVERIFY(q.next());
        for (int i = 0; i < q.record().count(); ++i) {
            const QString what = r.first + QLatin1Char('.') + q.record().fieldName(i);
            // A column must hold a real zero and not NULL; ok confirms the value converted to
            // Money.
            QVERIFY2(!q.value(i).isNull(), qPrintable(what));
            bool ok = false;
            QCOMPARE(Money::fromVariant(q.value(i), &ok), Money());
            QVERIFY2(ok, qPrintable(what));
        }
    }
    // Flags read as false, in the engine's own form.
    const QString notSet = dm.dialect().isFalse(QStringLiteral("IsOver")) + QStringLiteral(" AND ")
                           + dm.dialect().isFalse(QStringLiteral("IsPrint")) + QStringLiteral(" AND ")
                           + dm.dialect().isFalse(QStringLiteral("IsFp")) + QStringLiteral(" AND ")
                           + dm.dialect().isFalse(QStringLiteral("IsSH"));
    // SXCH holds one row, so a count of 1 means all four flags read false; isFalse gives the
    // condition in the engine's own form.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE ") + notSet).toInt(), 1);
}

void TestSchema::identityAfterExplicitIds()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // The explicit ID 50 leaves the automatic counter behind; ResetIdentity moves it so the next
    // automatic ID is 51.
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (50, 'A')"));
    ResetIdentity(dm.conn(), QStringLiteral("ZlCKInfo"), QStringLiteral("ID"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (CKName) VALUES ('B')"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName='B'")).toInt(), 51);
    // An empty table starts again at 1.
    ResetIdentity(dm.conn(), QStringLiteral("ZlSpClass"), QStringLiteral("MainID"));
    dm.exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClsName) VALUES (0, 'c')"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT MainID FROM ZlSpClass")).toInt(), 1);

    bool thrown = false;
    try {
        // A table name carrying a second statement must throw on the network engine and does
        // nothing locally; either way SXCH must still exist afterwards.
        ResetIdentity(dm.conn(), QStringLiteral("ZlCKInfo; DROP TABLE SXCH"), QStringLiteral("ID"));
    } catch (const DbError &) {
        thrown = true;
    }
    QCOMPARE(thrown, network); // locally there is nothing to reset
    QVERIFY(!fails(dm, QStringLiteral("SELECT * FROM SXCH")));
}

void TestSchema::registryAndRerun()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // Creating the tables again fails with the engine's text and changes nothing.
    bool thrown = false;
    try {
        // Running the table script again must throw with a non-empty message from the engine, and
        // must leave the single operator row untouched.
        CreateAccountSetSchema(dm.conn());
    } catch (const DbError &e) {
        thrown = true;
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(thrown);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlUserInfo")).toInt(), 1);

    // The registry table (made here in the account set's own database).
    CreateRegistrySchema(dm.conn());
    // The registry's DBName is unique, so a second set with the same name is rejected, while its
    // columns still resolve in any case spelling.
    dm.exec(QStringLiteral("INSERT INTO MultiDBTable (DBName, DBData, DBPwd, DBNote) VALUES ('默认账套', "
                           "'2025-01-01 10:00:00', '', '')"));
    QVERIFY(fails(dm, QStringLiteral("INSERT INTO MultiDBTable (DBName) VALUES ('默认账套')")));
    QVERIFY(!fails(dm, QStringLiteral("SELECT dbname, DBDATA, dbpwd, DBNote FROM MULTIDBTABLE")));
}

// GUILESS_MAIN runs these database tests without a GUI application.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
