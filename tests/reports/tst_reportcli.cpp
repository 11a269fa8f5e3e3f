// kucunctl report NAME for the report centre on both engines: the grid's
// titles and the report's rows as tab-separated text, and the refusals of
// wrong input.
#include "reportfixture.h"
#include "kucunctlrun.h"
#include "testdb.h"

#include <QProcess>
#include <QTest>

using namespace reptest;

namespace {
// Puts the "report" subcommand in front, so every call runs `kucunctl report …` against the given
// account set.
CliRun kucunctl(const TestAccountSet &ts, const QStringList &args)
{
    return runKucunctl(ts, QStringList{QStringLiteral("report")} + args);
}

// Builds the "--from FROM --to TO" arguments with the dates passed on unchanged.
QStringList period(const char *from, const char *to)
{
    return {QStringLiteral("--from"), u(from), QStringLiteral("--to"), u(to)};
}
} // namespace

class TstReportCli : public QObject {
    Q_OBJECT
private slots:
    void printsReports_data() { testdb::addEngines(); }
    // For each report, the first output line must be the header. The number of remaining lines
    // must equal what RunReport returns for the same period with the report's defaultState, which
    // is how the command behaves when no --state is given.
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
            const CliRun r = kucunctl(ts, QStringList{info.cliName} + period("2025-01-01", "2027-12-31"));
            QVERIFY2(r.code == 0, qPrintable(info.cliName + r.err));
            const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QStringList titles;
            for (const auto &c : info.columns)
                if (c.visible)
                    titles << c.title;
            // Only visible columns appear, joined by tabs. Hidden columns never reach the header.
            QCOMPARE(lines.value(0), titles.join(QLatin1Char('\t')));
            ReportCriteria c;
            c.from = QDate(2025, 1, 1);
            c.to = QDate(2027, 12, 31);
            c.state = info.defaultState;
            // Empty lines are skipped by the split, and the 1 subtracted is the header line.
            QCOMPARE(lines.size() - 1, RunReport(ts.dm(), id, c).size());
        }

        // The rows and filters of single reports are cases under
        // tests/reports/cases (tst_reportcases).
    }

    // Each refusal must exit non-zero, name the given text in stderr, and print nothing on stdout.
    // The cases are an impossible date (February 30), an unknown --kind or --state value,
    // --warehouse on a statistic, a non-numeric --category, and an option the receivables report
    // does not accept.
    void refusesWrongInput()
    {
        // Refusals are checked on one engine only, because the arguments are rejected
        // independently of the data.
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
            const CliRun r = kucunctl(ts, c.args);
            QVERIFY2(r.code != 0, qPrintable(c.args.join(QLatin1Char(' '))));
            QVERIFY2(r.err.contains(u(c.message)), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        }
    }
};

QTEST_MAIN(TstReportCli)
#include "tst_reportcli.moc"
