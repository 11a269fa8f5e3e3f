// Reading workbooks that other programs wrote (LibreOffice, openpyxl) and
// text files in their encodings, and the refusals of broken or oversized
// input.
#include "masterdata/sheetreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <xlsxwriter.h>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(KUCUN_TEST_DATA "/import/") + QString::fromUtf8(name);
}

SheetTable firstSheet(const char *name)
{
    const Workbook wb = Workbook::open(fixture(name));
    return wb.sheet(wb.sheetNames().first());
}

QVariant cell(const SheetTable &t, int row, const QString &column)
{
    const int c = int(t.columns.indexOf(column));
    return c < 0 ? QVariant(QStringLiteral("<no column %1>").arg(column)) : t.rows.at(row).at(c);
}

} // namespace

class TestSheetReader : public QObject {
    Q_OBJECT
private slots:
    // The same products written by LibreOffice as .xlsx and .xls: the code
    // column typed as text keeps its zeros, empty cells are null, the row
    // without code is still read (the import skips it).
    void libreOfficeWorkbooks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::newRow("xlsx") << QStringLiteral("products_lo.xlsx") << int(SheetFormat::Xlsx);
        QTest::newRow("xls") << QStringLiteral("products_lo.xls") << int(SheetFormat::Xls);
    }
    void libreOfficeWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        const Workbook wb = Workbook::open(fixture(file.toUtf8().constData()));
        QCOMPARE(int(wb.format()), format);
        QCOMPARE(wb.sheetNames().size(), 1);
        const SheetTable t = wb.sheet(wb.sheetNames().first());
        QCOMPARE(t.columns,
                 (QStringList{QStringLiteral("货品编码"), QStringLiteral("货品条码"), QStringLiteral("货品名称"),
                              QStringLiteral("规格型号"), QStringLiteral("计量单位"), QStringLiteral("出库单价"),
                              QStringLiteral("入库单价"), QStringLiteral("备注")}));
        QCOMPARE(t.rows.size(), 4);
        QCOMPARE(t.sheetRows, (QList<int>{2, 3, 4, 5}));
        QCOMPARE(cell(t, 0, QStringLiteral("货品编码")), QVariant(QStringLiteral("00123")));
        QCOMPARE(SheetCellText(cell(t, 0, QStringLiteral("货品条码"))), QStringLiteral("6901234567890"));
        QCOMPARE(cell(t, 0, QStringLiteral("计量单位")), QVariant(QStringLiteral(" 把 ")));
        QCOMPARE(cell(t, 0, QStringLiteral("出库单价")).toDouble(), 7.1);
        QVERIFY(cell(t, 1, QStringLiteral("出库单价")).isNull());
        QVERIFY(cell(t, 2, QStringLiteral("货品编码")).isNull());
        QCOMPARE(cell(t, 3, QStringLiteral("入库单价")).toDouble(), 8.25);
    }

    // Typed cells as openpyxl writes them (inline strings): numbers, dates,
    // date-times and booleans keep their kind; two sheets in order.
    void typedCells()
    {
        const Workbook wb = Workbook::open(fixture("products_typed.xlsx"));
        QCOMPARE(wb.sheetNames(), (QStringList{QStringLiteral("货品"), QStringLiteral("第二页")}));
        const SheetTable t = wb.sheet(QStringLiteral("货品"));
        QCOMPARE(cell(t, 0, QStringLiteral("货品编码")), QVariant(QStringLiteral("00123")));
        QCOMPARE(cell(t, 1, QStringLiteral("货品编码")).typeId(), QMetaType::Double);
        QCOMPARE(SheetCellText(cell(t, 1, QStringLiteral("货品编码"))), QStringLiteral("1001"));
        QCOMPARE(SheetCellText(cell(t, 1, QStringLiteral("货品条码"))), QStringLiteral("6901234567891"));
        QCOMPARE(cell(t, 0, QStringLiteral("入库单价")), QVariant(QStringLiteral(" 6 ")));
        QCOMPARE(cell(t, 0, QStringLiteral("日期")), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(cell(t, 1, QStringLiteral("日期")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
        QCOMPARE(cell(t, 0, QStringLiteral("是否")), QVariant(true));
        QCOMPARE(SheetCellText(cell(t, 1, QStringLiteral("是否"))), QStringLiteral("FALSE"));
        const SheetTable t2 = wb.sheet(QStringLiteral("第二页"));
        QCOMPARE(t2.rows.size(), 1);
        QCOMPARE(cell(t2, 0, QStringLiteral("名称")), QVariant(QStringLiteral("甲")));
    }

    // Formulas give the value LibreOffice computed and stored.
    void formulasGiveCachedValues()
    {
        const SheetTable t = firstSheet("formulas.xlsx");
        QCOMPARE(cell(t, 0, QStringLiteral("出库单价")).toDouble(), 7.0);
        QCOMPARE(cell(t, 0, QStringLiteral("入库单价")), QVariant(QStringLiteral("x")));
        QCOMPARE(cell(t, 1, QStringLiteral("货品名称")), QVariant(QStringLiteral("名称")));
    }

    // Formula cells of a workbook LibreOffice saved, as .xls and as .xlsx:
    // the result stored with each formula (a number, a text, an error), the
    // same from both formats.
    void formulaResultsStoredByLibreOffice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "products_formulas_lo.xls";
        QTest::newRow("xlsx") << "products_formulas_lo.xlsx";
    }
    void formulaResultsStoredByLibreOffice()
    {
        QFETCH(QString, file);
        const SheetTable t = firstSheet(file.toUtf8().constData());
        QCOMPARE(t.rows.size(), 5);
        QCOMPARE(cell(t, 0, QStringLiteral("出库单价")), QVariant(13.0));                 // =G2*1.3
        QCOMPARE(cell(t, 1, QStringLiteral("货品编码")), QVariant(QStringLiteral("F2"))); // ="F"&"2"
        QCOMPARE(cell(t, 2, QStringLiteral("货品名称")), QVariant(QStringLiteral("名称")));
        QCOMPARE(cell(t, 2, QStringLiteral("出库单价")), QVariant(2.3333));
        QCOMPARE(cell(t, 2, QStringLiteral("备注")), QVariant(QStringLiteral("备注")));
        const QVariant error = cell(t, 3, QStringLiteral("出库单价")); // =1/0
        QVERIFY(IsSheetNoValue(error));
        QCOMPARE(SheetCellText(error), QStringLiteral("#DIV/0!"));
        QCOMPARE(cell(t, 4, QStringLiteral("出库单价")), QVariant(3.0));
        QCOMPARE(t.sheetRows, (QList<int>{2, 3, 4, 5, 6}));
    }

    // openpyxl writes formulas without any result: each such cell is a cell
    // without a value; the workbook, its other cells and its other sheet
    // read normally.
    void formulasWithoutResults()
    {
        const Workbook wb = Workbook::open(fixture("products_formulas_openpyxl.xlsx"));
        QCOMPARE(wb.sheetNames(), (QStringList{QStringLiteral("货品"), QStringLiteral("第二页")}));
        const SheetTable t = wb.sheet(QStringLiteral("货品"));
        QCOMPARE(t.rows.size(), 5);
        QVERIFY(IsSheetNoValue(cell(t, 0, QStringLiteral("出库单价"))));
        QCOMPARE(SheetCellText(cell(t, 0, QStringLiteral("出库单价"))), QStringLiteral("（公式无结果）"));
        QCOMPARE(cell(t, 0, QStringLiteral("入库单价")), QVariant(10.0));
        QVERIFY(IsSheetNoValue(cell(t, 1, QStringLiteral("货品编码"))));
        QCOMPARE(cell(t, 1, QStringLiteral("货品名称")), QVariant(QStringLiteral("公式编码")));
        QCOMPARE(cell(t, 4, QStringLiteral("货品编码")), QVariant(QStringLiteral("F5")));
        const SheetTable t2 = wb.sheet(QStringLiteral("第二页"));
        QCOMPARE(cell(t2, 0, QStringLiteral("名称")), QVariant(QStringLiteral("甲")));
    }

    // Dates in an .xls by LibreOffice come through libfreexl as dates.
    void xlsDates()
    {
        const SheetTable t = firstSheet("employees_lo.xls");
        QCOMPARE(cell(t, 0, QStringLiteral("入职日期")), QVariant(QDate(2020, 1, 15)));
        QCOMPARE(cell(t, 1, QStringLiteral("入职日期")), QVariant(QStringLiteral("2021/2/3")));
        QVERIFY(cell(t, 2, QStringLiteral("入职日期")).isNull());
    }

    // The same text file as UTF-8 with BOM and as GBK: quoted separators,
    // doubled quotes and line breaks inside quotes.
    void textFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("utf8-bom") << QStringLiteral("partners_bom.csv");
        QTest::newRow("gbk") << QStringLiteral("partners_gbk.csv");
    }
    void textFiles()
    {
        QFETCH(QString, file);
        const SheetTable t = firstSheet(file.toUtf8().constData());
        QCOMPARE(t.columns, (QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("联系人"),
                                         QStringLiteral("备注")}));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(cell(t, 0, QStringLiteral("名称")), QVariant(QStringLiteral("逗号,公司")));
        QCOMPARE(cell(t, 0, QStringLiteral("备注")), QVariant(QStringLiteral("两行\n备注")));
        QCOMPARE(cell(t, 1, QStringLiteral("名称")), QVariant(QStringLiteral("引号\"公司")));
        QCOMPARE(t.sheetRows, (QList<int>{2, 3}));
    }

    // Plain UTF-8 without BOM, tab separated, with CR LF.
    void utf8WithoutBom()
    {
        const QByteArray bytes = QStringLiteral("工号\t姓名\r\nE1\t张三\r\n\r\nE2\t李四").toUtf8();
        const Workbook wb = Workbook::fromBytes(bytes, QStringLiteral("/tmp/职员.csv"));
        QCOMPARE(wb.sheetNames(), QStringList{QStringLiteral("职员")});
        const SheetTable t = wb.sheet(QStringLiteral("职员"));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.sheetRows, (QList<int>{2, 4}));
        QCOMPARE(cell(t, 1, QStringLiteral("姓名")), QVariant(QStringLiteral("李四")));
    }

    // A table laid out from the second column starts there: its first
    // column is the code, not an empty column.
    void tableNotInColumnA()
    {
        const Workbook wb =
            Workbook::fromBytes(QStringLiteral(",,\n,编码,名称\n,K1,甲\n,,乙\n").toUtf8(), QStringLiteral("b.csv"));
        const SheetTable t = wb.sheet(wb.sheetNames().first());
        QCOMPARE(t.columns, (QStringList{QStringLiteral("编码"), QStringLiteral("名称")}));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.rows.at(0), (QVariantList{QStringLiteral("K1"), QStringLiteral("甲")}));
        QVERIFY(t.rows.at(1).at(0).isNull());
        QCOMPARE(t.sheetRows, (QList<int>{3, 4}));
    }

    // Broken, empty and hostile files: a clear message, never a crash.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty file") << QStringLiteral("empty.xlsx") << QStringLiteral("文件是空的");
        QTest::newRow("truncated zip") << QStringLiteral("truncated.xlsx") << QStringLiteral("文件已损坏");
        QTest::newRow("broken xls") << QStringLiteral("garbage.xls") << QStringLiteral("文件已损坏");
        // A byte inserted into a LibreOffice .xls by the reader fuzzer: every
        // sector moves by one and the directory names claim 5632 bytes, which
        // made libfreexl read far past its copy of the entry.
        QTest::newRow("xls directory names past their field")
            << QStringLiteral("fuzzed_dirname.xls") << QStringLiteral("文件已损坏");
        // The same LibreOffice .xls with only the root entry's name length set
        // to 66, one character more than the field holds.
        QTest::newRow("xls directory name of 66 bytes")
            << QStringLiteral("dirname66.xls") << QStringLiteral("文件已损坏");
        // Three bytes dropped from a LibreOffice .xls by the reader fuzzer: the
        // header now places the directory far beyond the end of the file,
        // which libfreexl parsed from an unfilled buffer.
        QTest::newRow("xls directory beyond the end of the file")
            << QStringLiteral("fuzzed_dirstart.xls") << QStringLiteral("文件已损坏");
        QTest::newRow("no sheets") << QStringLiteral("nosheets.xlsx") << QStringLiteral("没有工作表");
        QTest::newRow("NUL bytes") << QStringLiteral("nul.csv") << QStringLiteral("NUL");
        QTest::newRow("huge cell") << QStringLiteral("longcell.xlsx") << QStringLiteral("32767");
        QTest::newRow("missing file") << QStringLiteral("does-not-exist.xlsx") << QStringLiteral("无法打开文件");
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        try {
            const Workbook wb = Workbook::open(fixture(file.toUtf8().constData()));
            wb.sheet(wb.sheetNames().first());
            QFAIL("no error");
        } catch (const SheetError &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }

    // A sheet without rows is an empty table, not an error.
    void emptySheet()
    {
        const SheetTable t = firstSheet("emptysheet.xlsx");
        QVERIFY(t.columns.isEmpty());
        QVERIFY(t.rows.isEmpty());
    }

    // A sheet filled to Excel's last row is refused early with a message.
    void allRowsOfASheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.xlsx"));
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        opt.tmpdir = nullptr;
        lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &opt);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        worksheet_write_string(ws, 0, 0, "编码", nullptr);
        for (lxw_row_t r = 1; r < 1048576; ++r)
            worksheet_write_number(ws, r, 0, double(r), nullptr);
        QCOMPARE(int(workbook_close(wb)), int(LXW_NO_ERROR));
        try {
            const Workbook book = Workbook::open(path);
            book.sheet(book.sheetNames().first());
            QFAIL("no error");
        } catch (const SheetError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("超过 200000 行")), qPrintable(e.message()));
        }
    }

    void cellTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << QVariant(1001.0) << QStringLiteral("1001");
        QTest::newRow("barcode") << QVariant(6901234567890.0) << QStringLiteral("6901234567890");
        QTest::newRow("decimal") << QVariant(7.1) << QStringLiteral("7.1");
        QTest::newRow("negative") << QVariant(-0.25) << QStringLiteral("-0.25");
        QTest::newRow("date") << QVariant(QDate(2024, 1, 2)) << QStringLiteral("2024-01-02");
        QTest::newRow("null") << QVariant() << QString();
    }
    void cellTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(SheetCellText(value), text);
    }

    void serialDates()
    {
        QCOMPARE(SheetSerialDateTime(45356, false).date(), QDate(2024, 3, 5));
        QCOMPARE(SheetSerialDateTime(1, false).date(), QDate(1900, 1, 1));
        QCOMPARE(SheetSerialDateTime(61, false).date(), QDate(1900, 3, 1));
        QCOMPARE(SheetSerialDateTime(0, true).date(), QDate(1904, 1, 1));
        QCOMPARE(SheetSerialDateTime(45356.5, false).time(), QTime(12, 0));
        QVERIFY(!SheetSerialDateTime(-1, false).isValid());
        QVERIFY(!SheetSerialDateTime(1e9, false).isValid());
    }
};

QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_sheetreader.moc"
