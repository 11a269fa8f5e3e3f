// Postings under load on the network engine: 8 kucunctl processes at once
// approve and unapprove receipts, issues, transfers and stocktakes that
// share a few hot products. Afterwards
// kucunctl check finds nothing, and every success a process reported has
// its journal rows (no success was reported for a posting that is missing),
// and no posting is there that was not reported.
#include "testdb.h"
#include "foundation/money.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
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
    QString table; // SXCH, KCPD or CKDB
    int lines;
    int rowsPerLine; // journal rows one line writes (a transfer changes two stock rows)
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
    for (const char *code : {"H0", "H1", "H2"})
        dm.exec(
            QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpState, SpClass) VALUES (:s, '货品', '启用', 0)"),
            {{QStringLiteral(":s"), QString::fromLatin1(code)}});
    // Receipts, issues, transfers and stocktakes on three hot products in
    // two warehouses.
    QList<Bill> bills;
    for (int b = 0; b < 16; ++b) {
        const int kind = b % 4; // 0 receipt, 1 issue, 2 transfer, 3 stocktake
        static const char *const prefixes[] = {"RK", "CK", "DB", "PD"};
        const int w = b % 3 == 0 ? 2 : 1;
        Bill bill{QStringLiteral("%1.%2").arg(QString::fromLatin1(prefixes[kind])).arg(b),
                  kind == 2   ? QStringLiteral("CKDB")
                  : kind == 3 ? QStringLiteral("KCPD")
                              : QStringLiteral("SXCH"),
                  3 + b % 4, kind == 2 ? 2 : 1};
        bills << bill;
        const SqlParams head{{QStringLiteral(":c"), bill.code},
                             {QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 2))},
                             {QStringLiteral(":w"), w},
                             {QStringLiteral(":f"), d.boolValue(false)}};
        if (kind < 2)
            dm.exec(
                QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:c, %1, :d, :w, :f)")
                    .arg(kind == 0 ? 2 : 1),
                head);
        else if (kind == 2)
            dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, IsSH) VALUES (:c, :d, :w, %1, :f)")
                        .arg(w == 1 ? 2 : 1),
                    head);
        else
            dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, IsSH) VALUES (:c, :d, :w, :f)"), head);
        for (int l = 1; l <= bill.lines; ++l) {
            const Money qty = Money::fromInt(1 + (b + l) % 5);
            const Money price = Money::fromString(QStringLiteral("%1.5").arg(3 + (b * l) % 4));
            // Three hot products, in a different order on different bills.
            const SqlParams line{{QStringLiteral(":c"), bill.code},
                                 {QStringLiteral(":h"), l},
                                 {QStringLiteral(":s"), QStringLiteral("H%1").arg((b + l) % 3)},
                                 {QStringLiteral(":q"), d.moneyValue(qty)},
                                 {QStringLiteral(":p"), d.moneyValue(price)},
                                 {QStringLiteral(":m"), d.moneyValue(qty * price)}};
            if (kind == 3)
                // A stocktake line: counted, system and the difference posted.
                dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpPDQty, SpSysQty, SpQty) "
                                       "VALUES (:c, :h, :s, '热门货品', :m, :p, :q)"),
                        line);
            else
                dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                                       "VALUES (:c, :h, :s, '热门货品', :q, :p, :m)")
                            .arg(bill.table),
                        line);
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
                                 // (The stock bills' texts read "不需再执行此操作".)
                                 static const QRegularExpression alreadyThere(QStringLiteral("不需再?执行此操作"));
                                 if (!err.contains(alreadyThere))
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
            const int expected = (it == reported.end() ? 0 : it->second) * b.lines * b.rowsPerLine;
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
