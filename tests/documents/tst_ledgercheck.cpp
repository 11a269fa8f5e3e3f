/*
 * Checks that each bill posting writes a journal row per stock change and that the ledger check
 * reads that journal back. The helpers write warehouses, products, stock rows and draft bills
 * straight through SQL, and `post` then approves or cancels bills through `Posting`. Each test
 * then compares `LoadStockJournal` or `RunLedgerCheck` output with exact expected strings. Each
 * test opens its own `TestAccountSet`, so tests share no data. Within a test the order is fixed:
 * seed, post, optionally tamper with or drop tables, then check.
 */
#include <QtTest>

#include "documents/billline.h"
#include "documents/ledgercheck.h"
#include "documents/posting.h"
#include "documents/stockjournal.h"
#include "foundation/tdm.h"
#include "masterdata/products.h"
#include "scriptedprompter.h"
#include "kucunctlrun.h"
#include "testdb.h"

// The posting journal and the ledger check on both engines: the journal rows
// a posting writes, the faults the check reports (each made by tampering
// with a consistent account set), an older account set without the journal,
// and postings that fail half-way.

namespace {

// Default for `exec`. It is a namespace-level object, so the default reference argument binds to
// something that outlives every call.
const SqlParams noParams;

void exec(Tdm &dm, const QString &sql, const SqlParams &p = noParams)
{
    dm.exec(sql, p).finish();
}

// Writes a stock row directly, outside any posting, so the row has no journal history. The check
// later counts its quantity as hand-entered. Count and cost go through `Money::fromString` and the
// dialect's `moneyValue`, so both engines store the same decimals.
void putStock(Tdm &dm, int stockId, const QString &code, const QString &count, const QString &cost)
{
    exec(dm,
         QStringLiteral(
             "INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney) VALUES (:i, :c, '手工', :n, :m)"),
         {{QStringLiteral(":i"), stockId},
          {QStringLiteral(":c"), code},
          {QStringLiteral(":n"), dm.dialect().moneyValue(Money::fromString(count))},
          {QStringLiteral(":m"), dm.dialect().moneyValue(Money::fromString(cost))}});
}

// A receipt (kind 2) or issue (kind 1) bill in warehouse stockId; lines
// "code qty price amount;...".
void putBill(Tdm &dm, const QString &billCode, int kind, int stockId, const QString &lines)
{
    const SqlDialect &d = dm.dialect();
    // Every bill header gets the same date and `IsSH` false, so every bill starts as a draft. Only
    // `post` or a tamper statement changes that.
    exec(dm, QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:c, :t, :d, :w, :f)"),
         {{QStringLiteral(":c"), billCode},
          {QStringLiteral(":t"), kind},
          {QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 2))},
          {QStringLiteral(":w"), stockId},
          {QStringLiteral(":f"), d.boolValue(false)}});
    // Line numbers start at 1 in input order. Journal rows and findings cite these numbers, as in
    // "1:RK1:2" or "RK1 第2行".
    int sh = 0;
    for (const QString &line : lines.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Fields are split on single spaces. `QStringList::value` returns an empty string for a
        // missing field instead of indexing past the end.
        const QStringList f = line.split(QLatin1Char(' '));
        exec(dm,
             QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                            "VALUES (:c, :h, :s, :n, :q, :p, :m)"),
             {{QStringLiteral(":c"), billCode},
              {QStringLiteral(":h"), ++sh},
              {QStringLiteral(":s"), f.value(0)},
              {QStringLiteral(":n"), f.value(0) + QStringLiteral("品")},
              {QStringLiteral(":q"), d.moneyValue(Money::fromString(f.value(1)))},
              {QStringLiteral(":p"), d.moneyValue(Money::fromString(f.value(2)))},
              {QStringLiteral(":m"), d.moneyValue(Money::fromString(f.value(3)))}});
    }
}

// Approves with `ConfirRecord` or cancels an approval with `CancelRecord`. On failure the outcome
// text becomes the test failure message.
void post(Tdm &dm, const QString &billCode, int kind, bool approve)
{
    Posting p(dm);
    const Outcome o = approve ? p.ConfirRecord(kind, billCode) : p.CancelRecord(kind, billCode);
    QVERIFY2(o.ok(), qPrintable(o.text()));
}

// The warehouses and the products the bills of these tests name.
void warehouses(Tdm &dm)
{
    // Warehouse 1 and 2 only. Bills and stock rows naming any other ID trigger the check's
    // missing-warehouse warnings.
    exec(dm, QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    exec(dm, QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    // Only S1, S2, A and B exist as products. S9 and the generated P codes used later are
    // deliberately absent.
    for (const char *code : {"S1", "S2", "A", "B"})
        exec(dm, QStringLiteral(
                     "INSERT INTO ZlSpInfo (SpCode, SpName, SpState, SpClass) VALUES ('%1', '货品%1', '启用', 0)")
                     .arg(QLatin1String(code)));
}

// "direction:bill:sh" of each journal row of a stock row, oldest first.
QStringList journalOf(Tdm &dm, int stockId, const QString &code)
{
    QStringList out;
    for (const StockJournalRow &r : LoadStockJournal(dm, stockId, code))
        out << QStringLiteral("%1:%2:%3").arg(r.direction).arg(r.billCode).arg(r.sh);
    return out;
}

// Faults are prefixed "F " and notes "N ", followed by the finding's columns joined by '|'. An
// empty result gives an empty string, so a whole report is compared in one `QCOMPARE`.
QString findingsText(const LedgerCheckResult &r)
{
    QStringList out;
    for (const LedgerFinding &f : r.findings)
        out << (f.fault ? QStringLiteral("F ") : QStringLiteral("N ")) + LedgerFindingRow(f).join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

// Two receipts and an issue, approved: S1 in warehouse 1 ends at 6 @ 6,
// S2 at 5 @ 2; RK2 (S2 3 @ 2) stays a draft.
void consistentSet(Tdm &dm)
{
    warehouses(dm);
    putBill(dm, QStringLiteral("RK1"), BillReceipt, 1, QStringLiteral("S1 10 6 60;S2 5 2 10"));
    putBill(dm, QStringLiteral("CK1"), BillIssue, 1, QStringLiteral("S1 4 9 36"));
    // RK2 is written but never posted, so the "bill approved by hand" case can flip it to approved
    // without a posting.
    putBill(dm, QStringLiteral("RK2"), BillReceipt, 1, QStringLiteral("S2 3 2 6"));
    post(dm, QStringLiteral("RK1"), BillReceipt, true);
    post(dm, QStringLiteral("CK1"), BillIssue, true);
}

} // namespace

class TestLedgerCheck : public QObject {
    Q_OBJECT
private slots:
    void journalFollowsPostings_data() { testdb::addEngines(); }
    void journalFollowsPostings();
    void reportsTampering_data();
    void reportsTampering();
    void productCodeChange_data() { testdb::addEngines(); }
    void productCodeChange();
    void olderAccountSet_data() { testdb::addEngines(); }
    void olderAccountSet();
    void journalFailureRollsBack_data() { testdb::addEngines(); }
    void journalFailureRollsBack();
    void fullDatabaseRollsBack();
    void checkCommand_data() { testdb::addEngines(); }
    void checkCommand();
};

// Every line of every posting leaves one journal row whose "before" is the
// previous row's "after"; a stock row that existed before gets its opening
// row first.
void TestLedgerCheck::journalFollowsPostings()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    warehouses(dm);
    // A starts at -2 at cost 5 before any posting, so its first posting must write the opening row
    // "3::0".
    putStock(dm, 1, QStringLiteral("A"), QStringLiteral("-2"), QStringLiteral("5"));
    // B has no stock row beforehand, so its journal starts directly with the receipt row and has
    // no opening row.
    putBill(dm, QStringLiteral("RK1"), BillReceipt, 1, QStringLiteral("A 10 6 60;A 2 7 14;B 1 3 3"));
    putBill(dm, QStringLiteral("CK1"), BillIssue, 1, QStringLiteral("A 3 9 27"));
    post(dm, QStringLiteral("RK1"), BillReceipt, true);
    post(dm, QStringLiteral("CK1"), BillIssue, true);
    post(dm, QStringLiteral("RK1"), BillReceipt, false);

    QCOMPARE(journalOf(dm, 1, QStringLiteral("A")),
             QStringList({QStringLiteral("3::0"), QStringLiteral("1:RK1:1"), QStringLiteral("1:RK1:2"),
                          QStringLiteral("1:CK1:1"), QStringLiteral("2:RK1:1"), QStringLiteral("2:RK1:2")}));
    QCOMPARE(journalOf(dm, 1, QStringLiteral("B")),
             QStringList({QStringLiteral("1:RK1:3"), QStringLiteral("2:RK1:3")}));

    const QList<StockJournalRow> a = LoadStockJournal(dm, 1, QStringLiteral("A"));
    // The opening row records the hand-entered state as its "after" values.
    QCOMPARE(a.first().countAfter, Money::fromInt(-2));
    QCOMPARE(a.first().costAfter, Money::fromInt(5));
    // Receipt of 10 at 6 into -2 at 5: 8 at 6.25; then 2 more at 7: 10 at 6.4.
    QCOMPARE(a[1].countAfter, Money::fromInt(8));
    // (-2×5 + 10×6) / 8 = 50 / 8 = 6.25, then (8×6.25 + 2×7) / 10 = 64 / 10 = 6.4.
    QCOMPARE(a[1].costAfter, Money::fromString(QStringLiteral("6.25")));
    QCOMPARE(a[2].costAfter, Money::fromString(QStringLiteral("6.4")));
    // An issue lowers the count by 3 but keeps the average cost.
    QCOMPARE(a[3].qtyChange, Money::fromInt(-3));
    QCOMPARE(a[3].costAfter, a[3].costBefore);
    // The loop starts at 1 because the opening row has no predecessor to chain from.
    for (int i = 1; i < a.size(); ++i) {
        QCOMPARE(a[i].countBefore, a[i - 1].countAfter);
        QCOMPARE(a[i].costBefore, a[i - 1].costAfter);
        QCOMPARE(a[i].countAfter, a[i].countBefore + a[i].qtyChange);
        QCOMPARE(a[i].operMan, QStringLiteral("超级管理员"));
        QVERIFY(a[i].operTime.isValid());
    }

    // Consistent: the only remark is the hand-made part of A (-2).
    const LedgerCheckResult r = RunLedgerCheck(dm);
    QVERIFY2(r.faults() == 0, qPrintable(findingsText(r)));
    // Approved bills give A -3, since only CK1 stays approved, while the stock row holds -2 + 12 -
    // 3 - 12 = -5. The -2 gap is the hand-entered part, so it is reported as a note.
    QCOMPARE(findingsText(r), QStringLiteral("N 1)主仓库|A|手工录入的库存（不计为差异）|-3.0000|-5.0000"));

    // Display rows map one to one onto journal rows. Column 2 holds the bill kind and column 4 the
    // action, so row 4, the first cancellation, and row 0, the opening row, show different
    // actions.
    const QList<QVariantList> shown = StockJournalDisplayRows(a);
    QCOMPARE(shown.size(), a.size());
    QCOMPARE(shown[1].value(2).toString(), QStringLiteral("入库单"));
    QCOMPARE(shown[4].value(4).toString(), QStringLiteral("去审"));
    QCOMPARE(shown[0].value(4).toString(), QStringLiteral("期初"));
}

void TestLedgerCheck::reportsTampering_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<QString>("expected");
    // Each case holds a name, SQL run after `consistentSet`, and the full expected report.
    struct Case {
        const char *name, *tamper, *expected;
    };
    // Worked cases: setting S1 to 7 breaks both the journal total (6) and the approved-bill total
    // (6), giving two faults. Deleting CK1's row leaves the journal ending at RK1's 10 while the
    // stock holds 6. Deleting RK1's S1 row leaves CK1's "before" (10 @ 6) with nothing before it,
    // so the check expects 0 @ 0.
    const Case cases[] = {
        {"count changed", "UPDATE StockInfo SET SpCount=7 WHERE StockID=1 AND SpCode='S1'",
         "F 1)主仓库|S1|库存数量与成本变动记录不符|6.0000|7.0000\n"
         "F 1)主仓库|S1|库存数量与已审核单据不符|6.0000|7.0000"},
        {"cost changed", "UPDATE StockInfo SET SpMoney=9 WHERE StockID=1 AND SpCode='S2'",
         "F 1)主仓库|S2|成本均价与成本变动记录不符|2.0000|9.0000"},
        {"every cost changed", "UPDATE StockInfo SET SpMoney=SpMoney+1",
         "F 1)主仓库|S1|成本均价与成本变动记录不符|6.0000|7.0000\n"
         "F 1)主仓库|S2|成本均价与成本变动记录不符|2.0000|3.0000"},
        {"first journal row deleted", "DELETE FROM StockJournal WHERE BillCode='RK1' AND SpCode='S1'",
         "F 1)主仓库|S1|成本变动记录不连续（审核 CK1 第1行）|数量 0.0000 成本 0.0000|数量 10.0000 成本 6.0000"},
        {"last journal row deleted", "DELETE FROM StockJournal WHERE BillCode='CK1'",
         "F 1)主仓库|S1|库存数量与成本变动记录不符|10.0000|6.0000"},
        {"journal row altered", "UPDATE StockJournal SET CountAfter=11 WHERE BillCode='RK1' AND SpCode='S1'",
         "F 1)主仓库|S1|成本变动记录数量不符（审核 RK1 第1行）|10.0000|11.0000\n"
         "F 1)主仓库|S1|成本变动记录不连续（审核 CK1 第1行）|数量 11.0000 成本 6.0000|数量 10.0000 成本 6.0000"},
        {"bill approved by hand", "UPDATE SXCH SET IsSH=%TRUE% WHERE BillCode='RK2'",
         "F 1)主仓库|S2|库存数量与已审核单据不符|8.0000|5.0000"},
        {"stock row deleted", "DELETE FROM StockInfo WHERE SpCode='S2'",
         "F 1)主仓库|S2|库存记录缺失|5.0000|无库存记录\n"
         "F 1)主仓库|S2|库存数量与已审核单据不符|5.0000|无库存记录"},
        {"row entered by hand", "INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney) VALUES (2, 'S9', 4, 1)",
         "N 2)副仓库|S9|手工录入的库存（不计为差异）|0.0000|4.0000\n"
         "N 2)副仓库|S9|警告：库存记录的货品在货品资料中不存在|货品资料中的货品|无此货品"},
        {"warehouse gone", "UPDATE StockInfo SET SpMoney=3 WHERE SpCode='S2';DELETE FROM ZlCKInfo WHERE ID=1",
         "F 1|S2|成本均价与成本变动记录不符|2.0000|3.0000\n"
         "N 1|S1|警告：库存记录的仓库在仓库资料中不存在|仓库资料中的仓库|无此仓库\n"
         "N 1|S2|警告：库存记录的仓库在仓库资料中不存在|仓库资料中的仓库|无此仓库\n"
         "N 1|S1|警告：已审核单据的仓库在仓库资料中不存在（CK1 第1行）|仓库资料中的仓库|无此仓库\n"
         "N 1|S1|警告：已审核单据的仓库在仓库资料中不存在（RK1 第1行）|仓库资料中的仓库|无此仓库\n"
         "N 1|S2|警告：已审核单据的仓库在仓库资料中不存在（RK1 第2行）|仓库资料中的仓库|无此仓库"},
    };
    // Each case runs on both engines, and the engine name prefixes the row name to keep row names
    // unique.
    for (bool network : {false, true})
        for (const Case &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(network ? "postgres" : "sqlite", c.name)))
                << network << QString::fromUtf8(c.tamper) << QString::fromUtf8(c.expected);
}

void TestLedgerCheck::reportsTampering()
{
    QFETCH(bool, network);
    QFETCH(QString, tamper);
    QFETCH(QString, expected);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    consistentSet(dm);
    // The untouched set must report nothing, so every finding after tampering comes from the
    // tamper SQL alone.
    const LedgerCheckResult clean = RunLedgerCheck(dm);
    QVERIFY2(clean.findings.isEmpty(), qPrintable(findingsText(clean)));
    QCOMPARE(LedgerSummary(clean), QStringLiteral("数据一致，未发现差异。"));

    // The engines spell a boolean literal differently, so the placeholder is replaced by the
    // dialect's own literal.
    tamper.replace(QStringLiteral("%TRUE%"), dm.dialect().boolLiteral(true));
    // Cases may chain statements with ';', as "warehouse gone" does; each piece runs as a separate
    // statement.
    for (const QString &sql : tamper.split(QLatin1Char(';')))
        exec(dm, sql);
    const LedgerCheckResult r = RunLedgerCheck(dm);
    QCOMPARE(findingsText(r), expected);
    // The fault count must equal the number of "F " lines in the expected report.
    QCOMPARE(r.faults(), int(expected.count(QStringLiteral("F "))));
}

// Changing a product code renames it everywhere, the journal included: the
// history goes with the stock row and the check stays clean.
void TestLedgerCheck::productCodeChange()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    consistentSet(dm);
    // After the rename, S1's journal rows are listed under S1X, so the stock row still has its
    // full history.
    ChangeProductCode(dm, QStringLiteral("S1"), QStringLiteral("S1X"));
    QCOMPARE(journalOf(dm, 1, QStringLiteral("S1X")),
             QStringList({QStringLiteral("1:RK1:1"), QStringLiteral("1:CK1:1")}));
    const LedgerCheckResult r = RunLedgerCheck(dm);
    QVERIFY2(r.findings.isEmpty(), qPrintable(findingsText(r)));
}

// An account set made before the journal existed: opening it creates the
// table; stock rows that were there get an opening row at their first
// posting, so the check finds no fault.
void TestLedgerCheck::olderAccountSet()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    warehouses(dm);
    // Dropping the journal makes this account set look like one created before the journal
    // existed.
    exec(dm, QStringLiteral("DROP TABLE StockJournal"));
    putStock(dm, 1, QStringLiteral("S1"), QStringLiteral("10"), QStringLiteral("5"));
    putBill(dm, QStringLiteral("RK1"), BillReceipt, 1, QStringLiteral("S1 10 7 70"));
    dm.close();
    dm.reopen();
    // After reopening, the recreated journal holds no rows. Opening rows are written only when a
    // stock row is first posted, not when the set is opened.
    QVERIFY(dm.exists(QStringLiteral("SELECT ID FROM StockJournal WHERE 1=1")) == false);
    // Opening it again does nothing more.
    dm.close();
    dm.reopen();

    // S1 already holds 10 @ 5 with no history, so this posting writes the opening row before the
    // receipt row.
    post(dm, QStringLiteral("RK1"), BillReceipt, true);
    QCOMPARE(journalOf(dm, 1, QStringLiteral("S1")), QStringList({QStringLiteral("3::0"), QStringLiteral("1:RK1:1")}));
    const LedgerCheckResult r = RunLedgerCheck(dm);
    // Approved bills give 10 while the stock row holds 10 + 10 = 20. The first 10 is the
    // hand-entered part, so it is a note, not a fault.
    QCOMPARE(findingsText(r), QStringLiteral("N 1)主仓库|S1|手工录入的库存（不计为差异）|10.0000|20.0000"));
    QCOMPARE(r.faults(), 0);
}

// The journal is part of the posting: when its row cannot be written,
// neither the approval nor any stock row is stored.
void TestLedgerCheck::journalFailureRollsBack()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    consistentSet(dm);
    // The table is dropped within the open session without reopening, so the posting's journal
    // insert fails.
    exec(dm, QStringLiteral("DROP TABLE StockJournal"));
    Posting p(dm);
    const Outcome o = p.ConfirRecord(BillReceipt, QStringLiteral("RK2"));
    QVERIFY(!o.ok());
    QVERIFY(o.text().startsWith(QStringLiteral("单据审核失败。")));
    // S2 stays at 5 from RK1; a stored RK2 would have made it 8.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT SpCount FROM StockInfo WHERE SpCode='S2'")).toDouble(), 5.0);
    QVERIFY(!dm.scalar(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode='RK2'")).toBool());
}

// A database that cannot grow (the engine's page limit stands for a full
// disk): the posting fails with a clear message and leaves nothing behind;
// once there is room again it succeeds.
void TestLedgerCheck::fullDatabaseRollsBack()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    consistentSet(dm);
    QStringList lines;
    // Fifty lines with long product codes make the bill need more pages than the capped file
    // allows. The arguments fill the markers in order; for i = 0 the line is "P0xxx… 1 1.5 1.5".
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("P%1%2 %3 1.5 %4")
                     .arg(i)
                     .arg(QString(200, QLatin1Char('x')))
                     .arg(i + 1)
                     .arg(1.5 * (i + 1));
    // Warehouse 2 holds no stock, so a count of its rows shows exactly what the posting stored.
    putBill(dm, QStringLiteral("RK9"), BillReceipt, 2, lines.join(QLatin1Char(';')));
    const int pages = dm.scalar(QStringLiteral("PRAGMA page_count")).toInt();
    // Capping the file at its current page count makes any growth fail, as a full disk would.
    exec(dm, QStringLiteral("PRAGMA max_page_count=%1").arg(pages));

    Posting p(dm);
    Outcome o = p.ConfirRecord(BillReceipt, QStringLiteral("RK9"));
    QVERIFY(!o.ok());
    QVERIFY2(o.text().startsWith(QStringLiteral("单据审核失败。磁盘空间已满")), qPrintable(o.text()));
    QVERIFY(!dm.scalar(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode='RK9'")).toBool());
    // No stock row from the failed posting remains, and the journal agrees, so the check finds no
    // fault.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo WHERE StockID=2")).toInt(), 0);
    QCOMPARE(RunLedgerCheck(dm).faults(), 0);

    // Raising the limit lets the same `Posting` object retry the same bill successfully.
    exec(dm, QStringLiteral("PRAGMA max_page_count=1073741823"));
    o = p.ConfirRecord(BillReceipt, QStringLiteral("RK9"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    // Each of the 50 lines names a distinct code, so each creates its own stock row.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo WHERE StockID=2")).toInt(), 50);
    // The bill names products the master data do not hold: warnings only.
    const LedgerCheckResult r = RunLedgerCheck(dm);
    QVERIFY2(r.faults() + r.notes() == 0, qPrintable(findingsText(r)));
}

// kucunctl check: exit 0 and a sentence when the data agree; one
// tab-separated line per difference and exit 1 when not.
void TestLedgerCheck::checkCommand()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    consistentSet(dm);
    // Runs the command with a 60-second limit and stores its exit code through `rc`. On a timeout
    // it returns "timeout" rather than the output, so the comparison shows the cause.
    auto run = [&](int *rc) {
        const CliRun r = runKucunctl(ts, {QStringLiteral("check")}, 60000);
        *rc = r.code;
        return r.code == -1 && r.err == QLatin1String("timeout") ? r.err : r.out;
    };
    int rc = -1;
    QCOMPARE(run(&rc), QStringLiteral("数据一致，未发现差异。\n"));
    QCOMPARE(rc, 0);

    // One cost fault and one hand-entered row in warehouse 2 produce a header, tab-separated lines
    // and a closing summary. The exit code is 1 because a fault is present.
    exec(dm, QStringLiteral("UPDATE StockInfo SET SpMoney=9 WHERE StockID=1 AND SpCode='S2'"));
    exec(dm, QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney) VALUES (2, 'S9', 4, 1)"));
    QCOMPARE(run(&rc),
             QStringLiteral("仓库\t商品编码\t差异\t应为\t实为\n"
                            "1)主仓库\tS2\t成本均价与成本变动记录不符\t2.0000\t9.0000\n"
                            "2)副仓库\tS9\t手工录入的库存（不计为差异）\t0.0000\t4.0000\n"
                            "2)副仓库\tS9\t警告：库存记录的货品在货品资料中不存在\t货品资料中的货品\t无此货品\n"
                            "发现 1 处数据差异。另有 1 条警告：库存或已审核单据用到了资料中没有的货品或仓库。"
                            "另有 1 条不计为差异的说明。\n"));
    QCOMPARE(rc, 1);
#endif
}

// The tests build no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestLedgerCheck)
#include "tst_ledgercheck.moc"
