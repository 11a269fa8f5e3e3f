// Report cases: every folder under tests/reports/cases is one case, run on
// both engines. A case folder holds
//   data.sql      statements that fill a fresh account set, one per line or
//                 ending in ";" (lines "-- …" are comments, "\i FILE" reads
//                 FILE beside the case folder's file first);
//   command       the arguments of `kucunctl report` on one line;
//   expected.txt  what kucunctl prints, exactly.
// Adding a case is adding a folder. With KUCUN_UPDATE_CASES=1 a run on the
// local engine writes expected.txt from what the program prints (read it
// before committing it).
#include "casefiles.h"
#include "kucunctlrun.h"
#include "testdb.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

QString casesDir()
{
    return QDir::cleanPath(QStringLiteral(KUCUN_TEST_DATA "/../cases"));
}

} // namespace

class TstReportCases : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(!caseNames().isEmpty(), qPrintable(QStringLiteral("no cases in ") + casesDir())); }

    void report_data() { cases::addRows(casesDir(), QStringLiteral("command")); }

    void report()
    {
        QFETCH(QString, dir);
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);

        QString error;
        QVERIFY2(cases::load(ts, dir + QStringLiteral("/data.sql"), &error), qPrintable(error));

        bool ok = false;
        const QString command = cases::readText(dir + QStringLiteral("/command"), &ok).trimmed();
        QVERIFY2(ok && !command.isEmpty(), "command missing");
        const QStringList args = command.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const CliRun r = runKucunctl(ts, QStringList{QStringLiteral("report")} + args, 120000);
        QVERIFY2(r.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        const QString failure = cases::checkExpected(dir + QStringLiteral("/expected.txt"), r.out, network);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }

private:
    static QStringList caseNames() { return cases::folders(casesDir(), QStringLiteral("command")); }
};

QTEST_GUILESS_MAIN(TstReportCases)
#include "tst_reportcases.moc"
