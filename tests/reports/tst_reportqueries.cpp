// The report statements on both engines: every receipt and issue report
// compared with rows computed from the fixture's own table of lines, the
// stocktake, transfer and receivables reports with rows written out by hand,
// the period choices, and the drill-down from a statistic to its lines.
#include "reportfixture.h"
#include "testdb.h"

#include "reports/reportperiod.h"

#include <QTest>

using namespace reptest;

// Lets ReportId and ReportCriteria be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(ReportId)
Q_DECLARE_METATYPE(ReportCriteria)

namespace {

// Parses "yyyy-MM-dd" and leaves every other field at its default. Cases that add no filter rely
// on those defaults, so drafts and approved bills both count.
ReportCriteria period(const char *from, const char *to)
{
    ReportCriteria c;
    c.from = QDate::fromString(u(from), QStringLiteral("yyyy-MM-dd"));
    c.to = QDate::fromString(u(to), QStringLiteral("yyyy-MM-dd"));
    return c;
}

// Takes the criteria by value, so the lambda changes a copy and shared bases such as jan stay
// untouched for the following cases.
template <class F>
ReportCriteria with(ReportCriteria c, F f)
{
    f(c);
    return c;
}

// Column of a report's rows by title.
int columnOf(ReportId id, const QString &title)
{
    // Looks in all columns, hidden ones included, because RunReport rows follow the order of
    // info.columns. Returns -1 if no title matches.
    const auto &cols = GetReportInfo(id).columns;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].title == title)
            return i;
    }
    return -1;
}

} // namespace

class TstReportQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<ReportCriteria>(); }

    // --- receipt and issue reports against the oracle -------------------------------------------

    void matchesOracle_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<ReportId>("id");
        QTest::addColumn<ReportCriteria>("criteria");
        QTest::addColumn<int>("rows"); // how many rows the case must give (guards the oracle)

        // Both bases include 2026-01-31, so the draft that carries a time of day on that date
        // falls inside them.
        const ReportCriteria jan = period("2026-01-01", "2026-01-31");
        const ReportCriteria twoYears = period("2025-01-01", "2027-12-31");
        struct Case {
            const char *name;
            ReportId id;
            ReportCriteria c;
            int rows;
        };
        // Counts traced through the fixture: "daily issues january" gives 5 rows (2026-01-01 S01
        // and S09, 2026-01-15 螺丝刀(new name), 2026-01-31 S03 and S01). "issue detail across year
        // end" gives 3, because S09 is dropped from the detail.
        const QList<Case> cases{
            // Period statistics count every state unless a state is chosen;
            // the draft dated 2026-01-31 15:30 still falls on the last day.
            {"daily issues january", ReportId::Daily, jan, 5},
            {"daily issues approved", ReportId::Daily, with(jan, [](auto &c) { c.state = BillStateFilter::Approved; }),
             3},
            {"daily receipts", ReportId::Daily, with(jan, [](auto &c) { c.billType = 2; }), 3},
            {"daily partner", ReportId::Daily,
             with(jan,
                  [](auto &c) {
                      // Only CK.20260131-00001 belongs to K00002 in January, and its lines S03 and
                      // S01 make 2 rows.
                      c.unitCode = QStringLiteral("K00002");
                      c.unitGiven = true;
                  }),
             2},
            // A partner box without ")" compares with an empty code: nothing.
            {"daily partner without code", ReportId::Daily, with(jan, [](auto &c) { c.unitGiven = true; }), 0},
            {"daily handler and name", ReportId::Daily,
             with(jan,
                  [](auto &c) {
                      // Of 张三's January issues, only the S01 line of 2026-01-31 is named exactly
                      // 螺丝刀; the line of 2026-01-15 is renamed.
                      c.man = QStringLiteral("张三");
                      c.spName = QStringLiteral("螺丝刀");
                  }),
             1},
            {"daily spec", ReportId::Daily, with(jan, [](auto &c) { c.spKg = QStringLiteral("尖嘴"); }), 1},
            {"daily empty period", ReportId::Daily, period("2026-03-01", "2026-03-31"), 0},
            // The same month of two years stays two rows.
            {"monthly over two years", ReportId::Monthly, twoYears, 7},
            {"monthly draft only", ReportId::Monthly, with(twoYears, [](auto &c) { c.state = BillStateFilter::Draft; }),
             2},
            {"yearly", ReportId::Yearly, twoYears, 7},
            {"yearly receipts", ReportId::Yearly, with(twoYears, [](auto &c) { c.billType = 2; }), 3},
            // Detail reports: approved by default, joined to the product table.
            {"issue detail approved", ReportId::IssueDetail,
             with(jan, [](auto &c) { c.state = BillStateFilter::Approved; }), 2},
            {"issue detail all", ReportId::IssueDetail, jan, 4},
            {"issue detail draft", ReportId::IssueDetail, with(jan, [](auto &c) { c.state = BillStateFilter::Draft; }),
             2},
            {"issue detail last day only", ReportId::IssueDetail, period("2026-01-31", "2026-01-31"), 2},
            {"issue detail across year end", ReportId::IssueDetail, period("2025-12-31", "2026-01-01"), 3},
            {"issue detail category 1 only", ReportId::IssueDetail, with(twoYears, [](auto &c) { c.classId = 1; }), 6},
            {"issue detail category 2", ReportId::IssueDetail, with(twoYears, [](auto &c) { c.classId = 2; }), 1},
            {"issue detail warehouse 2", ReportId::IssueDetail, with(twoYears, [](auto &c) { c.warehouseId = 2; }), 1},
            {"issue detail product code", ReportId::IssueDetail,
             with(twoYears, [](auto &c) { c.spCode = QStringLiteral("S01"); }), 5},
            {"issue detail partner and handler", ReportId::IssueDetail,
             with(twoYears,
                  [](auto &c) {
                      // K00001 bills of 张三 are those of 2025-12-31 (2 lines), 2026-01-15 and
                      // 2027-01-15, giving 4 lines in total.
                      c.unitCode = QStringLiteral("K00001");
                      c.man = QStringLiteral("张三");
                  }),
             4},
            {"issue detail type", ReportId::IssueDetail,
             with(twoYears, [](auto &c) { c.inOutType = QStringLiteral("退货出库"); }), 2},
            {"receipt detail", ReportId::ReceiptDetail, with(jan, [](auto &c) { c.state = BillStateFilter::Approved; }),
             3},
            {"receipt detail all", ReportId::ReceiptDetail, jan, 4},
            // Grouped statistics.
            {"by partner issues", ReportId::ByPartner, twoYears, 2},
            // A partner with receipts of two in/out types gives two rows.
            {"by partner receipts", ReportId::ByPartner, with(jan, [](auto &c) { c.billType = 2; }), 2},
            {"by partner type filter", ReportId::ByPartner,
             with(jan,
                  [](auto &c) {
                      // RK.20260110-00001 and the draft RK.20260131-00001 share K00003 and 采购入库,
                      // so they fall into one group.
                      c.billType = 2;
                      c.inOutType = QStringLiteral("采购入库");
                  }),
             1},
            {"by handler all states", ReportId::ByHandler, jan, 3},
            {"by handler approved", ReportId::ByHandler,
             with(jan, [](auto &c) { c.state = BillStateFilter::Approved; }), 2},
            {"by handler receipts", ReportId::ByHandler, with(jan, [](auto &c) { c.billType = 2; }), 3},
            // A product whose name changed between bills gives two rows.
            {"by product", ReportId::ByProduct, jan, 4},
            {"by product code", ReportId::ByProduct, with(jan, [](auto &c) { c.spCode = QStringLiteral("S01"); }), 2},
        };
        // Every case is added once per engine, and the row name gets " sqlite" or " postgres"
        // appended.
        for (bool network : {false, true}) {
            for (const Case &k : cases)
                QTest::newRow(qPrintable(QString::fromUtf8(k.name)
                                         + (network ? QStringLiteral(" postgres") : QStringLiteral(" sqlite"))))
                    << network << k.id << k.c << k.rows;
        }
    }

    void matchesOracle()
    {
        QFETCH(bool, network);
        QFETCH(ReportId, id);
        QFETCH(ReportCriteria, criteria);
        QFETCH(int, rows);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        const QList<QStringList> want = expected(id, criteria);
        // Checking the oracle against the hand-counted number first means a change to the fixture
        // or oracle fails here, instead of matching a wrong engine result.
        QCOMPARE(want.size(), rows);
        // Both sides are sorted text, and the dumps give a readable diff on failure.
        QCOMPARE(dump(asText(RunReport(ts.dm(), id, criteria))), dump(want));
    }

    // --- stocktake, transfer and receivables, written out -------------------------------------------

    void writtenOut_data() { testdb::addEngines(); }

    void writtenOut()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        Tdm &dm = ts.dm();
        const ReportCriteria jan = period("2026-01-01", "2026-01-31");

        // Stocktake detail: approved by default; the line of a product no
        // longer in the product table is missing.
        auto take = with(jan, [](auto &c) { c.state = BillStateFilter::Approved; });
        // The approved stocktake has three lines; S09 is dropped, leaving S01 (-1 = 9 counted - 10
        // on record) and S02 (2 = 12 - 10).
        QCOMPARE(dump(asText(RunReport(dm, ReportId::StocktakeDetail, take))),
                 dump(QList<QStringList>{{"PD.20260131-00001", "2026-01-31", "张三", "1", "S01", "螺丝刀", "", "把",
                                          "-1.0000", "", "admin", "", "9.0000", "10.0000"},
                                         {"PD.20260131-00001", "2026-01-31", "张三", "1", "S02", "扳手", "", "把",
                                          "2.0000", "", "admin", "", "12.0000", "10.0000"}}));
        // Category 2 only (not its parent), warehouse, handler.
        QCOMPARE(RunReport(dm, ReportId::StocktakeDetail, with(take, [](auto &c) { c.classId = 2; })).size(), 1);
        // The approved stocktake is in warehouse 1, so warehouse 2 gives nothing.
        QCOMPARE(RunReport(dm, ReportId::StocktakeDetail, with(take, [](auto &c) { c.warehouseId = 2; })).size(), 0);
        // This uses period() without take, so the February draft by 李四 is counted.
        QCOMPARE(RunReport(dm, ReportId::StocktakeDetail,
                           with(period("2026-01-01", "2026-02-28"), [](auto &c) { c.man = QStringLiteral("李四"); }))
                     .size(),
                 1);

        // Transfer detail: each line once with both warehouse names; the
        // line of a deleted product is still listed.
        QCOMPARE(dump(asText(RunReport(dm, ReportId::TransferDetail, take))),
                 dump(QList<QStringList>{{"DB.20260115-00001", "2026-01-15", "李四", "1", "admin", "副仓库", "主仓库",
                                          "", "S01", "螺丝刀", "", "把", "2.0000", "8.0000", "16.0000", ""},
                                         {"DB.20260115-00001", "2026-01-15", "李四", "1", "admin", "副仓库", "主仓库",
                                          "", "S09", "旧锤子", "", "把", "1.0000", "5.0000", "5.0000", ""}}));
        // Only DB.20260131-00001 is a draft in January, and it has one line.
        QCOMPARE(RunReport(dm, ReportId::TransferDetail, with(jan, [](auto &c) { c.state = BillStateFilter::Draft; }))
                     .size(),
                 1);
        // The S09 line of the approved transfer is still found, so the transfer detail does not
        // drop codes that are absent from the product table.
        QCOMPARE(RunReport(dm, ReportId::TransferDetail, with(jan, [](auto &c) { c.spCode = QStringLiteral("S09"); }))
                     .size(),
                 1);

        // Receivables ledger of 2026: approved bills whose receivable differs
        // from what was received; receipts count negative.
        const ReportCriteria y2026 = period("2026-01-01", "2026-12-31");
        // Approved 2026 bills with receivable ≠ received: CK.20260101-00001 (35 - 10 = 25) and
        // RK.20260110-00001 (280 - 100 = 180, negated). CK.20260115-00001 is left out because it
        // is fully paid (10 = 10).
        QCOMPARE(dump(asText(RunReport(dm, ReportId::Receivables, y2026))),
                 dump(QList<QStringList>{{"K00001", "华联商厦", "35.0000", "10.0000", "25.0000"},
                                         {"K00003", "五金批发", "-280.0000", "-100.0000", "-180.0000"}}));
        // The statement lists those bills themselves, with what is still owed.
        const auto st = asText(RunReport(dm, ReportId::Statement, y2026));
        // The same two bills as the ledger, one per row.
        QCOMPARE(st.size(), 2);
        // After sorting, the CK bill comes before the RK bill.
        QCOMPARE(st[0].mid(0, 3), (QStringList{"CK.20260101-00001", "2026-01-01", "K00001"}));
        // The balance column is located by title, so the check holds wherever the column sits.
        QCOMPARE(st[0][columnOf(ReportId::Statement, QStringLiteral("应收/退余额"))], QStringLiteral("25.0000"));
        // Limiting the statement to K00003 keeps only the receipt bill.
        QCOMPARE(RunReport(dm, ReportId::Statement,
                           with(y2026,
                                [](auto &c) {
                                    c.unitCode = QStringLiteral("K00003");
                                    c.unitGiven = true;
                                }))
                     .size(),
                 1);
    }

    // A filter value is data, never statement text.
    void filterValuesAreBound_data() { testdb::addEngines(); }
    void filterValuesAreBound()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ReportCriteria c = period("2025-01-01", "2027-12-31");
        // The embedded quote must be treated as part of the handler's name. No handler has that
        // name, so every report must return 0 rows.
        c.man = QStringLiteral("张三' OR '1'='1");
        for (ReportId id : {ReportId::Daily, ReportId::IssueDetail, ReportId::ByHandler, ReportId::StocktakeDetail,
                            ReportId::TransferDetail, ReportId::Statement})
            QCOMPARE(RunReport(ts.dm(), id, c).size(), 0);
        // Builds the statement without running it, to check that the name's text never appears in
        // the SQL itself.
        const ReportQuery q = BuildReportQuery(ts.dm().dialect(), ReportId::IssueDetail, c);
        QVERIFY(!q.sql.contains(QStringLiteral("张三")));
    }

    // --- drill-down ----------------------------------------------------------------------------------

    void drillDownAddsUp_data() { testdb::addEngines(); }
    void drillDownAddsUp()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        Tdm &dm = ts.dm();
        // Every row of every statistic over two years: the detail lines behind
        // it add up to its amount (the fixture's products all exist, except
        // S09, whose lines the details leave out).
        for (ReportId stat : {ReportId::Daily, ReportId::Monthly, ReportId::Yearly, ReportId::ByPartner,
                              ReportId::ByHandler, ReportId::ByProduct}) {
            // Each statistic is checked for issues and receipts alike. The period from 2025-06-01
            // to 2027-06-30 covers every fixture bill.
            for (int kind : {1, 2}) {
                ReportCriteria sc = period("2025-06-01", "2027-06-30");
                sc.billType = kind;
                const ReportInfo &info = GetReportInfo(stat);
                const int moneyCol = columnOf(stat, QStringLiteral("总金额"));
                const QList<QVariantList> rows = RunReport(dm, stat, sc);
                // An empty statistic would leave the row loop with nothing to check.
                QVERIFY(!rows.isEmpty());
                for (const QVariantList &row : rows) {
                    QVariantMap map;
                    // DrillDown reads the row by lowercased field name, not by title.
                    for (int i = 0; i < info.columns.size(); ++i)
                        map.insert(info.columns[i].field.toLower(), row[i]);
                    ReportId detail;
                    ReportCriteria dc;
                    // The drill must succeed for every statistic row and must go to the detail
                    // report that matches the kind.
                    QVERIFY(DrillDown(stat, sc, map, &detail, &dc));
                    QVERIFY(detail == (kind == 1 ? ReportId::IssueDetail : ReportId::ReceiptDetail));
                    Money sum;
                    const int lineMoney = columnOf(detail, QStringLiteral("金额"));
                    for (const QVariantList &l : RunReport(dm, detail, dc))
                        sum += Money::fromVariant(l[lineMoney]);
                    Money want = Money::fromVariant(row[moneyCol]);
                    const bool hasDeleted = map.value(QStringLiteral("商品编码")).toString() == QLatin1String("S09")
                                            || map.value(QStringLiteral("spcode")).toString() == QLatin1String("S09");
                    // Partner and handler groups include the S09 line's money, which the detail
                    // leaves out, so that line is subtracted. For example, the K00001 / 销售出库 issue
                    // group loses 5.
                    if (stat == ReportId::ByPartner || stat == ReportId::ByHandler) {
                        // Their groups hold the S09 line of 2026-01-01.
                        for (const Line &l : lines()) {
                            const Bill &b = billOf(l);
                            if (qstrcmp(l.sp, "S09") == 0 && b.type == kind
                                && map.value(stat == ReportId::ByPartner ? QStringLiteral("unitcode")
                                                                         : QStringLiteral("sxman"))
                                           .toString()
                                       == u(stat == ReportId::ByPartner ? b.unit : b.man)
                                && map.value(QStringLiteral("inouttype")).toString() == u(b.inout))
                                want -= Money::fromString(u(l.money));
                        }
                    } else if (hasDeleted) {
                        // Period and product statistics key by product, so an S09 row is its own
                        // group, and its detail lines add up to zero.
                        want = Money();
                    }
                    QVERIFY2(sum == want, qPrintable(info.cliName + QStringLiteral(": ") + row.first().toString()));
                }
            }
        }
    }

    void drillDownNarrowsPeriod()
    {
        ReportCriteria sc = period("2026-01-10", "2026-03-05");
        sc.state = BillStateFilter::Draft;
        sc.man = QStringLiteral("张三");
        ReportId d;
        ReportCriteria dc;
        // The drilled period is the month cut down to the statistic's period: January starts at
        // 2026-01-10, not the 1st. State and handler carry over.
        QVERIFY(DrillDown(ReportId::Monthly, sc, {{QStringLiteral("月份"), QStringLiteral("2026-01")}}, &d, &dc));
        QCOMPARE(dc.from, QDate(2026, 1, 10));
        QCOMPARE(dc.to, QDate(2026, 1, 31));
        QVERIFY(dc.state == BillStateFilter::Draft);
        QCOMPARE(dc.man, QStringLiteral("张三"));
        // March ends at the statistic's 2026-03-05.
        QVERIFY(DrillDown(ReportId::Monthly, sc, {{QStringLiteral("月份"), QStringLiteral("2026-03")}}, &d, &dc));
        QCOMPARE(dc.to, QDate(2026, 3, 5));
        QVERIFY(DrillDown(ReportId::Yearly, period("2025-01-01", "2027-12-31"),
                          {{QStringLiteral("年份"), QStringLiteral("2026")}}, &d, &dc));
        QCOMPARE(dc.from, QDate(2026, 1, 1));
        QCOMPARE(dc.to, QDate(2026, 12, 31));
        // A detail report has no drill-down, and a date that cannot be parsed refuses the drill.
        QVERIFY(!DrillDown(ReportId::IssueDetail, sc, {}, &d, &dc));
        QVERIFY(!DrillDown(ReportId::Daily, sc, {{QStringLiteral("日期"), QStringLiteral("kein Datum")}}, &d, &dc));
    }

    // --- period choices ------------------------------------------------------------------------------

    void monthChoices_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("shownEnd");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate none;
        // Month choices count the current month and end on its last day, so 本月 in February 2028
        // ends on the 29th (a leap year).
        QTest::newRow("本月 february leap")
            << QDate(2028, 2, 10) << none << "本月" << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("近2月 in january")
            << QDate(2026, 1, 20) << none << "近2月" << QDate(2025, 12, 1) << QDate(2026, 1, 31);
        // 近6月 in March 2026 counts six months including March: October 2025 to March 2026.
        QTest::newRow("近6月 in march") << QDate(2026, 3, 3) << none << "近6月" << QDate(2025, 10, 1)
                                        << QDate(2026, 3, 31);
        QTest::newRow("近6月 in august") << QDate(2026, 8, 3) << none << "近6月" << QDate(2026, 3, 1)
                                         << QDate(2026, 8, 31);
        QTest::newRow("上半年") << QDate(2026, 8, 3) << none << "上半年" << QDate(2026, 1, 1) << QDate(2026, 6, 30);
        QTest::newRow("下半年") << QDate(2026, 2, 3) << none << "下半年" << QDate(2026, 7, 1) << QDate(2026, 12, 31);
        QTest::newRow("今年") << QDate(2026, 2, 3) << none << "今年" << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        // 上月 / 下月 count from the end date on show, across year ends.
        QTest::newRow("上月 from january")
            << QDate(2026, 5, 1) << QDate(2026, 1, 31) << "上月" << QDate(2025, 12, 1) << QDate(2025, 12, 31);
        QTest::newRow("下月 from december")
            << QDate(2026, 5, 1) << QDate(2025, 12, 31) << "下月" << QDate(2026, 1, 1) << QDate(2026, 1, 31);
    }

    void monthChoices()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, shownEnd);
        QFETCH(QString, choice);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // first starts null and second holds the end date on show, which 上月 and 下月 count from.
        DatePeriod p{QDate(), shownEnd};
        QVERIFY(ApplyMonthChoice(choice, today, &p));
        QCOMPARE(p.first, from);
        QCOMPARE(p.second, to);
    }

    void monthChoicesRoundTrip()
    {
        // 下月 then 上月 comes back to the current month.
        const QDate today(2026, 12, 15);
        // Starts from December 2026, so 下月 crosses into January 2027.
        DatePeriod p = MonthPeriod(today);
        QVERIFY(ApplyMonthChoice(QStringLiteral("下月"), today, &p));
        QCOMPARE(p.first, QDate(2027, 1, 1));
        QVERIFY(ApplyMonthChoice(QStringLiteral("上月"), today, &p));
        QCOMPARE(p, MonthPeriod(today));
        // An unknown choice returns false and leaves the period unchanged.
        QVERIFY(!ApplyMonthChoice(QStringLiteral("明年"), today, &p));
        QCOMPARE(p, MonthPeriod(today));
    }

    void yearChoices()
    {
        const QDate today(2026, 6, 1);
        DatePeriod p;
        QCOMPARE(YearChoices().first(), QStringLiteral("今年"));
        QCOMPARE(YearChoices().size(), 11);
        // 近6年 in 2026 counts six years including the current one: 2021 to 2026.
        QVERIFY(ApplyYearChoice(QStringLiteral("近6年"), today, &p));
        QCOMPARE(p, DatePeriod(QDate(2021, 1, 1), QDate(2026, 12, 31)));
        QVERIFY(ApplyYearChoice(QStringLiteral("去年"), today, &p));
        QCOMPARE(p, DatePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31)));
        QVERIFY(ApplyYearChoice(QStringLiteral("近10年"), today, &p));
        QCOMPARE(p.first, QDate(2017, 1, 1));
        // 近10年 is the largest offer, so 近11年 is refused, matching the 11 choices counted above.
        QVERIFY(!ApplyYearChoice(QStringLiteral("近11年"), today, &p));
    }
};

QTEST_MAIN(TstReportQueries)
#include "tst_reportqueries.moc"
