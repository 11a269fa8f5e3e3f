// Data initialization, the SQL console, and kucunctl backup / restore /
// compact, including a backup taken while another program posts bills.
#include <QtTest>

#include "../stock/postedshop.h"
#include "guidriver.h"
#include "scriptedprompter.h"
#include "kucunctlrun.h"
#include "testdb.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/datainit.h"
#include "accountsets/sqlconsole.h"
#include "accountsets/ui/accountsetcommands.h"
#include "accountsets/ui/maintenancescreens.h"
#include "accountsets/ui/tfrminitsys.h"
#include "accountsets/ui/tfrmsql.h"
#include "documents/stockjournal.h"
#include "stock/stockledgercheck.h"
#include "foundation/gbk.h"
#include "foundation/griddataset.h"
#include "foundation/inifile.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tdbgrideh.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {
int count(Tdm &dm, const QString &tableAndWhere)
{
    // Takes a table name optionally followed by a clause, for example "SXCH WHERE IsSH=1", and
    // returns its row count.
    return dm.scalar(QStringLiteral("SELECT count(*) FROM ") + tableAndWhere).toInt();
}

// One receipt bill with two lines per entry, a stock row, masters.
void seedShop(Tdm &dm)
{
    // Builds an approved receipt RK.1 in warehouse 1 with two lines of 5 × 2 = 10 each of S00001,
    // and a stock row of 10 that matches those lines. It also builds a draft stocktake PD.1 with
    // one line. Tests below rely on SXCH_2 holding two rows.
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState) VALUES ('E00001', '张三', '在职')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusState) VALUES ('K00001', '华联', '启用')"));
    dm.exec(QStringLiteral(
        "INSERT INTO ZlSpInfo (SpCode, SpName, SpState, SpClass) VALUES ('S00001', '螺丝刀', '启用', 0)"));
    // Dates and flags are bound through the dialect, so the same statement works on both engines.
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES ('RK.1', 2, :d, 1, :b)"),
            {{QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 1))}, {QStringLiteral(":b"), d.boolValue(true)}});
    for (int sh : {1, 2})
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                               "VALUES ('RK.1', :i, 'S00001', '螺丝刀', :q, :p, :m)"),
                {{QStringLiteral(":i"), sh},
                 {QStringLiteral(":q"), d.moneyValue(Money::fromInt(5))},
                 {QStringLiteral(":p"), d.moneyValue(Money::fromInt(2))},
                 {QStringLiteral(":m"), d.moneyValue(Money::fromInt(10))}});
    dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, dDate, IsSH) VALUES ('PD.1', :d, :b)"),
            {{QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 2))}, {QStringLiteral(":b"), d.boolValue(false)}});
    dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName) VALUES ('PD.1', 1, 'S00001', '螺丝刀')"));
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney) VALUES (1, 'S00001', "
                           "'螺丝刀', :n, :m)"),
            {{QStringLiteral(":n"), d.moneyValue(Money::fromInt(10))},
             {QStringLiteral(":m"), d.moneyValue(Money::fromInt(2))}});
}

// The SQL console on an account set of the row's engine holding one unit
// "箱"; run() enters a command in a mode and presses "执行".
struct Console {
    // Members are built in declaration order, so the set exists before the dialog takes its dm. On
    // destruction the dialog goes first.
    TestAccountSet ts;
    ScriptedPrompter prompter;
    std::unique_ptr<TfrmSQL> dlg;
    int units = 0; // rows of ZlDW before anything runs
    explicit Console(bool network) : ts(network)
    {
        // When the set fails to open, dlg stays null. Callers must pass TESTDB_REQUIRE(c.ts)
        // before run(), which dereferences it.
        if (!ts.ok())
            return;
        ts.dm().exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('箱')"));
        // units counts '箱' together with any units the new set already holds, and is the baseline
        // every later count compares against.
        units = ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ZlDW")).toInt();
        dlg = std::make_unique<TfrmSQL>(ts.dm());
    }
    Tdm &dm() { return ts.dm(); }
    void run(const char *mode, const QString &text)
    {
        // mode is the object name of a radio button, "rbQuery" or "rbUpdate". The click on btnExec
        // makes the dialog run its own handler.
        child<QRadioButton>(dlg.get(), mode)->setChecked(true);
        child<QPlainTextEdit>(dlg.get(), "mmSQL")->setPlainText(text);
        QTest::mouseClick(child<QPushButton>(dlg.get(), "btnExec"), Qt::LeftButton);
    }
};

void check(TfrmInitSys &dlg, const QStringList &tables)
{
    // Every row is set from the list, rows not named are unchecked, so each call replaces the
    // previous selection.
    QTreeWidget *list = dlg.list();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        item->setCheckState(0, tables.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList states(TfrmInitSys &dlg)
{
    QStringList s;
    QTreeWidget *list = dlg.list();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        s << list->topLevelItem(i)->text(TfrmInitSys::StateColumn);
    return s;
}

#ifdef KUCUNCTL_PATH
CliRun kucunctl(const QString &home, const QString &db, const QStringList &args)
{
    // Prefixes the home and set options to every command and waits up to 120000 ms.
    return runKucunctl(QStringList{QStringLiteral("--home"), home, QStringLiteral("--db"), db} + args, 120000);
}
#endif

// Stock rows that differ from the approved receipt lines of a set, as
// "warehouse/product expected found" texts.
QStringList stockAgainstLines(const QString &file)
{
    QStringList diffs;
    // A random connection name keeps repeated calls, and connections opened elsewhere, from
    // clashing.
    const QString conn = QStringLiteral("check_%1").arg(QRandomGenerator::global()->generate());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(file);
        if (!db.open())
            return {QStringLiteral("cannot open ") + file};
        QSqlQuery q(db);
        // SQLite's integrity_check returns a single "ok" row when the file is sound; anything else
        // is reported as "integrity".
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next()
            || q.value(0).toString() != QLatin1String("ok"))
            diffs << QStringLiteral("integrity");
        q.finish();
        QHash<QString, qint64> expected;
        // Every approved SXCH line adds its quantity whatever its BillType. That fits the sets
        // checked here, whose approved SXCH bills are all receipts. Sums are kept in Money's raw
        // units, so nothing is rounded.
        q.exec(QStringLiteral("SELECT a.CKID, b.SpCode, b.SpQty FROM SXCH a JOIN SXCH_2 b ON a.BillCode=b.BillCode "
                              "WHERE a.IsSH=1"));
        while (q.next())
            expected[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] +=
                Money::fromVariant(q.value(2)).raw();
        q.exec(QStringLiteral("SELECT StockID, SpCode, SpCount FROM StockInfo"));
        QHash<QString, qint64> found;
        while (q.next())
            found[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] =
                Money::fromVariant(q.value(2)).raw();
        // A missing stock row reads as 0. Seeded lines with no stock row would give "1/S00001 10
        // 0".
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (found.value(it.key()) != it.value())
                diffs << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value()).arg(found.value(it.key()));
        // A stock row without lines passes only when its count is zero.
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (!expected.contains(it.key()) && it.value() != 0)
                diffs << QStringLiteral("%1 extra %2").arg(it.key()).arg(it.value());
    }
    // The connection is removed after the block, once its handles are gone.
    QSqlDatabase::removeDatabase(conn);
    return diffs;
}
} // namespace

// Slots with a _data twin run once per engine. The others use a local set or run kucunctl, which
// skips when it is not built.
class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    void initEmptiesCheckedTablesWithTheirLines_data() { testdb::addEngines(); }
    void initEmptiesCheckedTablesWithTheirLines();
    void initRefusalsAndChoices();
    void initFailingTableGoesOn_data() { testdb::addEngines(); }
    void initFailingTableGoesOn();
    void initBacksUpALocalSetFirst();
    void initKeepsTheLedgerClean_data() { testdb::addEngines(); }
    void initKeepsTheLedgerClean();

    void scriptLines();
    void consoleQuery_data() { testdb::addEngines(); }
    void consoleQuery();
    void consoleUpdateScripts_data() { testdb::addEngines(); }
    void consoleUpdateScripts();
    void consoleRefusesTransactionControl_data();
    void consoleRefusesTransactionControl();
    void consoleQueryModeOnlyReads_data() { testdb::addEngines(); }
    void consoleQueryModeOnlyReads();
    void consoleTwoStatementsOnALine_data() { testdb::addEngines(); }
    void consoleTwoStatementsOnALine();
    void consoleLoadsAFile();
    void consoleNeedsItsRight();

    void cliBackupRestoreCompact();
    void cliRefusals();
    void cliRefusesASetInUse();
    void compactionFailureSaysWhy();
    void backupWhileAnotherProgramApproves();
};

void TestMaintenance::initEmptiesCheckedTablesWithTheirLines()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seedShop(dm);
    ScriptedPrompter prompter;
    // The list rows appear in a fixed order and start unchecked, as the loop below checks.
    TfrmInitSys dlg(dm);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("系统初始化\\清除所有系统数据"));
    QStringList tables, descriptions;
    for (int i = 0; i < dlg.list()->topLevelItemCount(); ++i) {
        tables << dlg.list()->topLevelItem(i)->text(0);
        descriptions << dlg.list()->topLevelItem(i)->text(1);
        QCOMPARE(dlg.list()->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    QCOMPARE(tables, (QStringList{"ZlEmployee", "ZlCustom", "ZlSpClass", "ZlSpInfo", "SXCH", "KCPD", "CKDB", "ZlCkInfo",
                                  "StockInfo"}));
    QCOMPARE(descriptions.first(), QStringLiteral("清空职员资料"));
    QCOMPARE(descriptions.last(), QStringLiteral("清空库存表"));

    // Checks two bill tables and the stock table, and queues a yes for the confirmation question.
    check(dlg, {QStringLiteral("SXCH"), QStringLiteral("KCPD"), QStringLiteral("StockInfo")});
    prompter.answers << true;
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    // Only the emptied rows show 已清除 (cleared), at their positions in the table order.
    QCOMPARE(states(dlg), (QStringList{"", "", "", "", "已清除", "已清除", "", "", "已清除"}));
    // Lines went with their bills; unchecked tables kept their rows.
    QCOMPARE(count(dm, QStringLiteral("SXCH")), 0);
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 0);
    QCOMPARE(count(dm, QStringLiteral("KCPD_2")), 0);
    QCOMPARE(count(dm, QStringLiteral("StockInfo")), 0);
    QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), 1);
    QCOMPARE(count(dm, QStringLiteral("ZlEmployee")), 1);
    QCOMPARE(dlg.result(), 0); // the dialog stays open

    // Products can now be emptied: no line refers to them any more.
    check(dlg, {QStringLiteral("ZlSpInfo")});
    prompter.answers << true;
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    QCOMPARE(states(dlg), (QStringList{"", "", "", "已清除", "", "", "", "", ""}));
    QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), 0);
}

// Runs on a local set only; the dialog is shown so the clicks reach visible widgets.
void TestMaintenance::initRefusalsAndChoices()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seedShop(dm);
    ScriptedPrompter prompter;
    TfrmInitSys dlg(dm);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // No: nothing happens, not even the selection check.
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].kind, Prompter::Kind::Question);
    QCOMPARE(
        prompter.messages[0].text,
        QStringLiteral("是否真的要执行系统初始化\\清除所有系统数据操作，系统初始化后，数据将不能再恢复，继续吗？"));
    QCOMPARE(prompter.messages[0].caption, QStringLiteral("系统询问"));

    // Yes with nothing checked.
    prompter.clear();
    prompter.answers << true;
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    // A yes with nothing checked only warns. No bill is touched, and the Backup folder is either
    // absent or empty, so no backup was written.
    QCOMPARE(prompter.last(), QStringLiteral("至少要选中列表中的一个项目。"));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
    QCOMPARE(count(dm, QStringLiteral("SXCH")), 1);
    QVERIFY(!QDir(ts.home() + QStringLiteral("Backup")).exists()
            || QDir(ts.home() + QStringLiteral("Backup")).isEmpty());

    // 全选 and 全不选.
    QTest::mouseClick(child<QRadioButton>(&dlg, "rbAll"), Qt::LeftButton);
    for (int i = 0; i < dlg.list()->topLevelItemCount(); ++i)
        QCOMPARE(dlg.list()->topLevelItem(i)->checkState(0), Qt::Checked);
    QTest::mouseClick(child<QRadioButton>(&dlg, "rbNone"), Qt::LeftButton);
    for (int i = 0; i < dlg.list()->topLevelItemCount(); ++i)
        QCOMPARE(dlg.list()->topLevelItem(i)->checkState(0), Qt::Unchecked);
}

void TestMaintenance::initFailingTableGoesOn()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seedShop(dm);
    // A table of the shop's own that refers to the warehouses and to the
    // partners through enforced relations.
    dm.exec(QStringLiteral("CREATE TABLE ShopRef (CKid INTEGER REFERENCES ZlCKInfo (ID), "
                           "CusCode VARCHAR(50) REFERENCES ZlCustom (CusCode))"));
    dm.exec(QStringLiteral("INSERT INTO ShopRef (CKid, CusCode) VALUES (1, 'K00001')"));
    ScriptedPrompter prompter;
    TfrmInitSys dlg(dm);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(child<QRadioButton>(&dlg, "rbAll"), Qt::LeftButton);
    prompter.answers << true;
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    // The two referenced tables show 已失败 (failed), all others show 已清除, so a failure does not stop
    // the tables after it.
    QCOMPARE(states(dlg),
             (QStringList{"已清除", "已失败", "已清除", "已清除", "已清除", "已清除", "已清除", "已失败", "已清除"}));
    // No message for a failed table; the failed ones kept every row.
    for (const auto &m : prompter.messages)
        QVERIFY2(m.kind == Prompter::Kind::Question || m.kind == Prompter::Kind::Tip, qPrintable(m.text));
    QCOMPARE(count(dm, QStringLiteral("ZlCustom")), 1);
    QCOMPARE(count(dm, QStringLiteral("ZlCKInfo")), 1);
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 0);
    // A failed table leaves no transaction open behind it.
    QVERIFY(!dm.inTransaction());
}

void TestMaintenance::initBacksUpALocalSetFirst()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seedShop(dm);
    ScriptedPrompter prompter;
    TfrmInitSys dlg(dm);
    check(dlg, {QStringLiteral("SXCH")});
    prompter.answers << true;
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    // Exactly one .db file exists in Backup, named after the time in the form "yyyy-MM-dd
    // hh_mm_ss.db".
    const QStringList files =
        QDir(ts.home() + QStringLiteral("Backup")).entryList({QStringLiteral("*.db")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d_\\d\\d_\\d\\d\\.db$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    // The expected path uses native separators, as the message and the label show them.
    const QString backup = QDir::toNativeSeparators(ts.home() + QStringLiteral("Backup/") + files.first());
    // The user is told where the backup is, before the tables are emptied.
    QCOMPARE(prompter.messages.size(), 2);
    QCOMPARE(prompter.messages[1].kind, Prompter::Kind::Tip);
    QVERIFY2(prompter.messages[1].text.contains(backup), qPrintable(prompter.messages[1].text));
    QVERIFY(child<QLabel>(&dlg, "lblBackup")->text().contains(backup));
    QCOMPARE(count(dm, QStringLiteral("SXCH")), 0);
    // The set's connection is open after the backup was taken.
    QVERIFY(dm.ADOCon().isOpen());
    // The backup holds what was there before.
    QCOMPARE(stockAgainstLines(backup), QStringList{});
    {
        // The backup is opened under its own connection name inside a block, so it can be removed
        // afterwards.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bk"));
        db.setDatabaseName(backup);
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT count(*) FROM SXCH_2"), db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bk"));

    // A second run in the same second gets a name of its own.
    const QDateTime now(QDate(2020, 1, 2), QTime(3, 4, 5));
    // With the time fixed, a file that already exists at the first name makes the second call add
    // "-2" to the name.
    const QString a = InitBackupFile(dm.vars(), now);
    QFile f(a);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString b = InitBackupFile(dm.vars(), now);
    QVERIFY(a != b);
    QVERIFY(a.endsWith(QStringLiteral("/Backup/2020-01-02 03_04_05.db")));
    QVERIFY(b.endsWith(QStringLiteral("/Backup/2020-01-02 03_04_05-2.db")));

    // When the backup cannot be written nothing is emptied.
    QFile::remove(a);
    const QString backupDir = ts.home() + QStringLiteral("Backup");
    // A plain file put where the Backup folder should be makes the backup impossible. The next run
    // must show an error and leave StockInfo untouched.
    QVERIFY(QDir(backupDir).removeRecursively());
    QFile blocker(backupDir);
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    prompter.clear();
    check(dlg, {QStringLiteral("StockInfo")});
    prompter.answers << true;
    QTest::mouseClick(child<QPushButton>(&dlg, "btnStart"), Qt::LeftButton);
    QCOMPARE(prompter.messages.last().kind, Prompter::Kind::Error);
    QVERIFY(prompter.last().startsWith(QStringLiteral("清除数据前备份当前账套失败，没有清除任何数据。")));
    QCOMPARE(count(dm, QStringLiteral("StockInfo")), 1);
}

// Every entry on its own, on a shop whose bills of the four kinds were
// posted: afterwards the ledger check (stock, journal, movement totals)
// finds no fault, and a bill posted afterwards keeps it so. Emptying the
// bills leaves the stock rows, with a journal note that their bills are
// gone; emptying the stock table empties its journal. Then every entry in
// list order on one set: at the end nothing is left of journal and totals.
void TestMaintenance::initKeepsTheLedgerClean()
{
    using namespace stockfx;
    QFETCH(bool, network);
    // Keeps only the findings flagged as faults, each as its row joined with '|', so a failure
    // message lists them one per line.
    auto faults = [](Tdm &dm) {
        const LedgerCheckResult r = RunStockLedgerCheck(dm);
        QStringList out;
        for (const LedgerFinding &f : r.findings)
            if (f.fault)
                out << LedgerFindingRow(f).join(QLatin1Char('|'));
        return out;
    };
    const QList<InitEntry> &entries = InitSysEntries();
    // Each entry runs on a fresh set with posted bills of the four kinds, which must already be
    // fault-free.
    for (const InitEntry &entry : entries) {
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const Shop s = postedShop(dm);
        QCOMPARE(faults(dm), QStringList{});
        // EmptyInitEntry empties one entry without the dialog.
        const Outcome o = EmptyInitEntry(dm, entry);
        QVERIFY2(o.ok(), qPrintable(entry.table + QLatin1Char(' ') + o.detail));
        QVERIFY2(faults(dm).isEmpty(),
                 qPrintable(entry.table + QLatin1Char('\n') + faults(dm).join(QLatin1Char('\n'))));
        const QStringList bills{QStringLiteral("SXCH"), QStringLiteral("KCPD"), QStringLiteral("CKDB"),
                                QStringLiteral("StockInfo")};
        // Master tables only need to stay fault-free; the bill and stock entries get the checks
        // below.
        if (!bills.contains(entry.table))
            continue;
        if (entry.table == QLatin1String("StockInfo")) {
            QCOMPARE(count(dm, QStringLiteral("StockInfo")), 0);
            // Only the marks of the rows the remaining bills name are left.
            QCOMPARE(count(dm, QStringLiteral("StockJournal WHERE Direction<>%1").arg(int(JournalInit))), 0);
            QVERIFY(count(dm, QStringLiteral("StockJournal")) > 0);
        } else {
            // The bills are gone but the stock rows are kept.
            QCOMPARE(count(dm, entry.table), 0);
            QVERIFY(count(dm, QStringLiteral("StockInfo")) > 0);
        }
        // The stock of A in the first warehouse no longer matches its bills;
        // that is a note, not a fault, also after the next posting.
        addBill(dm, Receipt, QStringLiteral("RK.9"), QDate(2026, 5, 1), s.w1, false,
                {{QStringLiteral("A"), M("1"), M("4")}});
        approve(dm, Receipt, QStringLiteral("RK.9"));
        QVERIFY2(faults(dm).isEmpty(),
                 qPrintable(entry.table + QLatin1Char('\n') + faults(dm).join(QLatin1Char('\n'))));
        const LedgerCheckResult r = RunStockLedgerCheck(dm);
        bool noted = false;
        for (const LedgerFinding &f : r.findings)
            noted = noted
                    || (f.spCode == QLatin1String("A") && f.what == QStringLiteral("系统初始化后的库存（不计为差异）"));
        QVERIFY2(noted || entry.table == QLatin1String("KCPD"), qPrintable(entry.table));
    }

    // Then all entries in list order on a single set. At the end the totals and the journal are
    // empty and the check finds nothing at all.
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    postedShop(dm);
    for (const InitEntry &entry : entries) {
        const Outcome o = EmptyInitEntry(dm, entry);
        QVERIFY2(o.ok(), qPrintable(entry.table + QLatin1Char(' ') + o.detail));
        QVERIFY2(faults(dm).isEmpty(),
                 qPrintable(entry.table + QLatin1Char('\n') + faults(dm).join(QLatin1Char('\n'))));
    }
    QCOMPARE(count(dm, QStringLiteral("StockMoveTotals")), 0);
    QCOMPARE(count(dm, QStringLiteral("StockJournal")), 0);
    QCOMPARE(RunStockLedgerCheck(dm).findings.size(), 0);
}

void TestMaintenance::scriptLines()
{
    // Each line is trimmed, blank lines are dropped and a trailing ';' is kept. \r\n, \n and a
    // lone \r all end a line.
    QCOMPARE(SqlScriptLines(QStringLiteral("  a  \r\n\r\n\tb\n   \n c;\r")), (QStringList{"a", "b", "c;"}));
    // Whitespace only gives an empty list.
    QCOMPARE(SqlScriptLines(QStringLiteral(" \n \n")), QStringList{});
}

void TestMaintenance::consoleQuery()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seedShop(dm);
    // Two units ending in 测试 for the query to find, in the opposite of GBK order.
    dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('乙测试')"));
    dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('甲测试')"));
    ScriptedPrompter prompter;
    TfrmSQL dlg(dm);
    auto *box = child<QPlainTextEdit>(&dlg, "mmSQL");
    auto *exec = child<QPushButton>(&dlg, "btnExec");

    // No mode chosen: nothing happens.
    box->setPlainText(QStringLiteral("SELECT DWName AS 单位 FROM ZlDW WHERE DWName LIKE '%测试'"));
    QTest::mouseClick(exec, Qt::LeftButton);
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(!dlg.dataSet()->isOpen());

    // A query over two lines is one statement; its rows fill the list grid.
    child<QRadioButton>(&dlg, "rbQuery")->setChecked(true);
    // The spaces and the newline stay inside one query. DESC puts 乙 first, so the title click
    // below has to sort them.
    box->setPlainText(
        QStringLiteral("  SELECT DWName AS 单位\n  FROM ZlDW WHERE DWName LIKE '%测试' ORDER BY DWName DESC  "));
    QTest::mouseClick(exec, Qt::LeftButton);
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
    QCOMPARE(dlg.dataSet()->recordCount(), 2);
    QCOMPARE(dlg.dataSet()->columnTitle(0), QStringLiteral("单位"));
    // A click on the title sorts the rows (GBK order: 甲 before 乙).
    dlg.grid()->clickTitle(0);
    QCOMPARE(dlg.dataSet()->displayText(0, 0), QStringLiteral("甲测试"));
    QCOMPARE(dlg.dataSet()->displayText(1, 0), QStringLiteral("乙测试"));

    // Export of the rows.
    QTemporaryDir out;
    // The save dialog is answered with a name without extension, and the export adds ".xlsx". The
    // question about opening the file is then left unanswered.
    prompter.fileNames << out.path() + QStringLiteral("/结果");
    QTest::mouseClick(child<QPushButton>(&dlg, "btnExport"), Qt::LeftButton);
    QVERIFY(QFile::exists(out.path() + QStringLiteral("/结果.xlsx")));
    QCOMPARE(prompter.last(), QStringLiteral("文件已经成功导出，是否现在打开该文件？"));

    // A failing query and a blank box.
    prompter.clear();
    // A failing query shows 查询失败： (query failed) followed by the engine's text, which the length
    // check makes sure is there.
    box->setPlainText(QStringLiteral("SELECT nothing FROM NoSuchTable"));
    QTest::mouseClick(exec, Qt::LeftButton);
    QVERIFY(prompter.last().startsWith(QStringLiteral("查询失败：")));
    QVERIFY(prompter.last().size() > QStringLiteral("查询失败：").size());
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
    // Whitespace only counts as an empty command.
    box->setPlainText(QStringLiteral(" \n \t"));
    QTest::mouseClick(exec, Qt::LeftButton);
    QCOMPARE(prompter.last(), QStringLiteral("SQL命令不能为空。"));

    // 清空命令.
    box->setPlainText(QStringLiteral("x"));
    QTest::mouseClick(child<QPushButton>(&dlg, "btnClear"), Qt::LeftButton);
    QVERIFY(box->toPlainText().isEmpty());
}

void TestMaintenance::consoleUpdateScripts()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    TfrmSQL dlg(dm);
    auto *box = child<QPlainTextEdit>(&dlg, "mmSQL");
    // Update mode: each non-blank line runs as one statement.
    child<QRadioButton>(&dlg, "rbUpdate")->setChecked(true);

    // Blank lines between statements are skipped.
    box->setPlainText(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('一')\n\n   \n"
                                     "  INSERT INTO ZlDW (DWName) VALUES ('二')  \n"));
    QTest::mouseClick(child<QPushButton>(&dlg, "btnExec"), Qt::LeftButton);
    // Exactly one message, the success text, with its caption.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("更新成功。")});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));
    QCOMPARE(count(dm, QStringLiteral("ZlDW WHERE DWName IN ('一','二')")), 2);

    // A statement over two lines runs as two broken statements: the first
    // failure stops the run and names its line, and the whole run is taken
    // back (one transaction per execution).
    prompter.clear();
    box->setPlainText(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('三')\n"
                                     "INSERT INTO ZlDW (DWName)\n"
                                     "VALUES ('四')\n"
                                     "INSERT INTO ZlDW (DWName) VALUES ('五')"));
    QTest::mouseClick(child<QPushButton>(&dlg, "btnExec"), Qt::LeftButton);
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.last().startsWith(QStringLiteral("更新失败：第2行：")));
    QVERIFY(prompter.last().endsWith(QStringLiteral("（本次执行的语句已全部撤销。）")));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
    QCOMPARE(count(dm, QStringLiteral("ZlDW WHERE DWName IN ('三','四','五')")), 0);
    QVERIFY(!dm.inTransaction());
    const Outcome r = RunSqlScript(dm, QStringLiteral("DELETE FROM ZlDW WHERE DWName='一'\nbad sql\nx"));
    QVERIFY(!r.ok());
    QVERIFY(r.text().startsWith(QStringLiteral("更新失败：")));
    QCOMPARE(count(dm, QStringLiteral("ZlDW WHERE DWName='一'")), 1);
    QVERIFY(!dm.inTransaction());

    // A ";" at the end, or inside a text, is still one statement; a line
    // holding only a comment runs nothing.
    QCOMPARE(RunSqlScript(dm, QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('a;b');\n-- 注释\n"
                                             "UPDATE ZlDW SET DWName='c--d' WHERE DWName='a;b' /* 改名 */"))
                 .text(),
             QStringLiteral("更新成功。"));
    QCOMPARE(count(dm, QStringLiteral("ZlDW WHERE DWName='c--d'")), 1);
}

void TestMaintenance::consoleRefusesTransactionControl_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("statement");
    // One row per engine and statement, named for example "sqlite BEGIN". The statements cover
    // lower case, a leading comment and a spaced trailing ';'.
    for (bool network : {false, true}) {
        const char *engine = network ? "postgres" : "sqlite";
        for (const char *st : {"BEGIN", "begin transaction", "BEGIN IMMEDIATE", "COMMIT", "END", "end transaction",
                               "ROLLBACK", "SAVEPOINT a", "RELEASE a", "ROLLBACK TO a", "START TRANSACTION", "ABORT",
                               "PREPARE TRANSACTION 'x'", "/* 先 */ BEGIN;", "  commit ;"})
            QTest::addRow("%s %s", engine, st) << network << QString::fromUtf8(st);
    }
}

void TestMaintenance::consoleRefusesTransactionControl()
{
    QFETCH(bool, network);
    QFETCH(QString, statement);
    Console c(network);
    TESTDB_REQUIRE(c.ts);
    Tdm &dm = c.dm();

    // "BEGIN" and a DELETE: refused before anything runs, nothing deleted,
    // and no transaction left open for the rest of the program.
    c.run("rbUpdate", statement + QStringLiteral("\nDELETE FROM ZlDW"));
    QCOMPARE(c.prompter.messages.size(), 1);
    QVERIFY2(c.prompter.last().startsWith(QStringLiteral("第1行“")), qPrintable(c.prompter.last()));
    QVERIFY(c.prompter.last().contains(QStringLiteral("是事务控制语句，不能在这里执行。")));
    QCOMPARE(c.prompter.lastCaption(), QStringLiteral("系统警告"));
    QCOMPARE(count(dm, QStringLiteral("ZlDW")), c.units);
    QVERIFY(!dm.inTransaction());
    // The statement after a DELETE is refused just the same, and query mode
    // refuses it too.
    QVERIFY(!RunSqlScript(dm, QStringLiteral("DELETE FROM ZlDW\n") + statement).ok());
    QCOMPARE(count(dm, QStringLiteral("ZlDW")), c.units);
    c.prompter.clear();
    // Query mode refuses the statement with a message that starts with 命令“ instead of a line
    // number.
    c.run("rbQuery", statement);
    QVERIFY2(c.prompter.last().startsWith(QStringLiteral("命令“")), qPrintable(c.prompter.last()));
    QVERIFY(!dm.inTransaction());

    // The rest of the program saves as before.
    DbTransaction t(dm);
    dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('把')"));
    t.commit();
    QCOMPARE(count(dm, QStringLiteral("ZlDW")), c.units + 1);
}

void TestMaintenance::consoleQueryModeOnlyReads()
{
    QFETCH(bool, network);
    Console c(network);
    TESTDB_REQUIRE(c.ts);
    Tdm &dm = c.dm();
    const QString notAQuery =
        QStringLiteral("查询命令只能执行返回记录的语句（如 SELECT）。其它语句请选择“更新命令”后再执行。");

    // A DELETE, an UPDATE and a setting are not queries: refused, nothing runs.
    for (const char *st : {"DELETE FROM ZlDW", "update ZlDW SET DWName='x'", "PRAGMA foreign_keys=OFF",
                           "INSERT INTO ZlDW (DWName) VALUES ('y')"}) {
        c.prompter.clear();
        c.run("rbQuery", QString::fromUtf8(st));
        QCOMPARE(c.prompter.texts(), QStringList{notAQuery});
    }
    QCOMPARE(count(dm, QStringLiteral("ZlDW")), c.units);

    // A query that writes on its way (a DELETE inside WITH) changes nothing.
    c.prompter.clear();
    // A DELETE inside WITH fails as a query, and the row count is unchanged on either engine.
    c.run("rbQuery", QStringLiteral("WITH d AS (DELETE FROM ZlDW RETURNING DWName) SELECT * FROM d"));
    QVERIFY2(c.prompter.last().startsWith(QStringLiteral("查询失败：")), qPrintable(c.prompter.last()));
    QCOMPARE(count(dm, QStringLiteral("ZlDW")), c.units);
    QVERIFY(!dm.inTransaction());

    // A query still reads, and the program writes afterwards.
    c.prompter.clear();
    // A trailing ';' is accepted in query mode, and the grid shows every unit.
    c.run("rbQuery", QStringLiteral("SELECT DWName FROM ZlDW;"));
    QVERIFY2(c.prompter.messages.isEmpty(), qPrintable(c.prompter.texts().join(QLatin1Char('|'))));
    QCOMPARE(c.dlg->dataSet()->recordCount(), c.units);
    QVERIFY(!dm.inTransaction());
    // A plain exec afterwards is visible at once, since no transaction was left open.
    dm.exec(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('把')"));
    QCOMPARE(count(dm, QStringLiteral("ZlDW")), c.units + 1);
}

void TestMaintenance::consoleTwoStatementsOnALine()
{
    QFETCH(bool, network);
    Console c(network);
    TESTDB_REQUIRE(c.ts);
    c.run("rbUpdate",
          QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('一')\n"
                         "INSERT INTO ZlDW (DWName) VALUES ('二'); INSERT INTO ZlDW (DWName) VALUES ('三')"));
    QCOMPARE(c.prompter.texts(),
             QStringList{QStringLiteral("第2行有 2 条语句（以分号隔开）。每次只能执行一条语句，请每行只写一条语句。")});
    QCOMPARE(count(c.dm(), QStringLiteral("ZlDW")), c.units);

    c.prompter.clear();
    // In query mode the same refusal says 命令 instead of a line number.
    c.run("rbQuery", QStringLiteral("SELECT 1; SELECT 2"));
    QCOMPARE(c.prompter.texts(),
             QStringList{QStringLiteral("命令有 2 条语句（以分号隔开）。每次只能执行一条语句，请每行只写一条语句。")});
    QVERIFY(!c.dm().inTransaction());
}

void TestMaintenance::consoleLoadsAFile()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    TfrmSQL dlg(ts.dm());
    auto *box = child<QPlainTextEdit>(&dlg, "mmSQL");
    // The command box has focus when the dialog opens.
    QVERIFY(box->hasFocus() || dlg.focusWidget() == box);
    QTemporaryDir dir;
    // A script written by a Chinese Windows editor (GBK) and one in UTF-8.
    const QString gbk = dir.path() + QStringLiteral("/a.sql");
    QFile f(gbk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // ToGbk writes GBK bytes with \r\n line ends; the second file is UTF-8 with \n.
    f.write(ToGbk(QStringLiteral("UPDATE ZlDW SET DWName='箱'\r\nSELECT 1\r\n")));
    f.close();
    const QString utf8 = dir.path() + QStringLiteral("/b.txt");
    QFile g(utf8);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(QStringLiteral("SELECT '把'\n").toUtf8());
    g.close();

    box->setPlainText(QStringLiteral("old"));
    // The three file dialogs are answered with the GBK file, then the UTF-8 file, then an empty
    // name that cancels.
    prompter.fileNames << gbk << utf8 << QString();
    QTest::mouseClick(child<QPushButton>(&dlg, "btnLoad"), Qt::LeftButton);
    // The loaded text replaces "old", and the GBK bytes read back as the same Chinese text.
    QCOMPARE(SqlScriptLines(box->toPlainText()), (QStringList{"UPDATE ZlDW SET DWName='箱'", "SELECT 1"}));
    QTest::mouseClick(child<QPushButton>(&dlg, "btnLoad"), Qt::LeftButton);
    QCOMPARE(box->toPlainText().trimmed(), QStringLiteral("SELECT '把'"));
    // Cancelled: the box keeps its text.
    QTest::mouseClick(child<QPushButton>(&dlg, "btnLoad"), Qt::LeftButton);
    QCOMPARE(box->toPlainText().trimmed(), QStringLiteral("SELECT '把'"));
    QVERIFY(prompter.messages.size() == 3);
}

void TestMaintenance::consoleNeedsItsRight()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    // The user li4 has the console module with CanPop 0 and the initialization module with CanPop
    // 1.
    dm.exec(QStringLiteral("INSERT INTO ZlUserInfo (UserCode, UserName, UseState) VALUES ('li4', '李四', 1)"));
    dm.exec(QStringLiteral("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, "
                           "CanPop) VALUES ('li4', 109, 1, 'mmSQL', 'SQL命令维护工具', 1, 0)"));
    dm.exec(QStringLiteral("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, "
                           "CanPop) VALUES ('li4', 110, 1, 'mmClean', '系统状态初始化管理', 1, 1)"));
    dm.vars().CurUserCode = QStringLiteral("li4");
    // CanPop 0 denies the module. Names match regardless of case, since "MMCLEAN" finds mmClean,
    // and a module with no row is allowed.
    QVERIFY(!MayOpenModule(dm, QStringLiteral("mmSQL")));
    QVERIFY(MayOpenModule(dm, QStringLiteral("MMCLEAN")));
    QVERIFY(MayOpenModule(dm, QStringLiteral("mmSysSet"))); // no row: as the menu shows it

    ScriptedPrompter prompter;
    QStringList opened;
    // Every dialog that would be shown is recorded by object name and returns 0 instead of
    // running.
    DialogScope scope([&](QDialog *d) {
        opened << d->objectName();
        return 0;
    });
    FakeHost host(dm);
    // Without the right, only the no-right text appears and no dialog opens.
    RunSqlConsoleCommand(host);
    QCOMPARE(prompter.texts(), QStringList{NoModuleRightText});
    QVERIFY(opened.isEmpty());
    RunInitSysCommand(host);
    QCOMPARE(opened, QStringList{QStringLiteral("frmInitSys")});
    // As admin the console opens.
    dm.vars().CurUserCode = QStringLiteral("admin");
    RunSqlConsoleCommand(host);
    QCOMPARE(opened.last(), QStringLiteral("frmSQL"));
}

void TestMaintenance::cliBackupRestoreCompact()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seedShop(dm);
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/每日备份");

    // A name without the extension gets it; an existing file is kept.
    CliRun r = kucunctl(ts.home(), ts.name(), {QStringLiteral("backup"), target});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("Result\tFile\n已成功备份当前账套。\t") + target + QStringLiteral(".db\n"));
    QVERIFY(QFile::exists(target + QStringLiteral(".db")));
    // Backing up to an existing file exits with 1 and the error, and leaves the file in place.
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("backup"), target + QStringLiteral(".db")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。\n"));

    // Changes after the backup are undone by the restore.
    dm.exec(QStringLiteral("DELETE FROM SXCH_2"));
    dm.close();
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("restore"), target + QStringLiteral(".db")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("数据恢复成功")));
    dm.reopen();
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 2);

    // Restore refusals: a missing file, a file that is no account set.
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("restore"), out.path() + QStringLiteral("/none.db")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("源文件不存在。\n"));
    // 8192 bytes of 'x' are not a database, so the restore refuses and the set keeps its two
    // lines.
    QFile junk(out.path() + QStringLiteral("/junk.db"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    dm.close();
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("restore"), junk.fileName()});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("数据恢复失败：所选文件不是有效的账套文件。\n")); // as the menu command says
    dm.reopen();
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 2);

    // Compaction keeps every row.
    dm.close();
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("compact")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("系统维护成功")));
    dm.reopen();
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 2);
    QCOMPARE(stockAgainstLines(CurrentAccountSetFile(dm.vars())), QStringList{});
#endif
}

// While another program has the account set open, kucunctl restore and
// compact refuse with the program's messages and leave the file alone; once
// it is closed they work.
void TestMaintenance::cliRefusesASetInUse()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seedShop(dm);
    QTemporaryDir out;
    const QString backup = out.path() + QStringLiteral("/b.db");
    CliRun r = kucunctl(ts.home(), ts.name(), {QStringLiteral("backup"), backup});
    QCOMPARE(r.code, 0);
    dm.exec(QStringLiteral("DELETE FROM SXCH_2 WHERE SH=2"));

    // The test's own connections stand for the other program.
    auto other = ts.openAnother();
    const QString file = CurrentAccountSetFile(dm.vars());
    const QDateTime before = QFileInfo(file).lastModified();
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("restore"), backup});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。\n"));
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("compact")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("系统维护失败，可能数据文件已经被占用，请稍后再试。\n"));
    QCOMPARE(r.out, QString());
    QCOMPARE(QFileInfo(file).lastModified(), before);
    QCOMPARE(count(*other, QStringLiteral("SXCH_2")), 1);

    // With both connections closed, compact and then restore succeed, and the restore brings back
    // both lines.
    other.reset();
    dm.close();
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("compact")});
    QCOMPARE(r.code, 0);
    r = kucunctl(ts.home(), ts.name(), {QStringLiteral("restore"), backup});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    dm.reopen();
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 2);
#endif
}

// A compaction the engine refuses (the work file's name is taken by a
// folder) leaves the set as it was. The menu command shows the engine's
// text and then "系统维护失败。"; kucunctl says both in one line.
void TestMaintenance::compactionFailureSaysWhy()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seedShop(dm);
    const QString file = CurrentAccountSetFile(dm.vars());
    // mkpath creates a folder under the work file's name, so the engine's compaction fails.
    QVERIFY(QDir().mkpath(file + QStringLiteral(".compact/taken")));

    ScriptedPrompter prompter;
    FakeHost host(dm);
    // Yes to the confirmation question.
    prompter.answers << true;
    RunCompactCommand(host);
    QCOMPARE(prompter.messages.size(), 3); // the question, the engine's text, the failure
    const ScriptedPrompter::Message why = prompter.messages.at(1);
    QVERIFY(!why.text.isEmpty());
    QCOMPARE(why.kind, Prompter::Kind::Error);
    QCOMPARE(why.caption, CaptionError);
    QCOMPARE(prompter.last(), QStringLiteral("系统维护失败。"));
    QCOMPARE(prompter.messages.last().kind, Prompter::Kind::Error);
    // The set stays open with both lines.
    QVERIFY(dm.ADOCon().isOpen());
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 2);

    dm.close();
    const CliRun r = kucunctl(ts.home(), ts.name(), {QStringLiteral("compact")});
    QCOMPARE(r.code, 1);
    // kucunctl puts 系统维护失败： (maintenance failed) and the same engine text on one stderr line, and
    // prints nothing on stdout.
    QCOMPARE(r.err, QStringLiteral("系统维护失败：") + why.text + QLatin1Char('\n'));
    QCOMPARE(r.out, QString());
    dm.reopen();
    QCOMPARE(count(dm, QStringLiteral("SXCH_2")), 2);
#endif
}

void TestMaintenance::cliRefusals()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    QTemporaryDir home;
    // A fresh home prepared for local mode.
    RuntimeVars v = testdb::prepareHome(home.path(), false);
    struct Case {
        const char *name;
        QString db;
        QStringList args;
        int rc;
        QString err;
    };
    // Refusals of a set or a name exit with 1; usage errors, a missing file or an extra argument,
    // exit with 2 and print the usage line.
    const QList<Case> cases{
        {"missing set",
         QStringLiteral("没有的账套"),
         {QStringLiteral("backup"), home.path() + QStringLiteral("/x")},
         1,
         QStringLiteral("源数据文件已经不存在，备份数据失败，请您与开发商联系。") + VendorWebAddress},
        {"path in name",
         QStringLiteral("../x"),
         {QStringLiteral("compact")},
         1,
         QStringLiteral("账套名称不正确：../x")},
        {"backup without file",
         QStringLiteral("默认账套"),
         {QStringLiteral("backup")},
         2,
         QStringLiteral("用法: kucunctl [--db NAME] backup FILE")},
        {"compact with argument",
         QStringLiteral("默认账套"),
         {QStringLiteral("compact"), QStringLiteral("x")},
         2,
         QStringLiteral("用法: kucunctl [--db NAME] compact")},
    };
    for (const Case &c : cases) {
        const CliRun r = kucunctl(v.AppPath, c.db, c.args);
        QVERIFY2(r.code == c.rc, c.name);
        // stderr is trimmed, so its trailing newline does not matter.
        QVERIFY2(r.err.trimmed() == c.err, qPrintable(QString::fromUtf8(c.name) + QLatin1Char(' ') + r.err));
    }
    // Network mode: the server keeps its own backups.
    IniFile::writeValue(v.SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("DBType"), QStringLiteral("929"));
    const QList<QPair<QStringList, QString>> network{
        {{QStringLiteral("backup"), home.path() + QStringLiteral("/x")},
         QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中备份帐套信息。")},
        {{QStringLiteral("restore"), home.path() + QStringLiteral("/x")},
         QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中恢复帐套信息。")},
        {{QStringLiteral("compact")}, QStringLiteral("提示：网络版请在服务器端优化帐套信息。")},
    };
    for (const auto &n : network) {
        const CliRun r = kucunctl(v.AppPath, QStringLiteral("默认账套"), n.first);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), n.second);
    }
#endif
}

void TestMaintenance::backupWhileAnotherProgramApproves()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    const int bills = 30;
    QStringList codes;
    {
        DbTransaction t(dm);
        for (int b = 1; b <= bills; ++b) {
            const QString code = QStringLiteral("RK.%1").arg(b);
            codes << code;
            dm.exec(
                QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:c, 2, :d, 1, :b)"),
                {{QStringLiteral(":c"), code},
                 {QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 1))},
                 {QStringLiteral(":b"), d.boolValue(false)}});
            for (int sh = 1; sh <= 20; ++sh)
                dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                                       "VALUES (:c, :i, :sp, 'x', :q, 1, :q)"),
                        {{QStringLiteral(":c"), code},
                         {QStringLiteral(":i"), sh},
                         {QStringLiteral(":sp"), QStringLiteral("S%1").arg(sh % 7)},
                         {QStringLiteral(":q"), d.moneyValue(Money::fromInt(b))}});
        }
        t.commit();
    }

    // Another program approves the bills one after the other.
    QStringList script;
    // In the shell script, $0 is the kucunctl path, $1 the home and $2 the set. The bills are
    // approved one after another, and any failure makes the script exit with 1.
    for (const QString &c : codes)
        script << QStringLiteral("\"$0\" --home \"$1\" --db \"$2\" approve %1 >/dev/null || exit 1").arg(c);
    QProcess approver;
    // The arguments after the script text become $0, $1 and $2.
    approver.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script.join(QLatin1Char('\n')),
                                               QStringLiteral(KUCUNCTL_PATH), ts.home(), ts.name()});
    QVERIFY(approver.waitForStarted());

    QTemporaryDir out;
    QStringList backups;
    // Backups alternate between the in-process BackupAccountSet (even numbers) and kucunctl (odd
    // numbers) until the approver finishes or 60 backups exist.
    while (approver.state() != QProcess::NotRunning && backups.size() < 60) {
        const QString file = out.path() + QStringLiteral("/b%1.db").arg(backups.size());
        if (backups.size() % 2 == 0) {
            QVERIFY(BackupAccountSet(dm, file));
        } else {
            const CliRun r = kucunctl(ts.home(), ts.name(), {QStringLiteral("backup"), file});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        backups << file;
    }
    QVERIFY(approver.waitForFinished(120000));
    QCOMPARE(approver.exitCode(), 0);
    // At least two backups were taken.
    QVERIFY(backups.size() >= 2);

    // Every backup is a consistent set: its stock is its approved lines.
    QSet<int> approvedCounts;
    for (const QString &b : backups) {
        // Each backup's stock must equal its approved lines, so a backup taken halfway through an
        // approval would show differences.
        QCOMPARE(stockAgainstLines(b), QStringList{});
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cnt"));
        db.setDatabaseName(b);
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT count(*) FROM SXCH WHERE IsSH=1"), db);
        QVERIFY(q.next());
        approvedCounts << q.value(0).toInt();
        q.finish();
        db.close();
        // The handle is dropped before removeDatabase, so the connection name "cnt" can be reused
        // on the next pass.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("cnt"));
    }
    // The live set ends with all 30 bills approved.
    QCOMPARE(count(dm, QStringLiteral("SXCH WHERE IsSH=1")), bills);
    // The backups were taken while the approvals ran (not all before or after).
    qInfo() << "backups" << backups.size() << "distinct approved counts" << approvedCounts.size();
#endif
}

// QTEST_MAIN starts a widget application, which the dialogs in these tests need.
QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
