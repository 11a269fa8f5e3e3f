#include <QtTest>

#include "documents/billline.h"
#include "documents/billstore.h"
#include "stock/stockbills.h"
#include "documents/stockjournal.h"
#include "foundation/tdm.h"
#include "stock/stockledgercheck.h"
#include "stock/stockview.h"
#include "postedshop.h"
#include "kucunctlrun.h"
#include "testdb.h"

#include <QProcess>

// The whole ledger check with the stock subsystem: the cost tools and the
// recomputation leave it clean because they journal what they change, and
// stale movement totals are reported beside the stock findings and can be
// recounted (library, kucunctl check --rebuild-totals). Both engines.

using namespace stockfx;

namespace {

QString findingsText(const LedgerCheckResult &r)
{
    QStringList out;
    for (const LedgerFinding &f : r.findings)
        out << (f.fault ? QStringLiteral("F ") : QStringLiteral("N ")) + LedgerFindingRow(f).join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

Money costOf(Tdm &dm, int ck, const QString &code)
{
    return Money::fromVariant(dm.scalar(QStringLiteral("SELECT SpMoney FROM StockInfo WHERE StockID=:i AND SpCode=:c"),
                                        {{QStringLiteral(":i"), ck}, {QStringLiteral(":c"), code}}));
}

#ifdef KUCUNCTL_PATH
QString kucunctl(const TestAccountSet &ts, const QStringList &args, int *rc)
{
    const CliRun r = runKucunctl(ts, args, 60000);
    *rc = r.code;
    return r.code == -1 && r.err == QLatin1String("timeout") ? r.err : r.out;
}
#endif

} // namespace

class TestStockLedger : public QObject {
    Q_OBJECT
private slots:
    void costToolsKeepTheLedgerClean_data() { testdb::addEngines(); }
    void costToolsKeepTheLedgerClean();
    void staleTotalsAreReportedAndRecounted_data() { testdb::addEngines(); }
    void staleTotalsAreReportedAndRecounted();
    void rowsOfNoProductAreWarnings_data() { testdb::addEngines(); }
    void rowsOfNoProductAreWarnings();
    void billDatesInAnotherForm_data() { testdb::addEngines(); }
    void billDatesInAnotherForm();
};

// A stock row whose product is not in the master data (made by hand), and an
// approved bill (stored by SQL) whose line names no product: warnings, apart
// from the faults; warnings alone leave kucunctl check's exit status at 0.
void TestStockLedger::rowsOfNoProductAreWarnings()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Shop s = postedShop(dm);
    addStock(dm, s.w1, QStringLiteral("GHOST"), M("2"), M("1"));
    addBill(dm, Receipt, QStringLiteral("RK.9"), QDate(2026, 3, 9), s.w2, false,
            {{QStringLiteral("OLD9"), M("1"), M("4")},
             {QStringLiteral("A"), M("1"), M("4")},
             {QStringLiteral("OLD9"), M("2"), M("4")}});
    approve(dm, Receipt, QStringLiteral("RK.9"));
    const LedgerCheckResult r = RunStockLedgerCheck(dm);
    QCOMPARE(r.faults(), 0);
    QStringList warnings;
    for (const LedgerFinding &f : r.findings)
        if (f.warning)
            warnings << LedgerFindingRow(f).join(QLatin1Char('|'));
    const QString one = QString::number(s.w1) + QStringLiteral(")主仓库|");
    const QString two = QString::number(s.w2) + QStringLiteral(")副仓库|");
    QCOMPARE(
        warnings,
        (QStringList{one + QStringLiteral("GHOST|警告：库存记录的货品在货品资料中不存在|货品资料中的货品|无此货品"),
                     two + QStringLiteral("OLD9|警告：库存记录的货品在货品资料中不存在|货品资料中的货品|无此货品"),
                     two
                         + QStringLiteral("OLD9|警告：已审核单据的货品在货品资料中不存在（RK.9 第1、3行）|"
                                          "货品资料中的货品|无此货品")}));
#ifdef KUCUNCTL_PATH
    int rc = -1;
    const QString out = kucunctl(ts, {QStringLiteral("check")}, &rc);
    QVERIFY2(
        out.contains(QStringLiteral("\tGHOST\t警告：库存记录的货品在货品资料中不存在\t货品资料中的货品\t无此货品\n")),
        qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("另有 3 条警告")), qPrintable(out));
    QCOMPARE(rc, 0);
#endif
}

// Each tool changes unit costs outside any bill; its journal rows, written
// in the tool's own transaction, keep the replay equal to the stock table.
// A later posting continues from the cost the tool set.
void TestStockLedger::costToolsKeepTheLedgerClean()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Shop s = postedShop(dm);
    QCOMPARE(findingsText(RunStockLedgerCheck(dm)), QString());

    struct Step {
        const char *name;
        std::function<void()> run;
    };
    const QList<Step> steps = {
        {"set cost", [&] { QCOMPARE(SetStockCost(dm, s.w1, QStringLiteral("A"), M("9.1234")), 1); }},
        {"preset price, every warehouse",
         [&] {
             QCOMPARE(BatchSetPresetCost(dm, {{s.w1, QStringLiteral("A")}}), 2);
         }},
        {"last receipt price",
         [&] {
             QCOMPARE(BatchSetLastReceiptCost(dm, {{s.w1, QStringLiteral("A")}, {s.w1, QStringLiteral("B")}}), 2);
         }},
        {"recomputation", [&] { QCOMPARE(RecomputeStockCosts(dm).updated, 2); }},
        {"hand-made row deleted", [&] { QVERIFY(DeleteStockRow(dm, s.w1, QStringLiteral("C"))); }},
        {"posting after the tools",
         [&] {
             addBill(dm, Receipt, QStringLiteral("RK.3"), QDate(2026, 4, 2), s.w1, false,
                     {{QStringLiteral("A"), M("8"), M("5")}});
             approve(dm, Receipt, QStringLiteral("RK.3"));
         }},
    };
    for (const Step &step : steps) {
        step.run();
        const LedgerCheckResult r = RunStockLedgerCheck(dm);
        QVERIFY2(r.faults() == 0, qPrintable(QString::fromLatin1(step.name) + QLatin1Char('\n') + findingsText(r)));
    }
    // What the tools did is in the product's journal: set 9.1234, preset 7,
    // last receipt 8, recomputation (60+40)/15, then RK.3.
    QStringList costs;
    for (const StockJournalRow &r : LoadStockJournal(dm, s.w1, QStringLiteral("A")))
        if (r.direction == JournalHand)
            costs << r.costBefore.toString() + QStringLiteral("→") + r.costAfter.toString();
    QCOMPARE(costs, (QStringList{QStringLiteral("6.6667→9.1234"), QStringLiteral("9.1234→7.0000"),
                                 QStringLiteral("7.0000→8.0000"), QStringLiteral("8.0000→6.6667")}));
    // The hand-made row: its state before the first change, then its removal.
    QStringList c;
    for (const StockJournalRow &r : LoadStockJournal(dm, s.w1, QStringLiteral("C")))
        c << QStringLiteral("%1 %2@%3").arg(r.direction).arg(r.countAfter.toString(), r.costAfter.toString());
    QCOMPARE(c, (QStringList{QStringLiteral("3 0.0000@5.0000"), QStringLiteral("4 0.0000@0.0000")}));

    // The same change made behind the program's back is a fault.
    dm.exec(QStringLiteral("UPDATE StockInfo SET SpMoney=1 WHERE StockID=:i AND SpCode='B'"),
            {{QStringLiteral(":i"), s.w2}});
    const LedgerCheckResult r = RunStockLedgerCheck(dm);
    QCOMPARE(r.faults(), 1);
    QVERIFY(findingsText(r).contains(QStringLiteral("成本均价与成本变动记录不符")));
    QCOMPARE(costOf(dm, s.w2, QStringLiteral("B")), M("1"));
}

// A wrong figure, a missing row and a surplus row of the totals are each
// reported as findings of the ledger check; recounting mends them without
// touching a bill or a stock row. kucunctl check says how to mend them and
// does it with --rebuild-totals.
void TestStockLedger::staleTotalsAreReportedAndRecounted()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Shop s = postedShop(dm);
    QVERIFY(!HasTotalsFindings(RunStockLedgerCheck(dm)));

    dm.exec(
        QStringLiteral("UPDATE StockMoveTotals SET InQty=InQty+1 WHERE PeriodKey='2026-03' AND SpCode='A' AND CKID=:i"),
        {{QStringLiteral(":i"), s.w1}});
    dm.exec(QStringLiteral("DELETE FROM StockMoveTotals WHERE PeriodKey='2026-04'"));
    dm.exec(
        QStringLiteral("INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, LineCnt) VALUES ('2026-05', :i, 'C', 1)"),
        {{QStringLiteral(":i"), s.w1}});
    LedgerCheckResult r = RunStockLedgerCheck(dm);
    QVERIFY(HasTotalsFindings(r));
    QStringList lines = findingsText(r).split(QLatin1Char('\n'));
    lines.sort();
    const QString one = QString::number(s.w1) + QStringLiteral(")主仓库|");
    const QString two = QString::number(s.w2) + QStringLiteral(")副仓库|");
    QCOMPARE(
        lines,
        (QStringList{QStringLiteral("F ") + one + QStringLiteral("A|库存变动合计（2026-03）入库数量|15.0000|16.0000"),
                     QStringLiteral("F ") + one + QStringLiteral("C|库存变动合计（2026-05）整行|无此行|1 笔"),
                     QStringLiteral("F ") + two + QStringLiteral("B|库存变动合计（2026-04）整行|1 笔|无此行")}));
    for (const LedgerFinding &f : r.findings)
        QVERIFY(f.totals);

#ifdef KUCUNCTL_PATH
    int rc = -1;
    QString out = kucunctl(ts, {QStringLiteral("check")}, &rc);
    QCOMPARE(rc, 1);
    QVERIFY2(out.contains(QStringLiteral("\tA\t库存变动合计（2026-03）入库数量\t15.0000\t16.0000\n")), qPrintable(out));
    QVERIFY2(out.endsWith(QStringLiteral("发现 3 处数据差异。\n库存变动合计由已审核单据得出，可用 kucunctl check "
                                         "--rebuild-totals 重新计算（不改动单据和库存）。\n")),
             qPrintable(out));
    out = kucunctl(ts, {QStringLiteral("check"), QStringLiteral("--rebuild-totals")}, &rc);
    QVERIFY2(out.endsWith(QStringLiteral("发现 3 处数据差异。\n已按已审核单据重新计算库存变动合计，重新检查：\n"
                                         "数据一致，未发现差异。\n")),
             qPrintable(out));
    QCOMPARE(rc, 0);
#else
    RepairMoveTotals(dm);
#endif
    r = RunStockLedgerCheck(dm);
    QCOMPARE(findingsText(r), QString());
    QCOMPARE(costOf(dm, s.w1, QStringLiteral("A")), M("6.6667"));
}

// Every write path of the program stores a bill's date in the one form;
// a date written in another form by SQL (or an older program) is listed by
// the check, which the monthly totals and the reports of a period would
// otherwise count apart.
void TestStockLedger::billDatesInAnotherForm()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const int w1 = addWarehouse(dm, QStringLiteral("主仓库"));
    const int w2 = addWarehouse(dm, QStringLiteral("副仓库"));
    addProduct(dm, QStringLiteral("A"), QStringLiteral("甲"));
    const QList<BillLine> lines{[] {
        BillLine l;
        l.sh = 1;
        l.code = QStringLiteral("A");
        l.name = QStringLiteral("甲");
        l.qty = M("2");
        l.price = M("3");
        l.amount = M("6");
        return l;
    }()};
    BillHeader h;
    h.date = QDate(2026, 7, 5);
    h.ckId = w1;
    h.kind = BillReceipt;
    const QString receipt = BillStore(dm, h.kind).insertBill(h, lines);
    h.kind = BillStocktake;
    const QString stocktake = BillStore(dm, BillStocktake).insertBill(h, lines);
    h.kind = BillTransfer;
    h.outCk = w1;
    h.inCk = w2;
    const QString transfer = BillStore(dm, BillTransfer).insertBill(h, lines);
    const QString form = network ? QStringLiteral("2026-07-05 00:00:00") : QStringLiteral("2026-07-05");
    for (const auto &[table, code] :
         {std::pair{QStringLiteral("SXCH"), receipt}, std::pair{QStringLiteral("KCPD"), stocktake},
          std::pair{QStringLiteral("CKDB"), transfer}})
        QCOMPARE(dm.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode=:c")
                               .arg(dm.dialect().storedDateText(QStringLiteral("dDate")), table),
                           {{QStringLiteral(":c"), code}})
                     .toString(),
                 form);
    QCOMPARE(FindBillDateForms(dm).size(), 0);
    QCOMPARE(findingsText(RunStockLedgerCheck(dm)), QString());

    // Dates written by hand: a day without leading zeros (the local engine
    // keeps the text), a time of day (both engines keep it).
    if (!network)
        dm.exec(QStringLiteral("UPDATE SXCH SET dDate='2026-7-5' WHERE BillCode=:c"),
                {{QStringLiteral(":c"), receipt}});
    dm.exec(QStringLiteral("UPDATE CKDB SET dDate='2026-08-31T10:00:00' WHERE BillCode=:c"),
            {{QStringLiteral(":c"), transfer}});
    QStringList expected;
    if (!network)
        expected << QStringLiteral("F ||单据 %1 的日期格式不是 yyyy-mm-dd|2026-07-05|2026-7-5").arg(receipt);
    expected << QStringLiteral("F ||单据 %1 的日期格式不是 yyyy-mm-dd|2026-08-31|%2")
                    .arg(transfer,
                         network ? QStringLiteral("2026-08-31 10:00:00") : QStringLiteral("2026-08-31T10:00:00"));
    QCOMPARE(findingsText(RunStockLedgerCheck(dm)), expected.join(QLatin1Char('\n')));
#ifdef KUCUNCTL_PATH
    int rc = -1;
    const QString out = kucunctl(ts, {QStringLiteral("check")}, &rc);
    QCOMPARE(rc, 1);
    QVERIFY2(out.contains(QStringLiteral("\t\t单据 %1 的日期格式不是 yyyy-mm-dd\t2026-08-31\t").arg(transfer)),
             qPrintable(out));
#endif
}

QTEST_GUILESS_MAIN(TestStockLedger)
#include "tst_stockledger.moc"
