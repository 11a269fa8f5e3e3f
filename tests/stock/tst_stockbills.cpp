// Stocktake and transfer bills without windows: the grid figures, the checks
// before a save, storing / loading / deleting on both engines, the list
// statements and the stocktake's product lookup.
#include <QtTest>

#include "foundation/dialect.h"
#include "foundation/tdm.h"
#include "documents/billstore.h"
#include "stock/stockbills.h"
#include "stockfixture.h"
#include "testdb.h"

namespace {

// The warehouses (IDs 1-4) and products the stored bills of these tests
// name: a save refuses any other.
void masters(Tdm &dm)
{
    testdb::addBillMasters(dm, {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S9"),
                                QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
}

QString today()
{
    // Bill numbers carry the current date, not the bill's date, so the expected codes are built
    // from today.
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// "sh|code|name|column 5|column 6|column 7" rows; kg, unit and note derived.
QList<BillRow> rowsOf(const QStringList &defs)
{
    // Missing fields come back empty from value(). A row without a code gets no spec, unit or
    // note, so it looks like an empty grid row. The note is padded with spaces to check that lines
    // are trimmed. For stocktakes the three number columns are counted, on record and difference;
    // for transfers they are quantity, price and amount.
    QList<BillRow> out;
    for (const QString &d : defs) {
        const QStringList f = d.split(QLatin1Char('|'));
        BillRow r;
        r.sh = f.value(0);
        r.code = f.value(1);
        r.name = f.value(2);
        r.kg = r.code.isEmpty() ? QString() : QStringLiteral("规格");
        r.dw = r.code.isEmpty() ? QString() : QStringLiteral("个");
        r.qty = GridNumber::typed(f.value(3));
        r.price = GridNumber::typed(f.value(4));
        r.amount = GridNumber::typed(f.value(5));
        r.note = r.code.isEmpty() ? QString() : QStringLiteral(" 备注 ");
        out << r;
    }
    return out;
}

QVariantMap head(Tdm &dm, BillKind kind, const QString &code)
{
    // Selects every column of the kind's header table. The tests read the keys in lower case, and
    // an unknown code gives an empty map.
    const auto r = dm.rows(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:c").arg(BillKindOf(kind).table),
                           {{QStringLiteral(":c"), code}});
    return r.isEmpty() ? QVariantMap() : r.first();
}

} // namespace

class TstStockBills : public QObject {
    Q_OBJECT
private slots:
    void differences_data();
    void differences();
    void transferFigures();
    void checks_data();
    void checks();
    void linesFromGrid();
    void stocktakeStore_data() { testdb::addEngines(); }
    void stocktakeStore();
    void transferStore_data() { testdb::addEngines(); }
    void transferStore();
    void numberTakenMeanwhile_data() { testdb::addEngines(); }
    void numberTakenMeanwhile();
    void listStatements_data() { testdb::addEngines(); }
    void listStatements();
    void stocktakeLookup_data() { testdb::addEngines(); }
    void stocktakeLookup();
    void exactCells();
    void deleteLine_data() { testdb::addEngines(); }
    void deleteLine();
};

void TstStockBills::differences_data()
{
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("diff");
    // Worked cases: 8 - 10 = -2 shown as -2.00; 1.256 - 0 rounded by "0.00" to 1.26; 7.5 - 2 = 5.5
    // shown by "0." as 6; "abc" read as 0, giving -3; "1,000" accepted with its grouping, giving
    // 1234.5 - 1000 = 234.5.
    QTest::newRow("loss") << "8"
                          << "10"
                          << "0.00"
                          << "-2.00";
    QTest::newRow("rounded by the mask") << "1.256"
                                         << "0"
                                         << "0.00"
                                         << "1.26";
    QTest::newRow("whole numbers") << "7.5"
                                   << "2"
                                   << "0."
                                   << "6";
    QTest::newRow("not a number counts 0") << "abc"
                                           << "3"
                                           << "0."
                                           << "-3";
    QTest::newRow("grouped on record") << "1234.5"
                                       << "1,000"
                                       << "0.0"
                                       << "234.5";
}

void TstStockBills::differences()
{
    QFETCH(QString, counted);
    QFETCH(QString, system);
    QFETCH(QString, mask);
    QFETCH(QString, diff);
    QCOMPARE(StocktakeDifferenceText(counted, system, mask), diff);

    // A row missing any of code, name, counted or on record keeps its
    // difference cell.
    QList<BillRow> rows =
        rowsOf({QStringLiteral("1|A|甲|%1|%2|old").arg(counted, system), QStringLiteral("2|B|乙||%1|old").arg(system),
                QStringLiteral("3|C||1|1|old"), QStringLiteral("4||丙|1|1|old")});
    // Only the first row has code, name, counted and on-record figures. The second lacks counted,
    // the third a name and the fourth a code, so their "old" difference stays.
    RecalcDifferences(rows, mask);
    QCOMPARE(rows[0].amount.text, diff);
    QCOMPARE(rows[1].amount.text, QStringLiteral("old"));
    QCOMPARE(rows[2].amount.text, QStringLiteral("old"));
    QCOMPARE(rows[3].amount.text, QStringLiteral("old"));
}

void TstStockBills::transferFigures()
{
    QList<BillRow> rows = rowsOf({QStringLiteral("1|A|甲|3|2.5|"), QStringLiteral("2|B|乙|x|4|"),
                                  QStringLiteral("3|C|丙|2||"), QStringLiteral("4|D|丁|1.5|0.333|")});
    // Amount is quantity × price rounded by the mask: 3 × 2.5 = 7.50, and 1.5 × 0.333 = 0.4995,
    // which becomes 0.50.
    RecalcAmounts(rows, QStringLiteral("0.00"), true);
    QCOMPARE(rows[0].amount.text, QStringLiteral("7.50"));
    QCOMPARE(rows[1].amount.text, QStringLiteral("0.00")); // unreadable quantity counts 0
    QCOMPARE(rows[2].amount.text, QString());              // no price: no amount
    QCOMPARE(rows[3].amount.text, QStringLiteral("0.50"));
    // Totals over the rows with code, quantity, price and amount.
    const BillTotals t = SumRows(rows);
    QCOMPARE(t.qty.toPlainString(), QStringLiteral("4.5"));
    QCOMPARE(t.money.toPlainString(), QStringLiteral("8"));
}

void TstStockBills::checks_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QStringList>("boxes"); // code, emp, warehouse (stocktake) / in, out (transfer)
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Warehouse boxes hold "id)name". The "same id, other name" case shows that transfers compare
    // warehouses by the id before ')', not by the shown name.
    const QStringList good = {QStringLiteral("1|A|甲|8|10|-2")};
    const QString st = QStringLiteral("表格中的商品资料填写不完整。");
    const QString tr = QStringLiteral("表格中的商品资料填写不完整。如数量,单价等");
    QTest::newRow("stocktake ok") << false << QStringList{"PD.1", "张三", "1)主仓库"} << good << QString() << QString();
    // A number made only of blanks counts as empty.
    QTest::newRow("stocktake no number") << false << QStringList{" ", "张三", "1)主仓库"} << good
                                         << "单据编号不能为空。"
                                         << "edtCode";
    QTest::newRow("stocktake no handler") << false << QStringList{"PD.1", "", "1)主仓库"} << good << "请选择经手人。"
                                          << "edtEmp";
    QTest::newRow("stocktake no warehouse") << false << QStringList{"PD.1", "张三", ""} << good << "请选择盘点的仓库。"
                                            << "cbbInStock";
    QTest::newRow("stocktake count not typed") << false << QStringList{"PD.1", "张三", "1)主仓库"}
                                               << QStringList{"1|A|甲|8|10|-2", "2|B|乙||10|"} << st << "strGrid";
    // The only row has a blank code, so the bill has no lines and gets the grid message.
    QTest::newRow("stocktake no lines") << false << QStringList{"PD.1", "张三", "1)主仓库"} << QStringList{"1| |||"}
                                        << st << "strGrid";
    const QStringList tgood = {QStringLiteral("1|A|甲|1|2|2.00")};
    QTest::newRow("transfer ok") << true << QStringList{"DB.1", "张三", "2)副仓库", "1)主仓库"} << tgood << QString()
                                 << QString();
    QTest::newRow("transfer no target") << true << QStringList{"DB.1", "张三", "", "1)主仓库"} << tgood
                                        << "请选择调入的仓库。"
                                        << "cbbInCK";
    QTest::newRow("transfer no source") << true << QStringList{"DB.1", "张三", "2)副仓库", ""} << tgood
                                        << "请选择调出的仓库。"
                                        << "cbbOutCK";
    QTest::newRow("transfer same warehouse") << true << QStringList{"DB.1", "张三", "1)主仓库", "1)主仓库"} << tgood
                                             << "调出与调入仓库相同，不能执行操作，请重新选择。"
                                             << "cbbInCK";
    QTest::newRow("transfer same id, other name") << true << QStringList{"DB.1", "张三", "1)改名仓库", "1)主仓库"}
                                                  << tgood << "调出与调入仓库相同，不能执行操作，请重新选择。"
                                                  << "cbbInCK";
    QTest::newRow("transfer no price") << true << QStringList{"DB.1", "张三", "2)副仓库", "1)主仓库"}
                                       << QStringList{"1|A|甲|1||"} << tr << "strGrid";
    QTest::newRow("transfer no lines") << true << QStringList{"DB.1", "张三", "2)副仓库", "1)主仓库"} << QStringList{}
                                       << tr << "strGrid";
}

void TstStockBills::checks()
{
    QFETCH(bool, transfer);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    BillForm form;
    form.code = boxes[0];
    form.emp = boxes[1];
    if (transfer) {
        form.inWarehouse = boxes[2];
        form.outWarehouse = boxes[3];
    } else {
        form.warehouse = boxes[2];
    }
    // Each failure carries both the message and the name of the field to focus; success has
    // neither.
    const Outcome c = CheckBillForm(transfer ? BillTransfer : BillStocktake, form, rowsOf(rows));
    QCOMPARE(c.ok(), message.isEmpty());
    QCOMPARE(c.message, message);
    QCOMPARE(c.field, focus);
}

void TstStockBills::linesFromGrid()
{
    // Stocktake: rows with code and difference; transfer: rows with code and
    // quantity; texts trimmed, numbers exact.
    const QList<BillLine> st = StockLinesFromGrid(
        BillStocktake,
        rowsOf({QStringLiteral("1| A |甲|1.256|0|1.26"), QStringLiteral("2|B|乙|5|5|"), QStringLiteral("3||||")}));
    // Row 2 has no difference and row 3 is empty, so only row 1 becomes a line. Its code and note
    // are trimmed, counted stays 1.256, and the line quantity is the difference, 1.26.
    QCOMPARE(st.size(), 1);
    QCOMPARE(st[0].code, QStringLiteral("A"));
    QCOMPARE(st[0].note, QStringLiteral("备注"));
    QCOMPARE(st[0].countedQty.toPlainString(), QStringLiteral("1.256"));
    QCOMPARE(st[0].qty.toPlainString(), QStringLiteral("1.26"));
    const QList<BillLine> tr =
        StockLinesFromGrid(BillTransfer, rowsOf({QStringLiteral("7|A|甲|3|2.5|7.50"), QStringLiteral("8|B|乙||1|1")}));
    // The second transfer row has no quantity and is dropped. The line number comes from the
    // grid's first column (7), and the amount 7.50 is stored as 7.5.
    QCOMPARE(tr.size(), 1);
    QCOMPARE(tr[0].sh, 7);
    QCOMPARE(tr[0].amount.toPlainString(), QStringLiteral("7.5"));
    // A cell that is not a number fails the save and names the cell.
    try {
        // The price cell holds "二", which is not a number, so the save throws a DbError whose
        // message names both the column and the text.
        StockLinesFromGrid(BillTransfer, rowsOf({QStringLiteral("1|A|甲|3|二|6")}));
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("单价")) && e.message().contains(QStringLiteral("二")),
                 qPrintable(e.message()));
    }
}

void TstStockBills::stocktakeStore()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    masters(ts.dm());
    Tdm &dm = ts.dm();
    // The signed-in user's name is stored as the bill's operator.
    dm.vars().CurUserName = QStringLiteral("李四");
    BillStore store(dm, BillStocktake);

    BillHeader h;
    h.date = QDate(2026, 3, 15);
    h.man = QStringLiteral(" 张三 ");
    h.note = QStringLiteral("月末盘点");
    h.remark = QStringLiteral("一号库");
    h.ckId = 3;
    const QString code = store.insertBill(
        h, StockLinesFromGrid(BillStocktake,
                              rowsOf({QStringLiteral("1|A|甲|8|10|-2"), QStringLiteral("2|B|乙|1.256|0|1.26")})));
    // First bill of the day, so the sequence is 00001.
    QCOMPARE(code, QStringLiteral("PD.%1-00001").arg(today()));
    QVariantMap r = head(dm, BillStocktake, code);
    QCOMPARE(VariantDate(r.value(QStringLiteral("ddate"))), QDate(2026, 3, 15));
    // The handler is stored trimmed.
    QCOMPARE(r.value(QStringLiteral("pdman")).toString(), QStringLiteral("张三"));
    QCOMPARE(r.value(QStringLiteral("pdnote")).toString(), QStringLiteral("月末盘点"));
    QCOMPARE(r.value(QStringLiteral("pdremark")).toString(), QStringLiteral("一号库"));
    QCOMPARE(r.value(QStringLiteral("ckid")).toInt(), 3);
    QCOMPARE(r.value(QStringLiteral("operman")).toString(), QStringLiteral("李四"));
    QCOMPARE(r.value(QStringLiteral("issh")).toBool(), false);
    QVERIFY(!r.value(QStringLiteral("inputdate")).toString().isEmpty());
    // Per line: number, code, and the three figures in grid order.
    QCOMPARE(stockfx::storedLines(dm, BillStocktake, code), QStringLiteral("1 A 8 10 -2;2 B 1.256 0 1.26"));

    // Edit: line 1 changed, line 3 added; line 2 emptied in the grid stays.
    h.ckId = 4;
    h.note = QStringLiteral("复盘");
    store.updateBill(
        code, h,
        StockLinesFromGrid(BillStocktake, rowsOf({QStringLiteral("1|A|甲|9|10|-1"), QStringLiteral("2||||"),
                                                  QStringLiteral("3|C|丙|4|0|4")})));
    QCOMPARE(stockfx::storedLines(dm, BillStocktake, code), QStringLiteral("1 A 9 10 -1;2 B 1.256 0 1.26;3 C 4 0 4"));
    r = head(dm, BillStocktake, code);
    QCOMPARE(r.value(QStringLiteral("ckid")).toInt(), 4);
    QCOMPARE(r.value(QStringLiteral("pdnote")).toString(), QStringLiteral("复盘"));

    const std::optional<TypedBill> b = store.loadBill(code);
    QVERIFY(b);
    QCOMPARE(b->header.ckId, 4);
    QCOMPARE(b->header.remark, QStringLiteral("一号库"));
    QCOMPARE(b->lines.size(), 3);
    QCOMPARE(b->lines[1].qty.toPlainString(), QStringLiteral("1.26"));
    RuntimeVars v = dm.vars();
    v.CountSet = QStringLiteral("0.00");
    const QList<BillRow> shown = StockGridFromLines(BillStocktake, b->lines, v);
    QCOMPARE(shown[1].qty.text + QLatin1Char('|') + shown[1].price.text + QLatin1Char('|') + shown[1].amount.text,
             QStringLiteral("1.26|0.00|1.26"));
    // An unknown code loads nothing.
    QVERIFY(!store.loadBill(QStringLiteral("PD.none")));

    // Approved: neither edited nor deleted; a draft is deleted with its lines.
    dm.exec(QStringLiteral("UPDATE KCPD SET IsSH=%1").arg(dm.dialect().boolLiteral(true)));
    // First an update, then a delete of the approved bill. Each must throw its own message, and
    // neither may leave a transaction open.
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                store.updateBill(code, h, {});
            else
                store.deleteBill(code);
            QFAIL("approved bill changed");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), i == 0 ? QStringLiteral("已审核的单据不能修改，请去审后再修改。")
                                         : QStringLiteral("已审核的单据不能删除，请去审后再删除。"));
        }
    }
    QVERIFY(!dm.inTransaction());
    dm.exec(QStringLiteral("UPDATE KCPD SET IsSH=%1").arg(dm.dialect().boolLiteral(false)));
    // Deleting the draft removes the header and, as the following count shows, every KCPD_2 line.
    store.deleteBill(code);
    QVERIFY(head(dm, BillStocktake, code).isEmpty());
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM KCPD_2")).toInt(), 0);
    // A bill deleted meanwhile cannot be updated.
    QVERIFY_THROWS_EXCEPTION(DbError, store.updateBill(code, h, {}));
}

void TstStockBills::transferStore()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    masters(ts.dm());
    Tdm &dm = ts.dm();
    BillStore store(dm, BillTransfer);
    BillHeader h;
    h.date = QDate(2026, 3, 15);
    h.man = QStringLiteral("张三");
    h.note = QStringLiteral("补货");
    h.outCk = 1;
    h.inCk = 2;
    h.outCkName = QStringLiteral("主仓库");
    h.inCkName = QStringLiteral("副仓库");
    const QString code = store.insertBill(
        h, StockLinesFromGrid(BillTransfer,
                              rowsOf({QStringLiteral("1|A|甲|3|2.5|7.50"), QStringLiteral("2|B|乙|1.5|0.3333|0.50")})));
    QCOMPARE(code, QStringLiteral("DB.%1-00001").arg(today()));
    QVariantMap r = head(dm, BillTransfer, code);
    QCOMPARE(r.value(QStringLiteral("outck")).toInt(), 1);
    QCOMPARE(r.value(QStringLiteral("inck")).toInt(), 2);
    QCOMPARE(r.value(QStringLiteral("outckname")).toString(), QStringLiteral("主仓库"));
    QCOMPARE(r.value(QStringLiteral("inckname")).toString(), QStringLiteral("副仓库"));
    QCOMPARE(r.value(QStringLiteral("dbnote")).toString(), QStringLiteral("补货"));
    // Header totals are the sums of the stored lines.
    QCOMPARE(Money::fromVariant(r.value(QStringLiteral("billqty"))).toPlainString(), QStringLiteral("4.5"));
    QCOMPARE(Money::fromVariant(r.value(QStringLiteral("billmoney"))).toPlainString(), QStringLiteral("8"));
    QCOMPARE(stockfx::storedLines(dm, BillTransfer, code), QStringLiteral("1 A 3 2.5 7.5;2 B 1.5 0.3333 0.5"));

    store.updateBill(code, h, StockLinesFromGrid(BillTransfer, rowsOf({QStringLiteral("2|B|乙|2|1|2.00")})));
    r = head(dm, BillTransfer, code);
    QCOMPARE(Money::fromVariant(r.value(QStringLiteral("billqty"))).toPlainString(), QStringLiteral("5"));
    QCOMPARE(Money::fromVariant(r.value(QStringLiteral("billmoney"))).toPlainString(), QStringLiteral("9.5"));

    // Equal warehouses are refused by the storage too, and nothing is stored.
    BillHeader same = h;
    // In and out are now both warehouse 1, so insert and update must both refuse. The count and
    // inck checks below show nothing was written.
    same.inCk = 1;
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                store.insertBill(same, {});
            else
                store.updateBill(code, same, {});
            QFAIL("same warehouses stored");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("调出与调入仓库相同，不能执行操作，请重新选择。"));
        }
    }
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM CKDB")).toInt(), 1);
    QCOMPARE(head(dm, BillTransfer, code).value(QStringLiteral("inck")).toInt(), 2);

    dm.exec(QStringLiteral("UPDATE CKDB SET IsSH=%1").arg(dm.dialect().boolLiteral(true)));
    try {
        store.updateBill(code, h, {});
        QFAIL("approved bill changed");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("已审核单据不能修改，请去审后再修改。"));
    }
}

void TstStockBills::numberTakenMeanwhile()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    masters(ts.dm());
    Tdm &dm = ts.dm();
    std::unique_ptr<Tdm> other = ts.openAnother();
    BillStore store(dm, BillStocktake);
    int fetched = 0;
    // Called each time insertBill fetches a number. On the first call the other connection stores
    // a header under that number, so insertBill must fetch again.
    store.onNumberFetched = [&](const QString &number) {
        // Another workstation stores a bill under the first number fetched.
        if (fetched++ == 0)
            other->exec(QStringLiteral("INSERT INTO KCPD (BillCode, CKid, IsSH) VALUES (:c, 1, %1)")
                            .arg(other->dialect().boolLiteral(false)),
                        {{QStringLiteral(":c"), number}});
    };
    BillHeader h;
    h.date = QDate::currentDate();
    h.ckId = 1;
    const QString code =
        store.insertBill(h, StockLinesFromGrid(BillStocktake, rowsOf({QStringLiteral("1|A|甲|1|0|1")})));
    // The second number is used. The bill stored elsewhere under 00001 received none of these
    // lines.
    QCOMPARE(code, QStringLiteral("PD.%1-00002").arg(today()));
    QCOMPARE(stockfx::storedLines(dm, BillStocktake, code), QStringLiteral("1 A 1 0 1"));
    QCOMPARE(stockfx::storedLines(dm, BillStocktake, QStringLiteral("PD.%1-00001").arg(today())), QString());
}

void TstStockBills::listStatements()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    masters(ts.dm());
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    // The handler column is PDMan on KCPD and DBMan otherwise.
    auto put = [&](const QString &table, const QString &code, const QDate &date, const QString &man, bool sh) {
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, %2, IsSH) VALUES (:c, :d, :m, :b)")
                    .arg(table, table == QLatin1String("KCPD") ? QStringLiteral("PDMan") : QStringLiteral("DBMan")),
                {{QStringLiteral(":c"), code},
                 {QStringLiteral(":d"), d.dateValue(date)},
                 {QStringLiteral(":m"), man},
                 {QStringLiteral(":b"), d.boolValue(sh)}});
    };
    put(QStringLiteral("KCPD"), QStringLiteral("PD.20160301-00001"), QDate(2016, 3, 1), QStringLiteral("张三"), true);
    put(QStringLiteral("KCPD"), QStringLiteral("PD.20160331-00001"), QDate(2016, 3, 31), QStringLiteral("李四"), false);
    put(QStringLiteral("KCPD"), QStringLiteral("PD.20160401-00001"), QDate(2016, 4, 1), QStringLiteral("张三"), false);
    put(QStringLiteral("CKDB"), QStringLiteral("DB.20160315-00001"), QDate(2016, 3, 15), QStringLiteral("王五'"),
        false);

    auto codes = [&](BillKind kind, const TSearchObj &s) {
        QStringList out;
        for (const QVariantMap &r : dm.rows(BillListSql(d, kind, s)))
            out << r.value(QStringLiteral("billcode")).toString();
        return out.join(QLatin1Char(','));
    };
    // The default search for 2016-03-15 takes both March stocktakes and leaves out the one dated 1
    // April.
    TSearchObj s = DefaultSearch(QDate(2016, 3, 15));
    QCOMPARE(codes(BillStocktake, s), QStringLiteral("PD.20160301-00001,PD.20160331-00001"));
    // bsComfir keeps only approved bills, and bsCancel only drafts.
    s.FBs = bsComfir;
    QCOMPARE(codes(BillStocktake, s), QStringLiteral("PD.20160301-00001"));
    s.FBs = bsCancel;
    QCOMPARE(codes(BillStocktake, s), QStringLiteral("PD.20160331-00001"));
    s.FBs = bsAll;
    // Column 1 is the handler. With FLike, "李" matches 李四; as an exact match it finds nothing.
    s.FFieldName = BillSearchFields(BillStocktake)[1].column;
    s.FFieldValue = QStringLiteral("李");
    s.FLike = true;
    QCOMPARE(codes(BillStocktake, s), QStringLiteral("PD.20160331-00001"));
    s.FLike = false;
    QCOMPARE(codes(BillStocktake, s), QString());
    // A quote in the value is data, not statement text.
    s.FFieldName = BillSearchFields(BillTransfer)[1].column;
    // The value ends in a quote, yet it matches the stored name exactly instead of breaking the
    // statement.
    s.FFieldValue = QStringLiteral("王五'");
    QCOMPARE(codes(BillTransfer, s), QStringLiteral("DB.20160315-00001"));
    QCOMPARE(BillSearchFields(BillStocktake)[0].title, QStringLiteral("单据编号"));
    QCOMPARE(BillSearchFields(BillTransfer)[1].title, QStringLiteral("经手人"));
}

void TstStockBills::stocktakeLookup()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpNote, SpState, SpClass) "
                           "VALUES ('S1', '螺丝刀', '小号', '把', '易耗', '启用', 0)"));
    dm.exec(QStringLiteral(
                "INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney) VALUES (2, 'S1', 'x', :n, 1)"),
            {{QStringLiteral(":n"), dm.dialect().moneyValue(Money::fromString(QStringLiteral("12.5")))}});
    // The code is trimmed. Name, spec, unit and note come from ZlSpInfo (the 'x' name in StockInfo
    // is not used), and the count comes from the StockInfo row of warehouse 2.
    const auto p = StocktakeLookup(dm, QStringLiteral(" S1 "), 2);
    QVERIFY(p);
    QCOMPARE(p->name + p->kg + p->dw + p->note, QStringLiteral("螺丝刀小号把易耗"));
    QCOMPARE(p->count.toPlainString(), QStringLiteral("12.5"));
    // Warehouse 1 has no stock row for S1, and S9 is not a product, so both lookups are empty.
    QVERIFY(!StocktakeLookup(dm, QStringLiteral("S1"), 1));
    QVERIFY(!StocktakeLookup(dm, QStringLiteral("S9"), 2));
}

// Stored numbers shown through masks that hide decimals come back exact
// while their cells are unchanged; a changed cell is read from its text and
// the difference or amount follows it.
void TstStockBills::exactCells()
{
    RuntimeVars v;
    // "0." shows whole numbers. Counts and stocktake figures use CountSet, and transfer prices and
    // amounts use the other two masks.
    v.CountSet = QStringLiteral("0.");
    v.PriceSet = QStringLiteral("0.00");
    v.MoneySet = QStringLiteral("0.00");
    BillLine take;
    take.sh = 1;
    take.code = QStringLiteral("A");
    take.name = QStringLiteral("甲");
    take.countedQty = Money::fromString(QStringLiteral("2.345"));
    take.systemQty = Money::fromString(QStringLiteral("1.2"));
    take.qty = Money::fromString(QStringLiteral("1.145"));
    QList<BillRow> rows = StockGridFromLines(BillStocktake, {take}, v);
    // 2.345, 1.2 and 1.145 are shown through "0." as 2, 1 and 1.
    QCOMPARE(rows[0].qty.text + QLatin1Char('|') + rows[0].price.text + QLatin1Char('|') + rows[0].amount.text,
             QStringLiteral("2|1|1"));
    // RecalcDifferences returns the indexes of rows it changed; none changed here.
    QVERIFY(RecalcDifferences(rows, v.CountSet).isEmpty());
    // The cells are unchanged, so the stored exact values come back, not the shown texts.
    QList<BillLine> back = StockLinesFromGrid(BillStocktake, rows);
    QCOMPARE(back[0].countedQty.toPlainString() + QLatin1Char('|') + back[0].systemQty.toPlainString()
                 + QLatin1Char('|') + back[0].qty.toPlainString(),
             QStringLiteral("2.345|1.2|1.145"));
    // Counted again: the difference is exact against the stored quantity on record.
    rows[0].qty.text = QStringLiteral("3");
    // Counted is now 3. The difference is taken against the stored 1.2, not the shown 1: 3 − 1.2 =
    // 1.8.
    QCOMPARE(RecalcDifferences(rows, v.CountSet), QList<int>{0});
    back = StockLinesFromGrid(BillStocktake, rows);
    QCOMPARE(back[0].countedQty.toPlainString() + QLatin1Char('|') + back[0].qty.toPlainString(),
             QStringLiteral("3|1.8"));

    // A transfer: a stored amount that is not quantity x price as shown
    // stays while quantity and price stay.
    BillLine move;
    move.sh = 2;
    move.code = QStringLiteral("B");
    move.name = QStringLiteral("乙");
    move.qty = Money::fromString(QStringLiteral("2.345"));
    move.price = Money::fromString(QStringLiteral("1.335"));
    move.amount = Money::fromString(QStringLiteral("3.1306"));
    rows = StockGridFromLines(BillTransfer, {move}, v);
    // 2.345 → 2 (count mask), 1.335 → 1.34 and 3.1306 → 3.13.
    QCOMPARE(rows[0].qty.text + QLatin1Char('|') + rows[0].price.text + QLatin1Char('|') + rows[0].amount.text,
             QStringLiteral("2|1.34|3.13"));
    QVERIFY(RecalcAmounts(rows, v.PriceSet, true).isEmpty());
    BillTotals t = SumRows(rows);
    // The sums use the exact stored figures, not the shown texts.
    QCOMPARE(t.qty.toPlainString() + QLatin1Char('|') + t.money.toPlainString(), QStringLiteral("2.345|3.1306"));
    back = StockLinesFromGrid(BillTransfer, rows);
    QCOMPARE(back[0].qty.toPlainString() + QLatin1Char('|') + back[0].price.toPlainString() + QLatin1Char('|')
                 + back[0].amount.toPlainString(),
             QStringLiteral("2.345|1.335|3.1306"));
    // The price changed: the amount is quantity x price, rounded once as shown.
    rows[0].price.text = QStringLiteral("2");
    // The new amount is 2.345 × 2 = 4.69 from the exact quantity; the shown "2" would have given
    // 4.00.
    QCOMPARE(RecalcAmounts(rows, v.PriceSet, true), QList<int>{0});
    QCOMPARE(rows[0].amount.text, QStringLiteral("4.69"));
    QCOMPARE(StockLinesFromGrid(BillTransfer, rows)[0].amount.toPlainString(), QStringLiteral("4.69"));
}

// A stored line deleted from the editor: refused on an approved bill of
// either kind; on a transfer draft the header totals follow the lines.
void TstStockBills::deleteLine()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    masters(ts.dm());
    Tdm &dm = ts.dm();
    BillHeader h;
    h.date = QDate::currentDate();
    h.man = QStringLiteral("张三");
    h.ckId = 1;
    h.outCk = 1;
    h.inCk = 2;
    const QString move =
        BillStore(dm, BillTransfer)
            .insertBill(h, StockLinesFromGrid(BillTransfer, rowsOf({QStringLiteral("1|A|甲|2|3|6"),
                                                                    QStringLiteral("2|B|乙|1.5|4|6")})));
    const QString take =
        BillStore(dm, BillStocktake)
            .insertBill(h, StockLinesFromGrid(BillStocktake, rowsOf({QStringLiteral("1|A|甲|2|3|-1"),
                                                                     QStringLiteral("2|B|乙|1|1|0")})));
    // Reads the transfer header's quantity and money totals as "qty/money".
    auto totals = [&] {
        const QVariantMap r = dm.rows(QStringLiteral("SELECT BillQty, BillMoney FROM CKDB WHERE BillCode=:c"),
                                      {{QStringLiteral(":c"), move}})
                                  .first();
        return Money::fromVariant(r.value(QStringLiteral("billqty"))).toPlainString() + QLatin1Char('/')
               + Money::fromVariant(r.value(QStringLiteral("billmoney"))).toPlainString();
    };
    QCOMPARE(totals(), QStringLiteral("3.5/12"));
    DeleteBillLine(dm, QStringLiteral("CKDB_2"), move, 1);
    QCOMPARE(stockfx::storedLines(dm, BillTransfer, move), QStringLiteral("2 B 1.5 4 6"));
    QCOMPARE(totals(), QStringLiteral("1.5/6"));

    for (const QString &table : {QStringLiteral("CKDB"), QStringLiteral("KCPD")}) {
        const QString code = table == QLatin1String("CKDB") ? move : take;
        dm.exec(QStringLiteral("UPDATE %1 SET IsSH=%2 WHERE BillCode=:c").arg(table, dm.dialect().boolLiteral(true)),
                {{QStringLiteral(":c"), code}});
        try {
            DeleteBillLine(dm, table + QStringLiteral("_2"), code, 2);
            QFAIL("line of an approved bill deleted");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
        }
        QVERIFY(!dm.inTransaction());
    }
    // After the refusals both bills keep their lines, and the transfer totals are unchanged.
    QCOMPARE(stockfx::storedLines(dm, BillTransfer, move), QStringLiteral("2 B 1.5 4 6"));
    QCOMPARE(stockfx::storedLines(dm, BillStocktake, take), QStringLiteral("1 A 2 3 -1;2 B 1 1 0"));
    QCOMPARE(totals(), QStringLiteral("1.5/6"));
}

QTEST_GUILESS_MAIN(TstStockBills)
#include "tst_stockbills.moc"
