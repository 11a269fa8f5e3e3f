// Template cases: every folder under tests/printing/cases is one printed
// bill, run on both engines. A case folder holds
//   data.sql      statements that fill a fresh account set ("\i ../march.sql"
//                 reads a shared fixture beside the folders);
//   print         "key value" lines: bill (the bill number), template (the
//                 template name), and optionally company (the company name)
//                 and masks (price, count and money display masks);
//   expected.txt  what the case prints, exactly: the bill's kind and row
//                 counts, every table row of the rendered page (cells joined
//                 by " | ", the line trimmed), every detail column of
//                 every line and the header fields as the datasets hand
//                 them to any template.
// An issue prints with the delivery-note screen's variables, every other
// kind with the report output screen's. Every name the template prints must
// be a column of the bill's datasets. With KUCUN_UPDATE_CASES=1 a run on the
// local engine writes expected.txt (read it before committing it).
#include "casefiles.h"
#include "documents/billprint.h"
#include "printing/billreport.h"
#include "printing/reporttemplates.h"
#include "renderedtext.h"
#include "testdb.h"

#include <QDir>
#include <QTest>
#include <QTextDocument>

namespace {

QString casesDir()
{
    return QDir::cleanPath(QStringLiteral(KUCUN_TEST_DATA "/../cases"));
}

// The "key value" lines of a print file.
QHash<QString, QString> printSettings(const QString &text)
{
    QHash<QString, QString> out;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const int space = line.indexOf(QLatin1Char(' '));
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            out.insert(space < 0 ? line : line.left(space), space < 0 ? QString() : line.mid(space + 1).trimmed());
    }
    return out;
}

// Every detail column of every line and the header fields, through a
// template that names no column, so it shows what any template can print.
QString datasetText(const RuntimeVars &rt, const BillPrintData &bill, QString *error)
{
    TReportEngine engine;
    engine.SetNumberMasks(rt.PriceSet, rt.CountSet, rt.MoneySet);
    engine.AddSmallToBig();
    engine.SetDataset(MasterDatasetName, bill.master);
    engine.SetDataset(DetailDatasetName, bill.detail);
    engine.LoadFromText(
        QStringLiteral("[detail]<br>{{#从表}}{{#单元格}}{{列名}}={{值}};{{/单元格}}<br>{{/从表}}[master]<br>"
                       "{{主表.BillCode}}|{{主表.dDate}}|{{主表.CKName}}|{{主表.SXMan}}{{主表.PDMan}}{{主表.DBMan}}|"
                       "{{主表.BillQty}}|{{主表.BillMoney}}|{{#SmallToBig}}{{主表.BillMoney}}{{/SmallToBig}}|"));
    if (!engine.PrepareReport()) {
        *error = engine.error();
        return QString();
    }
    return engine.document()->toPlainText();
}

} // namespace

class TstTemplateCases : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(!caseNames().isEmpty(), qPrintable(QStringLiteral("no cases in ") + casesDir())); }

    void print_data() { cases::addRows(casesDir(), QStringLiteral("print")); }

    void print()
    {
        QFETCH(QString, dir);
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        QString error;
        QVERIFY2(cases::load(ts, dir + QStringLiteral("/data.sql"), &error), qPrintable(error));

        bool ok = false;
        const QHash<QString, QString> settings = printSettings(cases::readText(dir + QStringLiteral("/print"), &ok));
        QVERIFY2(ok, "print missing");
        const QString code = settings.value(QStringLiteral("bill"));
        const QString templ = settings.value(QStringLiteral("template"));
        QVERIFY2(!code.isEmpty() && !templ.isEmpty(), "print names no bill or no template");
        if (settings.contains(QStringLiteral("company")))
            dm.vars().CompanyName = settings.value(QStringLiteral("company"));
        if (settings.contains(QStringLiteral("masks"))) {
            const QStringList masks =
                settings.value(QStringLiteral("masks")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(masks.size(), 3);
            dm.vars().PriceSet = masks[0];
            dm.vars().CountSet = masks[1];
            dm.vars().MoneySet = masks[2];
        }

        const std::optional<BillPrintData> bill = LoadBillPrintData(dm, code);
        QVERIFY2(bill, qPrintable(QStringLiteral("no bill ") + code));

        // Every name the template prints is a column of the bill's datasets.
        const QString path = ResolveTemplatePath(ts.home(), templ);
        QString source;
        QVERIFY2(ReadTemplateFile(path, &source), qPrintable(QStringLiteral("no template ") + templ));
        QStringList masterNames, detailNames;
        rendered::templateNames(source, &masterNames, &detailNames);
        QVERIFY(!masterNames.isEmpty() && !detailNames.isEmpty());
        for (const QString &n : masterNames)
            QVERIFY2(bill->master.columnIndex(n) >= 0, qPrintable(QStringLiteral("主表.") + n));
        for (const QString &n : detailNames)
            QVERIFY2(bill->detail.columnIndex(n) >= 0, qPrintable(QStringLiteral("从表 ") + n));

        const ReportVariableSet set =
            bill->type == btSXCH ? ReportVariableSet::DeliveryNote : ReportVariableSet::ReportOutput;
        TReportEngine engine;
        QVERIFY2(PrepareBillReport(engine, path, dm.vars(), set, bill->master, bill->detail),
                 qPrintable(engine.error()));

        QString out = QStringLiteral("type %1\nmaster rows %2\ndetail rows %3\n[page]\n")
                          .arg(BillTypeName(bill->type))
                          .arg(bill->master.rowCount())
                          .arg(bill->detail.rowCount());
        // One line a row; an empty last cell shows as a trailing "|".
        for (const QStringList &row : rendered::tableRows(engine.html()))
            out += row.join(QStringLiteral(" | ")).trimmed() + QLatin1Char('\n');
        const QString data = datasetText(dm.vars(), *bill, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        out += data;
        if (!out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');

        const QString failure = cases::checkExpected(dir + QStringLiteral("/expected.txt"), out, network);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }

private:
    static QStringList caseNames() { return cases::folders(casesDir(), QStringLiteral("print")); }
};

QTEST_MAIN(TstTemplateCases)
#include "tst_templatecases.moc"
