// Stock movement reports over a large account set: 1 000 000 movement lines
// over 2025 and 2026 (movementgen.h) in SQLite, and in PostgreSQL when KUCUN_PG_PORT is set.
// Printed side by side: the in/out/stock summary as the plain statement over
// the lines, the program's summary (kept totals plus the lines of partial
// months) for a year, a quarter, a partial period and one warehouse, and the
// movement detail of one product over a year. Every summary is compared row
// by row with the plain statement. Then `kucunctl report summary` as a
// script runs it (the whole output read) beside the plain statement in the
// engine's own shell (sqlite3, psql), output included. KUCUN_BENCH_KUCUNCTL
// names another kucunctl to time, e.g. the build of another branch.
//
//   bench_stockviews [lines] [runs] [sqlite|postgres]   (default 1000000 lines, 3 runs, both engines)
#include "benchfigure.h"
#include "movementgen.h"
#include "testdb.h"

#include "foundation/griddataset.h"
#include "stock/inoutreports.h"
#include "stock/monthtotals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Rows of a summary as canonical text, in key order.
QStringList canonical(Tdm &dm, const StockQuery &s)
{
    QStringList out;
    QSqlQuery q = dm.exec(s.sql, s.params);
    const QStringList numbers = InOutSumQtyTitles() + InOutSumMoneyTitles();
    const QStringList titles = InOutSumTitles();
    while (q.next()) {
        QStringList cells;
        for (const QString &t : titles) {
            const QVariant v = q.value(t);
            cells << (numbers.contains(t) ? Money::fromVariant(v).toString() : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// Best of `runs` times of loading the statement into a grid's result set
// (what the screen does), in seconds; rows in *count.
double timeLoad(Tdm &dm, const StockQuery &s, int runs, int *count)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        TGridDataSet set;
        QElapsedTimer t;
        t.start();
        const StockQueryScope scope(dm, s);
        set.open(dm, s.sql, s.params);
        best = std::min(best, t.nsecsElapsed() / 1e9);
        *count = set.recordCount();
    }
    return best;
}

void run(bool network, int lines, int runs)
{
    TestAccountSet ts(network);
    if (!ts.ok()) {
        std::printf("%s: skipped (no server configured)\n", network ? "postgres" : "sqlite");
        return;
    }
    Tdm &dm = ts.dm();
    movementgen::Options o;
    o.lines = lines;
    // The totals are kept by the triggers while the generator writes.
    const movementgen::Result g = movementgen::Fill(dm, o);
    const int totals = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockMoveTotals")).toInt();
    std::printf("\n%s: %d lines in %d bills, %d rows of totals, generated in %.1f s\n", network ? "postgres" : "sqlite",
                g.lines, g.bills, totals, g.seconds);

    const int w = 3;
    const QString product = QStringLiteral("S00010");
    struct Case {
        const char *name;
        InOutFilter f;
    };
    const Case cases[] = {
        {"year 2025", {QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}, {}, -1}},
        {"quarter 2025-Q2", {QDate(2025, 4, 1), QDate(2025, 6, 30), {}, {}, {}, -1}},
        {"2025-03-10..2026-02-20", {QDate(2025, 3, 10), QDate(2026, 2, 20), {}, {}, {}, -1}},
        {"year 2025, one warehouse", {QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}, {}, w}},
        {"year 2025, one product", {QDate(2025, 1, 1), QDate(2025, 12, 31), product, {}, {}, -1}},
    };
    std::printf("%-28s %10s %10s %8s %7s %s\n", "summary", "plain [s]", "program[s]", "rows", "speed", "rows equal");
    struct Figure {
        QString name;
        double program, plain;
    };
    QList<Figure> figures;
    for (const Case &c : cases) {
        int plainRows = 0, fastRows = 0;
        const StockQuery plain = InOutSumPlainStatement(dm.dialect(), c.f);
        const StockQuery fast = InOutSumStatement(dm.dialect(), c.f);
        const double tp = timeLoad(dm, plain, 1, &plainRows);
        const double tf = timeLoad(dm, fast, runs, &fastRows);
        const bool equal = canonical(dm, plain) == canonical(dm, fast);
        std::printf("%-28s %10.3f %10.3f %8d %6.1fx %s\n", c.name, tp, tf, fastRows, tp / std::max(tf, 1e-6),
                    equal ? "yes" : "NO");
        std::fflush(stdout);
        figures << Figure{c.name, tf, tp};
    }
    int rows = 0;
    const InOutFilter one{QDate(2025, 1, 1), QDate(2025, 12, 31), product, {}, {}, -1};
    const double td = timeLoad(dm, InOutDetailStatement(dm.dialect(), one, InOutState::All), runs, &rows);
    std::printf("%-28s %10s %10.4f %8d\n", "detail, one product, year", "", td, rows);
    const InOutFilter month{QDate(2025, 3, 1), QDate(2025, 3, 31), {}, {}, {}, -1};
    const double tm = timeLoad(dm, InOutDetailStatement(dm.dialect(), month, InOutState::Approved), runs, &rows);
    std::printf("%-28s %10s %10.4f %8d\n", "detail, all of a month", "", tm, rows);

    // The summary screen's load against the plain statement loaded the same way.
    for (const Figure &fg : figures) {
        if (fg.name == QLatin1String("2025-03-10..2026-02-20"))
            benchfigure::print("summary screen, 2025-03-10..2026-02-20", network, fg.program, fg.plain,
                               "plain statement, same load", "<=0.5");
        if (fg.name == QLatin1String("year 2025"))
            benchfigure::print("summary screen, year 2025", network, fg.program, fg.plain, "plain statement, same load",
                               "-");
    }

    // kucunctl report summary, the whole output read, against the plain
    // statement in the engine's shell with its output; the program's own
    // statement in the shell for comparison.
    const QString kucunctl = qEnvironmentVariable("KUCUN_BENCH_KUCUNCTL", QStringLiteral(KUCUNCTL_PATH));
    std::printf("%-40s %10s %10s %10s %10s\n", "kucunctl report summary", "kucunctl", "plain sh", "own sh", "MB");
    for (int i : {0, 2}) {
        const InOutFilter &f = cases[i].f;
        const QStringList args{QStringLiteral("--home"), ts.home(),
                               QStringLiteral("--db"),   ts.name(),
                               QStringLiteral("report"), QStringLiteral("summary"),
                               QStringLiteral("--from"), f.from.toString(Qt::ISODate),
                               QStringLiteral("--to"),   f.to.toString(Qt::ISODate)};
        qint64 bytes = 0;
        const double tk = benchfigure::bestRun(runs, kucunctl, args, &bytes);
        const StockQuery plain = InOutSumPlainStatement(dm.dialect(), f);
        const StockQuery own = InOutSumStatement(dm.dialect(), f);
        const double tp = benchfigure::shellRun(dm, benchfigure::inlineParams(plain.sql, plain.params), runs);
        const double to = benchfigure::shellRun(dm, benchfigure::inlineParams(own.sql, own.params), runs);
        std::printf("%-40s %10.3f %10.3f %10.3f %10.1f\n", cases[i].name, tk, tp, to, bytes / 1e6);
        const QByteArray work = QByteArrayLiteral("kucunctl report summary, ") + cases[i].name;
        // Goals: a year's summary at a quarter of the plain statement
        // locally and half of it on the server; a period that begins and
        // ends inside a month at half of it on both engines.
        const bool year = i == 0;
        benchfigure::print(work.constData(), network, tk, tp,
                           network ? "plain statement in psql" : "plain statement in sqlite3",
                           year && !network ? "<=0.25" : "<=0.5");
    }

    QElapsedTimer t;
    t.start();
    const MoveTotalsCheckResult check = CheckMoveTotals(dm);
    std::printf("totals check: %s (%d groups, %.1f s)\n", check.ok() ? "ok" : "DIFFERENT", check.rowsChecked,
                t.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    // An optional third argument runs one engine only: sqlite or postgres.
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (only.isEmpty() || only == QLatin1String("sqlite"))
        run(false, lines, runs);
    if (only.isEmpty() || only == QLatin1String("postgres"))
        run(true, lines, runs);
    return 0;
}
