// Receipt and issue bill storage, checks, amounts and list criteria.
#include "documents/billsearch.h"
#include "documents/billstore.h"
#include "foundation/dialect.h"
#include "testdb.h"

#include <QTest>

namespace {
BillRow row(int sh, const QString &code, const QString &qty, const QString &price, const QString &amount = QString())
{
    BillRow r;
    r.sh = QString::number(sh);
    r.code = code;
    r.name = QStringLiteral("货品") + code;
    r.kg = QStringLiteral("规格");
    r.dw = QStringLiteral("个");
    r.qty = qty;
    r.price = price;
    r.amount = amount.isNull() ? LineAmountText(qty, price, QStringLiteral("0.00")) : amount;
    return r;
}

SxchHeader header(int billType)
{
    SxchHeader h;
    h.billType = billType;
    h.date = QDate::currentDate();
    h.sxMan = QStringLiteral("张三");
    h.inOutType = QStringLiteral("采购入库");
    h.unitCode = QStringLiteral("K00001");
    h.theUnit = QStringLiteral("供应商甲");
    h.ckId = 1;
    return h;
}

QString today()
{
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
        Tdm &dm = ts.dm();
        SxchStore store(dm);
        QList<BillRow> rows = {row(1, QStringLiteral("S1"), QStringLiteral("3"), QStringLiteral("1.335")),
                               row(2, QStringLiteral("S2"), QStringLiteral("2.5"), QStringLiteral("4")), BillRow{}};
        QCOMPARE(rows[0].amount, QStringLiteral("4.00"));
        const QString code = store.insertBill(header(2), rows);
        QCOMPARE(code, QStringLiteral("RK.%1-00001").arg(today()));

        auto loaded = store.loadBill(code);
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->lines.size(), 2);
        QCOMPARE(loaded->lines[1].code, QStringLiteral("S2"));
        QCOMPARE(Money::fromVariant(loaded->header.value(QStringLiteral("billqty"))).toString(), QStringLiteral("5.5000"));
        QCOMPARE(Money::fromVariant(loaded->header.value(QStringLiteral("billmoney"))).toString(), QStringLiteral("14.0000"));
        QCOMPARE(loaded->header.value(QStringLiteral("operman")).toString(), QStringLiteral("超级管理员"));
        QVERIFY(!loaded->header.value(QStringLiteral("issh")).toBool());

        // Edit: line 2 changes, line 3 is new; a row with an emptied code keeps its stored line.
        rows[0].code.clear();
        rows[1].qty = QStringLiteral("1");
        rows[1].amount = LineAmountText(rows[1].qty, rows[1].price, QStringLiteral("0.00"));
        rows[2] = row(3, QStringLiteral("S3"), QStringLiteral("1"), QStringLiteral("9.9"));
        SxchHeader h = header(2);
        h.billCode = code;
        h.sxNote = QStringLiteral("改");
        store.updateBill(code, h, rows);
        loaded = store.loadBill(code);
        QCOMPARE(loaded->lines.size(), 3);
        QCOMPARE(loaded->lines[0].code, QStringLiteral("S1"));
        QCOMPARE(Money::fromString(loaded->lines[1].qty), Money::fromInt(1));
        QCOMPARE(loaded->lines[2].code, QStringLiteral("S3"));
        QCOMPARE(loaded->header.value(QStringLiteral("sxnote")).toString(), QStringLiteral("改"));

        // Approved bills are not rewritten.
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=%1").arg(dm.dialect().boolLiteral(true)));
        QVERIFY_THROWS_EXCEPTION(DbError, store.updateBill(code, h, rows));
        // ... nor are their lines or the bill deleted.
        QVERIFY_THROWS_EXCEPTION(DbError, store.deleteLine(QStringLiteral("SXCH_2"), code, 3));
        QVERIFY_THROWS_EXCEPTION(DbError, store.deleteBill(code));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2 WHERE BillCode=:c"), {{QStringLiteral(":c"), code}}).toInt(), 3);
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=%1").arg(dm.dialect().boolLiteral(false)));

        store.deleteLine(QStringLiteral("sxch_2"), code, 3);
        // The header totals follow the deleted line.
        QCOMPARE(Money::fromVariant(dm.scalar(QStringLiteral("SELECT BillQty FROM SXCH WHERE BillCode=:c"),
                                              {{QStringLiteral(":c"), code}})),
                 Money::fromInt(4));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2 WHERE BillCode=:c"), {{QStringLiteral(":c"), code}}).toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, store.deleteLine(QStringLiteral("ZlSpInfo"), code, 1));
        store.deleteBill(code);
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toInt(), 0);
        QVERIFY(!store.loadBill(code).has_value());
    }

    void numberTakenMeanwhileUsesNext_data() { testdb::addEngines(); }
    void numberTakenMeanwhileUsesNext()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        auto other = ts.openAnother();
        SxchStore store(ts.dm());
        SxchStore otherStore(*other);
        bool first = true;
        store.onNumberFetched = [&](const QString &) {
            if (first) {
                first = false;
                otherStore.insertBill(header(1), {row(1, QStringLiteral("S9"), QStringLiteral("1"), QStringLiteral("1"))});
            }
        };
        const QString code = store.insertBill(header(1), {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"))});
        QCOMPARE(code, QStringLiteral("CK.%1-00002").arg(today()));
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT SpCode FROM SXCH_2 WHERE BillCode=:c"), {{QStringLiteral(":c"), code}}).toString(),
                 QStringLiteral("S1"));
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt(), 2);
    }

    void unreadableCellStoresNothing_data() { testdb::addEngines(); }
    void unreadableCellStoresNothing()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        SxchStore store(ts.dm());
        QList<BillRow> rows = {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2")),
                               row(2, QStringLiteral("S2"), QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("0.00"))};
        QVERIFY_THROWS_EXCEPTION(DbError, store.insertBill(header(2), rows));
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt(), 0);
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toInt(), 0);
    }

    void checkOrder_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("issue: type before partner") << 1 << QStringLiteral("K1)甲") << QString() << QStringLiteral("请选择出库类型。");
        QTest::newRow("issue: partner") << 1 << QString() << QStringLiteral("销售出库") << QStringLiteral("请选择提货方。");
        QTest::newRow("receipt: partner before type") << 2 << QString() << QString() << QStringLiteral("请选择供货方。");
        QTest::newRow("receipt: type") << 2 << QStringLiteral("K1)甲") << QString() << QStringLiteral("请选择入库类型。");
    }
    void checkOrder()
    {
        QFETCH(int, billType);
        QFETCH(QString, partner);
        QFETCH(QString, type);
        QFETCH(QString, message);
        const QList<BillRow> rows = {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"))};
        const BillCheck c = CheckSxchBill(billType, QStringLiteral("RK.1"), QStringLiteral("张三"), partner, type,
                                          QStringLiteral("1)主仓库"), rows);
        QVERIFY(!c.ok);
        QCOMPARE(c.message, message);
    }

    void checkLinesAndBasics()
    {
        const QList<BillRow> ok = {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"))};
        QCOMPARE(CheckSxchBill(2, QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1)x"), ok).message,
                 QStringLiteral("单据编号不能为空。"));
        QCOMPARE(CheckSxchBill(2, QStringLiteral("RK"), QString(), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1)x"), ok).message,
                 QStringLiteral("请选择经手人。"));
        QCOMPARE(CheckSxchBill(1, QStringLiteral("CK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(), ok).message,
                 QStringLiteral("请选择发货仓。"));
        QVERIFY(CheckSxchBill(2, QStringLiteral("RK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1)x"), ok).ok);
        BillRow noPrice = row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("2"));
        noPrice.price.clear();
        const QString incomplete = QStringLiteral("表格中的货品资料填写不完整。如：数量、单价等货品信息");
        QCOMPARE(CheckSxchBill(2, QStringLiteral("RK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1)x"), {noPrice}).message,
                 incomplete);
        QCOMPARE(CheckSxchBill(2, QStringLiteral("RK"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1)x"), {BillRow{}}).message,
                 incomplete);
    }

    void totals()
    {
        QList<BillRow> rows = {row(1, QStringLiteral("S1"), QStringLiteral("3"), QStringLiteral("1.335")),
                               row(2, QStringLiteral("S2"), QStringLiteral("0.5"), QStringLiteral("0.5"))};
        BillRow partial = row(3, QStringLiteral("S3"), QStringLiteral("7"), QString(), QString());
        partial.amount.clear();
        rows << partial;
        RecalcAmounts(rows, QStringLiteral("0.00"));
        QCOMPARE(rows[0].amount, QStringLiteral("4.00"));
        QCOMPARE(rows[1].amount, QStringLiteral("0.25"));
        QVERIFY(rows[2].amount.isEmpty());
        const BillTotals t = SumRows(rows);
        QCOMPARE(t.qty.toString(), QStringLiteral("3.5000"));
        QCOMPARE(t.money.toString(), QStringLiteral("4.2500"));
    }

    void searchRanges()
    {
        TSearchObj s = DefaultSearch(QDate(2016, 3, 15));
        QCOMPARE(s.FBeginDate, QStringLiteral("2016-03-01"));
        QCOMPARE(s.FEndDate, QStringLiteral("2016-03-31"));
        QCOMPARE(s.FBs, bsAll);
        const QDate today(2016, 3, 15);
        QVERIFY(ApplyYearEntry(s, QStringLiteral("下一年"), today));
        QCOMPARE(s.FBeginDate, QStringLiteral("2017-01-01"));
        QVERIFY(ApplyYearEntry(s, QStringLiteral("下一年"), today));
        QCOMPARE(s.FEndDate, QStringLiteral("2018-12-31"));
        QVERIFY(ApplyYearEntry(s, QStringLiteral("今年"), today));
        QCOMPARE(s.FBeginDate, QStringLiteral("2016-01-01"));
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
        QVERIFY(!ApplyMonthEntry(s, QStringLiteral("13月份")));
    }

    void searchWhere()
    {
        auto local = SqlDialect::create(false);
        auto server = SqlDialect::create(true);
        TSearchObj s = DefaultSearch(QDate(2016, 3, 15));
        QCOMPARE(SearchWhere(*local, s), QStringLiteral(" WHERE dDate BETWEEN '2016-03-01' AND '2016-03-31' "));
        s.FFieldName = QStringLiteral("BillCode");
        s.FFieldValue = QStringLiteral("20'16");
        s.FLike = true;
        s.FBs = bsCancel;
        QCOMPARE(SearchWhere(*server, s),
                 QStringLiteral(" WHERE dDate BETWEEN '2016-03-01 00:00:00' AND '2016-03-31 23:59:59'  AND BillCode ILIKE '%20''16%' ESCAPE '\\' AND IsSH=FALSE"));
        s.FLike = false;
        s.FBs = bsComfir;
        QVERIFY(SearchWhere(*local, s).endsWith(QStringLiteral(" AND BillCode='20''16' AND IsSH=1")));
        s.FFieldValue = QStringLiteral("  ");
        QVERIFY(!SearchWhere(*local, s).contains(QStringLiteral("BillCode")));
        s.FFieldValue = QStringLiteral("x");
        s.FFieldName = QStringLiteral("1=1 OR BillCode");
        QVERIFY(!SearchWhere(*local, s).contains(QStringLiteral("1=1")));
    }

    void searchFindsRows_data() { testdb::addEngines(); }
    void searchFindsRows()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        SxchStore store(dm);
        const QString a = store.insertBill(header(2), {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("1"))});
        store.insertBill(header(1), {row(1, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("1"))});
        dm.exec(QStringLiteral("UPDATE SXCH SET IsSH=%1 WHERE BillCode=:c").arg(dm.dialect().boolLiteral(true)), {{QStringLiteral(":c"), a}});
        TSearchObj s = DefaultSearch(QDate::currentDate());
        auto count = [&](const TSearchObj &o, int type) {
            return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH") + SearchWhere(dm.dialect(), o)
                             + QStringLiteral(" AND BillType = %1").arg(type)).toInt();
        };
        QCOMPARE(count(s, 2), 1);
        s.FBs = bsCancel;
        QCOMPARE(count(s, 2), 0);
        QCOMPARE(count(s, 1), 1);
        s.FBs = bsComfir;
        QCOMPARE(count(s, 2), 1);
        s.FBs = bsAll;
        s.FFieldName = QStringLiteral("BillCode");
        s.FFieldValue = today();
        s.FLike = true;
        QCOMPARE(count(s, 1), 1);
        s.FLike = false;
        QCOMPARE(count(s, 1), 0);
        ApplyYearEntry(s, QStringLiteral("去年"), QDate::currentDate());
        s.FFieldName.clear();
        QCOMPARE(count(s, 2), 0);
    }
};

QTEST_GUILESS_MAIN(TestBillStore)
#include "tst_billstore.moc"
