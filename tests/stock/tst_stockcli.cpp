// kucunctl report movement and kucunctl report summary on both engines: the
// header line in grid order, tab-separated rows with four-decimal numbers and
// yyyy-mm-dd dates, the filters, and the refusal of impossible input.
#include "stockfixture.h"
#include "testdb.h"

#include <QProcess>
#include <QtTest>

using namespace stockfx;

namespace {

struct Run {
    int code = -1;
    QStringList out;
    QString err;
};

Run kucunctl(const TestAccountSet &ts, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KUCUNCTL_PATH),
            QStringList{QStringLiteral("--home"), ts.home(), QStringLiteral("--db"), ts.name()} + args);
    p.waitForFinished(120000);
    Run r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestStockCli : public QObject {
    Q_OBJECT
private slots:
    void reports_data() { testdb::addEngines(); }
    void reports();
};

void TestStockCli::reports()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const int w1 = addWarehouse(dm, QStringLiteral("一号库"));
    const int w2 = addWarehouse(dm, QStringLiteral("二号库"));
    addProduct(dm, QStringLiteral("A"), QStringLiteral("货品A"));
    addStock(dm, w1, QStringLiteral("A"), M("6"));
    addStock(dm, w2, QStringLiteral("A"), M("1"));
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 4, 1), w1, true,
            {{QStringLiteral("A"), M("10"), M("2.5")}});
    addBill(dm, Issue, QStringLiteral("CK.1"), QDate(2026, 4, 30), w1, true, {{QStringLiteral("A"), M("4"), M("3")}});
    addBill(dm, Receipt, QStringLiteral("RK.2"), QDate(2026, 4, 2), w2, false, {{QStringLiteral("A"), M("1"), M("1")}});

    Run r = kucunctl(ts, {QStringLiteral("report"), QStringLiteral("movement"), QStringLiteral("--from"),
                          QStringLiteral("2026-04-01"), QStringLiteral("--to"), QStringLiteral("2026-04-30"),
                          QStringLiteral("--state"), QStringLiteral("all")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.value(0),
             QStringLiteral(
                 "单据编号\t业务日期\t单据类型\t审核状态\t库存变动\t货品编码\t货品名称\t出入类型\t规格型号\t仓库ID"));
    QCOMPARE(r.out.mid(1),
             (QStringList{
                 QStringLiteral("RK.1\t2026-04-01\t入库单\t已审核\t10.0000\tA\t货品\t采购入库\t规格\t%1").arg(w1),
                 QStringLiteral("RK.2\t2026-04-02\t入库单\t未审核\t1.0000\tA\t货品\t采购入库\t规格\t%1").arg(w2),
                 QStringLiteral("CK.1\t2026-04-30\t出库单\t已审核\t-4.0000\tA\t货品\t销售出库\t规格\t%1").arg(w1)}));

    r = kucunctl(ts, {QStringLiteral("report"), QStringLiteral("movement"), QStringLiteral("--from"),
                      QStringLiteral("2026-04-01"), QStringLiteral("--to"), QStringLiteral("2026-04-30"),
                      QStringLiteral("--state"), QStringLiteral("draft"), QStringLiteral("--warehouse"),
                      QString::number(w2), QStringLiteral("--code"), QStringLiteral("A")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.size(), 2);
    QVERIFY(r.out.at(1).startsWith(QStringLiteral("RK.2\t")));

    r = kucunctl(ts, {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"),
                      QStringLiteral("2026-04-01"), QStringLiteral("--to"), QStringLiteral("2026-04-30")});
    QCOMPARE(r.code, 0);
    QCOMPARE(
        r.out,
        (QStringList{
            QStringLiteral("商品编码\t商品名称\t规格型号\t单位\t仓库ID\t入库数量\t入库金额\t出库数量\t出库金额\t调拨入"
                           "库数量\t调拨入库金额\t"
                           "调拨出库数量\t调拨出库金额\t盘点盈亏\t入库总数量\t入库总金额\t出库总数量\t出库总金额\t本期"
                           "库存量\t现有库存量"),
            QStringLiteral(
                "A\t货品\t规格\t个\t%1\t10.0000\t25.0000\t4.0000\t12.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t"
                "10.0000\t25.0000\t4.0000\t12.0000\t6.0000\t6.0000")
                .arg(w1)}));

    // Impossible or missing input is refused with a non-zero exit.
    const QList<QStringList> bad = {
        {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"), QStringLiteral("2026-02-30"),
         QStringLiteral("--to"), QStringLiteral("2026-03-01")},
        {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"), QStringLiteral("2026-02-01")},
        {QStringLiteral("report"), QStringLiteral("movement"), QStringLiteral("--from"), QStringLiteral("2026-02-01"),
         QStringLiteral("--to"), QStringLiteral("2026-03-01"), QStringLiteral("--state"), QStringLiteral("x")},
        {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"), QStringLiteral("2026-02-01"),
         QStringLiteral("--to"), QStringLiteral("2026-03-01"), QStringLiteral("--warehouse"),
         QStringLiteral("1 OR 1=1")},
    };
    for (const QStringList &args : bad) {
        r = kucunctl(ts, args);
        QVERIFY2(r.code != 0, qPrintable(args.join(QLatin1Char(' '))));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestStockCli)
#include "tst_stockcli.moc"
