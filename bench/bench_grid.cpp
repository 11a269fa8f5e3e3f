// Times of the list grid with a products list of 100 000 rows: loading the
// rows from the database, sorting by a text and a number column, scrolling
// through the list with repaints, footer totals and the spreadsheet export
// (local engine). In the same run, a second process opens and sorts the list
// the way lists did before they kept freed memory and one copy of a repeated
// text, so that both ways are timed on the same machine state. With a
// PostgreSQL server configured (KUCUN_PG_PORT, as for the tests) the list is
// also opened and sorted on the server.
// Run: bench_grid [rows] [--open] (headless: QT_QPA_PLATFORM=offscreen);
// --open only opens and sorts the list on the local engine, for a profiler.
#include "benchfigure.h"
#include "testdb.h"

#include "foundation/griddataset.h"
#include "foundation/gridquery.h"
#include "foundation/memorysettings.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <ctime>

namespace {
void report(const char *what, qint64 ms)
{
    std::printf("%-44s %7lld ms\n", what, static_cast<long long>(ms));
    std::fflush(stdout);
}

// CPU time of this process so far: on a busy machine the wall clock says
// more about the others than about the list.
qint64 cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

const QString kListSql = QStringLiteral("SELECT * FROM ZlSpInfo WHERE 1=1 ORDER BY SpCode ASC");

bool seed(Tdm &dm, int n)
{
    DbTransaction tr(dm);
    QSqlQuery q(dm.ADOCon());
    q.prepare(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpClass, SpDw, SpPrice, SpOutPrice, SpState, "
                             "IMCode, OperMan, InputDate, LastModDate) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QStringList names{QStringLiteral("六角螺丝"), QStringLiteral("平垫片"), QStringLiteral("深沟球轴承"),
                            QStringLiteral("活动扳手"), QStringLiteral("Cable tie")};
    for (int i = 0; i < n; ++i) {
        q.addBindValue(QStringLiteral("S%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        q.addBindValue(names[i % names.size()] + QString::number((i * 7919) % n));
        q.addBindValue(QStringLiteral("M%1").arg(i % 60));
        q.addBindValue(1 + i % 20);
        q.addBindValue(QStringLiteral("个"));
        q.addBindValue((i * 37 % 10000) / 100.0);
        q.addBindValue((i * 53 % 10000) / 100.0);
        q.addBindValue(i % 17 ? QStringLiteral("启用") : QStringLiteral("停用"));
        q.addBindValue(QStringLiteral("LJLS"));
        q.addBindValue(QStringLiteral("超级管理员"));
        q.addBindValue(QStringLiteral("2024-05-01 09:30:00"));
        q.addBindValue(QStringLiteral("2024-05-02 10:00:00"));
        if (!q.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    tr.commit();
    return true;
}

// The products list as its screen shows it.
void showList(TGridDataSet &ds, TDBGridEh &grid)
{
    ds.setColumns({{QStringLiteral("SpCode"), QStringLiteral("货品编码")},
                   {QStringLiteral("SpName"), QStringLiteral("货品名称")},
                   {QStringLiteral("SpKg"), QStringLiteral("规格型号")},
                   {QStringLiteral("SpDw"), QStringLiteral("计量单位")},
                   {QStringLiteral("SpPrice"), QStringLiteral("预设进价"), true, QStringLiteral("0.00")},
                   {QStringLiteral("SpOutPrice"), QStringLiteral("预设出价"), true, QStringLiteral("0.00")},
                   {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
                   {QStringLiteral("OperMan"), QStringLiteral("操作员")},
                   {QStringLiteral("SpState"), QStringLiteral("状态")},
                   {QStringLiteral("IMCode"), QStringLiteral("拼音简码")}});
    grid.setDataSet(&ds);
    grid.setFontSize(9);
    grid.resize(1200, 800);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        qWarning("the grid window was not shown; paint times may be off");
}

// The statement alone, run as a list runs it, with every value read: the
// floor of the open.
qint64 queryAlone(Tdm &dm)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = ExecForGrid(dm.conn(), kListSql);
    int rows = 0;
    while (q.next())
        ++rows;
    report("query alone, rows stepped without reading", t.elapsed());
    t.restart();
    const qint64 cpu = cpuMs();
    QSqlQuery q2 = ExecForGrid(dm.conn(), kListSql);
    const int nf = q2.record().count();
    while (q2.next())
        for (int i = 0; i < nf; ++i)
            q2.value(i);
    const qint64 ms = t.elapsed();
    report("query alone, every value read", ms);
    report("  CPU time of the query alone", cpuMs() - cpu);
    return ms;
}

// Opens the list and sorts it by name once, as a user waits for it: until
// the list is shown with its rows.
std::pair<qint64, qint64> openAndSort(Tdm &dm, TGridDataSet &ds, TDBGridEh &grid)
{
    QElapsedTimer t;
    t.start();
    const qint64 openCpu = cpuMs();
    ds.open(dm, kListSql);
    QCoreApplication::processEvents();
    const qint64 openMs = t.elapsed();
    report(qPrintable(QStringLiteral("open and load %1 rows").arg(ds.recordCount())), openMs);
    report("  CPU time of the open", cpuMs() - openCpu);
    t.restart();
    const qint64 sortCpu = cpuMs();
    grid.clickTitle(ds.columnOfField(QStringLiteral("SpName")));
    QCoreApplication::processEvents();
    const qint64 sortMs = t.elapsed();
    report("sort by name (first, builds GBK keys)", sortMs);
    report("  CPU time of the sort", cpuMs() - sortCpu);
    return {openMs, sortMs};
}

// The same on the server, when one is configured.
void onServer(int n)
{
    TestAccountSet ts(true);
    if (!ts.ok()) {
        std::printf("postgres: no server configured (KUCUN_PG_PORT), list not opened there\n");
        return;
    }
    std::printf("postgres:\n");
    QElapsedTimer t;
    t.start();
    if (!seed(ts.dm(), n))
        return;
    ts.dm().exec(QStringLiteral("ANALYZE ZlSpInfo"));
    report("seeding the products table", t.elapsed());
    TGridDataSet ds;
    TDBGridEh grid;
    showList(ds, grid);
    const qint64 floorMs = queryAlone(ts.dm());
    const auto [openMs, sortMs] = openAndSort(ts.dm(), ds, grid);
    const QByteArray open = QByteArrayLiteral("list of ") + QByteArray::number(n) + " products, open";
    const QByteArray sort = QByteArrayLiteral("list of ") + QByteArray::number(n) + " products, sort by name";
    benchfigure::print(open.constData(), true, openMs / 1e3, floorMs / 1e3, "query alone, every value read", "<0.5");
    benchfigure::print(sort.constData(), true, sortMs / 1e3, -1, "-", "<0.1");
}
} // namespace

int main(int argc, char **argv)
{
    // "--before": only open and sort, as lists did before (see above).
    const bool before = argc > 2 && QByteArray(argv[2]) == "--before";
    const bool openOnly = before || (argc > 2 && QByteArray(argv[2]) == "--open");
    if (before)
        TGridDataSet::setShareRepeatedTexts(false);
    else
        KeepFreedMemoryForLists(); // as kucun does
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();

    QElapsedTimer t;
    t.start();
    if (!seed(dm, n))
        return 1;
    report("seeding the products table", t.elapsed());

    TGridDataSet ds;
    TDBGridEh grid;
    showList(ds, grid);
    const qint64 floorMs = openOnly ? 0 : queryAlone(dm);
    const auto [openMs, sortMs] = openAndSort(dm, ds, grid);
    if (openOnly)
        return 0;
    t.restart();
    grid.clickTitle(ds.columnOfField(QStringLiteral("SpName")));
    QCoreApplication::processEvents();
    report("sort by name descending", t.elapsed());
    t.restart();
    grid.clickTitle(ds.columnOfField(QStringLiteral("SpPrice")));
    QCoreApplication::processEvents();
    report("sort by price", t.elapsed());

    QScrollBar *sb = grid.verticalScrollBar();
    t.restart();
    const int steps = 100;
    for (int s = 0; s < steps; ++s) {
        sb->setValue(int(qint64(sb->maximum()) * s / (steps - 1)));
        grid.viewport()->repaint();
    }
    report("100 jumps across the list, each repainted", t.elapsed());
    t.restart();
    for (int s = 0; s < steps; ++s) {
        sb->setValue(sb->value() - 1);
        grid.viewport()->repaint();
    }
    report("100 single-row scrolls, each repainted", t.elapsed());

    t.restart();
    DBGridEhSum(&grid, QStringLiteral("预设进价,预设出价"));
    grid.footerText(4);
    report("footer totals of two columns", t.elapsed());

    QTemporaryDir dir;
    t.restart();
    ExportGridToXls(&grid, dir.filePath(QStringLiteral("bench")), QStringLiteral("货品资料管理"));
    report("export to .xlsx", t.elapsed());

    // The same list opened and sorted as before, in a second process.
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QString::number(n), QStringLiteral("--before")});
    other.waitForFinished(-1);
    qint64 beforeOpen = -1, beforeSort = -1;
    for (const QByteArray &line : other.readAllStandardOutput().split('\n')) {
        const qint64 ms = line.mid(44).trimmed().split(' ').value(0).toLongLong();
        if (line.startsWith("open and load"))
            beforeOpen = ms;
        else if (line.startsWith("sort by name (first"))
            beforeSort = ms;
    }
    std::printf("%-44s %7lld ms\n%-44s %7lld ms\n", "before: open and load", static_cast<long long>(beforeOpen),
                "before: sort by name (first)", static_cast<long long>(beforeSort));
    const QByteArray open = QByteArrayLiteral("list of ") + QByteArray::number(n) + " products, open";
    const QByteArray sort = QByteArrayLiteral("list of ") + QByteArray::number(n) + " products, sort by name";
    benchfigure::print(open.constData(), false, openMs / 1e3, floorMs / 1e3, "query alone, every value read", "<0.5");
    benchfigure::print(sort.constData(), false, sortMs / 1e3, -1, "-", "<0.1");
    benchfigure::print((open + ", as before").constData(), false, beforeOpen / 1e3, openMs / 1e3, "the program's open",
                       "-");
    benchfigure::print((sort + ", as before").constData(), false, beforeSort / 1e3, sortMs / 1e3, "the program's sort",
                       "-");
    grid.hide();
    onServer(n);
    return 0;
}
