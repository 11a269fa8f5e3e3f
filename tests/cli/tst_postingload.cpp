// Postings under load: 8 kucunctl processes at once approve and unapprove
// receipts, issues, transfers and stocktakes that share a few hot products.
//
// eightProcesses (network engine): afterwards kucunctl check finds nothing,
// and every success a process reported has its journal rows (no success was
// reported for a posting that is missing), and no posting is there that was
// not reported.
//
// busyMachine (both engines): the same while other processes keep every CPU
// busy, so that postings hold their locks long and overlap a lot. Each
// process posts bills of its own (no refusal is expected), each of five
// lines over seven shared products in a different order. Not one posting is
// refused, the stock is exactly what the approved lines make, and kucunctl
// check is clean.
#include "testdb.h"
#include "foundation/money.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>
#include <random>

namespace {

QStringList baseArgs(const TestAccountSet &ts)
{
    return {QStringLiteral("--home"), ts.home(), QStringLiteral("--db"), ts.name()};
}

// kucunctl check finds the account set consistent.
void expectCleanCheck(const TestAccountSet &ts)
{
    QProcess check;
    check.start(QStringLiteral(KUCUNCTL_PATH), baseArgs(ts) + QStringList{QStringLiteral("check")});
    QVERIFY(check.waitForFinished(120000));
    const QString out = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    QVERIFY2(check.exitCode() == 0, qPrintable(out));
    QCOMPARE(out, QStringLiteral("数据一致，未发现差异。\n"));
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
    void busyMachine_data();
    void busyMachine();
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
    expectCleanCheck(ts);
}

namespace {

// Processes that keep every CPU busy while they live.
class CpuBurners {
public:
    CpuBurners()
    {
        for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            if (p->waitForStarted())
                m_procs.push_back(std::move(p));
        }
    }
    ~CpuBurners()
    {
        for (auto &p : m_procs) {
            p->kill();
            p->waitForFinished();
        }
    }
    int count() const { return int(m_procs.size()); }

private:
    std::vector<std::unique_ptr<QProcess>> m_procs;
};

struct LoadLine {
    QString code;
    Money qty, price;
};

struct LoadBill {
    QString code;
    int kind = 0; // 0 receipt, 1 issue, 2 transfer, 3 stocktake
    int warehouse = 1;
    QList<LoadLine> lines;
};

} // namespace

void TestPostingLoad::busyMachine_data()
{
    testdb::addEngines();
}

void TestPostingLoad::busyMachine()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    const int products = 7;
    for (int p = 0; p < products; ++p)
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpState) VALUES (:c, :n, '启用')"),
                {{QStringLiteral(":c"), QStringLiteral("P%1").arg(p)},
                 {QStringLiteral(":n"), QStringLiteral("货品%1").arg(p)}});

    // 160 bills of five lines, 40 of each kind, each over five of the seven
    // products in an order of its own.
    std::mt19937 rng(20260705);
    QList<LoadBill> bills;
    {
        DbTransaction t(dm);
        static const char *const prefixes[] = {"RK", "CK", "DB", "PD"};
        for (int b = 0; b < 160; ++b) {
            LoadBill bill;
            bill.kind = b % 4;
            bill.code =
                QStringLiteral("%1.L%2").arg(QString::fromLatin1(prefixes[bill.kind])).arg(b, 3, 10, QLatin1Char('0'));
            bill.warehouse = 1 + int(rng() % 2);
            QList<int> order{0, 1, 2, 3, 4, 5, 6};
            std::shuffle(order.begin(), order.end(), rng);
            for (int l = 0; l < 5; ++l)
                bill.lines << LoadLine{QStringLiteral("P%1").arg(order[l]), Money::fromInt(1 + int(rng() % 9)),
                                       Money::fromString(QStringLiteral("%1.25").arg(2 + int(rng() % 7)))};
            const SqlParams head{{QStringLiteral(":c"), bill.code},
                                 {QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 2 + b % 20))},
                                 {QStringLiteral(":w"), bill.warehouse},
                                 {QStringLiteral(":o"), 3 - bill.warehouse},
                                 {QStringLiteral(":f"), d.boolValue(false)}};
            if (bill.kind < 2)
                dm.exec(
                    QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:c, %1, :d, :w, "
                                   ":f)")
                        .arg(bill.kind == 0 ? 2 : 1),
                    head);
            else if (bill.kind == 2)
                dm.exec(
                    QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, IsSH) VALUES (:c, :d, :w, :o, :f)"),
                    head);
            else
                dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, IsSH) VALUES (:c, :d, :w, :f)"), head);
            for (int l = 0; l < bill.lines.size(); ++l) {
                const LoadLine &line = bill.lines[l];
                const SqlParams values{{QStringLiteral(":c"), bill.code},
                                       {QStringLiteral(":h"), l + 1},
                                       {QStringLiteral(":s"), line.code},
                                       {QStringLiteral(":q"), d.moneyValue(line.qty)},
                                       {QStringLiteral(":p"), d.moneyValue(line.price)},
                                       {QStringLiteral(":m"), d.moneyValue(line.qty * line.price)}};
                if (bill.kind == 3)
                    dm.exec(
                        QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpPDQty, SpSysQty, SpQty) "
                                       "VALUES (:c, :h, :s, '货品', :q, 0, :q)"),
                        values);
                else
                    dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                                           "VALUES (:c, :h, :s, '货品', :q, :p, :m)")
                                .arg(bill.kind == 2 ? QStringLiteral("CKDB") : QStringLiteral("SXCH")),
                            values);
            }
            bills << bill;
        }
        t.commit();
    }

    // Each of the 8 processes approves its 20 bills, then takes back the
    // approval of five of them and approves those again: 240 postings, and
    // every bill approved at the end.
    const int workers = 8;
    QList<QList<QPair<QString, bool>>> plans(workers);
    for (int b = 0; b < bills.size(); ++b)
        plans[b % workers] << qMakePair(bills[b].code, true);
    for (auto &plan : plans) {
        std::shuffle(plan.begin(), plan.end(), rng);
        const auto again = plan.mid(0, 5);
        for (const auto &op : again)
            plan << qMakePair(op.first, false);
        for (const auto &op : again)
            plan << op;
    }

    QStringList refused;
    int done = 0;
    {
        CpuBurners burners;
        QVERIFY(burners.count() > 0);
        QEventLoop loop;
        int running = 0;
        std::function<void(int, int)> next = [&](int worker, int step) {
            if (step == plans[worker].size()) {
                if (--running == 0)
                    loop.quit();
                return;
            }
            const auto op = plans[worker][step];
            auto *p = new QProcess(&loop);
            QObject::connect(
                p, &QProcess::finished, &loop, [&, p, worker, step, op](int code, QProcess::ExitStatus st) {
                    if (st == QProcess::NormalExit && code == 0)
                        ++done;
                    else
                        refused << QStringLiteral("%1 %2: %3")
                                       .arg(op.second ? QStringLiteral("approve") : QStringLiteral("unapprove"),
                                            op.first, QString::fromUtf8(p->readAllStandardError()).trimmed());
                    p->deleteLater();
                    next(worker, step + 1);
                });
            p->start(QStringLiteral(KUCUNCTL_PATH),
                     baseArgs(ts)
                         + QStringList{op.second ? QStringLiteral("approve") : QStringLiteral("unapprove"), op.first});
        };
        QElapsedTimer t;
        t.start();
        running = workers;
        for (int w = 0; w < workers; ++w)
            next(w, 0);
        if (running > 0)
            loop.exec();
        qInfo("%d postings with %d busy processes in %lld ms, %lld refused", done + int(refused.size()),
              burners.count(), t.elapsed(), qlonglong(refused.size()));
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    QCOMPARE(done, 240);
    if (network) {
        // Not one posting had to be run again: the server saw no deadlock
        // (each would have cost a retry, and five of them a refusal).
        QTest::qWait(1500); // the server publishes its counters within a second
        const int deadlocks =
            dm.scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname=current_database()"))
                .toInt();
        QCOMPARE(deadlocks, 0);
    }

    // The stock is what the approved lines make.
    std::map<std::pair<int, QString>, Money> expected;
    for (const LoadBill &b : bills) {
        for (const LoadLine &l : b.lines) {
            switch (b.kind) {
            case 0: expected[{b.warehouse, l.code}] += l.qty; break;
            case 1: expected[{b.warehouse, l.code}] -= l.qty; break;
            case 2:
                expected[{b.warehouse, l.code}] -= l.qty;
                expected[{3 - b.warehouse, l.code}] += l.qty;
                break;
            default: expected[{b.warehouse, l.code}] += l.qty; break;
            }
        }
    }
    std::map<std::pair<int, QString>, Money> stock;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT StockID, SpCode, SpCount FROM StockInfo"));
    while (q.next())
        stock[{q.value(0).toInt(), q.value(1).toString()}] = Money::fromVariant(q.value(2));
    q.finish();
    for (const auto &[key, qty] : expected)
        QVERIFY2(stock[key] == qty, qPrintable(QStringLiteral("%1 in %2: %3, expected %4")
                                                   .arg(key.second)
                                                   .arg(key.first)
                                                   .arg(stock[key].toString(), qty.toString())));
    // One journal row for every stock row every posting changed.
    std::map<QString, int> rowsPerPosting;
    for (const LoadBill &b : bills)
        rowsPerPosting[b.code] = int(b.lines.size()) * (b.kind == 2 ? 2 : 1);
    int journalRows = 0;
    for (const auto &plan : plans)
        for (const auto &op : plan)
            journalRows += rowsPerPosting[op.first];
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockJournal")).toInt(), journalRows);

    expectCleanCheck(ts);
}

QTEST_GUILESS_MAIN(TestPostingLoad)
#include "tst_postingload.moc"
