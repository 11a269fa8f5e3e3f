// Printing: bills and reports rendered from the templates to PDF and read
// back with pdftotext, the report variables and SmallToBig, long bills over
// several pages, and the two printing screens (printer box, print dialog,
// missing templates, renaming, preview and designer).
#include <QtTest>
#include <QtWidgets>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "documents/billprint.h"
#include "documents/ui/billprinting.h"
#include "foundation/inifile.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "printing/billreport.h"
#include "printing/reportengine.h"
#include "printing/reporttemplates.h"
#include "printing/ui/printbill.h"
#include "printing/ui/tfrmbillreport.h"
#include "printing/ui/tfrmreport.h"
#include "printing/ui/tfrmreportdesigner.h"
#include "printing/ui/tprinterbox.h"
#include "casefiles.h"
#include "scriptedprompter.h"
#include "testdb.h"

namespace {

// The quote, ampersand and angle brackets show how each character is escaped in rendered HTML and
// still read back as plain text from the PDF.
const QString Company = QStringLiteral("O'Brien & <Sons> 长行商贸");
// The capital-numeral amount expected wherever BillMoney 1234.56 is printed through SmallToBig, as
// the "SmallToBig exact" row shows.
const QString Capital = QStringLiteral("壹仟贰佰叁拾肆元伍角陆分");

// Every field is text bound to SQL as it stands. `money` is not computed from `qty` and `price`,
// so the caller keeps the figures consistent.
struct Line {
    QString code, name, qty, price, money;
};

// Inserts the warehouse, then reads its ID back by name. Each test uses distinct names within one
// account set.
int addWarehouse(Tdm &dm, const QString &name = QStringLiteral("主仓库"))
{
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (CKName) VALUES (:n)"), {{QStringLiteral(":n"), name}});
    return dm.scalar(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName=:n"), {{QStringLiteral(":n"), name}}).toInt();
}

// The barcode SpSn is "69" followed by the code, e.g. S00001 gives 69S00001.
void addProduct(Tdm &dm, const QString &code, const QString &name)
{
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPinPai) "
                           "VALUES (:c, :n, '标准', '个', :sn, '禾序')"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":n"), name},
             {QStringLiteral(":sn"), QStringLiteral("69") + code}});
}

// A receipt (billType 2) or issue (1) with its lines; every product is
// created first.
void addBill(Tdm &dm, const QString &code, int billType, int ck, const QList<Line> &lines, const QString &money,
             const QString &qty)
{
    // Header with a fixed date and customer. InOutType follows billType: 2 gives 采购入库, any other
    // value gives 销售出库.
    dm.exec(QStringLiteral(
                "INSERT INTO SXCH (BillCode, BillType, dDate, InOutType, CKID, SXMan, TheUnit, UnitMan, "
                "UnitPhone, UnitAddr, BillMoney, BillQty, OperMan, SHMan, SxNote) VALUES (:c, :t, '2024-03-05', "
                ":io, :ck, '张伟', '广州恒达电子科技有限公司', '陈志强', '020-87654321', '广州市花都区新华路99号', "
                ":m, :q, '超级管理员', '', '测试单据')"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":t"), billType},
             {QStringLiteral(":io"), billType == 2 ? QStringLiteral("采购入库") : QStringLiteral("销售出库")},
             {QStringLiteral(":ck"), ck},
             {QStringLiteral(":m"), money},
             {QStringLiteral(":q"), qty}});
    // Line numbers SH run 1, 2, 3… in list order.
    int sh = 1;
    for (const Line &l : lines) {
        // The product is inserted only when its code is missing, so two bills with the same lines
        // share one product row.
        if (!dm.HaveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), l.code))
            addProduct(dm, l.code, l.name);
        // `:p` is bound twice, so JKPrice always equals SpPrice.
        dm.exec(
            QStringLiteral(
                "INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney, "
                "SpNote, SpColor, JK, JKPrice) VALUES (:c, :sh, :sp, :n, '标准', '个', :q, :p, :m, '', '黑', 100, :p)"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":sh"), sh++},
             {QStringLiteral(":sp"), l.code},
             {QStringLiteral(":n"), l.name},
             {QStringLiteral(":q"), l.qty},
             {QStringLiteral(":p"), l.price},
             {QStringLiteral(":m"), l.money}});
    }
}

// Three printed lines and one whose product was deleted afterwards.
const QString ReceiptCode = QStringLiteral("RK.20240305-00001");
const QString IssueCode = QStringLiteral("CK.20240305-00001");

// Both bills carry the same four lines. Their totals match the first three: money 201 + 900 +
// 133.56 = 1234.56, and qty 2 + 3 + 1 = 6.
void addSampleBills(Tdm &dm)
{
    dm.vars().CompanyName = Company;
    dm.vars().CompanyAddr = QStringLiteral("广州市天河区天河路385号");
    dm.vars().CompanyPhone = QStringLiteral("020-38881234");
    const int ck = addWarehouse(dm);
    const QList<Line> lines = {
        {QStringLiteral("S00001"), QStringLiteral("长城角码尺"), QStringLiteral("2"), QStringLiteral("100.5"),
         QStringLiteral("201")},
        {QStringLiteral("S00002"), QStringLiteral("行李箱"), QStringLiteral("3"), QStringLiteral("300"),
         QStringLiteral("900")},
        {QStringLiteral("S00003"), QStringLiteral("镀锌角钢"), QStringLiteral("1"), QStringLiteral("133.56"),
         QStringLiteral("133.56")},
        {QStringLiteral("S00004"), QStringLiteral("已删除商品"), QStringLiteral("5"), QStringLiteral("1"),
         QStringLiteral("5")},
    };
    addBill(dm, ReceiptCode, 2, ck, lines, QStringLiteral("1234.56"), QStringLiteral("6"));
    addBill(dm, IssueCode, 1, ck, lines, QStringLiteral("1234.56"), QStringLiteral("6"));
    // The delete comes after both addBill calls; otherwise addBill would recreate the product. The
    // fourth line stays in SXCH_2 with no product row.
    dm.exec(QStringLiteral("DELETE FROM ZlSpInfo WHERE SpCode='S00004'"));
}

// With -layout, pdftotext keeps each printed row on its own text line, which lonelyNumbers needs.
// A timeout returns an empty string, so every content check then fails.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Both the PDF text and each wanted string are squeezed before comparing, because layout spacing
// can fall inside words and names.
QString squeezed(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s+")));
    return s;
}

// Numbers standing alone on a line of the layout text: the padded rows.
QList<int> lonelyNumbers(const QString &text)
{
    // A line such as "   7   " yields 7. A line like "7 长城角码尺" does not match, so only rows
    // holding just a number count.
    QList<int> out;
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*$"));
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const auto m = re.match(l);
        if (m.hasMatch())
            out << m.captured(1).toInt();
    }
    return out;
}

// The report output screen on a stored bill, as the bill screens open it.
bool showStoredBill(TfrmReport &frm, Tdm &dm, TBillType type, const QString &code)
{
    // False without calling ShowReport when the bill is not found.
    const std::optional<BillPrintData> bill = LoadBillPrintData(dm, code);
    return bill && frm.ShowReport(type, bill->master, bill->detail);
}

// The bills of the template cases (tests/printing/cases/march.sql).
QString MarchBills()
{
    // The path is relative to KUCUN_TEST_DATA; cleanPath resolves the "..".
    return QDir::cleanPath(QStringLiteral(KUCUN_TEST_DATA "/../cases/march.sql"));
}

bool havePdfToText()
{
    // Tests that read PDFs check this after setting up the account set, and skip if pdftotext is
    // not installed.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace

// The member scope gives every slot an empty printer list. printerBoxRules nests its own
// PrinterListerScope inside it to install printers for a while.
class TestPrinting : public QObject {
    Q_OBJECT
    // A test machine has no printers unless a test installs some.
    PrinterListerScope m_noPrinters{[](QString *) { return QStringList(); }};

private slots:
    // addEngines supplies the `network` column, so this test runs once per database engine.
    void receiptAndIssuePrintToPdf_data() { testdb::addEngines(); }
    void receiptAndIssuePrintToPdf()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) not installed");
        addSampleBills(ts.dm());
        QTemporaryDir out;

        // `templ` is the template printing picks for the bill, `title` is its printed heading, and
        // `sign` is the signature label, which differs between receipt and issue.
        struct Case {
            QString code;
            QString templ;
            QString title;
            QString sign;
        };
        const QList<Case> cases = {
            {ReceiptCode, QStringLiteral("退货单"), QStringLiteral("入库单"), QStringLiteral("送货人签字")},
            {IssueCode, QStringLiteral("送货单"), QStringLiteral("送货单"), QStringLiteral("收货人签字")},
        };
        for (const Case &c : cases) {
            const QString pdf = out.filePath(c.templ + QStringLiteral(".pdf"));
            // No template is passed; PrintStoredBillToPdf chooses it from the bill, and the choice
            // is checked through r.templateName.
            const BillPdfResult r = PrintStoredBillToPdf(ts.dm(), c.code, pdf);
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(r.templateName, c.templ);
            // Four stored lines, one of them hidden, fit with their padding on a single page.
            QCOMPARE(r.pages, 1);
            const QString text = pdfText(pdf);
            const QString flat = squeezed(text);
            for (const QString &want :
                 {Company, c.code, QStringLiteral("长城角码尺"), QStringLiteral("行李箱"), QStringLiteral("镀锌角钢"),
                  QStringLiteral("1234.56"), Capital, c.title, QStringLiteral("制单人"), c.sign,
                  QStringLiteral("广州恒达电子科技有限公司"), QStringLiteral("2024-03-05")})
                QVERIFY2(flat.contains(squeezed(want)),
                         qPrintable(c.templ + QStringLiteral(": ") + want + QStringLiteral("\n") + text));
            // The line of a deleted product is not printed.
            QVERIFY(!flat.contains(QStringLiteral("已删除商品")));
            // Three lines, then numbered empty rows RecordCount + 1 .. SumRow - 1.
            QCOMPARE(lonelyNumbers(text), (QList<int>{4, 5, 6, 7, 8, 9}));
        }
    }

    // What the bill templates print of each stored bill is in the folders of
    // tests/printing/cases. The stored bookkeeping columns of a header stay
    // printable for a shop's own templates, though no built-in template
    // shows them; a bill that is not there has nothing to print.
    void storedBookkeepingColumnsStayPrintable_data() { testdb::addEngines(); }
    // The header values come from march.sql. String forms like "12.5000" keep the four decimal
    // places the loaded value has.
    void storedBookkeepingColumnsStayPrintable()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        QString error;
        QVERIFY2(cases::load(ts, MarchBills(), &error), qPrintable(error));
        const std::optional<BillPrintData> b = LoadBillPrintData(ts.dm(), QStringLiteral("CK.20240305-00001"));
        QVERIFY(b);
        QCOMPARE(b->master.value(0, QStringLiteral("YsMoney")).toString(), QStringLiteral("12.5000"));
        QCOMPARE(b->master.value(0, QStringLiteral("GetedMoney")).toString(), QStringLiteral("4.0000"));
        QCOMPARE(b->master.value(0, QStringLiteral("FpCode")).toString(), QStringLiteral("FP001"));
        QVERIFY(b->master.value(0, QStringLiteral("IsFp")).toBool());
        // Presence is checked by columnIndex, since these columns may be empty or null for the
        // bill.
        for (const char *c : {"YhMoney", "IsOver", "IsPrint", "InputDate", "LastDate"})
            QVERIFY2(b->master.columnIndex(QString::fromLatin1(c)) >= 0, c);
        // An unknown code gives no data at all, not an empty dataset.
        QVERIFY(!LoadBillPrintData(ts.dm(), QStringLiteral("RK.19990101-00001")));
    }

    void variablesFunctionsAndEscaping_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // QTest columns hold the enum as int; the test casts it back.
        const int out = int(ReportVariableSet::ReportOutput), note = int(ReportVariableSet::DeliveryNote);
        // RecordCount is 3 as passed in, and SumRow is 10; together they fix the padding in the
        // next row.
        QTest::newRow("counts") << out << "{{RecordCount}}/{{SumRow}}"
                                << "3/10";
        // Pad rows are numbered RecordCount + 1 to SumRow - 1: 4 to 9.
        QTest::newRow("pad rows") << out << "{{#空行}}{{序号}},{{/空行}}"
                                  << "4,5,6,7,8,9,";
        QTest::newRow("company quoted") << out << "{{CompanyName}}" << Company;
        // A category section renders its contents once, and a variable name matches in any letter
        // case (companyname).
        QTest::newRow("category output")
            << out << "{{#企业信息}}[{{companyname}}]{{/企业信息}}{{#禾序软件变量}}{{SumRow}}{{/禾序软件变量}}"
            << "[" + Company + "]10";
        // Under the DeliveryNote set, qzBeginDate renders empty even though a period is passed.
        QTest::newRow("category note")
            << note
            << "{{#公司信息}}{{CompanyPhone}}{{/公司信息}}|{{#用户变量}}{{RecordCount}}{{/用户变量}}|{{qzBeginDate}}"
            << "020-38881234|3|";
        // The period comes from the last argument of SetReportVariables, with dates shown as
        // yyyy-MM-dd.
        QTest::newRow("period") << out << "{{qzBeginDate}}~{{qzEndDate}} {{qzInOutType}}"
                                << "2024-03-01~2024-03-31 采购入库";
        // MoneySet "0." rounds 1234.56 to 1235. Column names match in any case, so billcode finds
        // BillCode.
        QTest::newRow("master masked") << out << "{{主表.BillMoney}} {{主表.billcode}}"
                                       << "1235 RK.1";
        // SmallToBig reads the unmasked 1234.56, not the 1235 shown by the mask.
        QTest::newRow("SmallToBig exact") << out << "{{#SmallToBig}}{{主表.BillMoney}}{{/SmallToBig}}" << Capital;
        // The section name matches in any case, and a negative amount gets the 负 prefix.
        QTest::newRow("smalltobig any case") << out << "{{#SMALLTOBIG}}-3.5{{/SMALLTOBIG}}"
                                             << "负叁元伍角零分";
        // 行号 counts from 1. 234.56 is masked to 235, and the sum 1234.56 to 1235. The plain text
        // shows "<角>" and the quote as entered.
        QTest::newRow("detail rows") << out << "{{#从表}}{{行号}}:{{商品名称}}={{金额}};{{/从表}}{{从表合计.金额}}"
                                     << "1:<角>=1000;2:长'行=235;1235";
        // 单元格 repeats once per column of the row in column order, and 值 gives that cell's value.
        QTest::newRow("generic cells") << out << "{{#从表}}{{#单元格}}{{值}}|{{/单元格}}{{/从表}}"
                                       << "<角>|1000|长'行|235|";
        // A null SxNote counts as false, so only the inverted ^ section renders.
        QTest::newRow("empty is false")
            << out << "{{#主表.SxNote}}有备注{{/主表.SxNote}}{{^主表.SxNote}}无备注{{/主表.SxNote}}"
            << "无备注";
    }
    void variablesFunctionsAndEscaping()
    {
        QFETCH(int, set);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // Only MoneySet is set; PriceSet and CountSet keep their defaults, and no row here prints
        // a price or count.
        RuntimeVars rt;
        rt.CompanyName = Company;
        rt.CompanyPhone = QStringLiteral("020-38881234");
        rt.MoneySet = QStringLiteral("0.");
        ReportDataset master;
        master.addColumn(QStringLiteral("BillCode"));
        master.addColumn(QStringLiteral("BillMoney"), ReportDataset::Kind::Decimal);
        master.addColumn(QStringLiteral("SxNote"));
        master.addRow({QStringLiteral("RK.1"), 1234.56, QVariant()});
        ReportDataset detail;
        detail.addColumn(QStringLiteral("商品名称"));
        detail.addColumn(QStringLiteral("金额"), ReportDataset::Kind::Decimal);
        detail.addRow({QStringLiteral("<角>"), 1000.0});
        detail.addRow({QStringLiteral("长'行"), 234.56});

        // Every rendering test here follows one sequence: load the text, register SmallToBig, set
        // the variables and masks, attach the datasets, then PrepareReport.
        TReportEngine engine;
        engine.LoadFromText(source);
        engine.AddSmallToBig();
        // RecordCount comes from the caller (3), not from the dataset.
        SetReportVariables(engine.Variables(), rt, ReportVariableSet(set), 3,
                           {QDateTime(QDate(2024, 3, 1), QTime()), QDateTime(QDate(2024, 3, 31), QTime()),
                            QStringLiteral("采购入库")});
        engine.SetNumberMasks(rt.PriceSet, rt.CountSet, rt.MoneySet);
        engine.SetDataset(MasterDatasetName, master);
        engine.SetDataset(DetailDatasetName, detail);
        QVERIFY2(engine.PrepareReport(), qPrintable(engine.error()));
        // toPlainText gives the text with entities decoded, so escaping is checked through
        // engine.html() elsewhere.
        QCOMPARE(engine.document()->toPlainText(), expected);
    }

    // Printed figures round halves away from zero, like the capital-numeral
    // amount, so that figures and words on one bill agree (4.005 → 4.01 and
    // 肆元零角壹分), in the lines, the totals and the header.
    void printedFiguresRoundHalfAwayFromZero()
    {
        // With CountSet "0.", quantity 2.5 prints 3. With MoneySet "0.00", 0.125 prints 0.13. The
        // line total 0.125 + 3.88 = 4.005 prints 4.01, as does the header 4.005.
        RuntimeVars rt;
        rt.CountSet = QStringLiteral("0.");
        rt.PriceSet = QStringLiteral("0.00");
        rt.MoneySet = QStringLiteral("0.00");
        ReportDataset master;
        master.addColumn(QStringLiteral("BillMoney"), ReportDataset::Kind::Decimal);
        // The values are given as decimal text, so the halves such as 4.005 are exact in the
        // input.
        master.addRow({QStringLiteral("4.005")});
        ReportDataset detail;
        detail.addColumn(QStringLiteral("数量"), ReportDataset::Kind::Decimal);
        detail.addColumn(QStringLiteral("金额"), ReportDataset::Kind::Decimal);
        detail.addRow({QStringLiteral("2.5"), QStringLiteral("0.125")});
        detail.addRow({QStringLiteral("1"), QStringLiteral("3.88")});
        TReportEngine engine;
        engine.LoadFromText(QStringLiteral("{{主表.BillMoney}}|{{#SmallToBig}}{{主表.BillMoney}}{{/SmallToBig}}|"
                                           "{{#从表}}{{数量}}:{{金额}};{{/从表}}{{从表合计.金额}}"));
        engine.AddSmallToBig();
        // The period argument is left out; this template does not print one.
        SetReportVariables(engine.Variables(), rt, ReportVariableSet::ReportOutput, 2);
        engine.SetNumberMasks(rt.PriceSet, rt.CountSet, rt.MoneySet);
        engine.SetDataset(MasterDatasetName, master);
        engine.SetDataset(DetailDatasetName, detail);
        QVERIFY2(engine.PrepareReport(), qPrintable(engine.error()));
        QCOMPARE(engine.document()->toPlainText(), QStringLiteral("4.01|肆元零角壹分|3:0.13;1:3.88;4.01"));
    }

    void templateErrors_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("not an amount") << "{{#SmallToBig}}abc{{/SmallToBig}}"
                                       << "SmallToBig";
        // 1000000000000 is rejected as too large for SmallToBig.
        QTest::newRow("too large") << "{{#SmallToBig}}1000000000000{{/SmallToBig}}"
                                   << "SmallToBig";
        QTest::newRow("unclosed section") << "{{#从表}}x"
                                          << "模版格式错误";
        QTest::newRow("missing shared part") << "a{{> 无此片段}}b"
                                             << "找不到模版片段“无此片段”";
        QTest::newRow("shared part outside its folder") << "{{> ../报表签字}}"
                                                        << "模版片段名称无效";
    }
    void templateErrors()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        TReportEngine engine;
        engine.LoadFromText(source);
        engine.AddSmallToBig();
        // PrepareReport returns false, and error() carries the message; rows are matched by
        // substring.
        QVERIFY(!engine.PrepareReport());
        QVERIFY2(engine.error().contains(error), qPrintable(engine.error()));
    }

    // Shared parts are looked up beside the template first, then built in;
    // they may use parts themselves, but not in a circle.
    void sharedParts()
    {
        // Parts live in a subfolder beside the template file; the engine looks there before its
        // built-in parts.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(PartialFolderName);
        auto write = [&](const QString &rel, const QString &text) {
            QFile f(QDir(dir.path()).filePath(rel));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        };
        write(QStringLiteral("单据.html"), QStringLiteral("[{{> 抬头}}]|{{> 报表签字}}"));
        // The trailing "\n" of 抬头 and "\r\n" of 小字 do not appear in the result: the expected HTML
        // runs "<i>RK.1</i>]" with no line break.
        write(QStringLiteral("partials/抬头.html"), QStringLiteral("{{CompanyName}} {{> 小字}}\n"));
        write(QStringLiteral("partials/小字.html"), QStringLiteral("<i>{{主表.BillCode}}</i>\r\n"));
        ReportDataset master;
        master.addColumn(QStringLiteral("BillCode"));
        master.addRow({QStringLiteral("RK.1")});
        TReportEngine engine;
        QVERIFY(engine.LoadFromFile(QDir(dir.path()).filePath(QStringLiteral("单据.html"))));
        // Variables are added directly rather than through SetReportVariables, so only CompanyName
        // is defined.
        engine.Variables().AddCategory(QStringLiteral("c"));
        engine.Variables().AddVariable(QStringLiteral("c"), QStringLiteral("CompanyName"), Company);
        engine.SetDataset(MasterDatasetName, master);
        QVERIFY2(engine.PrepareReport(), qPrintable(engine.error()));
        // The part sees the names of the place it stands in and is escaped the same.
        QVERIFY2(engine.html().startsWith(QStringLiteral("[O&apos;Brien &amp; &lt;Sons&gt; 长行商贸 <i>RK.1</i>]|")),
                 qPrintable(engine.html()));
        // The built-in signature line, until a file beside the template replaces it.
        QVERIFY(engine.html().contains(QStringLiteral("审核人：____________")));
        // No reload happens: the next PrepareReport reads the new file, so parts are looked up at
        // prepare time.
        write(QStringLiteral("partials/报表签字.html"), QStringLiteral("签收："));
        QVERIFY(engine.PrepareReport());
        QVERIFY(engine.html().endsWith(QStringLiteral("|签收：")));

        // 小字 now includes 抬头, which includes 小字. The error names the chain, starting from the
        // first part entered.
        write(QStringLiteral("partials/小字.html"), QStringLiteral("{{> 抬头}}"));
        QVERIFY(!engine.PrepareReport());
        QCOMPARE(engine.error(), QStringLiteral("模版格式错误：模版片段互相引用：抬头 → 小字 → 抬头"));

        // A fresh account set gets the parts beside its templates, to edit.
        QTemporaryDir home;
        // InstallReportTemplates copies each built-in part into the parts folder. ReportsFolder is
        // joined to names directly, so its result ends with a separator.
        InstallReportTemplates(home.path());
        for (const QString &n : BuiltinPartialNames())
            QVERIFY2(QFileInfo::exists(ReportsFolder(home.path()) + PartialFolderName + QLatin1Char('/') + n
                                       + ReportTemplateSuffix),
                     qPrintable(n));
        QVERIFY(BuiltinPartialNames().contains(QStringLiteral("报表签字")));
    }

    // 120 lines of qty 1, price 10 and money 10 give BillQty 120 and BillMoney 1200.
    void longBillRepeatsHeaderOnEveryPage()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) not installed");
        ts.dm().vars().CompanyName = Company;
        const int ck = addWarehouse(ts.dm());
        QList<Line> lines;
        for (int i = 1; i <= 120; ++i)
            lines << Line{QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("货品%1号").arg(i),
                          QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10")};
        addBill(ts.dm(), ReceiptCode, 2, ck, lines, QStringLiteral("1200"), QStringLiteral("120"));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("long.pdf"));
        const BillPdfResult r = PrintStoredBillToPdf(ts.dm(), ReceiptCode, pdf);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(r.pages >= 3, qPrintable(QString::number(r.pages)));

        // pdftotext separates pages with form feeds. The piece after the last one is empty and is
        // dropped before counting.
        QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QCOMPARE(pages.size(), r.pages);
        int printedLines = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QString flat = squeezed(pages[i]);
            QVERIFY2(flat.contains(ReceiptCode), qPrintable(QStringLiteral("page %1").arg(i + 1)));
            QVERIFY(flat.contains(squeezed(Company)));
            QVERIFY(flat.contains(QStringLiteral("商品名称")));
            // Each page has a footer with its number and the page count.
            QVERIFY(flat.contains(QStringLiteral("第%1页/共%2页").arg(i + 1).arg(r.pages)));
            // Every line's name contains 货品 once, so a total of 120 means no line was lost or
            // repeated across page breaks.
            printedLines += int(pages[i].count(QStringLiteral("货品")));
        }
        QCOMPARE(printedLines, 120);
        // The capital-numeral total 1200 appears on the last page.
        QVERIFY(squeezed(pages.last()).contains(QStringLiteral("壹仟贰佰零拾零元零角零分")));
        // No padding once the lines pass SumRow.
        QVERIFY(lonelyNumbers(pages.join(QString())).isEmpty());
    }

    void stocktakeAndTransferPrintToPdf_data() { testdb::addEngines(); }
    // The stocktake line stores counted 8, system 10 and difference -2. The transfer's 1234.56
    // must print as the capital-numeral amount.
    void stocktakeAndTransferPrintToPdf()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) not installed");
        Tdm &dm = ts.dm();
        dm.vars().CompanyName = Company;
        const int a = addWarehouse(dm, QStringLiteral("一号仓库"));
        const int b = addWarehouse(dm, QStringLiteral("二号仓库"));
        addProduct(dm, QStringLiteral("S00001"), QStringLiteral("长城角码尺"));
        dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, PDNote, OperMan) "
                               "VALUES ('PD.20240305-00001', '2024-03-05', :a, '李娜', '月末盘点', '超级管理员')"),
                {{QStringLiteral(":a"), a}});
        dm.exec(
            QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) "
                           "VALUES ('PD.20240305-00001', 1, 'S00001', '长城角码尺', '标准', '个', 8, 10, -2)"));
        dm.exec(QStringLiteral(
                    "INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, BillMoney, "
                    "BillQty, OperMan) VALUES ('DB.20240305-00001', '2024-03-05', :a, :b, '一号仓库', '二号仓库', "
                    "'王强', 1234.56, 3, '超级管理员')"),
                {{QStringLiteral(":a"), a}, {QStringLiteral(":b"), b}});
        dm.exec(QStringLiteral(
            "INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) "
            "VALUES ('DB.20240305-00001', 1, 'S00001', '长城角码尺', '标准', '个', 3, 411.52, 1234.56)"));
        QTemporaryDir out;
        struct Case {
            QString code;
            QStringList want;
        };
        const QList<Case> cases = {
            {QStringLiteral("PD.20240305-00001"),
             {QStringLiteral("库存盘点单"), QStringLiteral("一号仓库"), QStringLiteral("长城角码尺"),
              QStringLiteral("-2")}},
            {QStringLiteral("DB.20240305-00001"),
             {QStringLiteral("库存调拨单"), QStringLiteral("二号仓库"), QStringLiteral("长城角码尺"), Capital}},
        };
        for (const Case &c : cases) {
            const QString pdf = out.filePath(c.code + QStringLiteral(".pdf"));
            const BillPdfResult r = PrintStoredBillToPdf(dm, c.code, pdf);
            QVERIFY2(r.ok, qPrintable(r.error));
            const QString flat = squeezed(pdfText(pdf));
            QVERIFY(flat.contains(c.code));
            for (const QString &w : c.want)
                QVERIFY2(flat.contains(w), qPrintable(c.code + QStringLiteral(": ") + w));
        }
        // An unknown code reports failure rather than writing an empty bill.
        QVERIFY(
            !PrintStoredBillToPdf(dm, QStringLiteral("RK.19990101-00001"), out.filePath(QStringLiteral("x.pdf"))).ok);
    }

    // Every built-in template (with the shared parts it uses) renders without
    // error and leaves no tag unrendered: a bill template on a stored bill of
    // its kind, any other on a small report dataset. Every kind has a template.
    void everyBuiltInTemplateRenders_data() { testdb::addEngines(); }
    void everyBuiltInTemplateRenders()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        dm.vars().CompanyName = Company;
        QString error;
        QVERIFY2(cases::load(ts, MarchBills(), &error), qPrintable(error));

        // The bill each bill template prints: its kind's, and an issue for
        // every registered delivery note.
        QHash<QString, QString> billOf;
        // Each bill template name maps to a bill of that kind in march.sql.
        billOf.insert(ReportTemplateName(btSXCH), QStringLiteral("CK.20240305-00001"));
        billOf.insert(ReportTemplateName(btSXTH), QStringLiteral("RK.20240305-00001"));
        billOf.insert(ReportTemplateName(btKCPD), QStringLiteral("PD.20240305-00001"));
        billOf.insert(ReportTemplateName(btCKDB), QStringLiteral("DB.20240305-00001"));
        // Every registered delivery note template prints the issue bill.
        const QStringList notes = DeliveryNoteTemplates(dm);
        QVERIFY(!notes.isEmpty());
        for (const QString &n : notes)
            billOf.insert(n, QStringLiteral("CK.20240305-00001"));

        // Every bill type, 0 up to BillTypeCount - 1, must resolve to some template path.
        for (int t = 0; t < BillTypeCount; ++t) {
            const QString name = ReportTemplateName(TBillType(t));
            QVERIFY2(!ResolveTemplatePath(ts.home(), name).isEmpty(), qPrintable(name));
        }

        // Other templates get this dataset as both master and detail. Money 201 + 900 = 1101,
        // expected as "1101.00".
        ReportDataset data;
        data.addColumn(QStringLiteral("货品名称"));
        data.addColumn(QStringLiteral("数量"), ReportDataset::Kind::Decimal);
        data.addColumn(QStringLiteral("金额"), ReportDataset::Kind::Decimal);
        data.addRow({QStringLiteral("长城角码尺"), 2.0, 201.0});
        data.addRow({QStringLiteral("行李箱"), 3.0, 900.0});
        const QStringList names = BuiltinTemplateNames();
        for (const QString &name : std::as_const(names)) {
            const QString path = ResolveTemplatePath(ts.home(), name);
            QVERIFY2(!path.isEmpty(), qPrintable(name));
            TReportEngine engine;
            QStringList want;
            if (billOf.contains(name)) {
                const std::optional<BillPrintData> bill = LoadBillPrintData(dm, billOf.value(name));
                QVERIFY2(bill, qPrintable(name));
                // Issue bills use the DeliveryNote variable set; every other kind uses
                // ReportOutput.
                const ReportVariableSet set =
                    bill->type == btSXCH ? ReportVariableSet::DeliveryNote : ReportVariableSet::ReportOutput;
                QVERIFY2(PrepareBillReport(engine, path, dm.vars(), set, bill->master, bill->detail),
                         qPrintable(name + engine.error()));
                want = QStringList{Company, bill->billCode, QStringLiteral("长城角码尺")};
            } else {
                QVERIFY2(PrepareBillReport(engine, path, dm.vars(), ReportVariableSet::ReportOutput, data, data,
                                           {QDateTime(QDate(2024, 3, 1), QTime()),
                                            QDateTime(QDate(2024, 3, 31), QTime()), QString()}),
                         qPrintable(name + engine.error()));
                want = QStringList{Company, QStringLiteral("行李箱"), QStringLiteral("1101.00"),
                                   QStringLiteral("2024-03-01")};
            }
            // No "{{" left in the HTML means every tag was rendered, including tags inside parts.
            QVERIFY2(!engine.html().contains(QStringLiteral("{{")), qPrintable(name));
            const QString text = engine.document()->toPlainText();
            for (const QString &w : std::as_const(want))
                QVERIFY2(text.contains(w), qPrintable(name + QStringLiteral(": ") + w));
        }
    }

    void renameTemplate_data() { testdb::addEngines(); }
    void renameTemplate()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        InstallReportTemplates(ts.home());
        const QString folder = ReportsFolder(ts.home());
        // Returns an empty array for a missing file, so the comparisons catch a file that was
        // removed as well as one that changed.
        auto bytes = [&](const QString &name) {
            QFile f(folder + name + QStringLiteral(".html"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray note = bytes(QStringLiteral("送货单"));
        const QByteArray pick = bytes(QStringLiteral("配货单"));
        QVERIFY(!note.isEmpty() && !pick.isEmpty());
        // After installing, exactly these two names are registered as delivery notes.
        const QStringList registered = {QStringLiteral("送货单"), QStringLiteral("配货单")};
        QCOMPARE(DeliveryNoteTemplates(dm), registered);

        ScriptedPrompter prompter;
        TfrmBillReport frm(dm, StoredBillPrintSource(dm, IssueCode));
        QCOMPARE(frm.lvReport->topLevelItemCount(), 2);
        QCOMPARE(frm.selectedName(), QStringLiteral("送货单"));

        // A name whose template exists, a name that is not a file name:
        // the message, and nothing changes.
        for (const QString &bad : {QStringLiteral("配货单"), QStringLiteral("../送货单2"), QStringLiteral("退货单")}) {
            // Each bad name produces two messages: the input prompt and the error. The
            // registrations and both files stay byte for byte the same.
            prompter.clear();
            prompter.inputs.enqueue(bad);
            QTest::mouseClick(frm.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompter.messages.size(), 2);
            QCOMPARE(prompter.messages[0].caption, QStringLiteral("重命名单据名称"));
            QCOMPARE(prompter.messages[0].text, QStringLiteral("旧名：送货单。请输入新的报表名称："));
            QCOMPARE(prompter.last(), QStringLiteral("错误：请确认是否有重命名权限或文件是否存在。"));
            QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));
            QCOMPARE(DeliveryNoteTemplates(dm), registered);
            QCOMPARE(bytes(QStringLiteral("送货单")), note);
            QCOMPARE(bytes(QStringLiteral("配货单")), pick);
        }
        // Cancel, blank and the old name do nothing.
        for (const QString &none : {QString(), QStringLiteral("  "), QStringLiteral("送货单")}) {
            prompter.clear();
            prompter.inputs.enqueue(none);
            QTest::mouseClick(frm.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(DeliveryNoteTemplates(dm), registered);
        }
        // A new name moves the file and the row, and the list shows it.
        prompter.clear();
        // The file's bytes move to the new name unchanged. The renamed row keeps its place ahead
        // of 配货单, and the selection follows it.
        prompter.inputs.enqueue(QStringLiteral("客户送货单"));
        QTest::mouseClick(frm.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(DeliveryNoteTemplates(dm), (QStringList{QStringLiteral("客户送货单"), QStringLiteral("配货单")}));
        QCOMPARE(bytes(QStringLiteral("客户送货单")), note);
        QVERIFY(!QFile::exists(folder + QStringLiteral("送货单.html")));
        QCOMPARE(frm.selectedName(), QStringLiteral("客户送货单"));

        // Back to the name it came with, which is also a built-in template's:
        // free again, so the rename works.
        prompter.clear();
        // The earlier rename freed 送货单, so it is accepted, although the bad-name loop rejected
        // 退货单.
        prompter.inputs.enqueue(QStringLiteral("送货单"));
        QTest::mouseClick(frm.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(DeliveryNoteTemplates(dm), registered);
        QCOMPARE(bytes(QStringLiteral("送货单")), note);
        QVERIFY(!QFile::exists(folder + QStringLiteral("客户送货单.html")));
        QCOMPARE(frm.selectedName(), QStringLiteral("送货单"));

        // No selection.
        frm.lvReport->clearSelection();
        prompter.clear();
        QTest::mouseClick(frm.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("请选择列表中的报表。")});
        QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));

        // When the row cannot be changed the file is renamed back.
        QVERIFY(SaveUserTemplate(ts.home(), QStringLiteral("未登记"), QStringLiteral("x")));
        const TemplateRenameOutcome r =
            RenameDeliveryNoteTemplate(dm, QStringLiteral("未登记"), QStringLiteral("已登记"));
        QVERIFY(!r.renamed);
        QVERIFY2(r.message.startsWith(QStringLiteral("错误：")), qPrintable(r.message));
        QVERIFY(UserTemplateExists(ts.home(), QStringLiteral("未登记")));
        QVERIFY(!UserTemplateExists(ts.home(), QStringLiteral("已登记")));
    }

    // The printer box and "直接打印" on a machine without printers: the
    // placeholder leads to the print dialog, which prints to a PDF file.
    void reportScreenPrintsThroughDialog()
    {
        // DialogScope receives every dialog instead of showing it, and its return value becomes
        // that dialog's result.
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) not installed");
        addSampleBills(ts.dm());
        ScriptedPrompter prompter;
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("dialog.pdf"));
        QStringList seen;
        TfrmReport frm(ts.dm());
        DialogScope scope([&](QDialog *d) -> int {
            seen << d->metaObject()->className();
            if (auto *pd = qobject_cast<QPrintDialog *>(d)) {
                pd->printer()->setOutputFileName(pdf);
                return QDialog::Accepted;
            }
            if (d == &frm) {
                // -1 marks an unexpected screen state: the box must show the no-printer
                // placeholder, with the one template selected.
                if (frm.ComboBox1->text() != NoPrinterText || frm.lvReport->topLevelItemCount() != 1
                    || frm.lvReport->currentItem()->text(0) != QStringLiteral("报表模版")
                    || !frm.lvReport->currentItem()->isSelected())
                    return -1;
                // Clicking 直接打印 opens the print dialog, handled by the branch above, which sets
                // the output file and accepts.
                QTest::mouseClick(frm.btnPrint, Qt::LeftButton);
                // The callback returns the result the print click set on the screen, checked below
                // as Accepted.
                return frm.result();
            }
            return QDialog::Rejected;
        });
        QVERIFY(showStoredBill(frm, ts.dm(), btSXTH, ReceiptCode));
        QCOMPARE(seen, (QStringList{QStringLiteral("TfrmReport"), QStringLiteral("QPrintDialog")}));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QVERIFY(prompter.messages.isEmpty());
        const QString flat = squeezed(pdfText(pdf));
        QVERIFY(flat.contains(ReceiptCode));
        QVERIFY(flat.contains(Capital));
        // The placeholder is never remembered as a printer.
        QVERIFY(!IniFile(ts.dm().vars().SysSetPath()).hasKey(QStringLiteral("SysSet"), QStringLiteral("Printer")));
    }

    // `installed` is captured by reference, so changing it changes what every later listing
    // returns.
    void printerBoxRules()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        addSampleBills(ts.dm());
        ScriptedPrompter prompter;
        const QString ini = ts.dm().vars().SysSetPath();
        QStringList installed = {QStringLiteral("HP-1"), QStringLiteral("HP-2")};
        const PrinterListerScope printers([&](QString *) { return installed; });

        // Dropping down refills the list; a choice is remembered.
        {
            // No printer is stored yet, so the box starts on the placeholder. Dropping it down
            // lists both printers and leaves the text blank.
            TfrmBillReport frm(ts.dm(), StoredBillPrintSource(ts.dm(), IssueCode));
            QCOMPARE(frm.ComboBox1->text(), NoPrinterText);
            frm.ComboBox1->showPopup();
            frm.ComboBox1->hidePopup();
            QCOMPARE(frm.ComboBox1->count(), 2);
            QVERIFY(frm.ComboBox1->text().isEmpty());
            // A blank box warns and drops the list down again.
            QStringList seen;
            DialogScope scope([&](QDialog *d) {
                seen << d->metaObject()->className();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(frm.btnPrint, Qt::LeftButton);
            QCOMPARE(prompter.texts(), QStringList{QStringLiteral("请选择打印机。")});
            QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
            QVERIFY(seen.isEmpty());
            frm.ComboBox1->hidePopup();
            // Choosing index 1 (HP-2) writes it to the SysSet Printer key at once.
            frm.ComboBox1->setCurrentIndex(1);
            QCOMPARE(IniFile(ini).readString(QStringLiteral("SysSet"), QStringLiteral("Printer")),
                     QStringLiteral("HP-2"));
        }
        // The next screen shows the stored printer; once it is removed from
        // the system, "直接打印" opens the print dialog.
        {
            // The new screen reads HP-2 from the ini. Removing it from `installed` makes printing
            // fall back to the dialog.
            TfrmReport frm(ts.dm());
            QCOMPARE(frm.ComboBox1->text(), QStringLiteral("HP-2"));
            installed = {QStringLiteral("HP-1")};
            QStringList seen;
            DialogScope scope([&](QDialog *d) -> int {
                seen << d->metaObject()->className();
                if (d == &frm) {
                    QTest::mouseClick(frm.btnPrint, Qt::LeftButton);
                    return frm.result();
                }
                // The cancelled print dialog shows no message, and the box keeps HP-2.
                return QDialog::Rejected; // cancel the print dialog
            });
            prompter.clear();
            QVERIFY(showStoredBill(frm, ts.dm(), btSXTH, ReceiptCode));
            QCOMPARE(seen, (QStringList{QStringLiteral("TfrmReport"), QStringLiteral("QPrintDialog")}));
            QVERIFY(prompter.messages.isEmpty());
            QCOMPARE(frm.ComboBox1->text(), QStringLiteral("HP-2"));
        }
        // A stored printer that is installed prints without any dialog (the
        // fake printer cannot print, which the screen reports).
        {
            // Both printers are listed again, so HP-2 is used directly and no print dialog opens.
            installed = {QStringLiteral("HP-1"), QStringLiteral("HP-2")};
            TfrmReport frm(ts.dm());
            QStringList seen;
            DialogScope scope([&](QDialog *d) -> int {
                seen << d->metaObject()->className();
                if (d == &frm)
                    QTest::mouseClick(frm.btnPrint, Qt::LeftButton);
                return QDialog::Rejected;
            });
            prompter.clear();
            QVERIFY(showStoredBill(frm, ts.dm(), btSXTH, ReceiptCode));
            QCOMPARE(seen, QStringList{QStringLiteral("TfrmReport")});
            QCOMPARE(prompter.messages.size(), 1);
            QVERIFY2(prompter.last().startsWith(QStringLiteral("打印失败，调用打印进程出错，错误信息：")),
                     qPrintable(prompter.last()));
            QVERIFY(prompter.last().endsWith(QStringLiteral("; 请与软件开发商联系。")));
            QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
        }
        // Listing the printers fails.
        {
            // The lister reports its error through the pointer, and the screen shows it after
            // 获取打印机失败：.
            const PrinterListerScope failing([](QString *error) {
                *error = QStringLiteral("打印服务未运行");
                return QStringList();
            });
            TfrmReport frm(ts.dm());
            prompter.clear();
            frm.ComboBox1->showPopup();
            frm.ComboBox1->hidePopup();
            QCOMPARE(prompter.texts(), QStringList{QStringLiteral("获取打印机失败：打印服务未运行")});
            QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
        }
    }

    // What the bill and report screens call.
    void printApi()
    {
        // The callback records which screen each call opens. For TfrmReport it records the bill
        // type name and FInOutType, which shows what the call passed on.
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        addSampleBills(ts.dm());
        ScriptedPrompter prompter;
        QStringList seen;
        QString templates;
        int previewPages = 0;
        DialogScope scope([&](QDialog *d) {
            seen << d->metaObject()->className();
            if (auto *b = qobject_cast<TfrmBillReport *>(d))
                templates = QString::number(b->lvReport->topLevelItemCount());
            if (auto *r = qobject_cast<TfrmReport *>(d))
                templates = BillTypeName(r->billType()) + r->FInOutType;
            if (auto *p = qobject_cast<QPrintPreviewDialog *>(d))
                previewPages = p->findChild<QPrintPreviewWidget *>()->pageCount();
            return int(QDialog::Rejected);
        });
        // For an issue, PrintBill opens the delivery note chooser, which lists two templates.
        PrintBill(ts.dm(), nullptr, btSXCH, IssueCode);
        QCOMPARE(seen, QStringList{QStringLiteral("TfrmBillReport")});
        QCOMPARE(templates, QStringLiteral("2"));
        seen.clear();
        PrintBill(ts.dm(), nullptr, btSXTH, ReceiptCode);
        QCOMPARE(seen, QStringList{QStringLiteral("TfrmReport")});
        QCOMPARE(templates, QStringLiteral("btSXTH"));
        seen.clear();
        // PreviewBill goes straight to the preview: the four-line issue is one page.
        PreviewBill(ts.dm(), nullptr, btSXCH, IssueCode);
        QCOMPARE(seen, QStringList{QStringLiteral("QPrintPreviewDialog")});
        QCOMPARE(previewPages, 1);
        seen.clear();
        ReportDataset data;
        data.addColumn(QStringLiteral("货品名称"));
        data.addRow({QStringLiteral("行李箱")});
        // The in/out type of the period reaches the report screen as FInOutType.
        PrintReport(ts.dm(), nullptr, btSpSum, data, {QDateTime(), QDateTime(), QStringLiteral("采购入库")});
        QCOMPARE(seen, QStringList{QStringLiteral("TfrmReport")});
        QCOMPARE(templates, QStringLiteral("btSpSum采购入库"));
        QVERIFY(prompter.messages.isEmpty());
    }

    void missingTemplatesAndSelection()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        addSampleBills(ts.dm());
        ScriptedPrompter prompter;
        int shown = 0;
        DialogScope scope([&](QDialog *) {
            ++shown;
            return int(QDialog::Rejected);
        });

        // The transfer detail has a template of its own: the screen is shown.
        TfrmReport frm(ts.dm());
        // Empty datasets still show the screen, so btCKDBDetail has a template.
        QVERIFY(frm.ShowReport(btCKDBDetail, ReportDataset(), ReportDataset()));
        QCOMPARE(shown, 1);
        QVERIFY(prompter.texts().isEmpty());

        // A template file removed while the screen is open.
        InstallReportTemplates(ts.home());
        prompter.clear();
        TfrmReport frm2(ts.dm());
        QVERIFY(showStoredBill(frm2, ts.dm(), btSXTH, ReceiptCode));
        // Pointing the screen at a file that is not there has the same effect as removing its
        // template while it is open.
        frm2.FstrReportFileName = ReportsFolder(ts.home()) + QStringLiteral("无此文件.html");
        QTest::mouseClick(frm2.btnYes, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("报表文件不存在，请与软件开发商联系。")});
        QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));

        // A registered delivery note without a file; no selection.
        ts.dm().exec(QStringLiteral("INSERT INTO ZlReport (ReportName) VALUES ('无此模版')"));
        TfrmBillReport bill(ts.dm(), StoredBillPrintSource(ts.dm(), IssueCode));
        QCOMPARE(bill.lvReport->topLevelItemCount(), 3);
        bill.lvReport->setCurrentItem(bill.lvReport->topLevelItem(2));
        for (QPushButton *b : {bill.btnYes, bill.btnPrint, bill.btnDes}) {
            prompter.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(prompter.texts(), QStringList{QStringLiteral("报表文件不存在，请联系软件开发商。")});
            QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
        }
        bill.lvReport->clearSelection();
        prompter.clear();
        QTest::mouseClick(bill.btnYes, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("请选择列表中的报表。")});
        // Only the two report screens reached a dialog; none of the button clicks opened one.
        QCOMPARE(shown, 2); // frm and frm2 themselves
    }

    void previewAndDesigner()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) not installed");
        addSampleBills(ts.dm());
        ScriptedPrompter prompter;

        // Preview of the chosen delivery note closes the screen.
        {
            QStringList seen;
            TfrmBillReport frm(ts.dm(), StoredBillPrintSource(ts.dm(), IssueCode));
            DialogScope scope([&](QDialog *d) {
                seen << d->metaObject()->className();
                if (auto *p = qobject_cast<QPrintPreviewDialog *>(d))
                    return p->findChild<QPrintPreviewWidget *>()->pageCount() == 1 ? int(QDialog::Rejected) : -1;
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(frm.btnYes, Qt::LeftButton);
            QCOMPARE(seen, QStringList{QStringLiteral("QPrintPreviewDialog")});
            // A preview closes the chooser with Accepted, although the preview itself was
            // rejected.
            QCOMPARE(frm.result(), int(QDialog::Accepted));
        }
        // The designer edits the template with a live preview and saves it
        // beside the program.
        {
            TfrmBillReport frm(ts.dm(), StoredBillPrintSource(ts.dm(), IssueCode));
            QString status, brokenStatus;
            bool listed = false, modified = false, refreshed = false, saved = false, broken = true;
            DialogScope scope([&](QDialog *d) {
                auto *des = qobject_cast<TfrmReportDesigner *>(d);
                if (!des)
                    return int(QDialog::Rejected);
                status = des->lblStatus->text();
                // The field tree must list CompanyName exactly once, searched through every level.
                listed = des->tvFields->findItems(QStringLiteral("CompanyName"), Qt::MatchRecursive).size() == 1;
                QString src = des->edtSource->toPlainText();
                // Renaming the spaced title should still leave the designer's preview at one page.
                src.replace(QStringLiteral("送&nbsp;&nbsp;货&nbsp;&nbsp;单"),
                            QStringLiteral("发&nbsp;&nbsp;货&nbsp;&nbsp;单"));
                des->edtSource->setPlainText(src);
                modified = des->isModified();
                refreshed = des->refreshPreview();
                QTest::mouseClick(des->btnSave, Qt::LeftButton);
                saved = !des->isModified();
                // A broken edit shows the error and is not saved on close (No).
                des->edtSource->appendPlainText(QStringLiteral("{{#从表}}"));
                broken = des->refreshPreview();
                brokenStatus = des->lblStatus->text();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(frm.btnDes, Qt::LeftButton);
            QCOMPARE(status, QStringLiteral("共 1 页"));
            QVERIFY(listed);
            QVERIFY(modified);
            QVERIFY(refreshed);
            QVERIFY(saved);
            QVERIFY(!broken);
            QVERIFY2(brokenStatus.contains(QStringLiteral("模版格式错误")), qPrintable(brokenStatus));
            QCOMPARE(prompter.texts(), QStringList{QStringLiteral("报表模版已修改，是否保存？")});
        }
        // The saved edit is a user template beside the program. Printing the issue now uses it, so
        // the new title stands before No. and the code.
        QVERIFY(UserTemplateExists(ts.home(), QStringLiteral("送货单")));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("designed.pdf"));
        const BillPdfResult r = PrintStoredBillToPdf(ts.dm(), IssueCode, pdf);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString flat = squeezed(pdfText(pdf));
        QVERIFY(flat.contains(QStringLiteral("发货单No.") + IssueCode));
        QVERIFY(!flat.contains(QStringLiteral("送货单No.")));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
