// Postings under load on the network engine: 8 kucunctl processes at once
// approve and unapprove bills that share a few hot products. Afterwards
// kucunctl check finds nothing, and every success a process reported has
// its journal rows (no success was reported for a posting that is missing),
// and no posting is there that was not reported.
#include "testdb.h"
#include "foundation/money.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <map>
#include <memory>

namespace {

QStringList baseArgs(const TestAccountSet &ts)
{
    return {QStringLiteral("--home"), ts.home(), QStringLiteral("--db"), ts.name()};
}

struct Bill {
    QString code;
    int type; // BillType of SXCH
    int lines;
};

} // namespace

class TestPostingLoad : public QObject {
    Q_OBJECT
private slots:
    void eightProcesses();
};

void TestPostingLoad::eightProcesses()
{
    TestAccountSet ts(true);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    QList<Bill> bills;
    for (int b = 0; b < 16; ++b) {
        const bool receipt = b % 2 == 0;
        Bill bill{QStringLiteral("%1.%2").arg(receipt ? "RK" : "CK").arg(b), receipt ? 2 : 1, 3 + b % 4};
        bills << bill;
        dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:c, :t, :d, :w, :f)"),
                {{QStringLiteral(":c"), bill.code},
                 {QStringLiteral(":t"), bill.type},
                 {QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 2))},
                 {QStringLiteral(":w"), b % 3 == 0 ? 2 : 1},
                 {QStringLiteral(":f"), d.boolValue(false)}});
        for (int l = 1; l <= bill.lines; ++l) {
            const Money qty = Money::fromInt(1 + (b + l) % 5);
            const Money price = Money::fromString(QStringLiteral("%1.5").arg(3 + (b * l) % 4));
            // Three hot products, in a different order on different bills.
            dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                                   "VALUES (:c, :h, :s, '热门货品', :q, :p, :m)"),
                    {{QStringLiteral(":c"), bill.code},
                     {QStringLiteral(":h"), l},
                     {QStringLiteral(":s"), QStringLiteral("H%1").arg((b + l) % 3)},
                     {QStringLiteral(":q"), d.moneyValue(qty)},
                     {QStringLiteral(":p"), d.moneyValue(price)},
                     {QStringLiteral(":m"), d.moneyValue(qty * price)}});
        }
    }

    // Successful postings each process reported, per (bill, direction).
    std::map<std::pair<QString, int>, int> reported;
    const int workers = 8;
    const int perWorker = 8;
    int running = 0;
    int failures = 0;
    QStringList odd;
    QEventLoop loop;
    auto *rng = QRandomGenerator::global();
    std::function<void(int, int)> next = [&](int worker, int left) {
        if (left == 0) {
            if (--running == 0)
                loop.quit();
            return;
        }
        const Bill &bill = bills[rng->bounded(int(bills.size()))];
        const bool approve = rng->bounded(2) == 0;
        auto *p = new QProcess(&loop);
        QObject::connect(p, &QProcess::finished, &loop,
                         [&, p, worker, left, bill, approve](int code, QProcess::ExitStatus st) {
                             const QString out = QString::fromUtf8(p->readAllStandardOutput());
                             const QString err = QString::fromUtf8(p->readAllStandardError());
                             if (st == QProcess::NormalExit && code == 0) {
                                 ++reported[{bill.code, approve ? 1 : 2}];
                             } else {
                                 ++failures;
                                 // Refusals of a bill already in the asked state are expected;
                                 // anything else is a fault of the test run.
                                 if (!err.contains(QStringLiteral("不需执行此操作")))
                                     odd << bill.code + QLatin1Char(' ') + out + err;
                             }
                             p->deleteLater();
                             next(worker, left - 1);
                         });
        p->start(QStringLiteral(KUCUNCTL_PATH),
                 baseArgs(ts)
                     + QStringList{approve ? QStringLiteral("approve") : QStringLiteral("unapprove"), bill.code});
    };
    QElapsedTimer t;
    t.start();
    for (int w = 0; w < workers; ++w) {
        ++running;
        next(w, perWorker);
    }
    loop.exec();
    qInfo("%d postings in %lld ms, %d refused", workers * perWorker, t.elapsed(), failures);
    QVERIFY2(odd.isEmpty(), qPrintable(odd.join(QLatin1Char('\n'))));

    // Every reported success has exactly its journal rows, and nothing else
    // was posted.
    for (const Bill &b : bills) {
        for (int dir : {1, 2}) {
            const int rows =
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockJournal WHERE BillCode=:c AND Direction=:d"),
                          {{QStringLiteral(":c"), b.code}, {QStringLiteral(":d"), dir}})
                    .toInt();
            const auto it = reported.find({b.code, dir});
            const int expected = (it == reported.end() ? 0 : it->second) * b.lines;
            QVERIFY2(rows == expected, qPrintable(QStringLiteral("%1 direction %2: %3 journal rows, %4 expected")
                                                      .arg(b.code)
                                                      .arg(dir)
                                                      .arg(rows)
                                                      .arg(expected)));
        }
    }
    QProcess check;
    check.start(QStringLiteral(KUCUNCTL_PATH), baseArgs(ts) + QStringList{QStringLiteral("check")});
    QVERIFY(check.waitForFinished(120000));
    const QString out = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    QVERIFY2(check.exitCode() == 0, qPrintable(out));
    QCOMPARE(out, QStringLiteral("数据一致，未发现差异。\n"));
}

QTEST_GUILESS_MAIN(TestPostingLoad)
#include "tst_postingload.moc"
