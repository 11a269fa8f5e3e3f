// kucunctl import as scripts use it, on both engines: the default mapping by
// column titles, --map and the value options, the dry run's lines, and
// failures that store nothing and exit non-zero.
#include "kucunctlrun.h"
#include "testdb.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {
// Every call runs the import subcommand, so each test's arguments start with the kind of data
// (products, partners or employees), then the file and the options.
CliRun kucunctl(const TestAccountSet &ts, const QStringList &args)
{
    return runKucunctl(ts, QStringList{QStringLiteral("import")} + args);
}

// The sheets live in the master data tests' import directory, two levels above this test's data
// directory; cleanPath drops the ".." parts, so a missing file shows up in a failure message under
// a plain path.
QString fixture(const char *name)
{
    return QDir::cleanPath(QStringLiteral(KUCUN_TEST_DATA "/../../masterdata/data/import/") + QString::fromUtf8(name));
}

// The text is pasted after FROM, so a caller may add a WHERE clause, as the state and category
// check does. A count taken before and after an import shows whether anything was stored.
int count(Tdm &dm, const QString &from)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from).toInt();
}
} // namespace

class TestImportCli : public QObject {
    Q_OBJECT
private slots:
    void products_data() { testdb::addEngines(); }
    void products()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // finish() releases the insert's query before the next statement runs on the same
        // connection.
        dm.exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClsName) VALUES (0, '五金')")).finish();
        // The highest MainID names the category just inserted; every products run that should get
        // past category selection passes it with --class.
        const QString cls = dm.scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass")).toString();
        // The baseline that every failing or dry run must leave unchanged.
        const int before = count(dm, QStringLiteral("ZlSpInfo"));

        // Without a category there is nothing to choose from.
        CliRun r = kucunctl(ts, {QStringLiteral("products"), fixture("products_lo.xlsx")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("请选择商品类别")) && r.err.contains(QStringLiteral("--class")),
                 qPrintable(r.err));

        // The dry run of a bad sheet: one line per failing row; nothing stored.
        r = kucunctl(ts, {QStringLiteral("products"), fixture("products_bad.xlsx"), QStringLiteral("--class"), cls,
                          QStringLiteral("--dry-run")});
        QCOMPARE(r.code, 1);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The header plus the three failing rows 3, 4 and 5. Row 2 is valid and appears only
        // inside row 5's duplicate-code message.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("行号\t值\t原因"));
        QCOMPARE(lines.at(1), QStringLiteral("3\tabc\t出库单价不是有效的数值"));
        // Only the start of row 4's line is fixed: its row number and the start of its long value.
        QVERIFY(lines.at(2).startsWith(QStringLiteral("4\t长长")));
        QCOMPARE(lines.at(3), QStringLiteral("5\tb1\t货品编码与第2行的编码重复"));

        // The import of it fails with the first row and stores nothing.
        r = kucunctl(ts, {QStringLiteral("products"), fixture("products_bad.xlsx"), QStringLiteral("--class"), cls});
        QCOMPARE(r.code, 1);
        // Without --dry-run the import stops at the first bad row, row 3, and reports it on
        // standard error.
        QVERIFY2(r.err.startsWith(QStringLiteral("导入商品资料失败：第3行“出库单价”列的值“abc”不是有效的数值。")),
                 qPrintable(r.err));
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);

        // A clean sheet: the dry run prints only its header, then the import.
        r = kucunctl(ts, {QStringLiteral("products"), fixture("products_lo.xls"), QStringLiteral("--class"), cls,
                          QStringLiteral("--dry-run")});
        QCOMPARE(r.code, 0);
        // With no failing row, the dry run's output is the header line alone.
        QCOMPARE(r.out, QStringLiteral("行号\t值\t原因\n"));
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);
        r = kucunctl(ts, {QStringLiteral("products"), fixture("products_lo.xls"), QStringLiteral("--class"), cls,
                          QStringLiteral("--state"), QStringLiteral("停用")});
        QCOMPARE(r.code, 0);
        // A header line, then the number of rows stored: the sheet holds three data rows.
        QCOMPARE(r.out, QStringLiteral("导入行数\n3\n"));
        // --state is applied to every imported row, and each row lands in the category given by
        // --class.
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo WHERE SpState='停用' AND SpClass=") + cls), 3);
        QCOMPARE(dm.scalar(QStringLiteral("SELECT SpName FROM ZlSpInfo WHERE SpCode='00123'")).toString(),
                 QStringLiteral("螺丝刀"));

        // Again: every code exists now.
        r = kucunctl(ts, {QStringLiteral("products"), fixture("products_lo.xls"), QStringLiteral("--class"), cls});
        // Each code already exists, so the whole import is refused and the count stays at three
        // more than before.
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("已存在")));
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before + 3);
    }

    // --map points a target at another column; --sex and --state are shared
    // by every row; a sheet named by --sheet.
    void partnersAndEmployees_data() { testdb::addEngines(); }
    void partnersAndEmployees()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // --map takes the text for the address target from the remark column. The stored address
        // keeps that cell's line break, as the next check shows.
        CliRun r = kucunctl(ts, {QStringLiteral("partners"), fixture("partners_gbk.csv"), QStringLiteral("--map"),
                                 QStringLiteral("联系地址=备注"), QStringLiteral("--state"), QStringLiteral("停用")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("导入行数\n2\n"));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT CusAddr FROM ZlCustom WHERE CusCode='K0101'")).toString(),
                 QStringLiteral("两行\n备注"));
        // Both rows get the state given by --state and the partner type 我的客户.
        QCOMPARE(count(dm, QStringLiteral("ZlCustom WHERE CusState='停用' AND CusType='我的客户'")), 2);

        // --sheet picks the worksheet by name. --sex and --state override every row, so all three
        // employees end up female and departed.
        r = kucunctl(ts, {QStringLiteral("employees"), fixture("employees.xlsx"), QStringLiteral("--sheet"),
                          QStringLiteral("职员"), QStringLiteral("--sex"), QStringLiteral("女性"),
                          QStringLiteral("--state"), QStringLiteral("离职")});
        QCOMPARE(r.code, 0);
        QCOMPARE(count(dm, QStringLiteral("ZlEmployee WHERE EmpSex='女性' AND EmpState='离职'")), 3);

        // A --sex value outside the allowed list fails the run, and the message names the three
        // allowed values.
        r = kucunctl(ts, {QStringLiteral("employees"), fixture("employees.xlsx"), QStringLiteral("--sex"),
                          QStringLiteral("男")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("只能是男性、女性、未知")), qPrintable(r.err));
    }

    // Input that cannot be read: a message, exit 1, nothing stored.
    void unreadable_data()
    {
        // Each row gives a sheet and a part of the error message it must produce.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("corrupt") << fixture("truncated.xlsx") << QStringLiteral("文件已损坏");
        QTest::newRow("empty") << fixture("empty.xlsx") << QStringLiteral("文件是空的");
        QTest::newRow("no rows") << fixture("emptysheet.xlsx") << QStringLiteral("没有数据");
        QTest::newRow("no such sheet") << fixture("partners.xlsx") << QStringLiteral("没有名为“无此表”的工作表");
    }
    void unreadable()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        // Reading fails before anything is stored, so one engine is enough.
        TestAccountSet ts(false);
        const int before = count(ts.dm(), QStringLiteral("ZlCustom"));
        // Only the partners.xlsx row asks for a sheet the workbook lacks; the others pass an empty
        // --sheet value.
        const CliRun r =
            kucunctl(ts, {QStringLiteral("partners"), file, QStringLiteral("--sheet"),
                          file.endsWith(QLatin1String("partners.xlsx")) ? QStringLiteral("无此表") : QString()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(expected), qPrintable(r.err));
        QCOMPARE(count(ts.dm(), QStringLiteral("ZlCustom")), before);
    }
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
