// Import of products, partners and employees from workbooks other programs
// wrote, on both engines: what is stored, the rows skipped, the dry run's
// findings, and that a stop or failure leaves nothing behind.
#include "masterdata/productclasses.h"
#include "masterdata/spreadsheetimport.h"
#include "foundation/pinyin.h"

#include "testdb.h"

#include <QTest>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(KUCUN_TEST_DATA "/import/") + name;
}

// Opens the workbook from the import fixture folder and returns the sheet with the given name, or
// the first sheet when no name is given.
SheetTable sheetOf(const QString &file, const QString &sheet = QString())
{
    const Workbook wb = Workbook::open(fixture(file));
    return wb.sheet(sheet.isEmpty() ? wb.sheetNames().first() : sheet);
}

// Inserts a product category and returns its ID, read back as the highest MainID. This relies on
// the new row getting the largest ID in the table.
int addClass(Tdm &dm, const QString &name)
{
    InsertClass(dm, QStringLiteral("ZlSpClass"), 0, name);
    return dm.scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass")).toInt();
}

// Starts from the column mapping that DefaultImportMapping derives from the sheet's headers. It
// then fixes the two targets that take one value for every row: the category ID and the state,
// which is "启用" unless a caller passes another.
ImportMapping productMapping(const SheetTable &t, int classId, const QString &state = QStringLiteral("启用"))
{
    ImportMapping m = DefaultImportMapping(ImportKind::Products, t.columns);
    m.values.insert(QStringLiteral("SpClass"), QString::number(classId));
    m.values.insert(QStringLiteral("SpState"), state);
    return m;
}

// The argument is appended to the SQL as it stands, so a caller can pass a table followed by a
// WHERE clause, as badDate does.
int count(Tdm &dm, const QString &table)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Binds the key to :k and returns the first matching row. When nothing matches it returns an empty
// map, so a later value() gives an invalid QVariant and the comparison fails without a crash.
QVariantMap row(Tdm &dm, const QString &sql, const QString &key)
{
    const auto rows = dm.rows(sql, {{QStringLiteral(":k"), key}});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Maps SQL NULL to -1, so a check for 0.0 tells a stored zero apart from a NULL column.
double num(const QVariant &v)
{
    return v.isNull() ? -1 : v.toDouble();
}

// Rows "network" and "file": every file on both engines.
void addEnginesAndFiles(std::initializer_list<const char *> files)
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("file");
    for (bool net : {false, true}) {
        for (const char *f : files)
            QTest::addRow("%s %s", net ? "postgres" : "sqlite", f) << net << QString::fromLatin1(f);
    }
}

} // namespace

class TestSpreadsheetImport : public QObject {
    Q_OBJECT
private slots:
    // Products from LibreOffice's .xlsx and .xls: the row without a code in
    // the first column is skipped, empty prices are 0, barcode, specification
    // and unit are stored untrimmed, the note trimmed, every row gets the
    // chosen category and state.
    void productsFromLibreOffice_data() { addEnginesAndFiles({"products_lo.xlsx", "products_lo.xls"}); }
    void productsFromLibreOffice()
    {
        QFETCH(bool, network);
        QFETCH(QString, file);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const int cls = addClass(dm, QStringLiteral("五金"));
        // Counts are taken before the import because the account may already hold products, and
        // every check below is made against this delta.
        const int before = count(dm, QStringLiteral("ZlSpInfo"));
        const SheetTable t = sheetOf(file);
        // "停用" is not the mapping's default state, so finding it stored proves the chosen value is
        // written.
        const ImportResult r = RunImport(dm, ImportKind::Products, t, productMapping(t, cls, QStringLiteral("停用")));
        QCOMPARE(int(r.status), int(ImportResult::Done));
        // Three stored plus one skipped accounts for the four data rows in the fixture.
        QCOMPARE(r.stored, 3);
        QCOMPARE(r.skipped, 1);
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before + 3);

        const QString sql = QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode=:k");
        // The code "00123" keeps its leading zeros, which a numeric reading of the cell would
        // lose.
        QVariantMap p = row(dm, sql, QStringLiteral("00123"));
        // Row keys are read in lower case on both engines.
        QCOMPARE(p.value(QStringLiteral("spname")).toString(), QStringLiteral("螺丝刀"));
        QCOMPARE(p.value(QStringLiteral("spsn")).toString(), QStringLiteral("6901234567890"));
        QCOMPARE(p.value(QStringLiteral("spkg")).toString(), QStringLiteral("十字 6mm"));
        // The unit is stored with its surrounding spaces, while the note in row S0003 is trimmed
        // (see the last check).
        QCOMPARE(p.value(QStringLiteral("spdw")).toString(), QStringLiteral(" 把 "));
        QCOMPARE(num(p.value(QStringLiteral("spoutprice"))), 7.1);
        QCOMPARE(num(p.value(QStringLiteral("spprice"))), 5.5);
        QCOMPARE(p.value(QStringLiteral("spclass")).toInt(), cls);
        QCOMPARE(p.value(QStringLiteral("spstate")).toString(), QStringLiteral("停用"));
        // The current user is recorded as the operator of each imported row.
        QCOMPARE(p.value(QStringLiteral("operman")).toString(), dm.vars().CurUserName);
        // The pinyin code as the product editor fills it: a pinyin search
        // finds imported products at once.
        QCOMPARE(p.value(QStringLiteral("imcode")).toString(), GetPYCode(QStringLiteral("螺丝刀")));
        // Pinning the literal "LSD" as well makes any change in GetPYCode's output show up here,
        // not only a mismatch between the import and the editor.
        QCOMPARE(p.value(QStringLiteral("imcode")).toString(), QStringLiteral("LSD"));
        QVERIFY(!p.value(QStringLiteral("inputdate")).isNull());

        p = row(dm, sql, QStringLiteral("S0002"));
        // An empty price cell is stored as 0, not NULL; a NULL would read as -1 through num.
        QCOMPARE(num(p.value(QStringLiteral("spoutprice"))), 0.0);
        QCOMPARE(num(p.value(QStringLiteral("spprice"))), 0.0);
        // An empty note cell, unlike an empty price, stays NULL.
        QVERIFY(p.value(QStringLiteral("spnote")).isNull());
        QCOMPARE(p.value(QStringLiteral("spclass")).toInt(), cls);
        p = row(dm, sql, QStringLiteral("S0003"));
        QCOMPARE(p.value(QStringLiteral("spnote")).toString(), QStringLiteral("备注两边有空格"));
    }

    // Cells as users mean them: a text code keeps its zeros, a numeric code
    // is stored as written, numbers typed as text are prices.
    void typedCells_data() { testdb::addEngines(); }
    void typedCells()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const int cls = addClass(dm, QStringLiteral("工具"));
        // The sheet is picked by name, not by position.
        const SheetTable t = sheetOf(QStringLiteral("products_typed.xlsx"), QStringLiteral("货品"));
        const ImportResult r = RunImport(dm, ImportKind::Products, t, productMapping(t, cls));
        QCOMPARE(int(r.status), int(ImportResult::Done));
        QCOMPARE(r.stored, 3);
        const QString sql = QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode=:k");
        QCOMPARE(num(row(dm, sql, QStringLiteral("00123")).value(QStringLiteral("spoutprice"))), 7.1);
        // A price typed as text is read as a number, here 6.0.
        QCOMPARE(num(row(dm, sql, QStringLiteral("00123")).value(QStringLiteral("spprice"))), 6.0);
        // A code held in a numeric cell is stored as written, "1001" rather than a decimal form.
        const QVariantMap p = row(dm, sql, QStringLiteral("1001"));
        QCOMPARE(p.value(QStringLiteral("spsn")).toString(), QStringLiteral("6901234567891"));
        QCOMPARE(num(p.value(QStringLiteral("spoutprice"))), 12.5);
        QCOMPARE(row(dm, sql, QStringLiteral("S-3")).value(QStringLiteral("spname")).toString(),
                 QStringLiteral("钳子"));
    }

    // The dry run finds every bad row; the import then fails with the first
    // one named by row and column (or stops with the empty-name warning) and
    // stores nothing, not even the good rows before it.
    void badRowsStoreNothing_data() { testdb::addEngines(); }
    void badRowsStoreNothing()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const int cls = addClass(dm, QStringLiteral("杂项"));
        const int before = count(dm, QStringLiteral("ZlSpInfo"));

        SheetTable t = sheetOf(QStringLiteral("products_bad.xlsx"));
        const ImportMapping m = productMapping(t, cls);
        // The dry run collects every problem instead of stopping at the first. Each problem is
        // formatted as "sheet-row label reason", where the header is sheet row 1 and the first
        // data row is row 2.
        const QList<ImportProblem> problems = DryRunImport(dm, ImportKind::Products, t, m);
        QStringList found;
        for (const ImportProblem &p : problems)
            found << QStringLiteral("%1 %2 %3").arg(p.sheetRow).arg(p.label, p.reason);
        // Rows 3, 4 and 5 each carry one problem. The duplicate on row 5 points back to the code
        // on row 2, the first data row.
        QCOMPARE(found, (QStringList{QStringLiteral("3 出库单价 不是有效的数值"),
                                     QStringLiteral("4 货品名称 超过 50 个字符（有 60 个）"),
                                     QStringLiteral("5 货品编码 与第2行的编码重复")}));
        // The real import reports only the first problem, the one on row 3. The check uses
        // startsWith because the message may go on after that sentence.
        ImportResult r = RunImport(dm, ImportKind::Products, t, m);
        QCOMPARE(int(r.status), int(ImportResult::Failed));
        QVERIFY2(r.message.startsWith(QStringLiteral("第3行“出库单价”列的值“abc”不是有效的数值。")),
                 qPrintable(r.message));
        // Row 2 is valid but is not stored either, so a failure leaves the table as it was.
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);

        // The mapping is rebuilt because this workbook has its own columns.
        t = sheetOf(QStringLiteral("products_noname.xlsx"));
        r = RunImport(dm, ImportKind::Products, t, productMapping(t, cls));
        // An empty product name gives Stopped, with a fixed warning, rather than Failed with a row
        // reference.
        QCOMPARE(int(r.status), int(ImportResult::Stopped));
        QCOMPARE(r.message, QStringLiteral("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。"));
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);
    }

    // A code already in the table, whatever its case, fails the import.
    void existingCode_data() { testdb::addEngines(); }
    void existingCode()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const int cls = addClass(dm, QStringLiteral("杂项"));
        // The seeded code is lower case, while the sheet holds "S0002" on sheet row 3, so the
        // lookup ignores case. The row before it, "00123", is not stored either.
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName) VALUES ('s0002', '旧')")).finish();
        const int before = count(dm, QStringLiteral("ZlSpInfo"));
        const SheetTable t = sheetOf(QStringLiteral("products_lo.xlsx"));
        const ImportResult r = RunImport(dm, ImportKind::Products, t, productMapping(t, cls));
        QCOMPARE(int(r.status), int(ImportResult::Failed));
        QVERIFY2(r.message.contains(QStringLiteral("第3行")) && r.message.contains(QStringLiteral("已存在")),
                 qPrintable(r.message));
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);
    }

    // Every choice is checked in the dialog's order before anything else.
    void missingChoices()
    {
        // Runs without a database; only the mapping is checked.
        const SheetTable t = sheetOf(QStringLiteral("products_lo.xlsx"));
        ImportMapping m;
        QString box;
        // An empty mapping fails on the product code first. The name of the combo box to focus is
        // returned through the last argument.
        QCOMPARE(CheckImportMapping(ImportKind::Products, t, m, nullptr, &box),
                 QStringLiteral("请选择商品编码对应的EXCEL列。"));
        QCOMPARE(box, QStringLiteral("cbbSpCode"));
        // Each entry adds one target and expects the message for the next missing one. The final
        // empty string means the mapping is complete.
        const QList<QPair<QString, QString>> steps{
            {QStringLiteral("SpCode"), QStringLiteral("请选择商品条码对应的EXCEL列。")},
            {QStringLiteral("SpSn"), QStringLiteral("请选择商品名称对应的EXCEL列。")},
            {QStringLiteral("SpName"), QStringLiteral("请选择商品规格对应的EXCEL列。")},
            {QStringLiteral("SpKg"), QStringLiteral("请选择商品类别，如果没有商品类别请在商品资料中新增。")},
            {QStringLiteral("SpClass"), QStringLiteral("请选择商品单位对应的EXCEL列。")},
            {QStringLiteral("SpDw"), QStringLiteral("请选择商品送货单价对应的EXCEL列。")},
            {QStringLiteral("SpOutPrice"), QStringLiteral("请选择商品的入库价对应的EXCEL列。")},
            {QStringLiteral("SpPrice"), QStringLiteral("请选择商品备注对应的EXCEL列。")},
            {QStringLiteral("SpNote"), QStringLiteral("请选择商品的使用状态。")},
            {QStringLiteral("SpState"), QString()},
        };
        const ImportMapping all = DefaultImportMapping(ImportKind::Products, t.columns);
        for (const auto &[target, next] : steps) {
            // Category and state are constant values kept in m.values; every other target is a
            // sheet column copied from the default mapping.
            if (target == QLatin1String("SpClass"))
                m.values.insert(target, QStringLiteral("1"));
            else if (target == QLatin1String("SpState"))
                m.values.insert(target, QStringLiteral("启用"));
            else
                m.columns.insert(target, all.columns.value(target));
            QCOMPARE(CheckImportMapping(ImportKind::Products, t, m), next);
        }
        // A state outside the allowed list is rejected even though every other choice is filled
        // in.
        m.values.insert(QStringLiteral("SpState"), QStringLiteral("作废"));
        QVERIFY(CheckImportMapping(ImportKind::Products, t, m).contains(QStringLiteral("只能是启用、停用")));
    }

    // Partners: constant kind and balances, optional columns left out are
    // stored empty, a phone number cell becomes its digits; text files in
    // both encodings give the same rows.
    void partners_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("file");
        // Builds the same row layout as addEnginesAndFiles, over three files.
        for (bool net : {false, true}) {
            for (const char *f : {"partners.xlsx", "partners_bom.csv", "partners_gbk.csv"})
                QTest::addRow("%s %s", net ? "postgres" : "sqlite", f) << net << QString::fromLatin1(f);
        }
    }
    void partners()
    {
        QFETCH(bool, network);
        QFETCH(QString, file);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const SheetTable t = sheetOf(file);
        ImportMapping m = DefaultImportMapping(ImportKind::Partners, t.columns);
        // For partners the default mapping already sets the state, so no value is added here.
        QCOMPARE(m.values.value(QStringLiteral("CusState")), QStringLiteral("启用"));
        const ImportResult r = RunImport(dm, ImportKind::Partners, t, m);
        QCOMPARE(int(r.status), int(ImportResult::Done));
        QCOMPARE(r.stored, 2);
        const QString sql = QStringLiteral("SELECT * FROM ZlCustom WHERE CusCode=:k");
        // The .xlsx fixture holds different partners from the two CSV files. The CSV files are
        // checked against each other: a UTF-8 file with a byte order mark and a GBK file must give
        // the same rows.
        if (file.endsWith(QLatin1String(".xlsx"))) {
            const QVariantMap p = row(dm, sql, QStringLiteral("K0002"));
            QCOMPARE(p.value(QStringLiteral("cusname")).toString(), QStringLiteral("北方建材"));
            // The phone cell is stored as its plain digits.
            QCOMPARE(p.value(QStringLiteral("cusphone")).toString(), QStringLiteral("13800138000"));
            // toString() turns NULL and '' alike into an empty string, so an unmapped column
            // passes either way.
            QCOMPARE(p.value(QStringLiteral("cusman")).toString(), QString());
            QCOMPARE(p.value(QStringLiteral("cusnote")).toString(), QStringLiteral("大客户"));
            QCOMPARE(p.value(QStringLiteral("custype")).toString(), QStringLiteral("我的客户"));
            // Balances are set to 0, not left NULL; a NULL would read as -1 through num.
            QCOMPARE(num(p.value(QStringLiteral("ysmoney"))), 0.0);
            QCOMPARE(num(p.value(QStringLiteral("yfmoney"))), 0.0);
            QCOMPARE(p.value(QStringLiteral("cusstate")).toString(), QStringLiteral("启用"));
            QCOMPARE(row(dm, sql, QStringLiteral("K0001")).value(QStringLiteral("cusaccno")).toString(),
                     QStringLiteral("6222"));
        } else {
            // A comma and a double quote inside quoted CSV fields survive as part of the name.
            QCOMPARE(row(dm, sql, QStringLiteral("K0101")).value(QStringLiteral("cusname")).toString(),
                     QStringLiteral("逗号,公司"));
            QCOMPARE(row(dm, sql, QStringLiteral("K0102")).value(QStringLiteral("cusname")).toString(),
                     QStringLiteral("引号\"公司"));
            QCOMPARE(row(dm, sql, QStringLiteral("K0101")).value(QStringLiteral("cusaddr")).toString(), QString());
        }
    }

    // Employees: dates from date cells, text dates and empty cells; the sex
    // and state chosen are shared by all rows.
    void employees_data() { addEnginesAndFiles({"employees.xlsx", "employees_lo.xls"}); }
    void employees()
    {
        QFETCH(bool, network);
        QFETCH(QString, file);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const SheetTable t = sheetOf(file);
        ImportMapping m = DefaultImportMapping(ImportKind::Employees, t.columns);
        // Sex and state are mapping values, so all three rows get "女性" and "离职".
        m.values.insert(QStringLiteral("EmpSex"), QStringLiteral("女性"));
        m.values.insert(QStringLiteral("EmpState"), QStringLiteral("离职"));
        const ImportResult r = RunImport(dm, ImportKind::Employees, t, m);
        QCOMPARE(int(r.status), int(ImportResult::Done));
        QCOMPARE(r.stored, 3);
        // The dialect renders EmpInDate as text, so the same yyyy-MM-dd comparison works on both
        // engines.
        const auto rows = dm.rows(QStringLiteral("SELECT EmpCode, %1 AS d, EmpSex, EmpState, EmpPhone FROM ZlEmployee "
                                                 "WHERE EmpCode IN ('E0001','E0002','E0003') ORDER BY EmpCode")
                                      .arg(dm.dialect().dateText(QStringLiteral("EmpInDate"))));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).value(QStringLiteral("d")).toString(), QStringLiteral("2020-01-15"));
        QCOMPARE(rows.at(1).value(QStringLiteral("d")).toString(), QStringLiteral("2021-02-03"));
        // The third employee's empty date cell gives empty date text.
        QVERIFY(rows.at(2).value(QStringLiteral("d")).toString().isEmpty());
        for (const auto &e : rows) {
            QCOMPARE(e.value(QStringLiteral("empsex")).toString(), QStringLiteral("女性"));
            QCOMPARE(e.value(QStringLiteral("empstate")).toString(), QStringLiteral("离职"));
        }
        QCOMPARE(rows.at(0).value(QStringLiteral("empphone")).toString(), QStringLiteral("13900000000"));
    }

    // Formula cells of a LibreOffice workbook (.xls and .xlsx) import with
    // the results stored with them; a formula whose result is an error is
    // named by the dry run, and nothing is stored until it is mended.
    void formulasFromLibreOffice_data()
    {
        addEnginesAndFiles({"products_formulas_lo.xls", "products_formulas_lo.xlsx"});
    }
    void formulasFromLibreOffice()
    {
        QFETCH(bool, network);
        QFETCH(QString, file);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const int cls = addClass(dm, QStringLiteral("五金"));
        const int before = count(dm, QStringLiteral("ZlSpInfo"));
        // Not const, because a row is removed below.
        SheetTable t = sheetOf(file);
        const ImportMapping m = productMapping(t, cls);
        const QList<ImportProblem> problems = DryRunImport(dm, ImportKind::Products, t, m);
        QCOMPARE(problems.size(), 1);
        // Only the row whose formula result is the error value is reported; the other formula
        // cells carry valid results.
        QCOMPARE(problems.first().describe(), QStringLiteral("第5行“出库单价”列是公式，计算结果是错误值“#DIV/0!”。"));
        ImportResult r = RunImport(dm, ImportKind::Products, t, m);
        QCOMPARE(int(r.status), int(ImportResult::Failed));
        // Because of that one error, none of the rows are stored.
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);

        // Without that row the others are stored with their formulas' results.
        t.rows.removeAt(3);
        t.sheetRows.removeAt(3);
        r = RunImport(dm, ImportKind::Products, t, m);
        QCOMPARE(int(r.status), int(ImportResult::Done));
        // The four remaining rows are all stored.
        QCOMPARE(r.stored, 4);
        const QString sql = QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode=:k");
        QCOMPARE(num(row(dm, sql, QStringLiteral("F1")).value(QStringLiteral("spoutprice"))), 13.0);
        QCOMPARE(row(dm, sql, QStringLiteral("F2")).value(QStringLiteral("spname")).toString(),
                 QStringLiteral("公式编码"));
        const QVariantMap f3 = row(dm, sql, QStringLiteral("F3"));
        QCOMPARE(f3.value(QStringLiteral("spname")).toString(), QStringLiteral("名称"));
        // The pinyin code is built from the name the formula produced.
        QCOMPARE(f3.value(QStringLiteral("imcode")).toString(), QStringLiteral("MC"));
        // QCOMPARE on doubles uses fuzzy comparison, so the stored value must equal 2.3333 to
        // about twelve digits, not a longer fraction.
        QCOMPARE(num(f3.value(QStringLiteral("spoutprice"))), 2.3333);
        QCOMPARE(f3.value(QStringLiteral("spnote")).toString(), QStringLiteral("备注"));
    }

    // A workbook whose formulas hold no results (openpyxl): the dry run
    // names every such cell, the rows are not imported (never a 0 price or
    // a dropped row), and nothing is stored.
    void formulasWithoutResults_data() { testdb::addEngines(); }
    void formulasWithoutResults()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const int cls = addClass(dm, QStringLiteral("五金"));
        const int before = count(dm, QStringLiteral("ZlSpInfo"));
        const SheetTable t = sheetOf(QStringLiteral("products_formulas_openpyxl.xlsx"), QStringLiteral("货品"));
        const ImportMapping m = productMapping(t, cls);
        QStringList found;
        // Every formula cell without a saved result is listed; row 4 alone has three.
        for (const ImportProblem &p : DryRunImport(dm, ImportKind::Products, t, m))
            found << p.describe();
        const QString noResult =
            QStringLiteral("列是公式，文件中没有保存它的计算结果（请用EXCEL或WPS打开后保存，再导入）。");
        QCOMPARE(found, (QStringList{
                            QStringLiteral("第2行“出库单价”") + noResult, QStringLiteral("第3行“货品编码”") + noResult,
                            QStringLiteral("第4行“货品名称”") + noResult, QStringLiteral("第4行“出库单价”") + noResult,
                            QStringLiteral("第4行“备注”") + noResult, QStringLiteral("第5行“出库单价”") + noResult}));
        const ImportResult r = RunImport(dm, ImportKind::Products, t, m);
        QCOMPARE(int(r.status), int(ImportResult::Failed));
        // No row is skipped: a row whose code is a formula with no saved result is not treated as
        // a row without a code.
        QCOMPARE(r.skipped, 0);
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);
    }

    // A Chinese date typed as text, "2023年7月1日", is an entry date.
    void chineseDates_data() { testdb::addEngines(); }
    void chineseDates()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        const SheetTable t = sheetOf(QStringLiteral("employees_cndate.xlsx"));
        ImportMapping m = DefaultImportMapping(ImportKind::Employees, t.columns);
        const ImportResult r = RunImport(dm, ImportKind::Employees, t, m);
        // The message is printed when the status check fails.
        QVERIFY2(r.status == ImportResult::Done, qPrintable(r.message));
        const auto rows = dm.rows(QStringLiteral("SELECT EmpCode, %1 AS d, IMCode FROM ZlEmployee WHERE EmpCode IN "
                                                 "('E0101','E0102') ORDER BY EmpCode")
                                      .arg(dm.dialect().dateText(QStringLiteral("EmpInDate"))));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(QStringLiteral("d")).toString(), QStringLiteral("2023-07-01"));
        QCOMPARE(rows.at(1).value(QStringLiteral("d")).toString(), QStringLiteral("2023-12-31"));
        // Employees get a pinyin code from the name, as products do.
        QCOMPARE(rows.at(0).value(QStringLiteral("imcode")).toString(), GetPYCode(QStringLiteral("孙八")));
    }

    // An impossible date fails the employee import and names the row.
    void badDate_data() { testdb::addEngines(); }
    void badDate()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        // The workbook is built from comma-separated bytes in memory, with no fixture file.
        const Workbook wb = Workbook::fromBytes(QStringLiteral("工号,姓名,入职日期\nE9,甲,2021-02-30\n").toUtf8(),
                                                QStringLiteral("e.csv"));
        const SheetTable t = wb.sheet(wb.sheetNames().first());
        const ImportResult r =
            RunImport(dm, ImportKind::Employees, t, DefaultImportMapping(ImportKind::Employees, t.columns));
        QCOMPARE(int(r.status), int(ImportResult::Failed));
        // February has no 30th, so the first data row, sheet row 2, is named with its column and
        // value.
        QCOMPARE(r.message, QStringLiteral("第2行“入职日期”列的值“2021-02-30”不是有效的日期。"));
        // A WHERE clause passed with the table name narrows the count to the one code.
        QCOMPARE(count(dm, QStringLiteral("ZlEmployee WHERE EmpCode='E9'")), 0);
    }

    // The template workbooks are written when missing and read back with
    // the labels as column names.
    void templates()
    {
        // The directory and the templates written into it are removed when the test ends.
        QTemporaryDir home;
        for (ImportKind k : {ImportKind::Products, ImportKind::Partners, ImportKind::Employees}) {
            // The trailing slash is added here, and the template is written under an Excel
            // subfolder of the path passed in.
            const QString path = EnsureImportTemplate(home.path() + QLatin1Char('/'), k);
            QVERIFY(path.endsWith(ImportTextsOf(k).templateName));
            QVERIFY(path.contains(QStringLiteral("/Excel/")));
            const Workbook wb = Workbook::open(path);
            const SheetTable t = wb.sheet(wb.sheetNames().first());
            // The default mapping must match every column target by its header label, so the
            // labels written and the labels recognised agree.
            const ImportMapping m = DefaultImportMapping(k, t.columns);
            int columnTargets = 0;
            for (const ImportTarget &target : ImportTargets(k))
                columnTargets += target.choice == ImportTarget::ColumnChoice;
            QCOMPARE(m.columns.size(), columnTargets);
        }
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetImport)
#include "tst_spreadsheetimport.moc"
