// Crash safety of local postings: kucunctl approve and unapprove are killed
// with SIGKILL at random moments, many times, on one SQLite account set.
// Afterwards (and every few kills) each bill must be posted completely or
// not at all, and kucunctl check (which also runs the engine's integrity
// check) must find nothing.
#include "kucunctlrun.h"
#include "testdb.h"
#include "foundation/money.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

QStringList baseArgs(const TestAccountSet &ts)
{
    return {QStringLiteral("--home"), ts.home(), QStringLiteral("--db"), ts.name()};
}

CliRun kucunctl(const TestAccountSet &ts, const QStringList &args)
{
    return runKucunctl(ts, args, 120000);
}

// The kinds the bills take turns in: header and line table, number prefix,
// how the header names its warehouses and how many stock rows a line moves.
struct Kind {
    const char *table;
    const char *prefix;
    QString header;      // the INSERT of a header (:c the number)
    const char *amounts; // line columns beyond the quantity: price and amount, or counted and on record
    int rowsPerLine;
};
const Kind Receipt{"SXCH", "RK",
                   QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) "
                                  "VALUES (:c, 2, '2026-03-02', 1, 0)"),
                   "SpPrice, SpMoney", 1};
const Kind Issue{"SXCH", "CK",
                 QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) "
                                "VALUES (:c, 1, '2026-03-02', 1, 0)"),
                 "SpPrice, SpMoney", 1};
const Kind Stocktake{"KCPD", "PD",
                     QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, IsSH) VALUES (:c, '2026-03-02', 1, 0)"),
                     "SpPDQty, SpSysQty", 1};
const Kind Transfer{"CKDB", "DB",
                    QStringLiteral("INSERT INTO CKDB (BillCode, dDate, InCK, OutCK, IsSH) "
                                   "VALUES (:c, '2026-03-02', 2, 1, 0)"),
                    "SpPrice, SpMoney", 2};

struct Bill {
    QString code;
    const Kind *kind;
};

// Bills posted completely or not at all: per bill, the journal rows of each
// direction come in whole bills, and approvals minus unapprovals match the
// approval flag. Returns a description of the first bill that does not.
QString halfPostedBill(Tdm &dm, const QList<Bill> &bills)
{
    for (const Bill &b : bills) {
        const SqlParams p{{QStringLiteral(":c"), b.code}};
        const int lines =
            dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1_2 WHERE BillCode=:c").arg(QLatin1String(b.kind->table)),
                      p)
                .toInt()
            * b.kind->rowsPerLine;
        const int up =
            dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockJournal WHERE BillCode=:c AND Direction=1"), p).toInt();
        const int down =
            dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockJournal WHERE BillCode=:c AND Direction=2"), p).toInt();
        const bool approved =
            dm.scalar(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode=:c").arg(QLatin1String(b.kind->table)), p)
                .toBool();
        if (up % lines != 0 || down % lines != 0 || up - down != (approved ? lines : 0))
            return QStringLiteral("%1: %2 lines, %3 approved rows, %4 unapproved rows, IsSH %5")
                .arg(b.code)
                .arg(lines)
                .arg(up)
                .arg(down)
                .arg(approved);
    }
    return QString();
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void killedPostings();
};

void TestCrashSafety::killedPostings()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    for (int p = 0; p < 40; ++p)
        dm.exec(
            QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpState, SpClass) VALUES (:s, '货品', '启用', 0)"),
            {{QStringLiteral(":s"), QStringLiteral("S%1").arg(p)}});
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    // A few hot products on long bills of every kind, so that a kill often
    // lands inside a posting; receipts and the target of a transfer move the
    // cost, issues, stocktakes and a transfer's source the quantity.
    QList<Bill> bills;
    const Kind *kinds[] = {&Receipt, &Receipt, &Issue, &Stocktake, &Transfer};
    for (int b = 0; b < 10; ++b) {
        const Kind *kind = kinds[b % 5];
        const QString code = QStringLiteral("%1.%2").arg(QLatin1String(kind->prefix)).arg(b);
        bills << Bill{code, kind};
        dm.exec(kind->header, {{QStringLiteral(":c"), code}});
        for (int l = 1; l <= 300; ++l) {
            const Money qty = Money::fromInt(1 + (b * 7 + l) % 9);
            const Money price = Money::fromString(QStringLiteral("%1.25").arg(2 + (b + l) % 5));
            // A stocktake's quantity is its difference: counted − on record.
            const bool stocktake = kind == &Stocktake;
            dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode, SpName, SpQty, %2) "
                                   "VALUES (:c, :h, :s, '货品', :q, :p, :m)")
                        .arg(QLatin1String(kind->table), QLatin1String(kind->amounts)),
                    {{QStringLiteral(":c"), code},
                     {QStringLiteral(":h"), l},
                     {QStringLiteral(":s"), QStringLiteral("S%1").arg(l % 40)},
                     {QStringLiteral(":q"), d.moneyValue(qty)},
                     {QStringLiteral(":p"), d.moneyValue(stocktake ? qty + Money::fromInt(10) : price)},
                     {QStringLiteral(":m"), d.moneyValue(stocktake ? Money::fromInt(10) : qty * price)}});
        }
    }
    dm.close();

    // How long one run takes from start to exit, to aim the kills at the
    // part of its life where it posts (after start-up, before the end).
    int span = 0;
    for (const char *cmd : {"approve", "unapprove", "approve"}) {
        QElapsedTimer t;
        t.start();
        QCOMPARE(kucunctl(ts, {QString::fromLatin1(cmd), bills.first().code}).code, 0);
        span = std::max(span, int(t.elapsed()));
    }
    span = std::max(span, 20);

    auto *rng = QRandomGenerator::global();
    int killed = 0;
    int finished = 0;
    QElapsedTimer total;
    total.start();
    // About 25 s (at most 120 rounds) of kills; on a slow or busy machine
    // the rounds go on until ten postings were killed (at most 240 rounds).
    for (int round = 1; round <= 240; ++round) {
        const bool budgetLeft = round <= 120 && total.elapsed() < 25000;
        if (!budgetLeft && killed >= 10)
            break;
        const QString bill = bills[rng->bounded(int(bills.size()))].code;
        const bool approve = rng->bounded(2) == 0;
        QProcess p;
        p.start(QStringLiteral(KUCUNCTL_PATH),
                baseArgs(ts) + QStringList{approve ? QStringLiteral("approve") : QStringLiteral("unapprove"), bill});
        QVERIFY(p.waitForStarted());
        if (p.waitForFinished(span / 3 + rng->bounded(span))) {
            ++finished;
        } else {
            p.kill(); // SIGKILL
            p.waitForFinished();
            ++killed;
        }
        if (round % 15 == 0) {
            const CliRun check = kucunctl(ts, {QStringLiteral("check")});
            QVERIFY2(check.code == 0,
                     qPrintable(QStringLiteral("after round %1:\n").arg(round) + check.out + check.err));
        }
    }
    QVERIFY2(killed >= 10, qPrintable(QStringLiteral("only %1 postings were killed").arg(killed)));
    QVERIFY2(finished >= 1, "no posting ran to its end: the kills come too early");

    const CliRun check = kucunctl(ts, {QStringLiteral("check")});
    QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    QCOMPARE(check.out, QStringLiteral("数据一致，未发现差异。\n"));
    dm.reopen();
    const QString half = halfPostedBill(dm, bills);
    QVERIFY2(half.isEmpty(), qPrintable(half));
    QCOMPARE(dm.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    qInfo("%d runs killed, %d finished first (a run takes about %d ms)", killed, finished, span);
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
