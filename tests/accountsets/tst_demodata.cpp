// Demonstration data of the demonstration account set, on both engines.
#include "accountsets/demodata.h"
#include "documents/ledgercheck.h"
#include "documents/posting.h"
#include "foundation/money.h"
#include "foundation/pinyin.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The fixed "today" each build uses unless a test passes another day. bills() accepts dates in the
// six months ending on it, and reproducible() builds once more 30 days later.
const QDate kToday(2025, 3, 15);

// What one BuildDemoData call reported through its callback.
struct Built {
    // Bill codes handed over for approval, kept in order. These include stocktake (PD.) and
    // transfer (DB.) codes besides receipts and issues.
    QStringList approved; // in the order approve() was called
};

// The callback only records each code and approves nothing. Because of that, bills() and
// stockBills() can still expect IsSH to be false on every bill after this build.
Built build(Tdm &dm, const QDate &today = kToday)
{
    Built b;
    BuildDemoData(dm, today, [&](const QString &code) { b.approved << code; });
    return b;
}

int count(Tdm &dm, const QString &sql)
{
    // Reads the first column of the first row as an int. Every caller passes a COUNT(*) query.
    return dm.scalar(sql).toInt();
}

// Every bill line as text, in a fixed order, to compare two builds.
QStringList billDigest(Tdm &dm)
{
    QStringList out;
    // The date goes through the dialect's dateText, so both sets render it as the same text.
    // Ordering by bill code and then line number makes the digest independent of insertion order.
    const QString sql =
        QStringLiteral("SELECT a.BillCode, a.BillType, %1 AS d, a.CKID, a.SXMan, a.UnitCode, a.InOutType, "
                       "b.SH, b.SpCode, b.SpQty, b.SpPrice, b.SpMoney FROM SXCH a, SXCH_2 b "
                       "WHERE a.BillCode=b.BillCode ORDER BY a.BillCode, b.SH")
            .arg(dm.dialect().dateText(QStringLiteral("a.dDate")));
    // Columns are looked up by lower-case name, as with every row map in this file.
    for (const QVariantMap &r : dm.rows(sql)) {
        QStringList f;
        for (const QString &k : {QStringLiteral("billcode"), QStringLiteral("billtype"), QStringLiteral("d"),
                                 QStringLiteral("ckid"), QStringLiteral("sxman"), QStringLiteral("unitcode"),
                                 QStringLiteral("inouttype"), QStringLiteral("sh"), QStringLiteral("spcode")})
            f << r.value(k).toString();
        // Quantities and amounts go through Money::fromVariant and toString, so two builds compare
        // by amount and not by the raw variant each row happens to hold.
        for (const QString &k : {QStringLiteral("spqty"), QStringLiteral("spprice"), QStringLiteral("spmoney")})
            f << Money::fromVariant(r.value(k)).toString();
        // One text per bill line, with the header fields first and the line fields after,
        // separated by '|'.
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// Replays the bills of the given numbers in that order (dates must not go
// back): no stock row goes below zero, each stocktake line's quantity on
// record is the replayed stock. Returns the stock per "warehouse/product".
QMap<QString, Money> replay(Tdm &dm, const QStringList &order)
{
    // One signed change to the stock of a product in a warehouse. For a stocktake line, qty is the
    // difference, and system is the quantity on record that the replayed stock must equal before
    // the difference is applied.
    struct Move {
        int warehouse;
        QString code;
        Money qty;
        bool stocktake = false;
        Money system;
    };
    QMap<QString, QString> dateOf;
    QMap<QString, QList<Move>> moves;
    const QString date = dm.dialect().dateText(QStringLiteral("a.dDate"));
    // A receipt (BillType 2) adds its quantity and every other SXCH type subtracts it. A receipt
    // line of 5 gives +5; an issue line of 5 gives -5.
    for (const QVariantMap &r :
         dm.rows(QStringLiteral("SELECT a.BillCode, a.BillType, a.CKID, %1 AS d, b.SpCode, b.SpQty "
                                "FROM SXCH a, SXCH_2 b WHERE a.BillCode=b.BillCode ORDER BY b.SH")
                     .arg(date))) {
        const QString code = r.value(QStringLiteral("billcode")).toString();
        const Money q = Money::fromVariant(r.value(QStringLiteral("spqty")));
        // Every line of a bill writes the same date again. Lines come ordered by SH, so each
        // bill's moves keep their line order.
        dateOf[code] = r.value(QStringLiteral("d")).toString();
        moves[code] << Move{r.value(QStringLiteral("ckid")).toInt(), r.value(QStringLiteral("spcode")).toString(),
                            r.value(QStringLiteral("billtype")).toInt() == 2 ? q : -q};
    }
    // Stocktake lines apply SpQty as the difference and keep SpSysQty for the check before it.
    for (const QVariantMap &r :
         dm.rows(QStringLiteral("SELECT a.BillCode, a.CKid, %1 AS d, b.SpCode, b.SpQty, b.SpSysQty "
                                "FROM KCPD a, KCPD_2 b WHERE a.BillCode=b.BillCode ORDER BY b.SH")
                     .arg(date))) {
        const QString code = r.value(QStringLiteral("billcode")).toString();
        dateOf[code] = r.value(QStringLiteral("d")).toString();
        moves[code] << Move{r.value(QStringLiteral("ckid")).toInt(), r.value(QStringLiteral("spcode")).toString(),
                            Money::fromVariant(r.value(QStringLiteral("spqty"))), true,
                            Money::fromVariant(r.value(QStringLiteral("spsysqty")))};
    }
    // One transfer line becomes two moves: +q into InCK first, then -q out of OutCK. With 3 on
    // hand in warehouse 1, moving 3 to warehouse 2 gives +3 there and then 1 goes to 0, which is
    // allowed.
    for (const QVariantMap &r :
         dm.rows(QStringLiteral("SELECT a.BillCode, a.InCK, a.OutCK, %1 AS d, b.SpCode, b.SpQty "
                                "FROM CKDB a, CKDB_2 b WHERE a.BillCode=b.BillCode ORDER BY b.SH")
                     .arg(date))) {
        const QString code = r.value(QStringLiteral("billcode")).toString();
        const Money q = Money::fromVariant(r.value(QStringLiteral("spqty")));
        dateOf[code] = r.value(QStringLiteral("d")).toString();
        moves[code] << Move{r.value(QStringLiteral("inck")).toInt(), r.value(QStringLiteral("spcode")).toString(), q}
                    << Move{r.value(QStringLiteral("outck")).toInt(), r.value(QStringLiteral("spcode")).toString(), -q};
    }
    QMap<QString, Money> stock;
    // Each failure is reported with qFail and then returns an empty map. In postedByTheLists the
    // stock comparison that follows fails too; bills() ignores the result and relies on the qFail
    // alone.
    for (int i = 0; i < order.size(); ++i) {
        const QString &code = order[i];
        if (!dateOf.contains(code)) {
            QTest::qFail(qPrintable(QStringLiteral("unknown bill ") + code), __FILE__, __LINE__);
            return {};
        }
        // Dates are compared as text, which orders correctly for the yyyy-MM-dd form that bills()
        // parses. Equal dates may follow each other in either order.
        if (i > 0 && dateOf.value(order[i - 1]) > dateOf.value(code)) {
            QTest::qFail(qPrintable(QStringLiteral("out of date order: ") + code), __FILE__, __LINE__);
            return {};
        }
        for (const Move &m : moves.value(code)) {
            // The key is "warehouse/product", for example "1/S00012". A key not yet seen starts at
            // zero.
            Money &s = stock[QString::number(m.warehouse) + QLatin1Char('/') + m.code];
            // The check runs before the difference is added. For a stocktake that records 10 on
            // hand and counts 9, qty is -1: the stock must be 10 at this point and becomes 9.
            if (m.stocktake && s != m.system) {
                QTest::qFail(qPrintable(QStringLiteral("%1 %2: on record %3, stock %4")
                                            .arg(code, m.code, m.system.toString(), s.toString())),
                             __FILE__, __LINE__);
                return {};
            }
            // Keys that end at zero stay in the map, so the stock table compared against this map
            // must keep its zero rows as well.
            s += m.qty;
            // Zero stock passes; only a negative result fails.
            if (s < Money()) {
                QTest::qFail(qPrintable(QStringLiteral("%1 takes %2 below zero").arg(code, m.code)), __FILE__,
                             __LINE__);
                return {};
            }
        }
    }
    return stock;
}

bool validEan13(const QString &s)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{13}$"));
    if (!digits.match(s).hasMatch())
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += s.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // This is the EAN-13 check digit. The first twelve digits are weighted 1,3,1,3 and so on, and
    // the check digit is (10 - sum % 10) % 10. For 4006381333931 the weighted sum is 89, so the
    // check digit is (10 - 9) % 10 = 1, which matches the last digit.
    return (10 - sum % 10) % 10 == s.at(12).digitValue();
}

} // namespace

// Each slot that has a _data twin runs once per engine row added by testdb::addEngines and fetches
// its "network" column. reproducible() uses local sets only.
class TestDemoData : public QObject {
    Q_OBJECT
private slots:
    void masterData_data() { testdb::addEngines(); }
    void masterData();
    void bills_data() { testdb::addEngines(); }
    void bills();
    void stockBills_data() { testdb::addEngines(); }
    void stockBills();
    void postedByTheLists_data() { testdb::addEngines(); }
    void postedByTheLists();
    void reproducible();
};

void TestDemoData::masterData()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    build(dm);

    QCOMPARE(dm.scalar(QStringLiteral("SELECT CompanyName FROM ZlCompany")).toString(),
             QStringLiteral("禾序商贸有限公司"));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlCompany")), 1);
    // There are at least three warehouses, so transfers have different warehouses to choose
    // between.
    QVERIFY(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlCKInfo")) >= 3);

    // Two levels: every product sits in a subcategory of a top category.
    const int tops = count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpClass WHERE ParentID=0"));
    QVERIFY(tops >= 5);
    // No subcategory hangs under a parent that is not a top category, which means the tree has
    // exactly two levels.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpClass c WHERE ParentID<>0 AND NOT EXISTS "
                                      "(SELECT 1 FROM ZlSpClass p WHERE p.MainID=c.ParentID AND p.ParentID=0)")),
             0);
    // Every top category has at least two subcategories.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpClass p WHERE ParentID=0 AND "
                                      "(SELECT COUNT(*) FROM ZlSpClass c WHERE c.ParentID=p.MainID) < 2")),
             0);
    // Products sit only in subcategories, never directly in a top category or in a category that
    // does not exist.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo a WHERE NOT EXISTS (SELECT 1 FROM ZlSpClass c "
                                      "WHERE c.MainID=a.SpClass AND c.ParentID<>0)")),
             0);

    const QList<QVariantMap> products = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo ORDER BY SpCode"));
    // The product count must fall in a range; on failure the actual count is printed.
    QVERIFY2(products.size() >= 180 && products.size() <= 230, qPrintable(QString::number(products.size())));
    QSet<QString> barcodes;
    int inactive = 0;
    for (const QVariantMap &p : products) {
        const QString code = p.value(QStringLiteral("spcode")).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^S\\d{5}$")).match(code).hasMatch(), qPrintable(code));
        const QString sn = p.value(QStringLiteral("spsn")).toString();
        QVERIFY2(validEan13(sn), qPrintable(sn));
        barcodes.insert(sn);
        const QString name = p.value(QStringLiteral("spname")).toString();
        // The lookup code must equal GetPYCode of the name, so renaming a product in the demo data
        // means the code has to be derived again.
        QCOMPARE(p.value(QStringLiteral("imcode")).toString(), GetPYCode(name));
        const Money price = Money::fromVariant(p.value(QStringLiteral("spprice")));
        const Money out = Money::fromVariant(p.value(QStringLiteral("spoutprice")));
        // The purchase price is positive and the selling price is strictly above it.
        QVERIFY2(price > Money() && out > price, qPrintable(code));
        QVERIFY(!p.value(QStringLiteral("sppinpai")).toString().isEmpty());
        QVERIFY(!p.value(QStringLiteral("spkg")).toString().isEmpty());
        QVERIFY(!p.value(QStringLiteral("spdw")).toString().isEmpty());
        const QString state = p.value(QStringLiteral("spstate")).toString();
        QVERIFY(state == QStringLiteral("启用") || state == QStringLiteral("停用"));
        // Adds 1 for each product marked 停用 (inactive); the total must end between 1 and 10.
        inactive += state == QStringLiteral("停用");
    }
    // A set of barcodes as large as the product list means no two products share a barcode.
    QCOMPARE(barcodes.size(), products.size());
    QVERIFY(inactive >= 1 && inactive <= 10);
    // Brands, specifications and units are offered by their lookup lists.
    QCOMPARE(count(dm, QStringLiteral(
                           "SELECT COUNT(*) FROM ZlSpInfo WHERE SpPinPai NOT IN (SELECT SpPinPai FROM ZlSpPinPai) "
                           "OR SpKg NOT IN (SELECT SpKg FROM ZlKg) OR SpDw NOT IN (SELECT DWName FROM ZlDW)")),
             0);

    const QList<QVariantMap> partners = dm.rows(QStringLiteral("SELECT * FROM ZlCustom ORDER BY CusCode"));
    QCOMPARE(partners.size(), 20);
    for (int i = 0; i < partners.size(); ++i) {
        const QVariantMap &c = partners[i];
        QCOMPARE(c.value(QStringLiteral("cuscode")).toString(),
                 QStringLiteral("K%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        QCOMPARE(c.value(QStringLiteral("custype")).toString(), QStringLiteral("我的客户"));
        QCOMPARE(c.value(QStringLiteral("cusstate")).toString(), QStringLiteral("启用"));
        QCOMPARE(c.value(QStringLiteral("imcode")).toString(),
                 GetPYCode(c.value(QStringLiteral("cusname")).toString()));
        QVERIFY(!c.value(QStringLiteral("cusman")).toString().isEmpty());
        QVERIFY(!c.value(QStringLiteral("cusphone")).toString().isEmpty());
        QVERIFY(!c.value(QStringLiteral("cusaddr")).toString().isEmpty());
    }

    const QList<QVariantMap> emps = dm.rows(QStringLiteral("SELECT * FROM ZlEmployee ORDER BY EmpCode"));
    // There are eight employees: one marked 离职 (departed) and seven marked 在职 (active). Ordered by
    // code, the first one is E00001.
    QCOMPARE(emps.size(), 8);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlEmployee WHERE EmpState='离职'")), 1);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlEmployee WHERE EmpState='在职'")), 7);
    QCOMPARE(emps.first().value(QStringLiteral("empcode")).toString(), QStringLiteral("E00001"));
}

void TestDemoData::bills()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Built built = build(dm);

    const QList<QVariantMap> bills = dm.rows(
        QStringLiteral("SELECT BillCode, BillType, %1 AS d, CKID, SXMan, UnitCode, InOutType, BillMoney, BillQty, IsSH "
                       "FROM SXCH ORDER BY BillCode")
            .arg(dm.dialect().dateText(QStringLiteral("dDate"))));
    QVERIFY2(bills.size() >= 90 && bills.size() <= 110, qPrintable(QString::number(bills.size())));

    // Handlers are only active employees, so a bill made out by the departed employee fails the
    // check below.
    QSet<QString> warehouses, handlers, partners, types;
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT ID FROM ZlCKInfo")))
        warehouses << r.value(QStringLiteral("id")).toString();
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT EmpName FROM ZlEmployee WHERE EmpState='在职'")))
        handlers << r.value(QStringLiteral("empname")).toString();
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT CusCode FROM ZlCustom")))
        partners << r.value(QStringLiteral("cuscode")).toString();
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT InOutType FROM ZlInOutType")))
        types << r.value(QStringLiteral("inouttype")).toString();

    // Lines of every bill.
    QMap<QString, QList<QVariantMap>> lines;
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT * FROM SXCH_2 ORDER BY BillCode, SH")))
        lines[r.value(QStringLiteral("billcode")).toString()] << r;

    // A bill number is the prefix (RK for receipts, CK otherwise), the bill date as yyyyMMdd, and
    // a five-digit counter.
    static const QRegularExpression number(QStringLiteral("^(RK|CK)\\.(\\d{8})-(\\d{5})$"));
    QMap<QString, QList<int>> counters; // prefix+date -> counters
    QMap<QString, QString> dateOf;
    int receipts = 0;
    for (const QVariantMap &b : bills) {
        const QString code = b.value(QStringLiteral("billcode")).toString();
        const QRegularExpressionMatch m = number.match(code);
        QVERIFY2(m.hasMatch(), qPrintable(code));
        const int type = b.value(QStringLiteral("billtype")).toInt();
        QCOMPARE(m.captured(1), type == 2 ? QStringLiteral("RK") : QStringLiteral("CK"));
        receipts += type == 2;
        const QDate d = QDate::fromString(b.value(QStringLiteral("d")).toString(), QStringLiteral("yyyy-MM-dd"));
        QVERIFY(d.isValid());
        QCOMPARE(m.captured(2), d.toString(QStringLiteral("yyyyMMdd")));
        // A bill date lies after the day six months before kToday and no later than kToday itself;
        // nothing is dated in the future.
        QVERIFY2(d > kToday.addMonths(-6) && d <= kToday, qPrintable(code));
        // left(11) is the prefix, the dot and the date, for example "RK.20250301" from
        // "RK.20250301-00003". Counters are grouped per prefix and day.
        counters[code.left(11)] << m.captured(3).toInt();
        dateOf[code] = b.value(QStringLiteral("d")).toString();

        QVERIFY(warehouses.contains(b.value(QStringLiteral("ckid")).toString()));
        QVERIFY2(handlers.contains(b.value(QStringLiteral("sxman")).toString()), qPrintable(code));
        QVERIFY(partners.contains(b.value(QStringLiteral("unitcode")).toString()));
        QVERIFY(types.contains(b.value(QStringLiteral("inouttype")).toString()));
        QCOMPARE(b.value(QStringLiteral("issh")).toBool(), false); // the approval is the caller's

        const QList<QVariantMap> &ls = lines.value(code);
        // A bill has one to eight lines, and the line numbers (SH) run 1, 2, 3 and so on without
        // gaps.
        QVERIFY2(ls.size() >= 1 && ls.size() <= 8, qPrintable(code));
        Money total, qty;
        QSet<QString> products;
        for (int i = 0; i < ls.size(); ++i) {
            QCOMPARE(ls[i].value(QStringLiteral("sh")).toInt(), i + 1);
            const Money q = Money::fromVariant(ls[i].value(QStringLiteral("spqty")));
            const Money p = Money::fromVariant(ls[i].value(QStringLiteral("spprice")));
            const Money a = Money::fromVariant(ls[i].value(QStringLiteral("spmoney")));
            QVERIFY(q > Money());
            // The line amount must equal quantity times price exactly, compared as Money.
            QCOMPARE(a, q * p);
            total += a;
            qty += q;
            products << ls[i].value(QStringLiteral("spcode")).toString();
        }
        // No product appears twice in the same bill.
        QCOMPARE(products.size(), ls.size());
        QCOMPARE(Money::fromVariant(b.value(QStringLiteral("billmoney"))), total);
        QCOMPARE(Money::fromVariant(b.value(QStringLiteral("billqty"))), qty);
    }
    // Together with every bill having at least one line, this equality means no line belongs to a
    // bill code that has no header.
    QCOMPARE(lines.size(), bills.size());
    // At least 25 bills are receipts and at least 25 are of the other kinds.
    QVERIFY(receipts >= 25 && receipts <= bills.size() - 25);
    // Numbers count from 00001 per prefix and day without gaps.
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        QList<int> c = it.value();
        // Sorting first makes the creation order irrelevant: counters {2,1,3} pass, while {1,3}
        // fails at the second entry.
        std::sort(c.begin(), c.end());
        for (int i = 0; i < c.size(); ++i)
            QCOMPARE(c[i], i + 1);
    }

    // Receipts and issues: about nine in ten are handed over for approval.
    int handed = 0;
    for (const QString &code : built.approved)
        handed += dateOf.contains(code);
    // With 100 bills, between 80 and 99 must be handed over, leaving at least one receipt or issue
    // as a draft.
    QVERIFY2(handed >= bills.size() * 8 / 10 && handed < bills.size(), qPrintable(QString::number(handed)));
    // Every kind in date order, each once; posting them in that order never
    // takes a warehouse's stock of a product below zero, and each stocktake
    // records the stock it finds.
    QCOMPARE(QSet<QString>(built.approved.cbegin(), built.approved.cend()).size(), built.approved.size());
    // The return value is not used; any failure is already recorded by qFail inside replay.
    replay(dm, built.approved);
}

void TestDemoData::stockBills()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Built built = build(dm);
    // A set of the handed-over codes. Codes absent from it are the drafts.
    const QSet<QString> handed(built.approved.cbegin(), built.approved.cend());
    const QString date = dm.dialect().dateText(QStringLiteral("dDate"));

    QMap<int, QString> warehouseName;
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo")))
        warehouseName[r.value(QStringLiteral("id")).toInt()] = r.value(QStringLiteral("ckname")).toString();
    QSet<QString> handlers;
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT EmpName FROM ZlEmployee WHERE EmpState='在职'")))
        handlers << r.value(QStringLiteral("empname")).toString();

    // Stocktakes: a few lines each, difference = counted - on record, some
    // of them off; at least one per warehouse approved, one draft.
    const QList<QVariantMap> counts = dm.rows(
        QStringLiteral("SELECT BillCode, %1 AS d, CKid, PDMan, PDRemark, IsSH FROM KCPD ORDER BY BillCode").arg(date));
    // There must be at least four stocktakes.
    QVERIFY2(counts.size() >= 4, qPrintable(QString::number(counts.size())));
    QSet<int> countedWarehouses;
    int drafts = 0, off = 0;
    static const QRegularExpression pd(QStringLiteral("^PD\\.(\\d{8})-\\d{5}$"));
    for (const QVariantMap &b : counts) {
        const QString code = b.value(QStringLiteral("billcode")).toString();
        const QRegularExpressionMatch m = pd.match(code);
        QVERIFY2(m.hasMatch(), qPrintable(code));
        // The date in the number is the bill date without dashes: "2025-03-01" becomes "20250301".
        QCOMPARE(m.captured(1), b.value(QStringLiteral("d")).toString().remove(QLatin1Char('-')));
        QVERIFY(warehouseName.contains(b.value(QStringLiteral("ckid")).toInt()));
        QVERIFY(handlers.contains(b.value(QStringLiteral("pdman")).toString()));
        QVERIFY(!b.value(QStringLiteral("pdremark")).toString().isEmpty());
        QCOMPARE(b.value(QStringLiteral("issh")).toBool(), false);
        // The warehouses of handed-over stocktakes are collected. Every other stocktake is counted
        // as a draft.
        if (handed.contains(code))
            countedWarehouses << b.value(QStringLiteral("ckid")).toInt();
        else
            ++drafts;
        const QList<QVariantMap> ls = dm.rows(QStringLiteral("SELECT * FROM KCPD_2 WHERE BillCode=:c ORDER BY SH"),
                                              {{QStringLiteral(":c"), code}});
        QVERIFY2(ls.size() >= 1 && ls.size() <= 10, qPrintable(code));
        for (int i = 0; i < ls.size(); ++i) {
            QCOMPARE(ls[i].value(QStringLiteral("sh")).toInt(), i + 1);
            const Money counted = Money::fromVariant(ls[i].value(QStringLiteral("sppdqty")));
            const Money system = Money::fromVariant(ls[i].value(QStringLiteral("spsysqty")));
            const Money diff = Money::fromVariant(ls[i].value(QStringLiteral("spqty")));
            // difference = counted - on record. With 12 on record and 10 counted, the difference
            // is -2, the lowest value the next check allows.
            QCOMPARE(diff, counted - system);
            // Stocktake lines only cover products with stock on record, and a count is never
            // negative.
            QVERIFY(system > Money() && counted >= Money());
            QVERIFY(diff >= Money::fromInt(-2) && diff <= Money::fromInt(1));
            // This counts the lines whose difference is not zero, across all stocktakes.
            off += diff != Money();
        }
    }
    // Each collected warehouse was already checked to exist, so equal sizes mean every warehouse
    // has at least one handed-over stocktake.
    QCOMPARE(countedWarehouses.size(), warehouseName.size());
    QVERIFY(drafts >= 1 && drafts <= 2);
    QVERIFY(off >= 3);

    // Transfers: two different warehouses with their names, totals the sums
    // of the lines, amount = quantity x price; one or two drafts.
    const QList<QVariantMap> moves = dm.rows(QStringLiteral("SELECT * FROM CKDB ORDER BY BillCode"));
    QVERIFY2(moves.size() >= 6, qPrintable(QString::number(moves.size())));
    // The same counter is reused, now counting transfers that were not handed over.
    drafts = 0;
    for (const QVariantMap &b : moves) {
        const QString code = b.value(QStringLiteral("billcode")).toString();
        QVERIFY2(code.startsWith(QStringLiteral("DB.")), qPrintable(code));
        const int out = b.value(QStringLiteral("outck")).toInt();
        const int in = b.value(QStringLiteral("inck")).toInt();
        QVERIFY(out != in);
        // The warehouse names stored on the transfer must match the names in ZlCKInfo for its two
        // IDs.
        QCOMPARE(b.value(QStringLiteral("outckname")).toString(), warehouseName.value(out));
        QCOMPARE(b.value(QStringLiteral("inckname")).toString(), warehouseName.value(in));
        QVERIFY(handlers.contains(b.value(QStringLiteral("dbman")).toString()));
        drafts += !handed.contains(code);
        Money qty, total;
        const QList<QVariantMap> ls = dm.rows(QStringLiteral("SELECT * FROM CKDB_2 WHERE BillCode=:c ORDER BY SH"),
                                              {{QStringLiteral(":c"), code}});
        QVERIFY(!ls.isEmpty());
        for (const QVariantMap &l : ls) {
            const Money q = Money::fromVariant(l.value(QStringLiteral("spqty")));
            const Money a = Money::fromVariant(l.value(QStringLiteral("spmoney")));
            QVERIFY(q > Money());
            QCOMPARE(a, q * Money::fromVariant(l.value(QStringLiteral("spprice"))));
            qty += q;
            total += a;
        }
        QCOMPARE(Money::fromVariant(b.value(QStringLiteral("billqty"))), qty);
        QCOMPARE(Money::fromVariant(b.value(QStringLiteral("billmoney"))), total);
    }
    QVERIFY(drafts >= 1 && drafts <= 2);
}

// The approvals handed over go through the bill lists' posting, as kucunctl
// init does: every one succeeds, the stock table is the replay of the
// bills, and the ledger check finds nothing.
void TestDemoData::postedByTheLists()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // The current user name is set in the set's vars before any posting below runs.
    dm.vars().CurUserName = QStringLiteral("超级管理员");
    QStringList approved;
    // Each bill is posted as soon as it is handed over, so later bills are built on top of stock
    // that has already been posted. The bill kind comes from the code prefix: PD., DB., RK., and
    // anything else counts as an issue.
    BuildDemoData(dm, kToday, [&](const QString &code) {
        Posting posting(dm);
        Outcome o;
        if (code.startsWith(QStringLiteral("PD.")))
            o = posting.ConfirRecord(BillStocktake, code);
        else if (code.startsWith(QStringLiteral("DB.")))
            o = posting.ConfirRecord(BillTransfer, code);
        else
            o = posting.ConfirRecord(code.startsWith(QStringLiteral("RK.")) ? BillReceipt : BillIssue, code);
        // QVERIFY inside the lambda only returns from the lambda. The test is marked failed, the
        // code is not appended, and the build goes on with the next bill.
        QVERIFY2(o.ok(), qPrintable(code + QLatin1Char(' ') + o.text()));
        approved << code;
    });
    // The replay checks dates, stocktakes and negative stock, and its result is the stock the
    // posted table must hold.
    const QMap<QString, Money> expected = replay(dm, approved);

    QMap<QString, Money> stock;
    // Rows are keyed "warehouse/product" as in replay, so the comparison after it covers every
    // product, including rows at zero.
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT StockID, SpCode, SpCount FROM StockInfo")))
        stock[r.value(QStringLiteral("stockid")).toString() + QLatin1Char('/')
              + r.value(QStringLiteral("spcode")).toString()] = Money::fromVariant(r.value(QStringLiteral("spcount")));
    QCOMPARE(stock, expected);
    // Each of the three bill tables has at least one approved bill. The dialect's boolValue
    // supplies the literal for true on each engine.
    for (const QString &table : {QStringLiteral("SXCH"), QStringLiteral("KCPD"), QStringLiteral("CKDB")})
        QVERIFY(count(dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IsSH=%2")
                              .arg(table, dm.dialect().boolValue(true).toString()))
                > 0);
    // The approved counts across the three tables add up to the number of handed-over codes, so
    // every posting marked its bill approved and nothing else got approved.
    QCOMPARE(
        count(dm,
              QStringLiteral("SELECT COUNT(*) FROM KCPD WHERE IsSH=%1").arg(dm.dialect().boolValue(true).toString()))
            + count(
                dm,
                QStringLiteral("SELECT COUNT(*) FROM CKDB WHERE IsSH=%1").arg(dm.dialect().boolValue(true).toString()))
            + count(
                dm,
                QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE IsSH=%1").arg(dm.dialect().boolValue(true).toString())),
        approved.size());
    const LedgerCheckResult check = RunLedgerCheck(dm);
    // On failure, LedgerSummary prints what the ledger check found.
    QVERIFY2(check.faults() == 0, qPrintable(LedgerSummary(check)));
}

void TestDemoData::reproducible()
{
    TestAccountSet a(false);
    TestAccountSet b(false);
    QVERIFY(a.ok() && b.ok());
    const Built ba = build(a.dm());
    const Built bb = build(b.dm());
    // Two builds on separate sets with the same day give the same handover order, the same bill
    // lines and the same products.
    QCOMPARE(ba.approved, bb.approved);
    QCOMPARE(billDigest(a.dm()), billDigest(b.dm()));
    QCOMPARE(a.dm().rows(QStringLiteral("SELECT SpCode, SpName, SpSn, SpPrice FROM ZlSpInfo ORDER BY SpCode")),
             b.dm().rows(QStringLiteral("SELECT SpCode, SpName, SpSn, SpPrice FROM ZlSpInfo ORDER BY SpCode")));

    // Another day moves the bills with it.
    TestAccountSet c(false);
    QVERIFY(c.ok());
    // The build runs with a day 30 days after kToday. At least one bill is then dated after
    // kToday's literal date, so bill dates follow the day that is passed in.
    build(c.dm(), kToday.addDays(30));
    QCOMPARE(c.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE dDate > '2025-03-15'")).toInt() > 0, true);
}

// QTEST_GUILESS_MAIN: these tests open no widgets.
QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
