// kucunctl report movement and kucunctl report summary on both engines: the
// refusal of impossible input. What they print for a set of bills (header in
// grid order, four-decimal numbers, yyyy-mm-dd dates, the filters) is checked
// by the cases under tests/reports/cases.
#include "kucunctlrun.h"
#include "testdb.h"

#include <QProcess>
#include <QtTest>

namespace {

// Output as its non-empty lines.
struct Run {
    int code = -1;
    QStringList out;
    QString err;
};

Run kucunctl(const TestAccountSet &ts, const QStringList &args)
{
    const CliRun r = runKucunctl(ts, args, 120000);
    return {r.code, r.lines(), r.err};
}

} // namespace

class TestStockCli : public QObject {
    Q_OBJECT
private slots:
    void refusesImpossibleInput_data() { testdb::addEngines(); }
    void refusesImpossibleInput();
};

void TestStockCli::refusesImpossibleInput()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    // Impossible or missing input is refused with a non-zero exit.
    const QList<QStringList> bad = {
        {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"), QStringLiteral("2026-02-30"),
         QStringLiteral("--to"), QStringLiteral("2026-03-01")},
        {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"), QStringLiteral("2026-02-01")},
        {QStringLiteral("report"), QStringLiteral("movement"), QStringLiteral("--from"), QStringLiteral("2026-02-01"),
         QStringLiteral("--to"), QStringLiteral("2026-03-01"), QStringLiteral("--state"), QStringLiteral("x")},
        {QStringLiteral("report"), QStringLiteral("summary"), QStringLiteral("--from"), QStringLiteral("2026-02-01"),
         QStringLiteral("--to"), QStringLiteral("2026-03-01"), QStringLiteral("--warehouse"),
         QStringLiteral("1 OR 1=1")},
    };
    for (const QStringList &args : bad) {
        const Run r = kucunctl(ts, args);
        QVERIFY2(r.code != 0, qPrintable(args.join(QLatin1Char(' '))));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestStockCli)
#include "tst_stockcli.moc"
