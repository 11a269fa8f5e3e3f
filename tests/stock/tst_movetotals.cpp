// The per-month and per-year totals of approved movements stay exact on both
// engines whatever changes the bills: posting and withdrawing through the
// program, and hand-typed SQL that approves, edits, moves, renumbers and
// deletes bills and lines of all four kinds. After every step the totals are
// recounted from the lines and the summary read from them must equal the
// plain statement over the lines. An account set without the totals gets
// them (with a rebuild) when it is opened.
#include "stockfixture.h"
#include "testdb.h"

#include "documents/posting.h"
#include "foundation/schema.h"
#include "stock/inoutreports.h"
#include "stock/monthtotals.h"

#include <QSqlQuery>
#include <QtTest>

using namespace stockfx;

namespace {

// Renders each result row as its cells joined by '|'. Quantity and money columns go through Money,
// so both statements' numbers are compared in one text form rather than as the driver returned
// them. A null in any other column becomes "<null>", which keeps it apart from an empty string.
QStringList rowsOf(Tdm &dm, const StockQuery &s)
{
    QStringList out;
    QSqlQuery q = dm.exec(s.sql, s.params);
    // Decides per column whether a cell is read as a number; every other column is compared as
    // text.
    const QStringList numbers = InOutSumQtyTitles() + InOutSumMoneyTitles();
    while (q.next()) {
        QStringList cells;
        for (const QString &t : InOutSumTitles()) {
            const QVariant v = q.value(t);
            cells << (numbers.contains(t) ? Money::fromVariant(v).toString()
                      : v.isNull()        ? QStringLiteral("<null>")
                                          : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison in verifyTotals independent of row order, so the two statements
    // need not share an ORDER BY.
    out.sort();
    return out;
}

// The totals match the lines, and the summary from them matches the plain
// statement for a few periods.
void verifyTotals(Tdm &dm, const char *step)
{
    // The differences are logged before the check fails, so a failing step shows which period,
    // warehouse and product disagree and how.
    const MoveTotalsCheckResult r = CheckMoveTotals(dm);
    if (!r.ok()) {
        for (const auto &d : r.differences)
            qWarning() << step << d.periodKey << d.ckid << d.code << d.what;
    }
    QVERIFY2(r.ok(), step);
    // The periods are a whole year, two whole months, a span that starts and ends mid-month (so
    // month rows alone cannot answer it), and a span reaching into 2025 and 2027, which matters
    // once a bill is moved into 2027.
    const QList<QPair<QDate, QDate>> periods = {{QDate(2026, 1, 1), QDate(2026, 12, 31)},
                                                {QDate(2026, 2, 1), QDate(2026, 3, 31)},
                                                {QDate(2026, 2, 14), QDate(2026, 3, 2)},
                                                {QDate(2025, 12, 1), QDate(2027, 1, 31)}};
    for (const auto &p : periods) {
        // Only the period is set; the remaining filter fields stay empty and -1 as written here,
        // so every warehouse and product is summed.
        const InOutFilter f{p.first, p.second, {}, {}, {}, -1};
        QVERIFY2(rowsOf(dm, InOutSumStatement(dm.dialect(), f)) == rowsOf(dm, InOutSumPlainStatement(dm.dialect(), f)),
                 step);
    }
}

// Counts month and year rows together. Zero means no approved movement is counted at all.
int totalsRows(Tdm &dm)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockMoveTotals")).toInt();
}

} // namespace

class TestMoveTotals : public QObject {
    Q_OBJECT
private slots:
    void everyPathKeepsTotals_data() { testdb::addEngines(); }
    void everyPathKeepsTotals();
    void checkFindsStaleTotalsAndRebuildMends_data() { testdb::addEngines(); }
    void checkFindsStaleTotalsAndRebuildMends();
    void openingOlderAccountSetInstallsTotals_data() { testdb::addEngines(); }
    void openingOlderAccountSetInstallsTotals();
};

void TestMoveTotals::everyPathKeepsTotals()
{
    // The engine comes from the data row: true takes the branch that reads pg_trigger (PostgreSQL)
    // in openingOlderAccountSetInstallsTotals, false the one that reads sqlite_master.
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    const int w1 = addWarehouse(dm, QStringLiteral("一号库"));
    const int w2 = addWarehouse(dm, QStringLiteral("二号库"));
    // Three products, each with 100 on hand at 2 in both warehouses, so the later issue, transfer
    // and stocktake bills have stock to act on.
    for (const char *c : {"A", "B", "C"}) {
        addProduct(dm, QString::fromLatin1(c), QStringLiteral("货品") + QString::fromLatin1(c), QStringLiteral("规格"),
                   QStringLiteral("个"), M("2"));
        addStock(dm, w1, QString::fromLatin1(c), M("100"), M("2"));
        addStock(dm, w2, QString::fromLatin1(c), M("100"), M("2"));
    }

    // The program's road: a draft receipt approved and withdrawn by posting.
    addBill(dm, Receipt, QStringLiteral("RK.20260215-00001"), QDate(2026, 2, 15), w1, false,
            {{QStringLiteral("A"), M("10"), M("6.5")}, {QStringLiteral("B"), M("0.3333"), M("3")}});
    // The receipt is added as a draft (false), so no totals exist until posting approves it.
    QCOMPARE(totalsRows(dm), 0);
    Posting posting(dm);
    QVERIFY(posting.ConfirRecord(BillReceipt, QStringLiteral("RK.20260215-00001")).ok());
    QCOMPARE(totalsRows(dm), 4); // two products, month and year
    verifyTotals(dm, "approved by posting");
    // Withdrawing the only approved bill removes its rows entirely rather than leaving rows of
    // zeros.
    QVERIFY(posting.CancelRecord(BillReceipt, QStringLiteral("RK.20260215-00001")).ok());
    QCOMPARE(totalsRows(dm), 0);
    // Approved again so the SQL steps below start from an approved receipt.
    QVERIFY(posting.ConfirRecord(BillReceipt, QStringLiteral("RK.20260215-00001")).ok());
    verifyTotals(dm, "approved again");

    // Hand-typed SQL on bills of every kind.
    addBill(dm, Issue, QStringLiteral("CK.1"), QDate(2026, 3, 1), w1, true,
            {{QStringLiteral("A"), M("4"), M("7")},
             {QStringLiteral("A"), M("1"), M("7"), QStringLiteral("货品A"), QVariant(QMetaType::fromType<QString>())}});
    // A transfer out of w1 into w2, dated the last day of February, so the later date step moves
    // it across a month boundary.
    addBill(dm, Transfer, QStringLiteral("DB.1"), QDate(2026, 2, 28), w1, true, {{QStringLiteral("B"), M("5"), M("3")}},
            w2);
    // A stocktake line with a negative quantity and no price.
    addBill(dm, Stocktake, QStringLiteral("PD.1"), QDate(2026, 3, 31), w2, true,
            {{QStringLiteral("C"), M("-2"), Money()}});
    verifyTotals(dm, "bills inserted approved");

    struct Step {
        const char *name;
        QString sql;
    };
    // The engines write boolean literals differently, so the SQL text takes them from the dialect.
    const QString t = d.boolLiteral(true), f = d.boolLiteral(false);
    // The steps run in order, and each acts on what the earlier ones left. For example, the line
    // moved into CK.1 as SH 9 is renamed with its header to CK.2 and then goes away with it. The
    // last two steps unapprove all SXCH headers and then delete all CKDB headers.
    const QList<Step> steps = {
        {"line quantity edited",
         QStringLiteral("UPDATE SXCH_2 SET SpQty=12, SpMoney=78 WHERE BillCode='RK.20260215-00001' AND SH=1")},
        {"line product changed",
         QStringLiteral("UPDATE SXCH_2 SET SpCode='C', SpName='货品C' WHERE BillCode='CK.1' AND SH=1")},
        {"line added to approved bill",
         QStringLiteral("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) VALUES "
                        "('DB.1', 2, 'A', '货品A', '规格', '个', 1.5, 2, 3)")},
        {"date moved to another month",
         QStringLiteral("UPDATE CKDB SET dDate=%1 WHERE BillCode='DB.1'").arg(d.dateLiteral(QDate(2026, 3, 3)))},
        {"date moved to another year",
         QStringLiteral("UPDATE KCPD SET dDate=%1 WHERE BillCode='PD.1'").arg(d.dateLiteral(QDate(2027, 1, 5)))},
        {"warehouse changed", QStringLiteral("UPDATE SXCH SET CKID=%1 WHERE BillCode='CK.1'").arg(w2)},
        {"transfer direction changed",
         QStringLiteral("UPDATE CKDB SET OutCK=%1, InCK=%2 WHERE BillCode='DB.1'").arg(w2).arg(w1)},
        {"kind changed", QStringLiteral("UPDATE SXCH SET BillType=2 WHERE BillCode='CK.1'")},
        {"unapproved by SQL", QStringLiteral("UPDATE KCPD SET IsSH=%1").arg(f)},
        {"approved by SQL", QStringLiteral("UPDATE KCPD SET IsSH=%1").arg(t)},
        {"line moved to another bill",
         QStringLiteral("UPDATE SXCH_2 SET BillCode='CK.1', SH=9 WHERE BillCode='RK.20260215-00001' AND SH=2")},
        {"header renumbered", QStringLiteral("UPDATE SXCH SET BillCode='CK.2' WHERE BillCode='CK.1'")},
        {"line deleted", QStringLiteral("DELETE FROM CKDB_2 WHERE BillCode='DB.1' AND SH=1")},
        {"header deleted", QStringLiteral("DELETE FROM SXCH WHERE BillCode='CK.2'")},
        {"several headers at once", QStringLiteral("UPDATE SXCH SET IsSH=%1").arg(f)},
        {"everything deleted", QStringLiteral("DELETE FROM CKDB")},
    };
    // A failed QVERIFY2 only returns from verifyTotals, so the test checks currentTestFailed
    // itself and stops at the first broken step instead of piling up failures.
    for (const Step &s : steps) {
        dm.exec(s.sql);
        verifyTotals(dm, s.name);
        if (QTest::currentTestFailed())
            return;
    }
    // No lines remain under the deleted header, including the one moved there.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2 WHERE BillCode='CK.2'")).toInt(), 0);
    // With the remaining stocktake and receipt headers gone, no approved movement is left, so no
    // totals row may remain.
    dm.exec(QStringLiteral("DELETE FROM KCPD"));
    dm.exec(QStringLiteral("DELETE FROM SXCH"));
    QCOMPARE(totalsRows(dm), 0);
}

void TestMoveTotals::checkFindsStaleTotalsAndRebuildMends()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const int w = addWarehouse(dm, QStringLiteral("库"));
    addProduct(dm, QStringLiteral("A"), QStringLiteral("货品A"));
    addStock(dm, w, QStringLiteral("A"), M("1"));
    // One approved receipt of 3 in May 2026 gives two totals rows: '2026-05' and '2026'.
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 5, 5), w, true, {{QStringLiteral("A"), M("3"), M("2")}});
    QVERIFY(CheckMoveTotals(dm).ok());

    // Two faults are planted: the May row is raised by one, and a June row is added with no lines
    // behind it.
    dm.exec(QStringLiteral("UPDATE StockMoveTotals SET InQty=InQty+1 WHERE PeriodKey='2026-05'"));
    dm.exec(
        QStringLiteral("INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, LineCnt) VALUES ('2026-06', %1, 'A', 1)")
            .arg(w));
    MoveTotalsCheckResult r = CheckMoveTotals(dm);
    QCOMPARE(r.differenceCount, 2);
    QStringList what;
    for (const auto &d : r.differences)
        what << d.periodKey + QLatin1Char(' ') + d.what;
    what.sort();
    // The recount reports 4 stored against 3 counted for May, and the June row as surplus.
    QCOMPARE(what,
             (QStringList{QStringLiteral("2026-05 入库数量 4.0000 ≠ 3.0000"), QStringLiteral("2026-06 多余此行")}));

    // Removing the year row adds a missing-row difference: 2 + 1 = 3.
    dm.exec(QStringLiteral("DELETE FROM StockMoveTotals WHERE PeriodKey='2026'"));
    r = CheckMoveTotals(dm);
    QCOMPARE(r.differenceCount, 3);

    // The rebuild recounts from the lines. Only the May and year rows are left, and the June row
    // is gone.
    RebuildMoveTotals(dm);
    QVERIFY(CheckMoveTotals(dm).ok());
    QCOMPARE(totalsRows(dm), 2);
}

void TestMoveTotals::openingOlderAccountSetInstallsTotals()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const int w = addWarehouse(dm, QStringLiteral("库"));
    addProduct(dm, QStringLiteral("A"), QStringLiteral("货品A"));
    addStock(dm, w, QStringLiteral("A"), M("1"));

    // Make it look like an account set of an older version: no totals, no
    // views, no triggers; then bills written without them.
    QStringList drops;
    // Triggers are listed from the engine's own catalogue, leaving out PostgreSQL's internal ones,
    // and each is dropped before the views and the totals table.
    if (network) {
        QSqlQuery q =
            dm.exec(QStringLiteral("SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c ON c.oid=t.tgrelid "
                                   "WHERE NOT t.tgisinternal"));
        while (q.next())
            drops << QStringLiteral("DROP TRIGGER %1 ON %2").arg(q.value(0).toString(), q.value(1).toString());
        drops << QStringLiteral("DROP VIEW StockMoveSXCH") << QStringLiteral("DROP VIEW StockMoveKCPD")
              << QStringLiteral("DROP VIEW StockMoveCKDB") << QStringLiteral("DROP TABLE StockMoveTotals");
    } else {
        QSqlQuery q = dm.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger'"));
        while (q.next())
            drops << QStringLiteral("DROP TRIGGER %1").arg(q.value(0).toString());
        drops << QStringLiteral("DROP VIEW StockMoveSXCH") << QStringLiteral("DROP VIEW StockMoveKCPD")
              << QStringLiteral("DROP VIEW StockMoveCKDB") << QStringLiteral("DROP TABLE StockMoveTotals");
    }
    // After these drops, the two bills below are written with nothing recording them in totals.
    for (const QString &s : std::as_const(drops))
        dm.exec(s);
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 5, 5), w, true, {{QStringLiteral("A"), M("3"), M("2")}});
    // A transfer with w at both ends, dated in June, so the count below expects a separate June
    // row.
    addBill(dm, Transfer, QStringLiteral("DB.1"), QDate(2026, 6, 5), w, true, {{QStringLiteral("A"), M("1"), M("2")}},
            w);

    // Opening it installs everything and counts the bills already there.
    auto other = ts.openAnother();
    // A fresh connection opening the set installs the objects again and counts the bills already
    // there.
    QVERIFY(CheckMoveTotals(*other).ok());
    QCOMPARE(totalsRows(*other), 3); // May, June and the year (both bills fall into one year row)
    // Opening again changes nothing, and the triggers work.
    auto third = ts.openAnother();
    // The issue written through the third connection must be counted by the reinstalled triggers.
    addBill(*third, Issue, QStringLiteral("CK.1"), QDate(2026, 5, 6), w, true, {{QStringLiteral("A"), M("1"), M("2")}});
    QVERIFY(CheckMoveTotals(*third).ok());
    // A single missing trigger is noticed too.
    third->exec(network ? QStringLiteral("DROP TRIGGER trg_sxch_2_mt_a ON SXCH_2")
                        : QStringLiteral("DROP TRIGGER trg_sxch_2_mt_ai"));
    // With the line-insert trigger gone, this receipt's lines are not counted, so the check fails.
    addBill(*third, Receipt, QStringLiteral("RK.2"), QDate(2026, 5, 7), w, true,
            {{QStringLiteral("A"), M("1"), M("2")}});
    QVERIFY(!CheckMoveTotals(*third).ok());
    auto fourth = ts.openAnother();
    // Opening once more restores what was dropped and recounts, so RK.2 is counted and the check
    // passes again.
    QVERIFY(CheckMoveTotals(*fourth).ok());
}

QTEST_GUILESS_MAIN(TestMoveTotals)
#include "tst_movetotals.moc"
