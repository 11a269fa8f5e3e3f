// Report benchmark: every report of the report centre over one whole year of
// generated data (by default 1 000 000 movement lines over 20 000 products,
// 5 warehouses and two years), built as the screen builds it (the statement
// loaded into the grid's result set with the footer sums) and beside it the
// bare statement (run and every row read, nothing kept). SQLite always;
// PostgreSQL when KUCUN_PG_PORT is set.
//
//   bench_reports [lines] [runs] [sqlite|postgres] [part of a report name]
#include "benchfigure.h"
#include "foundation/griddataset.h"
#include "foundation/memorysettings.h"
#include "foundation/tdm.h"
#include "movementgen.h"
#include "reports/reportqueries.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

// One timed report: the label printed and used as a filter, which report, and the criteria it is
// built with.
struct Case {
    const char *name;
    ReportId id;
    ReportCriteria criteria;
};

// Every case covers the calendar year 2025. The yearly report uses bill type 2 and all others type
// 1. Daily, monthly, yearly and by-handler take bills in all states; the rest take only approved
// ones.
QList<Case> cases()
{
    ReportCriteria year;
    year.from = QDate(2025, 1, 1);
    year.to = QDate(2025, 12, 31);
    // Copies the year criteria and sets the state filter and bill type, which defaults to 1.
    const auto with = [&](BillStateFilter s, int billType = 1) {
        ReportCriteria c = year;
        c.state = s;
        c.billType = billType;
        return c;
    };
    return {
        {"daily (issues)", ReportId::Daily, with(BillStateFilter::All)},
        {"monthly (issues)", ReportId::Monthly, with(BillStateFilter::All)},
        {"yearly (receipts)", ReportId::Yearly, with(BillStateFilter::All, 2)},
        {"issue detail", ReportId::IssueDetail, with(BillStateFilter::Approved)},
        {"receipt detail", ReportId::ReceiptDetail, with(BillStateFilter::Approved)},
        {"stocktake detail", ReportId::StocktakeDetail, with(BillStateFilter::Approved)},
        {"transfer detail", ReportId::TransferDetail, with(BillStateFilter::Approved)},
        {"by partner", ReportId::ByPartner, with(BillStateFilter::Approved)},
        {"by handler", ReportId::ByHandler, with(BillStateFilter::All)},
        {"by product", ReportId::ByProduct, with(BillStateFilter::Approved)},
        {"receivables", ReportId::Receivables, with(BillStateFilter::Approved)},
        {"statement", ReportId::Statement, with(BillStateFilter::Approved)},
    };
}

// The report as the screen builds it; returns the rows.
int embedded(Tdm &dm, const Case &c)
{
    const ReportInfo &info = GetReportInfo(c.id);
    const ReportQuery q = BuildReportQuery(dm.dialect(), c.id, c.criteria);
    TGridDataSet ds;
    QList<TGridColumn> cols;
    for (const auto &rc : info.columns) {
        TGridColumn g;
        g.field = rc.field;
        g.title = rc.title;
        g.visible = rc.visible;
        // Amount columns get the "0.00" mask; plain and check columns get none, and check columns
        // are flagged as such.
        g.mask =
            rc.format == ReportFormat::Plain || rc.format == ReportFormat::Check ? QString() : QStringLiteral("0.00");
        g.check = rc.format == ReportFormat::Check;
        cols << g;
    }
    ds.setColumns(cols);
    ds.open(dm, q.sql, q.params);
    // The footer lists column titles separated by commas. Each is summed the way the screen's
    // footer does it, and the total is thrown away; only its cost counts.
    Money sum;
    for (const QString &t : info.footer.split(QLatin1Char(',')))
        sum += ds.columnSum(ds.columnOfTitle(t));
    return ds.recordCount();
}

// The bare statement: run, read every value of every row.
int bare(Tdm &dm, const Case &c)
{
    const ReportQuery q = BuildReportQuery(dm.dialect(), c.id, c.criteria);
    QSqlQuery query(dm.ADOCon());
    // Forward-only, so rows are stepped through without the query keeping them.
    query.setForwardOnly(true);
    // Any prepare or run error ends the whole program with 1, because a failed statement would
    // time as a fast one.
    if (!query.prepare(q.sql)) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        std::exit(1);
    }
    // Each parameter is a pair: placeholder name, then value.
    for (const auto &p : q.params)
        query.bindValue(p.first, p.second);
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        std::exit(1);
    }
    const int n = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < n; ++i)
            (void)query.value(i);
        ++rows;
    }
    return rows;
}

void runEngine(bool network, int lines, int runs, const QString &onlyReport)
{
    TestAccountSet ts(network);
    // An account set that cannot be opened, such as PostgreSQL without a configured port, skips
    // this engine only.
    if (!ts.ok()) {
        std::fprintf(stderr, "%s: not configured (KUCUN_PG_PORT), skipped\n", network ? "postgres" : "sqlite");
        return;
    }
    Tdm &dm = ts.dm();
    std::fprintf(stderr, "%s: generating %d lines\n", network ? "postgres" : "sqlite", lines);
    movementgen::Options o;
    o.lines = lines;
    const movementgen::Result r = movementgen::Fill(dm, o);
    std::printf("%s: %d lines in %d bills generated in %.1f s\n", network ? "postgres" : "sqlite", r.lines, r.bills,
                r.seconds);
    std::printf("%-20s %9s %12s %12s\n", "report (2025)", "rows", "embedded ms", "bare ms");
    for (const Case &c : cases()) {
        // A non-empty filter keeps the cases whose name contains it, matched case-sensitively,
        // e.g. "detail" keeps the four detail reports.
        if (!onlyReport.isEmpty() && !QString::fromUtf8(c.name).contains(onlyReport))
            continue;
        // One warm-up run, then the best of `runs`, the two alternating.
        embedded(dm, c);
        bare(dm, c);
        // Starts far above any real time, so the first timed run always replaces it.
        double best[2] = {1e18, 1e18};
        int rows = 0;
        // Embedded and bare take turns within each run, so a busy moment of the machine tends to
        // hit both sides. Only the minimum of each is kept; with runs = 3 that is the best of
        // three after the warm-up.
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            rows = embedded(dm, c);
            best[0] = std::min(best[0], t.nsecsElapsed() / 1e6);
            t.start();
            bare(dm, c);
            best[1] = std::min(best[1], t.nsecsElapsed() / 1e6);
        }
        std::printf("%-20s %9d %12.1f %12.1f%s\n", c.name, rows, best[0], best[1],
                    best[0] > 1000 ? "  (over 1 s)" : "");
        std::fflush(stdout);
        const QByteArray work = QByteArrayLiteral("report screen, ") + c.name + " (2025)";
        // Times are passed in seconds, with the bare statement as the reference figure.
        benchfigure::print(work.constData(), network, best[0] / 1e3, best[1] / 1e3, "bare statement, rows read", "-");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Applied before the application object exists.
    KeepFreedMemoryForLists(); // as kucun and kucunctl do
    QCoreApplication app(argc, argv);
    // A non-numeric argument converts to 0 and is rejected below with exit code 2.
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    if (lines <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_reports [lines] [runs] [sqlite|postgres] [report]\n");
        return 2;
    }
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString report = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    // An empty third argument runs both engines. Any value other than "sqlite" or "postgres" runs
    // neither.
    if (only.isEmpty() || only == QLatin1String("sqlite"))
        runEngine(false, lines, runs, report);
    if (only.isEmpty() || only == QLatin1String("postgres"))
        runEngine(true, lines, runs, report);
    return 0;
}
