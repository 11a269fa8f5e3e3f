// kucunctl print: bills of the demonstration account set to PDF files, as
// batch printing and archiving scripts use it.
#include "kucunctlrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every run gets --home pointing at the test's temporary folder, so `init` and every later command
// work on one account set; the caller's arguments follow after it.
CliRun kucunctl(const QString &home, const QStringList &args)
{
    return runKucunctl(QStringList{QStringLiteral("--home"), home} + args);
}

// Runs pdftotext with "-" so the text comes back on standard output, and waits up to two minutes.
// All white space is stripped so words that the PDF layout splits still match. Whatever was read
// is returned even if the wait times out.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s+")));
}
} // namespace

class TestPrintCli : public QObject {
    Q_OBJECT
private slots:
    // `init` runs first, because every later command prints from the account set and templates it
    // creates in the temporary home.
    void printsDemonstrationBills()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) not installed");
        QTemporaryDir home;
        const CliRun init = kucunctl(home.path(), {QStringLiteral("init")});
        QVERIFY2(init.code == 0, qPrintable(init.err));
        // init puts the templates beside the program for the designer.
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("Reports/送货单.html"))));
        QVERIFY(init.out.contains(QStringLiteral("template\t")));

        // `templ` empty means no --template is passed, so the command picks the bill type's
        // default. `expectTemplate` is the name the command reports, and it also names the PDF
        // file. `title` is text the PDF must contain; for bill type 2 the default 退货单 prints the
        // title 入库单.
        struct Case {
            int billType;
            QString templ;
            QString expectTemplate;
            QString title;
        };
        const QList<Case> cases = {
            {1, QString(), QStringLiteral("送货单"), QStringLiteral("送货单")},
            {1, QStringLiteral("配货单"), QStringLiteral("配货单"), QStringLiteral("配货单")},
            {2, QString(), QStringLiteral("退货单"), QStringLiteral("入库单")},
        };
        for (const Case &c : cases) {
            // The `sql` command prints a header line, then one line per row, so `value(1)` is the
            // first bill code. It is an empty string when the type has no bill, which the next
            // check catches.
            const CliRun sql = kucunctl(
                home.path(), {QStringLiteral("--db"), QStringLiteral("qzSale"), QStringLiteral("sql"),
                              QStringLiteral("SELECT BillCode FROM SXCH WHERE BillType=%1 ORDER BY BillCode LIMIT 1")
                                  .arg(c.billType)});
            QCOMPARE(sql.code, 0);
            const QString code = sql.out.split(QLatin1Char('\n')).value(1).trimmed();
            QVERIFY(!code.isEmpty());
            const QString pdf = home.filePath(code + c.expectTemplate + QStringLiteral(".pdf"));
            QStringList args = {QStringLiteral("--db"),  QStringLiteral("qzSale"),
                                QStringLiteral("print"), code,
                                QStringLiteral("--pdf"), pdf};
            // Only the 配货单 case names a template; the others test the default choice.
            if (!c.templ.isEmpty())
                args << QStringLiteral("--template") << c.templ;
            const CliRun r = kucunctl(home.path(), args);
            QVERIFY2(r.code == 0, qPrintable(r.err));
            const QStringList lines = r.lines();
            // Output is tab separated. Only the first two fields (bill code and template) are
            // compared, because the page count and file path are not fixed by the case.
            QCOMPARE(lines.value(0), QStringLiteral("BillCode\tTemplate\tPages\tFile"));
            QCOMPARE(lines.value(1).section(QLatin1Char('\t'), 0, 1), code + QLatin1Char('\t') + c.expectTemplate);
            const QString text = pdfText(pdf);
            QVERIFY2(text.contains(code), qPrintable(text));
            QVERIFY(text.contains(c.title));
            QVERIFY(text.contains(QStringLiteral("禾序商贸有限公司")));
        }

        // A missing bill exits with 1, reports on stderr, writes nothing to stdout and creates no
        // file.
        const CliRun unknown = kucunctl(home.path(), {QStringLiteral("print"), QStringLiteral("RK.19990101-00001"),
                                                      QStringLiteral("--pdf"), home.filePath(QStringLiteral("x.pdf"))});
        QCOMPARE(unknown.code, 1);
        QVERIFY2(unknown.err.contains(QStringLiteral("单据不存在：RK.19990101-00001")), qPrintable(unknown.err));
        QVERIFY(unknown.out.isEmpty());
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("x.pdf"))));

        // Without --pdf the exit code is 2, not the 1 of a missing bill, even though this bill
        // does not exist either.
        const CliRun noPdf = kucunctl(home.path(), {QStringLiteral("print"), QStringLiteral("RK.19990101-00001")});
        QCOMPARE(noPdf.code, 2);
    }
};

QTEST_GUILESS_MAIN(TestPrintCli)
#include "tst_printcli.moc"
