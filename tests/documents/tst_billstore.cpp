// Receipt and issue bill storage, the grid's cells as typed lines, checks,
// amounts and list criteria.
#include "documents/billgridtext.h"
#include "documents/billsearch.h"
#include "documents/billstore.h"
#include "foundation/dialect.h"
#include "testdb.h"

#include <QTest>
#include <chrono>
#include <thread>

namespace {

// The warehouses (IDs 1-4) and products the stored bills of these tests
// name: a save refuses any other.
void masters(Tdm &dm)
{
    // Registers the product codes these tests' lines use. A save naming any other product is
    // refused.
    testdb::addBillMasters(dm, {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S9"),
                                QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
}
// A grid row as typed: quantity and price text; the amount as the grid
// computes it unless given.
BillRow row(int sh, const QString &code, const QString &qty, const QString &price, const QString &amount = QString())
{
    BillRow r;
    r.sh = QString::number(sh);
    r.code = code;
    r.name = QStringLiteral("货品") + code;
    r.kg = QStringLiteral("规格");
    r.dw = QStringLiteral("个");
    // `typed` marks the cell as text entered by the user, so it is read from its text and not from
    // a stored value.
    r.qty = GridNumber::typed(qty);
    r.price = GridNumber::typed(price);
    // With no amount given, the amount is computed the way the grid does, on a one-row list with
    // the "0.00" mask. For example, 3 × 1.335 becomes 4.01.
    if (amount.isNull()) {
        QList<BillRow> one = {r};
        RecalcAmounts(one, QStringLiteral("0.00"));
        r.amount = one.first().amount;
    } else {
        r.amount = GridNumber::typed(amount);
    }
    return r;
}

// A typed line: quantity, price and amount as exact decimal text.
BillLine line(int sh, const QString &code, const QString &qty, const QString &price, const QString &amount)
{
    BillLine l;
    l.sh = sh;
    l.code = code;
    l.name = QStringLiteral("货品") + code;
    l.kg = QStringLiteral("规格");
    l.dw = QStringLiteral("个");
    // Decimal text keeps its exact value, e.g. 0.3125, with no binary rounding.
    l.qty = Money::fromString(qty);
    l.price = Money::fromString(price);
    l.amount = Money::fromString(amount);
    return l;
}

BillHeader header(int billType)
{
    BillHeader h;
    // Type 1 is an issue; every other value is a receipt.
    h.kind = billType == 1 ? BillIssue : BillReceipt;
    // Today's date puts today's yyyyMMdd into the assigned bill number.
    h.date = QDate::currentDate();
    h.man = QStringLiteral("张三");
    h.inOutType = QStringLiteral("采购入库");
    h.unitCode = QStringLiteral("K00001");
    h.theUnit = QStringLiteral("供应商甲");
    h.ckId = 1;
    return h;
}

// "SH code qty price amount" of the stored lines, joined by ";".
QString storedLinesOf(Tdm &dm, const QString &code)
{
    QStringList out;
    // Lines are always read as receipt lines, which is what every caller here stores.
    for (const BillLine &l : ReadBillLines(dm, BillReceipt, code))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(l.sh)
                   .arg(l.code, l.qty.toPlainString(), l.price.toPlainString(), l.amount.toPlainString());
    return out.join(QLatin1Char(';'));
}

// The save check of a receipt (billType 2) or issue (1) editor with these boxes.
Outcome check(int billType, const QString &code, const QString &emp, const QString &partner, const QString &type,
              const QString &warehouse, const QList<BillRow> &rows)
{
    BillForm f;
    f.code = code;
    f.emp = emp;
    f.partner = partner;
    f.type = type;
    f.warehouse = warehouse;
    // Returns the first refusal the form and rows meet, or an ok outcome.
    return CheckBillForm(billType == 1 ? BillIssue : BillReceipt, f, rows);
}

QString today()
{
    // The same yyyyMMdd form that appears inside assigned bill numbers.
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}
} // namespace

class TestBillStore : public QObject {
    Q_OBJECT
private slots:
    void storeLoadUpdateDelete_data() { testdb::addEngines(); }
    void storeLoadUpdateDelete()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        masters(ts.dm());
        Tdm &dm = ts.dm();
        BillStore store(dm, BillReceipt);
        // The trailing empty line is dropped on save, so only two lines are stored.
        QList<BillLine> lines = {
            line(1, QStringLiteral("S1"), QStringLiteral("3"), QStringLiteral("1.335"), QStringLiteral("4.01")),
            line(2, QStringLiteral("S2"), QStringLiteral("2.5"), QStringLiteral("0.125"), QStringLiteral("0.3125")),
            BillLine{}};
        const QString code = store.insertBill(header(2), lines);
        // The first receipt of the day gets the RK prefix and sequence 00001.
        QCOMPARE(code, QStringLiteral("RK.%1-00001").arg(today()));

        // Values come back exactly as stored, on both engines.
        auto loaded = store.loadBill(code);
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->lines.size(), 2);
        QCOMPARE(loaded->lines[1].code, QStringLiteral("S2"));
        QCOMPARE(loaded->lines[1].qty.toPlainString(), QStringLiteral("2.5"));
        QCOMPARE(loaded->lines[1].price.toPlainString(), QStringLiteral("0.125"));
        QCOMPARE(loaded->lines[1].amount.toPlainString(), QStringLiteral("0.3125"));
        QCOMPARE(loaded->header.kind, BillReceipt);
        QCOMPARE(loaded->header.ckId, 1);
        QCOMPARE(loaded->header.man, QStringLiteral("张三"));
        // The header totals sum the stored lines exactly: 3 + 2.5 = 5.5 and 4.01 + 0.3125 =
        // 4.3225.
        QCOMPARE(loaded->header.billQty.toPlainString(), QStringLiteral("5.5"));
        QCOMPARE(loaded->header.billMoney.toPlainString(), QStringLiteral("4.3225"));
        // The operator is taken from the logged-in account, not from the header passed in.
        QCOMPARE(loaded->header.operMan, QStringLiteral("超级管理员"));
        QVERIFY(!loaded->header.approved);

        // Edit: line 2 changes, line 3 is new; a line not passed keeps its stored values.
        lines = {line(2, QStringLiteral("S2"), QStringLiteral("1"), QStringLiteral("0.125"), QStringLiteral("0.13")),
                 line(3, QStringLiteral("S3"), QStringLiteral("1"), QStringLiteral("9.9"), QStringLiteral("9.9"))};
        BillHeader h = header(2);
        h.note = QStringLiteral("改");
        // Lines are matched by SH: SH 2 is rewritten, SH 3 is added and SH 1 is left as stored.
        store.updateBill(code, h, lines);
        loaded = store.loadBill(code);
        QCOMPARE(loaded->lines.size(), 3);
        QCOMPARE(loaded->lines[0].code, QStringLiteral("S1"));
        QCOMPARE(loaded->lines[0].amount.toPlainString(), QStringLiteral("4.01"));
        QCOMPARE(loaded->lines[1].qty, Money::fromInt(1));
        QCOMPARE(loaded->lines[2].code, QStringLiteral("S3"));
        QCOMPARE(loaded->header.note, QStringLiteral("改"));

        // Approved bills are not rewritten.
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=%1").arg(dm.dialect().boolLiteral(true)));
        QVERIFY_THROWS_EXCEPTION(DbError, store.updateBill(code, h, lines));
        // ... nor are their lines or the bill deleted.
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteBillLine(dm, QStringLiteral("SXCH_2"), code, 3));
        QVERIFY_THROWS_EXCEPTION(DbError, store.deleteBill(code));
        // All three lines survive the refused line delete and bill delete.
        QCOMPARE(
            dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2 WHERE BillCode=:c"), {{QStringLiteral(":c"), code}})
                .toInt(),
            3);
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=%1").arg(dm.dialect().boolLiteral(false)));
        // A bill deleted meanwhile is not silently recreated by a save.
        QVERIFY_THROWS_EXCEPTION(DbError, store.updateBill(QStringLiteral("RK.nope"), h, lines));

        // The line table name is matched without regard to case.
        DeleteBillLine(dm, QStringLiteral("sxch_2"), code, 3);
        // The header totals follow the deleted line.
        QCOMPARE(Money::fromVariant(dm.scalar(QStringLiteral("SELECT BillQty FROM SXCH WHERE BillCode=:c"),
                                              {{QStringLiteral(":c"), code}})),
                 Money::fromInt(4));
        QCOMPARE(
            dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2 WHERE BillCode=:c"), {{QStringLiteral(":c"), code}})
                .toInt(),
            2);
        // Only bill line tables are accepted; naming a product table throws.
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteBillLine(dm, QStringLiteral("ZlSpInfo"), code, 1));
        store.deleteBill(code);
        // Deleting the bill removes its lines too, and loading it then yields nothing.
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toInt(), 0);
        QVERIFY(!store.loadBill(code).has_value());
    }

    void numberTakenMeanwhileUsesNext_data() { testdb::addEngines(); }
    void numberTakenMeanwhileUsesNext()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        masters(ts.dm());
        auto other = ts.openAnother();
        BillStore store(ts.dm(), BillReceipt);
        BillStore otherStore(*other, BillReceipt);
        bool first = true;
        // Called once the store has fetched a number. The first call lets the second connection
        // insert an issue, which takes that number first.
        store.onNumberFetched = [&](const QString &) {
            if (first) {
                first = false;
                otherStore.insertBill(header(1), {line(1, QStringLiteral("S9"), QStringLiteral("1"),
                                                       QStringLiteral("1"), QStringLiteral("1"))});
            }
        };
        const QString code = store.insertBill(
            header(1), {line(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"))});
        // The store moves on to the next free number rather than failing or reusing 00001.
        QCOMPARE(code, QStringLiteral("CK.%1-00002").arg(today()));
        // The retried bill's lines are its own (S1), not attached to the other bill (S9).
        QCOMPARE(
            ts.dm()
                .scalar(QStringLiteral("SELECT SpCode FROM SXCH_2 WHERE BillCode=:c"), {{QStringLiteral(":c"), code}})
                .toString(),
            QStringLiteral("S1"));
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt(), 2);
    }

    // Saving, deleting a line and deleting a bill read the approval state
    // under the header's row lock: while another workstation is approving
    // the bill they wait, then see it approved and change nothing.
    void stateReadUnderLock_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("op");
        for (bool network : {false, true})
            for (const char *op : {"save", "delete line", "delete bill"})
                QTest::addRow("%s/%s", network ? "postgres" : "sqlite", op) << network << QString::fromLatin1(op);
    }
    void stateReadUnderLock()
    {
        QFETCH(bool, network);
        QFETCH(QString, op);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        masters(ts.dm());
        Tdm &dm = ts.dm();
        const QString code = BillStore(dm, BillReceipt)
                                 .insertBill(header(2), {line(1, QStringLiteral("S1"), QStringLiteral("1"),
                                                              QStringLiteral("2"), QStringLiteral("2"))});

        // The open transaction holds the approval update on the header's row until it is
        // committed.
        auto approving = std::make_unique<DbTransaction>(dm);
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=:b, SHMan='别处' WHERE BillCode=:c"),
                {{QStringLiteral(":b"), dm.dialect().boolValue(true)}, {QStringLiteral(":c"), code}});
        QString error;
        std::thread other([&] {
            // The worker uses its own connection, so it competes with the open transaction as a
            // separate workstation.
            std::unique_ptr<Tdm> own = ts.openAnother();
            try {
                BillStore store(*own, BillReceipt);
                if (op == QLatin1String("save"))
                    store.updateBill(code, header(2),
                                     {line(1, QStringLiteral("S1"), QStringLiteral("9"), QStringLiteral("2"),
                                           QStringLiteral("18"))});
                else if (op == QLatin1String("delete line"))
                    DeleteBillLine(*own, QStringLiteral("SXCH_2"), code, 1);
                else
                    store.deleteBill(code);
            } catch (const DbError &e) {
                error = e.message();
            }
        });
        // Gives the worker time to reach the locked row. If it starts only after the commit, it
        // still reads the bill as approved, so the expected outcome is the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        approving->commit();
        // The transaction object is destroyed before joining, once its commit has released the
        // row.
        approving.reset();
        other.join();
        // Deleting the bill has its own refusal; saving and deleting a line share the edit
        // refusal.
        QCOMPARE(error, op == QLatin1String("delete bill") ? QStringLiteral("单据已审核不能删除，请去审后再删除。")
                                                           : QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
        // The stored line is still quantity 1, price 2, amount 2, so nothing was changed.
        QCOMPARE(storedLinesOf(dm, code), QStringLiteral("1 S1 1 2 2"));
    }

    // Totals beyond the range of the money type fail the save; nothing is stored.
    void overflowingTotalsStoreNothing_data() { testdb::addEngines(); }
    void overflowingTotalsStoreNothing()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        masters(ts.dm());
        BillStore store(ts.dm(), BillReceipt);
        // Prices are 0, so only the quantity total overflows: 900000000000000 + 50000000000000.
        const QList<BillLine> lines = {
            line(1, QStringLiteral("S1"), QStringLiteral("900000000000000"), QStringLiteral("0"), QStringLiteral("0")),
            line(2, QStringLiteral("S2"), QStringLiteral("50000000000000"), QStringLiteral("0"), QStringLiteral("0"))};
        QVERIFY_THROWS_EXCEPTION(DbError, store.insertBill(header(2), lines));
        // Neither the header nor any line was left behind by the failed insert.
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt(), 0);
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toInt(), 0);
    }

    // The grid's cells become typed lines: a cell still showing the value it
    // was filled with stands for that exact value; a changed cell is read
    // from its text; an unreadable cell stops the save with its reason.
    void cellsToLines()
    {
        // The masks are for quantity, price and amount: quantity is shown with no decimals, price
        // and amount with two.
        const BillMasks masks{QStringLiteral("0."), QStringLiteral("0.00"), QStringLiteral("0.00")};
        BillRow loaded = RowFromLine(
            line(4, QStringLiteral("S1"), QStringLiteral("2.5"), QStringLiteral("0.125"), QStringLiteral("0.3125")),
            masks);
        // Shown rounded half away from zero.
        QCOMPARE(loaded.qty.text, QStringLiteral("3"));
        // Each cell shows its rounded text while still holding the exact stored value.
        QCOMPARE(loaded.price.text, QStringLiteral("0.13"));
        QCOMPARE(loaded.amount.text, QStringLiteral("0.31"));
        BillRow edited = loaded;
        edited.sh = QStringLiteral("5");
        edited.price.text = QStringLiteral("0.5"); // the user changed the price
        QList<BillRow> rows = {loaded, edited, BillRow{}};
        // The unchanged row keeps its stored amount; the changed one is recomputed.
        QCOMPARE(RecalcAmounts(rows, QStringLiteral("0.00")), QList<int>{1});
        // The unchanged quantity cell still stands for the exact 2.5, not the shown "3": 2.5 × 0.5
        // = 1.25.
        QCOMPARE(rows[1].amount.text, QStringLiteral("1.25"));
        QList<BillLine> lines;
        QString error;
        // The empty third row is skipped, leaving two lines.
        QVERIFY(LinesFromRows(rows, &lines, &error));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].sh, 4);
        QCOMPARE(lines[0].qty.toPlainString(), QStringLiteral("2.5"));
        QCOMPARE(lines[0].price.toPlainString(), QStringLiteral("0.125"));
        QCOMPARE(lines[0].amount.toPlainString(), QStringLiteral("0.3125"));
        QCOMPARE(lines[1].qty.toPlainString(), QStringLiteral("2.5"));
        QCOMPARE(lines[1].price.toPlainString(), QStringLiteral("0.5"));
        QCOMPARE(lines[1].amount.toPlainString(), QStringLiteral("1.25"));

        // Typing the shown text back over a changed cell is a change too, and
        // its amount follows.
        QList<BillRow> retyped = {loaded};
        retyped[0].qty = GridNumber::typed(QStringLiteral("3"));
        // Any typed text counts as a change, even when it equals the shown text.
        QCOMPARE(RecalcAmounts(retyped, QStringLiteral("0.00")), QList<int>{0});
        QVERIFY(LinesFromRows(retyped, &lines, &error));
        QCOMPARE(lines[0].qty, Money::fromInt(3));
        // The new amount is stored as its rounded two-decimal text, not the exact product.
        QCOMPARE(lines[0].amount.toPlainString(), QStringLiteral("0.38")); // 3 × 0.125 = 0.375
        // A quantity set by the program (a scan adds one) moves the amount too.
        QList<BillRow> scanned = {loaded};
        // `of` sets a cell from a value. It also counts as a change: 3.5 × 0.125 = 0.4375, shown
        // as 0.44.
        scanned[0].qty = GridNumber::of(Money::fromString(QStringLiteral("3.5")));
        QCOMPARE(RecalcAmounts(scanned, QStringLiteral("0.00")), QList<int>{0});
        QCOMPARE(scanned[0].amount.text, QStringLiteral("0.44")); // 0.4375

        BillRow bad = row(2, QStringLiteral("S2"), QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("0.00"));
        // The unreadable quantity makes the conversion fail, and the message names both the column
        // and the text.
        QVERIFY(!LinesFromRows({rows[0], bad}, &lines, &error));
        QVERIFY2(error.contains(QStringLiteral("数量")) && error.contains(QStringLiteral("abc")), qPrintable(error));
    }

    // Number text from every input path: full-width digits and signs, the
    // Chinese full stop, blanks and separators; anything else is refused.
    void numberEntry_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ascii") << "12.5"
                               << "12.5" << true;
        QTest::newRow("full-width digits") << QStringLiteral("１２．５") << "12.5" << true;
        QTest::newRow("full-width minus") << QStringLiteral("－３") << "-3" << true;
        QTest::newRow("chinese full stop") << QStringLiteral("２。５") << "2.5" << true;
        QTest::newRow("pasted with blanks") << " 1,234.5\n"
                                            << "1234.5" << true;
        // A lone minus is accepted as an entry still being typed.
        QTest::newRow("partial") << "-"
                                 << "-" << true;
        QTest::newRow("letters") << "12a"
                                 << "12a" << false;
        QTest::newRow("chinese") << QStringLiteral("三") << QStringLiteral("三") << false;
        QTest::newRow("two dots") << "1.2.3"
                                  << "1.2.3" << false;
        QTest::newRow("minus inside") << "1-2"
                                      << "1-2" << false;
    }
    void numberEntry()
    {
        QFETCH(QString, input);
        QFETCH(QString, plain);
        QFETCH(bool, accepted);
        // Text that cannot be normalized is returned unchanged, then refused by `IsNumberEntry`.
        QCOMPARE(NormalizeNumberText(input), plain);
        QCOMPARE(IsNumberEntry(NormalizeNumberText(input)), accepted);
    }

    void checkOrder_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("issue: type before partner")
            << 1 << QStringLiteral("K1)甲") << QString() << QStringLiteral("请选择出库类型。");
        QTest::newRow("issue: partner") << 1 << QString() << QStringLiteral("销售出库")
                                        << QStringLiteral("请选择提货方。");
        QTest::newRow("receipt: partner before type")
            << 2 << QString() << QString() << QStringLiteral("请选择供货方。");
        QTest::newRow("receipt: type") << 2 << QStringLiteral("K1)甲") << QString()
                                       << QStringLiteral("请选择入库类型。");
    }
    void checkOrder()
    {
        QFETCH(int, billType);
        QFETCH(QString, partner);
        QFETCH(QString, type);
        QFETCH(QString, message);
        const QList<BillRow> rows = {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"))};
        // The warehouse box holds text of the form "id)name".
        const Outcome c = check(billType, QStringLiteral("RK.1"), QStringLiteral("张三"), partner, type,
                                QStringLiteral("1)主仓库"), rows);
        QVERIFY(!c.ok());
        QCOMPARE(c.message, message);
    }

    void checkLinesAndBasics()
    {
        const QList<BillRow> ok = {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"))};
        // A code of only blanks counts as empty.
        QCOMPARE(check(2, QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("1)x"), ok)
                     .message,
                 QStringLiteral("单据编号不能为空。"));
        QCOMPARE(check(2, QStringLiteral("RK"), QString(), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("1)x"), ok)
                     .message,
                 QStringLiteral("请选择经手人。"));
        // For an issue, a missing warehouse is refused as a missing issuing warehouse.
        QCOMPARE(
            check(1, QStringLiteral("CK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(), ok)
                .message,
            QStringLiteral("请选择发货仓。"));
        QVERIFY(check(2, QStringLiteral("RK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                      QStringLiteral("1)x"), ok)
                    .ok());
        BillRow noPrice = row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"));
        // A row without a price counts as incomplete.
        noPrice.price = GridNumber();
        const QString incomplete = QStringLiteral("表格中的货品资料填写不完整。如：数量、单价等货品信息");
        QCOMPARE(check(2, QStringLiteral("RK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("1)x"), {noPrice})
                     .message,
                 incomplete);
        // A grid holding only an empty row is refused as incomplete too.
        QCOMPARE(check(2, QStringLiteral("RK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("1)x"), {BillRow{}})
                     .message,
                 incomplete);
    }

    void totals()
    {
        QList<BillRow> rows = {row(1, QStringLiteral("S1"), QStringLiteral("3"), QStringLiteral("1.335")),
                               row(2, QStringLiteral("S2"), QStringLiteral("0.5"), QStringLiteral("0.5"))};
        // A row with quantity only, and no price or amount.
        BillRow partial = row(3, QStringLiteral("S3"), QStringLiteral("7"), QString(), QString());
        partial.amount = GridNumber();
        rows << partial;
        // Rounds each amount half away from zero to the "0.00" mask and leaves a row without a
        // price blank.
        RecalcAmounts(rows, QStringLiteral("0.00"));
        // 3 × 1.335 = 4.005 is shown, and stored, as 4.01 (half away from zero).
        QCOMPARE(rows[0].amount.text, QStringLiteral("4.01"));
        QCOMPARE(rows[0].amount.value()->toPlainString(), QStringLiteral("4.01"));
        QCOMPARE(rows[1].amount.text, QStringLiteral("0.25"));
        QVERIFY(rows[2].amount.blank());
        const BillTotals t = SumRows(rows);
        // The partial row's quantity 7 is left out because it has no amount: 3 + 0.5 = 3.5. Money
        // is 4.01 + 0.25 = 4.26.
        QCOMPARE(t.qty.toString(), QStringLiteral("3.5000"));
        QCOMPARE(t.money.toString(), QStringLiteral("4.2600"));
        QVERIFY(!t.overflow);
        // Totals that do not fit are flagged, not wrapped.
        const QList<BillRow> huge = {
            row(1, QStringLiteral("S1"), QStringLiteral("900000000000000"), QStringLiteral("0")),
            row(2, QStringLiteral("S2"), QStringLiteral("50000000000000"), QStringLiteral("0"))};
        // 950000000000000 does not fit the total type, and the result is flagged as overflow.
        QVERIFY(SumRows(huge).overflow);
    }

    void searchRanges()
    {
        TSearchObj s = DefaultSearch(QDate(2016, 3, 15));
        QCOMPARE(s.FBeginDate, QStringLiteral("2016-03-01"));
        QCOMPARE(s.FEndDate, QStringLiteral("2016-03-31"));
        QCOMPARE(s.FBs, bsAll);
        const QDate today(2016, 3, 15);
        // Year entries step from the range currently held, not from today.
        QVERIFY(ApplyYearEntry(s, QStringLiteral("下一年"), today));
        QCOMPARE(s.FBeginDate, QStringLiteral("2017-01-01"));
        QVERIFY(ApplyYearEntry(s, QStringLiteral("下一年"), today));
        QCOMPARE(s.FEndDate, QStringLiteral("2018-12-31"));
        QVERIFY(ApplyYearEntry(s, QStringLiteral("今年"), today));
        QCOMPARE(s.FBeginDate, QStringLiteral("2016-01-01"));
        // A month entry applies within the year already chosen: February of 2016 ends on the 29th.
        QVERIFY(ApplyMonthEntry(s, QStringLiteral("2月份")));
        QCOMPARE(s.FEndDate, QStringLiteral("2016-02-29"));
        QVERIFY(ApplyYearEntry(s, QStringLiteral("去年"), today));
        QVERIFY(ApplyMonthEntry(s, QStringLiteral("3月份")));
        QCOMPARE(s.FBeginDate, QStringLiteral("2015-03-01"));
        QCOMPARE(s.FEndDate, QStringLiteral("2015-03-31"));
        QVERIFY(ApplyMonthEntry(s, QStringLiteral("下半年")));
        QCOMPARE(s.FBeginDate + s.FEndDate, QStringLiteral("2015-07-012015-12-31"));
        QVERIFY(ApplyMonthEntry(s, QStringLiteral("上半年")));
        QCOMPARE(s.FBeginDate + s.FEndDate, QStringLiteral("2015-01-012015-06-30"));
        // An unknown month entry returns false.
        QVERIFY(!ApplyMonthEntry(s, QStringLiteral("13月份")));
    }

    void searchWhere()
    {
        auto local = SqlDialect::create(false);
        auto server = SqlDialect::create(true);
        TSearchObj s = DefaultSearch(QDate(2016, 3, 15));
        // The local dialect compares plain dates.
        QCOMPARE(SearchWhere(*local, s), QStringLiteral(" WHERE dDate BETWEEN '2016-03-01' AND '2016-03-31' "));
        s.FFieldName = QStringLiteral("BillCode");
        s.FFieldValue = QStringLiteral("20'16");
        s.FLike = true;
        s.FBs = bsCancel;
        // The server dialect spans the end day to 23:59:59. The quote is doubled, containment uses
        // ILIKE with an escape character, and bsCancel selects unapproved bills.
        QCOMPARE(SearchWhere(*server, s),
                 QStringLiteral(" WHERE dDate BETWEEN '2016-03-01 00:00:00' AND '2016-03-31 23:59:59'  AND BillCode "
                                "ILIKE '%20''16%' ESCAPE '\\' AND IsSH=FALSE"));
        s.FLike = false;
        s.FBs = bsComfir;
        // An exact match uses "="; bsComfir selects approved bills.
        QVERIFY(SearchWhere(*local, s).endsWith(QStringLiteral(" AND BillCode='20''16' AND IsSH=1")));
        s.FFieldValue = QStringLiteral("  ");
        // A blank value drops the field condition entirely.
        QVERIFY(!SearchWhere(*local, s).contains(QStringLiteral("BillCode")));
        s.FFieldValue = QStringLiteral("x");
        s.FFieldName = QStringLiteral("1=1 OR BillCode");
        // The field name is not pasted into the SQL as given, so the injected text never appears.
        QVERIFY(!SearchWhere(*local, s).contains(QStringLiteral("1=1")));
    }

    void searchFindsRows_data() { testdb::addEngines(); }
    void searchFindsRows()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        masters(ts.dm());
        Tdm &dm = ts.dm();
        BillStore store(dm, BillReceipt);
        const QString a = store.insertBill(
            header(2), {line(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))});
        store.insertBill(
            header(1), {line(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))});
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=%1 WHERE BillCode=:c").arg(dm.dialect().boolLiteral(true)),
                {{QStringLiteral(":c"), a}});
        TSearchObj s = DefaultSearch(QDate::currentDate());
        // `SearchWhere` always opens with a WHERE on the date, so the type filter can be appended
        // with AND.
        auto count = [&](const TSearchObj &o, int type) {
            return dm
                .scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH") + SearchWhere(dm.dialect(), o)
                        + QStringLiteral(" AND BillType = %1").arg(type))
                .toInt();
        };
        // Only the receipt has type 2, and it was approved above.
        QCOMPARE(count(s, 2), 1);
        s.FBs = bsCancel;
        QCOMPARE(count(s, 2), 0);
        // Under bsCancel, the unapproved issue is found.
        QCOMPARE(count(s, 1), 1);
        s.FBs = bsComfir;
        QCOMPARE(count(s, 2), 1);
        s.FBs = bsAll;
        s.FFieldName = QStringLiteral("BillCode");
        s.FFieldValue = today();
        s.FLike = true;
        // Today's yyyyMMdd is contained in the issue's code but is not equal to it.
        QCOMPARE(count(s, 1), 1);
        s.FLike = false;
        QCOMPARE(count(s, 1), 0);
        ApplyYearEntry(s, QStringLiteral("去年"), QDate::currentDate());
        s.FFieldName.clear();
        // Both bills are dated today, so last year's range holds none.
        QCOMPARE(count(s, 2), 0);
    }
};

// No widgets are built here, so a main without a GUI application is used.
QTEST_GUILESS_MAIN(TestBillStore)
#include "tst_billstore.moc"
