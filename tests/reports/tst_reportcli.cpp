// kucunctl report NAME for the report centre on both engines: the grid's
// titles and the report's rows as tab-separated text, and the refusals of
// wrong input.
#include "reportfixture.h"
#include "testdb.h"

#include <QProcess>
#include <QTest>

using namespace reptest;

namespace {
struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run kucunctl(const TestAccountSet &ts, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KUCUNCTL_PATH), QStringList{QStringLiteral("--home"), ts.home(), QStringLiteral("--db"),
                                                       ts.name(), QStringLiteral("report")}
                                               + args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QStringList period(const char *from, const char *to)
{
    return {QStringLiteral("--from"), u(from), QStringLiteral("--to"), u(to)};
}
} // namespace

class TstReportCli : public QObject {
    Q_OBJECT
private slots:
    void printsReports_data() { testdb::addEngines(); }
    void printsReports()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());

        // Every report: header = the grid's visible titles; rows as the
        // report builds them.
        for (ReportId id : AllReports()) {
            const ReportInfo &info = GetReportInfo(id);
            const Run r = kucunctl(ts, QStringList{info.cliName} + period("2025-01-01", "2027-12-31"));
            QVERIFY2(r.code == 0, qPrintable(info.cliName + r.err));
            const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QStringList titles;
            for (const auto &c : info.columns)
                if (c.visible)
                    titles << c.title;
            QCOMPARE(lines.value(0), titles.join(QLatin1Char('\t')));
            ReportCriteria c;
            c.from = QDate(2025, 1, 1);
            c.to = QDate(2027, 12, 31);
            c.state = info.defaultState;
            QCOMPARE(lines.size() - 1, RunReport(ts.dm(), id, c).size());
        }

        // Monthly receipts, approved: year and month, four decimals.
        Run r = kucunctl(ts, QStringList{QStringLiteral("monthly"), QStringLiteral("--kind"), QStringLiteral("receipt"),
                                         QStringLiteral("--state"), QStringLiteral("approved")}
                                 + period("2026-01-01", "2026-01-31"));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("月份\t总金额\t总数量\t商品编码\t商品名称\t规格型号\t单位\n"
                                       "2026-01\t80.0000\t11.0000\tS01\t螺丝刀\t小号\t把\n"
                                       "2026-01\t200.0000\t10.0000\tS02\t扳手\t10mm\t把\n"));
        // Issue detail of the last day, every state, warehouse 1: dates yyyy-mm-dd.
        r = kucunctl(ts, QStringList{QStringLiteral("issue-detail"), QStringLiteral("--state"), QStringLiteral("all"),
                                     QStringLiteral("--warehouse"), QStringLiteral("1")}
                             + period("2026-01-31", "2026-01-31"));
        QCOMPARE(r.code, 0);
        QStringList rows = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[1].startsWith(QStringLiteral("CK.20260131-00001\t2026-01-31\tK00002\t百货大楼\t张三\t0\t")));
        // Handler and partner filters.
        r = kucunctl(ts, QStringList{QStringLiteral("by-handler"), QStringLiteral("--handler"), QStringLiteral("王五"),
                                     QStringLiteral("--kind"), QStringLiteral("receipt")}
                             + period("2026-01-01", "2026-01-31"));
        QCOMPARE(r.out.count(QLatin1Char('\n')), 3);
    }

    void refusesWrongInput()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        const struct {
            QStringList args;
            const char *message;
        } cases[] = {
            {QStringList{QStringLiteral("daily"), QStringLiteral("--from"), QStringLiteral("2026-02-30"),
                         QStringLiteral("--to"), QStringLiteral("2026-03-01")},
             "日期无效"},
            {QStringList{QStringLiteral("daily")} + period("2026-01-01", "2026-01-31")
                 + QStringList{QStringLiteral("--kind"), QStringLiteral("both")},
             "--kind"},
            {QStringList{QStringLiteral("issue-detail")} + period("2026-01-01", "2026-01-31")
                 + QStringList{QStringLiteral("--state"), QStringLiteral("done")},
             "--state"},
            {QStringList{QStringLiteral("daily")} + period("2026-01-01", "2026-01-31")
                 + QStringList{QStringLiteral("--warehouse"), QStringLiteral("1")},
             "--warehouse"},
            {QStringList{QStringLiteral("issue-detail")} + period("2026-01-01", "2026-01-31")
                 + QStringList{QStringLiteral("--category"), QStringLiteral("x")},
             "--category"},
            {QStringList{QStringLiteral("receivables")} + period("2026-01-01", "2026-01-31")
                 + QStringList{QStringLiteral("--handler"), QStringLiteral("张三")},
             "未知选项"},
        };
        for (const auto &c : cases) {
            const Run r = kucunctl(ts, c.args);
            QVERIFY2(r.code != 0, qPrintable(c.args.join(QLatin1Char(' '))));
            QVERIFY2(r.err.contains(u(c.message)), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        }
    }
};

QTEST_MAIN(TstReportCli)
#include "tst_reportcli.moc"
