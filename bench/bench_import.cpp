// Times of the spreadsheet import of products on the local engine: a
// workbook of 50 000 rows (written here as .xlsx with shared strings) read
// alone, then the dry run and the import in one transaction. Run:
// bench_import [rows].
#include "testdb.h"

#include "masterdata/productclasses.h"
#include "masterdata/spreadsheetimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

namespace {
// Pads the label to 44 columns and right-aligns the milliseconds in 7, so the figures line up. The
// flush keeps the timings in order with other output when stdout is piped.
void report(const char *what, qint64 ms)
{
    std::printf("%-44s %7lld ms\n", what, static_cast<long long>(ms));
    std::fflush(stdout);
}

// Row 0 holds the eight titles and rows 1..n the products. Column 1 is written as a number and
// column 6 as text, and column 7 is filled only on every third row (i % 3 == 0), so the import
// meets number cells, text-held numbers and empty notes.
void writeWorkbook(const QString &path, int n)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "货品");
    const char *head[] = {"货品编码", "货品条码", "货品名称", "规格型号", "计量单位", "出库单价", "入库单价", "备注"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), head[c], nullptr);
    const QStringList names{QStringLiteral("六角螺丝"), QStringLiteral("平垫片"), QStringLiteral("深沟球轴承"),
                            QStringLiteral("活动扳手"), QStringLiteral("Cable tie")};
    for (int i = 0; i < n; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        // Zero-padded codes: i = 41 gives "B000042". Each row's code is distinct.
        worksheet_write_string(ws, r, 0, QStringLiteral("B%1").arg(i + 1, 6, 10, QLatin1Char('0')).toUtf8().constData(),
                               nullptr);
        // Barcodes 6900000000000 + i, one per row, written as numbers rather than text.
        worksheet_write_number(ws, r, 1, 6900000000000.0 + i, nullptr);
        worksheet_write_string(ws, r, 2, (names[i % names.size()] + QString::number(i)).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 3, QStringLiteral("M%1").arg(i % 60).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 4, "个", nullptr);
        worksheet_write_number(ws, r, 5, (i * 37 % 10000) / 100.0, nullptr);
        // Price kept as text: i = 3 gives 39 % 5000 / 100.0 = 0.39, written as "0.39".
        worksheet_write_string(ws, r, 6, QString::number((i * 13 % 5000) / 100.0).toUtf8().constData(), nullptr);
        if (i % 3 == 0)
            worksheet_write_string(ws, r, 7, "批量导入", nullptr);
    }
    // The file is written out only here; before the close there is nothing on disk to size or
    // read.
    workbook_close(wb);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A missing count means 50 000; a non-numeric argument gives 0 from atoi and is raised to 1.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("products.xlsx"));
    writeWorkbook(path, n);
    std::printf("%d rows, %lld bytes\n", n, static_cast<long long>(QFile(path).size()));

    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    InsertClass(dm, QStringLiteral("ZlSpClass"), 0, QStringLiteral("五金"));
    // The class bound to every imported row is read back as the largest MainID in ZlSpClass.
    const int cls = dm.scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass")).toInt();

    QElapsedTimer t;
    t.start();
    // The timed read covers opening the file and loading its first sheet into a table.
    const Workbook wb = Workbook::open(path);
    const SheetTable table = wb.sheet(wb.sheetNames().first());
    const qint64 read = t.elapsed();
    report("read the workbook alone", read);

    // SpClass and SpState come from no column, so they get fixed values applied to every row.
    ImportMapping m = DefaultImportMapping(ImportKind::Products, table.columns);
    m.values.insert(QStringLiteral("SpClass"), QString::number(cls));
    m.values.insert(QStringLiteral("SpState"), QStringLiteral("启用"));

    t.restart();
    // The dry run's problems are only checked after the import, so the import is timed whatever
    // the dry run found.
    const QList<ImportProblem> problems = DryRunImport(dm, ImportKind::Products, table, m);
    const qint64 dry = t.elapsed();
    report("dry run", dry);

    t.restart();
    const ImportResult r = RunImport(dm, ImportKind::Products, table, m);
    const qint64 imp = t.elapsed();
    report("import (checks and one transaction)", imp);
    report("read + dry run + import", read + dry + imp);
    // Exits with 1 if the dry run found any problem, the import did not end Done, or the number
    // stored differs from n. The timings then belong to an incomplete import.
    if (!problems.isEmpty() || r.status != ImportResult::Done || r.stored != n) {
        std::printf("unexpected: %lld problems, status %d, stored %d: %s\n", static_cast<long long>(problems.size()),
                    int(r.status), r.stored, qPrintable(r.message));
        return 1;
    }
    return 0;
}
