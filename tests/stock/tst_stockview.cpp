// Logic of the stock table on both engines: the list conditions, deletion of
// unreferenced stock rows, the unit-cost tools, the recomputation from the
// approved receipts and the row colours.
#include "stockfixture.h"
#include "testdb.h"

#include "stock/stockview.h"

#include <QSqlQuery>
#include <QtTest>

using namespace stockfx;

namespace {

// Builds the list statement for the condition in the dialect of the given engine and runs it with
// its bound parameters. It returns one "warehouse name/code" text per row, so a row is named by
// where it is and what it holds.
QStringList listRows(Tdm &dm, const StockListCondition &c)
{
    // The statement and its parameters come back together, so search keys reach the engine as
    // bound values and never as part of the SQL text.
    const StockQuery s = StockListStatement(dm.dialect(), c);
    QSqlQuery q = dm.exec(s.sql, s.params);
    QStringList out;
    while (q.next())
        out << q.value(QStringLiteral("仓库名称")).toString() + QLatin1Char('/')
                   + q.value(QStringLiteral("编码")).toString();
    // Sorted, because row order may differ between engines; listConditions sorts its expected
    // lists the same way before comparing.
    out.sort();
    return out;
}

// Reads the unit cost of the single stock row keyed by warehouse id and product code. Both values
// are bound parameters.
Money costOf(Tdm &dm, int ck, const QString &code)
{
    return Money::fromVariant(dm.scalar(QStringLiteral("SELECT SpMoney FROM StockInfo WHERE StockID=:i AND SpCode=:c"),
                                        {{QStringLiteral(":i"), ck}, {QStringLiteral(":c"), code}}));
}

// Ids of the two warehouses made by fill. They stay 0 until fill sets them.
struct Fixture {
    int w1 = 0, w2 = 0;
};

// Two warehouses; products in categories 1 (with child 2, grandchild 3) and 4.
Fixture fill(Tdm &dm)
{
    // Six stock rows in all: three in w1, three in w2, one of them for a product that does not
    // exist. deleteOnlyUnreferencedRows counts from these six.
    Fixture f;
    f.w1 = addWarehouse(dm, QStringLiteral("主仓库"));
    f.w2 = addWarehouse(dm, QStringLiteral("分仓库"));
    // The last argument is the category id, so S00001 to S00004 fall into categories 1, 2, 3 and
    // 4. The money value is the preset price that costTools expects back, 1.25 for S00001.
    addProduct(dm, QStringLiteral("S00001"), QStringLiteral("螺丝"), QStringLiteral("M4"), QStringLiteral("个"),
               M("1.25"), 1);
    addProduct(dm, QStringLiteral("S00002"), QStringLiteral("螺母"), QStringLiteral("M4"), QStringLiteral("个"),
               M("0.8"), 2);
    addProduct(dm, QStringLiteral("S00003"), QStringLiteral("垫片"), QStringLiteral("M6"), QStringLiteral("盒"), M("3"),
               3);
    addProduct(dm, QStringLiteral("S00004"), QStringLiteral("扳手"), QStringLiteral("大号"), QStringLiteral("把"),
               M("20"), 4);
    // The first money value is the quantity on hand and the second the unit cost. Every row starts
    // at cost 1, which costTools relies on for the rows it does not touch.
    addStock(dm, f.w1, QStringLiteral("S00001"), M("10"), M("1"), QStringLiteral("螺丝"));
    // Quantity 0 is the row that hideZero removes; the row of -3 below it must stay.
    addStock(dm, f.w1, QStringLiteral("S00002"), M("0"), M("1"), QStringLiteral("螺母"));
    addStock(dm, f.w1, QStringLiteral("S00003"), M("-3"), M("1"), QStringLiteral("垫片"), QStringLiteral("M6"),
             QStringLiteral("盒"));
    // The same product in the second warehouse, so the cost tools can show that a per-row change
    // leaves the other warehouse alone.
    addStock(dm, f.w2, QStringLiteral("S00001"), M("4.99"), M("1"), QStringLiteral("螺丝"));
    addStock(dm, f.w2, QStringLiteral("S00004"), M("5"), M("1"), QStringLiteral("扳手"), QStringLiteral("大号"),
             QStringLiteral("把"));
    // A stock row of a product that no longer exists is not listed.
    addStock(dm, f.w2, QStringLiteral("GONE"), M("1"), M("1"));
    return f;
}

} // namespace

// Each slot with a *_data companion gets its "network" column from testdb::addEngines, so it runs
// once per engine. rowColours runs on its own table, with no database.
class TestStockView : public QObject {
    Q_OBJECT
private slots:
    void listConditions_data() { testdb::addEngines(); }
    void listConditions();
    void deleteOnlyUnreferencedRows_data() { testdb::addEngines(); }
    void deleteOnlyUnreferencedRows();
    void costTools_data() { testdb::addEngines(); }
    void costTools();
    void recomputation_data() { testdb::addEngines(); }
    void recomputation();
    void rowColours_data();
    void rowColours();
};

void TestStockView::listConditions()
{
    QFETCH(bool, network);
    // The account set is built for the engine chosen by the fetched flag.
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fill(dm);
    struct Case {
        const char *name;
        StockListCondition c;
        QStringList rows;
    };
    const QString a = QStringLiteral("主仓库/"), b = QStringLiteral("分仓库/");
    // Fields of the condition: searchField 0 is code, 1 name, 2 specification, 3 unit. classIds
    // are passed already expanded: {1, 2, 3} covers category 1 with its descendants, while {4}
    // lists only S00004. The GONE row appears in no case, not even the w2 one. "exact name" with 螺
    // finds nothing because the names are 螺丝 and 螺母. The code key " S00001 " still matches
    // exactly, so the key is trimmed.
    const Case cases[] = {
        {"all", {}, {b + "S00001", b + "S00004", a + "S00001", a + "S00002", a + "S00003"}},
        {"zero hidden, negative kept", {.hideZero = true}, {b + "S00001", b + "S00004", a + "S00001", a + "S00003"}},
        {"warehouse", {.warehouse = f.w2}, {b + "S00001", b + "S00004"}},
        {"category with descendants",
         {.classIds = {1, 2, 3}},
         {b + "S00001", a + "S00001", a + "S00002", a + "S00003"}},
        {"leaf category", {.classIds = {4}}, {b + "S00004"}},
        {"name contains", {.searchField = 1, .key = QStringLiteral("螺")}, {b + "S00001", a + "S00001", a + "S00002"}},
        {"exact name", {.searchField = 1, .key = QStringLiteral("螺"), .exact = true}, {}},
        {"code and warehouse",
         {.warehouse = f.w1, .searchField = 0, .key = QStringLiteral(" S00001 "), .exact = true},
         {a + "S00001"}},
        {"specification", {.searchField = 2, .key = QStringLiteral("M6")}, {a + "S00003"}},
        // The same containment search on both engines: without regard to
        // case, and a wildcard of the keyword taken as typed.
        {"any case", {.searchField = 2, .key = QStringLiteral("m6")}, {a + "S00003"}},
        {"code in lower case",
         {.searchField = 0, .key = QStringLiteral("s0000")},
         {b + "S00001", b + "S00004", a + "S00001", a + "S00002", a + "S00003"}},
        {"wildcard is a character", {.searchField = 0, .key = QStringLiteral("S_0001")}, {}},
        {"unit", {.searchField = 3, .key = QStringLiteral("把")}, {b + "S00004"}},
        {"quote in the text is data", {.searchField = 1, .key = QStringLiteral("x' OR '1'='1")}, {}},
        {"empty text adds nothing",
         {.searchField = 1, .key = QStringLiteral("  ")},
         {b + "S00001", b + "S00004", a + "S00001", a + "S00002", a + "S00003"}},
    };
    // Each case is compared against its sorted expected list. The first mismatch ends the slot.
    for (const Case &c : cases) {
        QStringList expected = c.rows;
        expected.sort();
        QCOMPARE(listRows(dm, c.c), expected);
    }
    // GetCKID maps a warehouse name to its id and gives 0 for a name that is not found.
    QCOMPARE(GetCKID(dm, QStringLiteral("分仓库")), f.w2);
    QCOMPARE(GetCKID(dm, QStringLiteral("没有的仓库")), 0);
}

void TestStockView::deleteOnlyUnreferencedRows()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fill(dm);
    // S00001 in w1: a draft receipt; S00003 in w1: a stocktake; S00004 in w2:
    // a transfer into w2; S00001 in w2 only on a transfer out of w2.
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 1, 2), f.w1, false,
            {{QStringLiteral("S00001"), M("1"), M("1")}});
    addBill(dm, Stocktake, QStringLiteral("PD.1"), QDate(2026, 1, 2), f.w1, false,
            {{QStringLiteral("S00003"), M("1"), Money()}});
    // An approved transfer from w1 into w2. Its target side makes w2/S00004 referenced.
    addBill(dm, Transfer, QStringLiteral("DB.1"), QDate(2026, 1, 2), f.w1, true,
            {{QStringLiteral("S00004"), M("1"), M("1")}}, f.w2);
    addBill(dm, Transfer, QStringLiteral("DB.2"), QDate(2026, 1, 2), f.w2, true,
            {{QStringLiteral("S00001"), M("1"), M("1")}}, f.w1);
    QVERIFY(StockRowReferenced(dm, f.w1, QStringLiteral("S00001")));
    QVERIFY(StockRowReferenced(dm, f.w1, QStringLiteral("S00003")));
    QVERIFY(StockRowReferenced(dm, f.w2, QStringLiteral("S00004")));
    QVERIFY(!StockRowReferenced(dm, f.w2, QStringLiteral("S00001")));
    QVERIFY(!StockRowReferenced(dm, f.w1, QStringLiteral("S00002")));
    // The unreferenced w1/S00002 row goes on the first call. The second call returns false because
    // the row is already gone.
    QVERIFY(DeleteStockRow(dm, f.w1, QStringLiteral("S00002")));
    QVERIFY(!DeleteStockRow(dm, f.w1, QStringLiteral("S00002")));
    // Six rows from fill less the one deleted leaves 5.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo")).toInt(), 5);
}

void TestStockView::costTools()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fill(dm);
    const QString p = QStringLiteral("S00001");

    // Returns the number of rows changed, 1 here: only w1's row is updated and w2's keeps its cost
    // of 1.
    QCOMPARE(SetStockCost(dm, f.w1, p, M("3.3333")), 1);
    QCOMPARE(costOf(dm, f.w1, p), M("3.3333"));
    QCOMPARE(costOf(dm, f.w2, p), M("1"));

    // The product's preset price from addProduct. A code with no product gives a default Money.
    QCOMPARE(PresetPrice(dm, p), M("1.25"));
    QCOMPARE(PresetPrice(dm, QStringLiteral("GONE")), Money());

    // Last receipt price: the later entered of two approved receipts wins,
    // whatever their bill dates; drafts, issues and other warehouses do not count.
    QVERIFY(!LastReceiptPrice(dm, f.w1, p));
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 3, 1), f.w1, true, {{p, M("2"), M("7.5")}}, 0,
            QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    addBill(dm, Receipt, QStringLiteral("RK.2"), QDate(2026, 3, 9), f.w1, true, {{p, M("2"), M("6")}}, 0,
            QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    addBill(dm, Receipt, QStringLiteral("RK.3"), QDate(2026, 3, 9), f.w1, false, {{p, M("2"), M("9")}}, 0,
            QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
    addBill(dm, Issue, QStringLiteral("CK.1"), QDate(2026, 3, 9), f.w1, true, {{p, M("1"), M("11")}}, 0,
            QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    addBill(dm, Receipt, QStringLiteral("RK.4"), QDate(2026, 3, 9), f.w2, true, {{p, M("2"), M("12")}}, 0,
            QDateTime(QDate(2026, 3, 8), QTime(10, 0)));
    // Only RK.1 (entered 3-5, price 7.5) and RK.2 (entered 3-4, price 6) qualify in w1. The later
    // entry time wins over RK.2's later bill date, giving 7.5.
    QCOMPARE(LastReceiptPrice(dm, f.w1, p).value_or(Money()), M("7.5"));

    // Batch: last receipt price per row's own warehouse, rows without one untouched.
    const QList<StockRowRef> rows = {{f.w1, p}, {f.w2, p}, {f.w2, QStringLiteral("S00004")}};
    // Two rows change: w1 to 7.5 and w2 to 12 from RK.4. w2/S00004 has no approved receipt, so it
    // keeps cost 1 and is not counted.
    QCOMPARE(BatchSetLastReceiptCost(dm, rows), 2);
    QCOMPARE(costOf(dm, f.w1, p), M("7.5"));
    QCOMPARE(costOf(dm, f.w2, p), M("12"));
    QCOMPARE(costOf(dm, f.w2, QStringLiteral("S00004")), M("1"));

    // Batch preset price from a list filtered to one warehouse still sets
    // the product's cost in every warehouse.
    QCOMPARE(BatchSetPresetCost(dm, {{f.w2, p}}), 2);
    QCOMPARE(costOf(dm, f.w1, p), M("1.25"));
    QCOMPARE(costOf(dm, f.w2, p), M("1.25"));
}

void TestStockView::recomputation()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fill(dm);
    // w1/S00001: 4 pieces for 26.00 and 6 for 39.00 → 10 for 65.00 → 6.5.
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 1, 2), f.w1, true,
            {{QStringLiteral("S00001"), M("4"), M("6.5")}});
    addBill(dm, Receipt, QStringLiteral("RK.2"), QDate(2026, 1, 3), f.w1, true,
            {{QStringLiteral("S00001"), M("6"), M("6.5")}});
    // Not counted: a draft receipt, an issue, a transfer.
    addBill(dm, Receipt, QStringLiteral("RK.3"), QDate(2026, 1, 3), f.w1, false,
            {{QStringLiteral("S00001"), M("100"), M("1")}});
    addBill(dm, Issue, QStringLiteral("CK.1"), QDate(2026, 1, 3), f.w1, true,
            {{QStringLiteral("S00001"), M("5"), M("100")}});
    // w2/S00001: 3 for 10.00 → 3.3333 (rounded).
    addBill(dm, Receipt, QStringLiteral("RK.4"), QDate(2026, 1, 3), f.w2, true,
            {{QStringLiteral("S00001"), M("3"), M("3.3333")}, {QStringLiteral("S00001"), M("0"), M("0.0001")}});
    // w1/S00002: receipts summing to quantity 0 have no average: left alone.
    addBill(dm, Receipt, QStringLiteral("RK.5"), QDate(2026, 1, 3), f.w1, true,
            {{QStringLiteral("S00002"), M("2"), M("1")}, {QStringLiteral("S00002"), M("-2"), M("1")}});
    // Overwrites the stored line amount of RK.4. The recomputed 3.3333 for w2 therefore follows
    // the amounts (10 over quantity 3), not price times quantity.
    dm.exec(QStringLiteral("UPDATE SXCH_2 SET SpMoney=10 WHERE BillCode='RK.4' AND SH=1"));
    // updated counts w1/S00001 and w2/S00001. skippedZeroQty counts w1/S00002, whose receipts net
    // 2 + (-2) = 0. Rows with no approved receipt appear in neither count.
    const RecomputeResult r = RecomputeStockCosts(dm);
    QCOMPARE(r.updated, 2);
    QCOMPARE(r.skippedZeroQty, 1);
    // 65.00 / 10 = 6.5. Had the draft's 100 at 1 been counted, it would be 165 / 110 = 1.5.
    QCOMPARE(costOf(dm, f.w1, QStringLiteral("S00001")), M("6.5"));
    QCOMPARE(Money::fromVariant(
                 dm.scalar(QStringLiteral("SELECT SpCosQty FROM StockInfo WHERE StockID=:i AND SpCode='S00001'"),
                           {{QStringLiteral(":i"), f.w1}})),
             M("10"));
    QCOMPARE(costOf(dm, f.w2, QStringLiteral("S00001")), M("3.3333"));
    // The skipped row keeps the cost of 1 that fill gave it.
    QCOMPARE(costOf(dm, f.w1, QStringLiteral("S00002")), M("1"));
    // Quantities on hand are untouched.
    QCOMPARE(Money::fromVariant(
                 dm.scalar(QStringLiteral("SELECT SpCount FROM StockInfo WHERE StockID=:i AND SpCode='S00001'"),
                           {{QStringLiteral(":i"), f.w1}})),
             M("10"));
}

// Quantity and limits are given as text and parsed in rowColours. blue and green switch the upper
// and lower limit rules on. colour is the expected StockRowColour stored as an int.
void TestStockView::rowColours_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<bool>("green");
    QTest::addColumn<int>("colour");
    // The enum values are stored as int so they fit the int column of the data table.
    const int N = int(StockRowColour::Normal), R = int(StockRowColour::Red), B = int(StockRowColour::Blue),
              G = int(StockRowColour::Green);
    // Red needs a quantity strictly under the threshold: 4.99 < 5 is red, 5 is not.
    QTest::newRow("4.99 under 5 red") << "4.99"
                                      << "5"
                                      << "0"
                                      << "0" << false << false << R;
    QTest::newRow("5 not under 5") << "5"
                                   << "5"
                                   << "0"
                                   << "0" << false << false << N;
    // An empty threshold text switches the alarm off, so even quantity 1 stays Normal.
    QTest::newRow("alarm off") << "1"
                               << ""
                               << "0"
                               << "0" << false << false << N;
    QTest::newRow("threshold not a number") << "1"
                                            << "5..1"
                                            << "0"
                                            << "0" << false << false << N;
    // 600 is above the upper limit of 500 with blue on, so the row is Blue. The next case is the
    // same with blue off and stays Normal.
    QTest::newRow("above upper limit blue") << "600"
                                            << ""
                                            << "0"
                                            << "500" << true << true << B;
    QTest::newRow("upper limit switched off") << "600"
                                              << ""
                                              << "0"
                                              << "500" << false << true << N;
    // An upper limit of 0 means no limit, so 600 stays Normal despite both switches being on.
    QTest::newRow("upper limit 0 means none") << "600"
                                              << ""
                                              << "0"
                                              << "0" << true << true << N;
    // Quantity 2 is under both the threshold 5 and the lower limit 3. With green on, Green is
    // expected instead of Red.
    QTest::newRow("below lower limit green over red") << "2"
                                                      << "5"
                                                      << "3"
                                                      << "0" << true << true << G;
    QTest::newRow("lower limit switched off keeps red") << "2"
                                                        << "5"
                                                        << "3"
                                                        << "0" << true << false << R;
    // Green needs no alarm threshold: -1 is under the lower limit 3 while the threshold is empty.
    QTest::newRow("negative below lower limit") << "-1"
                                                << ""
                                                << "3"
                                                << "0" << false << true << G;
}

void TestStockView::rowColours()
{
    QFETCH(QString, qty);
    QFETCH(QString, threshold);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(bool, blue);
    QFETCH(bool, green);
    QFETCH(int, colour);
    // The threshold goes through ParseAlarmThreshold, the same parser as the screen's alarm field.
    // The quantities and limits go through Money::fromString.
    QCOMPARE(int(StockRowColourOf(Money::fromString(qty), ParseAlarmThreshold(threshold), Money::fromString(low),
                                  Money::fromString(high), blue, green)),
             colour);
}

// Runs the test object under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestStockView)
#include "tst_stockview.moc"
