// The list grid and its helpers: in-memory sorting, footer totals, layout
// files, spreadsheet export (read back from the workbook), and a list of
// 100 000 rows (times printed, not asserted).
#include "foundation/griddataset.h"
#include "foundation/inifile.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Cells of the first worksheet of an .xlsx file, as text: rows of cells in
// column order (shared and inline strings resolved, numbers as written).
QList<QStringList> readWorkbook(const QString &file, QString *sheetName = nullptr)
{
    // The lambda reads one entry of the .xlsx archive by running the external unzip with -p, which
    // writes that entry to standard output, and waits up to 30 seconds. If the entry or the
    // program is missing, the output is empty and the XML reader below finds no elements in it.
    auto part = [&](const QString &name) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    };
    // Each <si> in the shared strings part may hold several <t> runs, so the runs are joined in
    // cur and appended at </si>. A cell of type "s" stores its position in this list as its value.
    QStringList shared;
    {
        QXmlStreamReader x(part(QStringLiteral("xl/sharedStrings.xml")));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                shared << cur;
                inSi = false;
            }
        }
    }
    // The sheet name is read only when the caller asks for it. It is taken from the first <sheet>
    // element of workbook.xml.
    if (sheetName) {
        QXmlStreamReader x(part(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                *sheetName = x.attributes().value(QLatin1String("name")).toString();
                break;
            }
        }
    }
    QList<QStringList> rows;
    // Only the part named sheet1.xml is read as the worksheet.
    QXmlStreamReader x(part(QStringLiteral("xl/worksheets/sheet1.xml")));
    QStringList row;
    QString type;
    int col = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            row.clear();
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            rows << row;
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            // The cell type stays set until the next <c>, so the following <v> or inline <t> is
            // read according to it.
            type = x.attributes().value(QLatin1String("t")).toString();
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            // The column number comes from the letters of the cell reference. For example, "C5"
            // gives 3 and "AB2" gives 1*26+2 = 28; the first digit ends the loop.
            col = 0;
            for (QChar ch : ref) {
                if (!ch.isLetter())
                    break;
                col = col * 26 + (ch.unicode() - 'A' + 1);
            }
            // A writer leaves empty cells out, so empty strings fill the gap to keep each text at
            // index col-1. For example, if a row's first cell is B2, one "" is added before it.
            // Empty cells after the last written cell are not added.
            while (row.size() < col - 1)
                row << QString();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            // A value of type "s" is an index into shared, and an index out of range gives an
            // empty string. Any other type keeps its raw text, so a number comes back exactly as
            // written, e.g. "1.005".
            const QString v = x.readElementText();
            row << (type == QLatin1String("s") ? shared.value(v.toInt()) : v);
        } else if (x.isStartElement() && x.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
            row << x.readElementText();
        }
    }
    return rows;
}

// Returns the field's text for every record in the set's current order, so a sort result can be
// compared as one list.
QStringList column(const TGridDataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.text(r, field);
    return out;
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void sortsInMemoryByKind();
    void titleClicksToggleAndKeepCurrentRecord();
    void footerSumsAndLeadText();
    void layoutSavedAndRestored();
    void columnsFitTheDataUntilTheUserSetsWidths();
    void everyLoadFitsTitlesAndData();
    void exportWritesRowsAsShown();
    void exportKeepsTheStoredNumber();
    void exportNamesAndSheetNames_data();
    void exportNamesAndSheetNames();
    void fitColumnsUsesGbkWidths();
    void findMovesToMatchingRow();
    void hundredThousandRows();
};

void TestGrid::sortsInMemoryByKind()
{
    TGridDataSet ds;
    // Numbers must sort numerically, texts in GBK (pinyin) order, dates by
    // time, nulls first; equal keys keep their order (stable).
    ds.loadRows({QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("k")},
                {{10, QStringLiteral("香蕉"), QStringLiteral("2024-03-01 10:00:00"), 1},
                 {9.5, QStringLiteral("苹果"), QStringLiteral("2023-12-31 23:59:59"), 2},
                 {100, QStringLiteral("橙子"), QVariant(), 3},
                 {QVariant(), QStringLiteral("apple"), QStringLiteral("2024-01-15 08:00:00"), 4},
                 {10, QStringLiteral("Banana"), QStringLiteral("2024-03-01 09:00:00"), 5}});
    // Ascending by n: the null key (4) comes first, then 9.5 (2), then the two 10s in load order
    // (1 before 5), then 100 (3).
    ds.sort(0, Qt::AscendingOrder);
    QCOMPARE(column(ds, QStringLiteral("k")), QStringList({"4", "2", "1", "5", "3"}));
    // Descending is not the exact reverse of ascending. The tied 10s still keep 1 before 5, and
    // the null key goes last.
    ds.sort(0, Qt::DescendingOrder);
    QCOMPARE(column(ds, QStringLiteral("k")), QStringList({"3", "1", "5", "2", "4"}));
    // "Banana" sorts before "apple" because the comparison is case-sensitive: 'B' (0x42) comes
    // before 'a' (0x61).
    ds.sort(1, Qt::AscendingOrder);
    // ASCII before Chinese; 橙(C) 苹(P) 香(X) in pinyin order.
    QCOMPARE(column(ds, QStringLiteral("t")), QStringList({"Banana", "apple", "橙子", "苹果", "香蕉"}));
    // By date: the null date (3) comes first, then 2023-12-31 (2), 2024-01-15 (4), and 2024-03-01
    // 09:00 (5) before 10:00 (1). So the time of day counts as well as the date.
    ds.sort(2, Qt::AscendingOrder);
    QCOMPARE(column(ds, QStringLiteral("k")), QStringList({"3", "2", "4", "5", "1"}));
}

void TestGrid::titleClicksToggleAndKeepCurrentRecord()
{
    TGridDataSet ds;
    ds.setColumns({{QStringLiteral("code"), QStringLiteral("编码")}, {QStringLiteral("qty"), QStringLiteral("数量")}});
    ds.loadRows({QStringLiteral("code"), QStringLiteral("qty")},
                {{QStringLiteral("A"), 3}, {QStringLiteral("B"), 1}, {QStringLiteral("C"), 2}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    grid.resize(400, 300);
    grid.show();
    // Before sorting, the current row is on record A.
    grid.setCurrentRow(0); // A
    const int qty = grid.columnByTitle(QStringLiteral("数量"));
    // The first click sorts by qty ascending: B(1), C(2), A(3). The current row must follow record
    // A to row 2 rather than stay at row 0.
    grid.clickTitle(qty);
    QCOMPARE(column(ds, QStringLiteral("code")), QStringList({"B", "C", "A"}));
    QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(ds.text(grid.currentRow(), QStringLiteral("code")), QStringLiteral("A"));
    // A second click on the same title reverses the order, and the indicator shows descending.
    grid.clickTitle(qty);
    QCOMPARE(column(ds, QStringLiteral("code")), QStringList({"A", "C", "B"}));
    QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // A real click on the title does the same as clickTitle.
    const QHeaderView *h = grid.horizontalHeader();
    // The point is the middle of the qty section in the header viewport's coordinates.
    // sectionViewportPosition accounts for moved or scrolled sections.
    const QPoint p(h->sectionViewportPosition(qty) + h->sectionSize(qty) / 2, h->height() / 2);
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, p);
    // This third click toggles back to ascending, so the mouse path shares its toggle state with
    // clickTitle.
    QCOMPARE(column(ds, QStringLiteral("code")), QStringList({"B", "C", "A"}));
}

void TestGrid::footerSumsAndLeadText()
{
    TGridDataSet ds;
    ds.setColumns({{QStringLiteral("name"), QStringLiteral("名称")},
                   {QStringLiteral("qty"), QStringLiteral("数量")},
                   {QStringLiteral("money"), QStringLiteral("金额"), true, QStringLiteral("0.00")}});
    ds.loadRows(
        {QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("money")},
        {{QStringLiteral("a"), 1.5, 0.105}, {QStringLiteral("b"), 2, 0.2}, {QStringLiteral("c"), QVariant(), 10}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    // The titles are passed as one comma-separated string. The first column, which is not summed,
    // gets the lead text.
    DBGridEhSum(&grid, QStringLiteral("数量,金额"), FooterKind::Sum);
    QCOMPARE(grid.footerText(0), QStringLiteral("合计"));
    // 1.5 + 2 = 3.5: the null qty is skipped rather than making the total null. With no format, no
    // decimals are forced.
    QCOMPARE(grid.footerText(1), QStringLiteral("3.5"));
    // The money total is 0.105 + 0.2 + 10.
    QCOMPARE(grid.footerText(2), QStringLiteral("10.31")); // 10.3050 shown with two decimals, half away from zero
    ds.appendRecord(
        {{QStringLiteral("name"), QStringLiteral("d")}, {QStringLiteral("qty"), 1}, {QStringLiteral("money"), 1}});
    // The footer is recomputed on appendRecord without another DBGridEhSum call: 3.5 + 1 = 4.5.
    QCOMPARE(grid.footerText(1), QStringLiteral("4.5"));
    // "合计" follows the first shown column when columns move.
    grid.horizontalHeader()->moveSection(2, 0);
    QCOMPARE(grid.footerText(2), QStringLiteral("11.31"));
    QCOMPARE(grid.footerText(0), QString());
}

void TestGrid::layoutSavedAndRestored()
{
    QTemporaryDir home;
    // The trailing slash is needed because the helpers append "GridDB/..." directly, as the
    // existence check below shows.
    const QString app = home.path() + QLatin1Char('/');
    // Column c is created not shown (false), so the restore below can prove that visibility comes
    // from the file.
    auto makeSet = [](TGridDataSet &ds) {
        ds.setColumns({{QStringLiteral("a"), QStringLiteral("A")},
                       {QStringLiteral("b"), QStringLiteral("B")},
                       {QStringLiteral("c"), QStringLiteral("C"), false}});
        ds.loadRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {{1, 2, 3}});
    };
    {
        TGridDataSet ds;
        makeSet(ds);
        TDBGridEh grid;
        grid.setDataSet(&ds);
        // Without a layout file the columns fit their titles and data.
        grid.setColumnWidth(0, 40);
        GetDBGridCol(app, QStringLiteral("TfrmX"), &grid);
        QVERIFY(grid.columnWidth(0) != 40);
        // Fitting alone does not mark the grid as user-sized.
        QVERIFY(!UserSizedColumns(&grid));
        SetUserSizedColumns(&grid, true); // as after the user dragged a divider
        grid.setColumnWidth(1, 157);
        // The visual order becomes B A C.
        grid.horizontalHeader()->moveSection(1, 0); // B A C
        grid.setColumnVisible(2, true);
        grid.setColumnVisible(0, false);
        // Order, widths and visibility are written to app/GridDB/TfrmX.db, an ini-style file with
        // a DBGridParams section.
        SaveDBGridCol(app, QStringLiteral("TfrmX"), &grid);
    }
    QVERIFY(QFile::exists(app + QStringLiteral("GridDB/TfrmX.db")));
    IniFile ini(app + QStringLiteral("GridDB/TfrmX.db"));
    QVERIFY(ini.hasKey(QStringLiteral("DBGridParams"), QStringLiteral("Column0")));
    TGridDataSet ds;
    makeSet(ds);
    TDBGridEh grid;
    grid.setDataSet(&ds);
    // A new grid on a new set gets back the logical indices in visual order [1, 0, 2], the width
    // 157 and the swapped visibility. The file wins over the set's own column flags.
    GetDBGridCol(app, QStringLiteral("TfrmX"), &grid);
    QCOMPARE(grid.columnsInOrder(), QList<int>({1, 0, 2}));
    QCOMPARE(grid.columnWidth(1), 157);
    QVERIFY(grid.isColumnHidden(0));
    QVERIFY(!grid.isColumnHidden(2));
    // A closed set neither saves nor restores.
    TGridDataSet closed;
    TDBGridEh g2;
    g2.setDataSet(&closed);
    // Saving a grid whose set has no rows loaded writes no file.
    SaveDBGridCol(app, QStringLiteral("TfrmClosed"), &g2);
    QVERIFY(!QFile::exists(app + QStringLiteral("GridDB/TfrmClosed.db")));
}

// Long names and date-times are shown whole on first open, and on every
// open until the user drags a divider; from then on his widths stay.
void TestGrid::columnsFitTheDataUntilTheUserSetsWidths()
{
    QTemporaryDir home;
    const QString app = home.path() + QLatin1Char('/');
    const QString longName = QStringLiteral("广州恒达电子科技有限公司华南分公司");
    const QString moment = QStringLiteral("2026-05-24 09:15:30");
    // The lambda builds the same columns each time and loads a row with the given name plus a
    // short one. It shows the grid and only then applies the stored layout. A failing QVERIFY
    // inside returns only from the lambda.
    const auto open = [&](TGridDataSet &ds, TDBGridEh &grid, const QString &name) {
        ds.setColumns(
            {{QStringLiteral("name"), QStringLiteral("名称")}, {QStringLiteral("at"), QStringLiteral("日期")}});
        ds.loadRows({QStringLiteral("name"), QStringLiteral("at")}, {{name, moment}, {QStringLiteral("短"), moment}});
        grid.setDataSet(&ds);
        grid.resize(900, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GetDBGridCol(app, QStringLiteral("TfrmFit"), &grid);
    };
    const auto shownWhole = [](TDBGridEh &grid, int col, const QString &text) {
        // The check compares the width with the text's advance in the grid's font. Cell padding is
        // not counted, so this is a lower bound.
        return grid.columnWidth(col) >= grid.fontMetrics().horizontalAdvance(text);
    };
    {
        TGridDataSet ds;
        TDBGridEh grid;
        open(ds, grid, longName);
        QVERIFY(shownWhole(grid, 0, longName));
        QVERIFY(shownWhole(grid, 1, moment));
        // This first save comes from a grid not marked user-sized, so the next open still fits.
        SaveDBGridCol(app, QStringLiteral("TfrmFit"), &grid);
    }
    // Not set by the user: longer data next time is fitted again.
    const QString longer = longName + QStringLiteral("第二营业部");
    {
        TGridDataSet ds;
        TDBGridEh grid;
        open(ds, grid, longer);
        // A layout file now exists, but its widths were not set by the user, so the longer text is
        // fitted again instead of the old width being restored.
        QVERIFY(shownWhole(grid, 0, longer));
        // The user sets a width (dragging a divider marks the grid so).
        SetUserSizedColumns(&grid, true);
        QVERIFY(UserSizedColumns(&grid));
        // 120 is narrower than the longer text, and the next open must still keep it.
        grid.setColumnWidth(0, 120);
        SaveDBGridCol(app, QStringLiteral("TfrmFit"), &grid);
    }
    TGridDataSet ds;
    TDBGridEh grid;
    open(ds, grid, longer);
    // The width comes back as 120 although the data is longer, and the user-sized mark is restored
    // from the file too.
    QCOMPARE(grid.columnWidth(0), 120);
    QVERIFY(UserSizedColumns(&grid));
}

// Each load fits the columns to their titles (never cut, whatever the data)
// and data (a long text up to a cap), without any layout call, until the
// user sets widths.
void TestGrid::everyLoadFitsTitlesAndData()
{
    const QString title = QStringLiteral("调拨入库金额合计");
    // 60 copies of one character, long enough to pass the fitting cap.
    const QString note = QString(60, QChar(0x5907)); // a very long note
    TGridDataSet ds;
    ds.setColumns({{QStringLiteral("a"), title}, {QStringLiteral("b"), QStringLiteral("备注")}});
    const QStringList fields{QStringLiteral("a"), QStringLiteral("b")};
    // The number 1 and a null are narrower than the titles, so the widths here come from the
    // titles.
    ds.loadRows(fields, {{1, QVariant()}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    grid.resize(900, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *h = grid.horizontalHeader();
    // sectionSizeHint is the header's own size for its title.
    QVERIFY(grid.columnWidth(0) >= h->sectionSizeHint(0));
    QVERIFY(grid.columnWidth(0) >= grid.fontMetrics().horizontalAdvance(title));
    // This second load on the same grid has no layout call. Column 0 widens to the 32-digit text,
    // and column 1 stops exactly at MaxFittedWidth.
    ds.loadRows(fields, {{QStringLiteral("12345678901234567890123456789012"), note}});
    QVERIFY(grid.columnWidth(0)
            >= grid.fontMetrics().horizontalAdvance(QStringLiteral("12345678901234567890123456789012")));
    QCOMPARE(grid.columnWidth(1), int(TDBGridEh::MaxFittedWidth));
    // Widths the user set stay through the next load.
    grid.setUserSizedColumns(true);
    grid.setColumnWidth(0, 70);
    ds.loadRows(fields, {{1, QVariant()}});
    QCOMPARE(grid.columnWidth(0), 70);
}

void TestGrid::exportWritesRowsAsShown()
{
    QTemporaryDir dir;
    TGridDataSet ds;
    // The column built with false ("hidden") is left out of the export. The format "0.00" of price
    // must reach the workbook's styles.
    ds.setColumns({{QStringLiteral("code"), QStringLiteral("货品编码")},
                   {QStringLiteral("name"), QStringLiteral("货品名称")},
                   {QStringLiteral("hidden"), QStringLiteral("隐藏"), false},
                   {QStringLiteral("price"), QStringLiteral("单价"), true, QStringLiteral("0.00")},
                   {QStringLiteral("qty"), QStringLiteral("数量")}});
    ds.loadRows({QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("hidden"), QStringLiteral("price"),
                 QStringLiteral("qty")},
                {{QStringLiteral("S00002"), QStringLiteral("螺丝 <M3> & \"钉\""), QStringLiteral("x"), 1.005, 3},
                 {QStringLiteral("S00001"), QStringLiteral("垫片"), QStringLiteral("y"), 12.5, QVariant()}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    // The click sorts by code ascending, so S00001 is exported first.
    grid.clickTitle(0); // rows as shown: sorted by code
    // qty moves to the first visual place, so the exported column order is qty, code, name, price.
    grid.horizontalHeader()->moveSection(4, 0);
    QString written;
    // The name "list" has no extension, so ".xlsx" is appended. The path actually written is
    // returned through written.
    QVERIFY(ExportGridToXls(&grid, dir.filePath(QStringLiteral("list")), QStringLiteral("货品资料管理"), &written));
    QCOMPARE(written, dir.filePath(QStringLiteral("list.xlsx")));
    QString sheet;
    const QList<QStringList> rows = readWorkbook(written, &sheet);
    QCOMPARE(sheet, QStringLiteral("货品资料管理"));
    // One title row plus the two data rows.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringList({"数量", "货品编码", "货品名称", "单价"}));
    // The null qty is written as no cell, and readWorkbook's padding turns it into "". Price 12.5
    // stays 12.5, because its two decimals live only in the cell format.
    QCOMPARE(rows[1], QStringList({"", "S00001", "垫片", "12.5"}));
    // Numbers as numbers, exactly as stored (never rounded half to even on
    // the way: 1.005 stays 1.005), with the column's number format, so that
    // the spreadsheet shows 1.01 as the screen does and keeps the decimals.
    QCOMPARE(rows[2], QStringList({"3", "S00002", "螺丝 <M3> & \"钉\"", "1.005"}));
    // Row 1 after the sort is S00002. Under "0.00", its 1.005 shows on screen as 1.01.
    QCOMPARE(ds.displayText(1, 3), QStringLiteral("1.01"));
    QProcess styles;
    styles.start(QStringLiteral("unzip"), {QStringLiteral("-p"), written, QStringLiteral("xl/styles.xml")});
    QVERIFY(styles.waitForFinished(30000));
    // The styles part must contain the column's format code, checked as raw text.
    QVERIFY(styles.readAllStandardOutput().contains("formatCode=\"0.00\""));
}

void TestGrid::exportKeepsTheStoredNumber()
{
    // A stock value the screen shows as 8.63 (halves away from zero) is
    // 8.625 in the workbook, shown there with "0.00" as 8.63 too.
    QTemporaryDir dir;
    TGridDataSet ds;
    ds.setColumns({{QStringLiteral("v"), QStringLiteral("库存金额"), true, QStringLiteral("0.00")},
                   {QStringLiteral("n"), QStringLiteral("数量"), true, QStringLiteral("0.")}});
    // 0.1 + 0.2 is computed as a double here and does not equal 0.3 exactly.
    ds.loadRows({QStringLiteral("v"), QStringLiteral("n")}, {{8.625, 2.5}, {0.1 + 0.2, -0.5}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    QCOMPARE(ds.displayText(0, 0), QStringLiteral("8.63"));
    QCOMPARE(ds.displayText(0, 1), QStringLiteral("3"));
    QString written;
    QVERIFY(ExportGridToXls(&grid, dir.filePath(QStringLiteral("stock")), QStringLiteral("库存"), &written));
    const QList<QStringList> rows = readWorkbook(written);
    // One title row plus two data rows.
    QCOMPARE(rows.size(), 3);
    // The stored four decimals (0.1 + 0.2 read as a double is 0.3 stored).
    QCOMPARE(rows[1], QStringList({"8.625", "2.5"}));
    QCOMPARE(rows[2], QStringList({"0.3", "-0.5"}));
}

void TestGrid::exportNamesAndSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // ExportFileName appends ".xlsx" unless the name already ends in ".xls" or ".xlsx" in lower
    // case. The check is case-sensitive, so "report.XLS" gets ".xlsx" added.
    QTest::newRow("plain") << "report"
                           << "report.xlsx";
    QTest::newRow("xls kept") << "report.xls"
                              << "report.xls";
    QTest::newRow("xlsx kept") << "report.xlsx"
                               << "report.xlsx";
    QTest::newRow("capital XLS gets another") << "report.XLS"
                                              << "report.XLS.xlsx";
}

void TestGrid::exportNamesAndSheetNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(ExportFileName(name), file);
    QCOMPARE(SanitizeSheetName(QStringLiteral("a[b]:c*d?e/f\\g")), QStringLiteral("a_b__c_d_e_f_g"));
    // A name that is only blanks falls back to "Sheet1".
    QCOMPARE(SanitizeSheetName(QStringLiteral("  ")), QStringLiteral("Sheet1"));
    // The surrounding apostrophes are removed.
    QCOMPARE(SanitizeSheetName(QStringLiteral("'quoted'")), QStringLiteral("quoted"));
    // The name is cut to 31 characters.
    QCOMPARE(SanitizeSheetName(QString(40, QLatin1Char('x'))).size(), 31);
    // A sheet name that needs cleaning still gives a workbook.
    QTemporaryDir dir;
    TGridDataSet ds;
    ds.loadRows({QStringLiteral("a")}, {{1}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    QString sheet;
    // The export goes to dir.filePath(name), and the file named in the row's file column is read
    // back. This checks the naming rule on disk. A null pointer for the written path is accepted.
    QVERIFY(ExportGridToXls(&grid, dir.filePath(name), QStringLiteral("库存[明细]/2024"), nullptr));
    readWorkbook(dir.filePath(file), &sheet);
    // "[", "]" and "/" each become "_", so 库存[明细]/2024 becomes 库存_明细__2024.
    QCOMPARE(sheet, QStringLiteral("库存_明细__2024"));
    // A folder that does not exist: failure, no file.
    QVERIFY(!ExportGridToXls(&grid, dir.filePath(QStringLiteral("no/such/dir/x")), QString()));
}

void TestGrid::fitColumnsUsesGbkWidths()
{
    TGridDataSet ds;
    ds.setColumns({{QStringLiteral("a"), QStringLiteral("AB")}, {QStringLiteral("b"), QStringLiteral("B")}});
    ds.loadRows({QStringLiteral("a"), QStringLiteral("b")},
                {{QStringLiteral("中文字"), QVariant()}, {QStringLiteral(" x "), QVariant()}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    // The current row matters to the fitting: the expected width of column 1 rests on its current
    // value being null.
    grid.setCurrentRow(0);
    FitColumnsToData(&grid);
    // cw is the advance of the digit '0' in the grid's font. Both expected widths are whole
    // multiples of it.
    const int cw = grid.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QCOMPARE(grid.columnWidth(0), (6 + 2) * cw);  // 3 Chinese characters = 6 GBK bytes
    QCOMPARE(grid.columnWidth(1), (10 + 2) * cw); // current value null: starts from 10
}

void TestGrid::findMovesToMatchingRow()
{
    TGridDataSet ds;
    ds.loadRows({QStringLiteral("name")},
                {{QStringLiteral("红色铅笔")}, {QStringLiteral("蓝色钢笔")}, {QStringLiteral("红色钢笔")}});
    TDBGridEh grid;
    grid.setDataSet(&ds);
    grid.setCurrentRow(0);
    // The search starts after the current row: from row 0 the first match is row 1, and then from
    // row 1 it is row 2.
    QVERIFY(grid.findNext(QStringLiteral("钢笔")));
    QCOMPARE(grid.currentRow(), 1);
    QVERIFY(grid.findNext(QStringLiteral("钢笔")));
    QCOMPARE(grid.currentRow(), 2);
    // From row 2 there is no later match, so the search wraps round to row 0.
    QVERIFY(grid.findNext(QStringLiteral("红色"))); // wraps
    QCOMPARE(grid.currentRow(), 0);
    // With no match, findNext returns false and the current row stays where it was.
    QVERIFY(!grid.findNext(QStringLiteral("橡皮")));
    QCOMPARE(grid.currentRow(), 0);
}

void TestGrid::hundredThousandRows()
{
    const int n = 100000;
    QStringList fields{QStringLiteral("SpCode"),  QStringLiteral("SpName"),     QStringLiteral("SpKg"),
                       QStringLiteral("SpPrice"), QStringLiteral("SpOutPrice"), QStringLiteral("InputDate")};
    QList<QVariantList> rows;
    rows.reserve(n);
    const QStringList names{QStringLiteral("螺丝"), QStringLiteral("垫片"), QStringLiteral("轴承"),
                            QStringLiteral("扳手")};
    for (int i = 0; i < n; ++i) {
        // Codes run S000000 to S099999, zero-padded to six digits, so code order follows i. The
        // names cycle through four words with a number appended. Prices lie between 0.0 and 99.9.
        // Months run 01 to 12 and days 01 to 28, so every date is valid.
        rows.append({QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')),
                     names[i % 4] + QString::number(i * 7919 % n), QStringLiteral("M%1").arg(i % 50),
                     (i * 37 % 1000) / 10.0, (i * 53 % 1000) / 10.0,
                     QStringLiteral("2024-%1-%2 10:00:00")
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))});
    }
    TGridDataSet ds;
    QList<TGridColumn> cols;
    for (const QString &f : fields)
        cols.append({f, f});
    // The columns are set before the grid is shown. The rows are loaded after it is exposed, so
    // the timing covers filling a visible grid.
    ds.setColumns(cols);
    TDBGridEh grid;
    grid.setDataSet(&ds);
    grid.resize(1000, 700);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QElapsedTimer t;
    t.start();
    ds.loadRows(fields, rows);
    // processEvents lets queued view work run inside the timed span.
    QCoreApplication::processEvents();
    qInfo("load of %d rows: %lld ms", n, t.elapsed());
    // The view's model must report every loaded row.
    QCOMPARE(grid.model()->rowCount(), n);
    t.restart();
    grid.clickTitle(1);
    QCoreApplication::processEvents();
    qInfo("sort by name: %lld ms", t.elapsed());
    t.restart();
    // A second click on the same title sorts descending.
    grid.clickTitle(1);
    QCoreApplication::processEvents();
    qInfo("sort by name descending: %lld ms", t.elapsed());
    t.restart();
    grid.clickTitle(3);
    QCoreApplication::processEvents();
    qInfo("sort by price: %lld ms", t.elapsed());
    // Price has not been clicked before, so this click sorts it ascending. Only the first and last
    // rows are compared, not the full order.
    QVERIFY(ds.value(0, QStringLiteral("SpPrice")).toDouble() <= ds.value(n - 1, QStringLiteral("SpPrice")).toDouble());
    t.restart();
    QScrollBar *sb = grid.verticalScrollBar();
    for (int step = 0; step < 200; ++step) {
        // The positions are spread evenly from 0 to the maximum; step 199 gives the maximum
        // exactly. repaint paints at once instead of queueing.
        sb->setValue(sb->maximum() * step / 199);
        grid.viewport()->repaint();
    }
    qInfo("200 scroll steps with repaint: %lld ms", t.elapsed());
    t.restart();
    // Here the titles equal the field names, and the default footer kind is used. Column 3 is
    // SpPrice.
    DBGridEhSum(&grid, QStringLiteral("SpPrice,SpOutPrice"));
    QVERIFY(!grid.footerText(3).isEmpty());
    qInfo("footer totals: %lld ms", t.elapsed());
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
