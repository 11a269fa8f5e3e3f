// Approval benchmark: approves and unapproves a 50-line bill of each kind
// (receipt, issue, stocktake, transfer) against a stock table of 100 000
// rows, beside its floor: the same reads and writes (header, lines, stock
// rows in the posting's lock order, the journal rows) issued bare as
// prepared statements in one transaction, without checks or retries
// (billbench.h). The local engine runs in the program's mode (write-ahead log,
// synchronous=FULL) and, for comparison, with synchronous=NORMAL and with
// the rollback journal; PostgreSQL when KUCUN_PG_PORT is set. The home
// folder of the account sets is on the disk of the working folder (-d DIR
// to choose another), so that the cost of syncing to disk is measured.
//
//   bench_approval [runs] [-d DIR]
#include "billbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {
using namespace billbench;

const char *kindName(BillKind kind)
{
    switch (kind) {
    case BillReceipt: return "receipt";
    case BillIssue: return "issue";
    case BillStocktake: return "stocktake";
    case BillTransfer: break;
    }
    return "transfer";
}

struct Config {
    const char *name;
    bool network;
    QString journalMode; // empty: the program's own
    QString synchronous;
};

void runConfig(const Config &c, int runs, QTextStream &out)
{
    TestAccountSet ts(c.network);
    if (!ts.ok()) {
        std::fprintf(stderr, "cannot open the %s account set\n", c.name);
        std::exit(1);
    }
    Tdm &dm = ts.dm();
    if (!c.journalMode.isEmpty())
        dm.exec(QStringLiteral("PRAGMA journal_mode=%1").arg(c.journalMode));
    if (!c.synchronous.isEmpty())
        dm.exec(QStringLiteral("PRAGMA synchronous=%1").arg(c.synchronous));
    fillStock(dm);
    const BillKind kinds[] = {BillReceipt, BillIssue, BillStocktake, BillTransfer};
    for (BillKind kind : kinds)
        storeBill(dm, kind);
    for (BillKind kind : kinds) {
        const Timing t = timePosting(dm, kind, runs, 4);
        out << c.name << '\t' << kindName(kind) << '\t' << StockRows << '\t' << Lines << '\t' << t.bills << '\t'
            << QString::number(t.postingMs, 'f', 3) << '\t' << QString::number(t.floorMs, 'f', 3) << '\t'
            << QString::number(t.postingMs / t.floorMs, 'f', 2) << '\n';
        out.flush();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 40;
    QString dir = QDir::currentPath();
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("-d") && i + 1 < argc)
            dir = QString::fromLocal8Bit(argv[++i]);
        else
            runs = std::max(4, a.toInt());
    }
    // Account sets of the test fixture live in the temporary folder; put it
    // on the disk being measured.
    QTemporaryDir home(dir + QStringLiteral("/bench_approval_XXXXXX"));
    qputenv("TMPDIR", home.path().toLocal8Bit());
    QTextStream out(stdout);
    QList<Config> configs = {
        {"sqlite wal full", false, QString(), QString()},
        {"sqlite wal normal", false, QString(), QStringLiteral("NORMAL")},
        {"sqlite rollback journal full", false, QStringLiteral("DELETE"), QStringLiteral("FULL")},
    };
    if (testdb::serverAvailable())
        configs << Config{"postgres", true, QString(), QString()};
    else
        std::fprintf(stderr, "KUCUN_PG_PORT not set: PostgreSQL skipped\n");
    out << "engine\tbill\tstock rows\tlines\tbills\tapproval ms/bill\tfloor ms/bill\tratio\n";
    for (const Config &c : configs)
        runConfig(c, runs, out);
    return 0;
}
