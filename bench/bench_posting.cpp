// Posting benchmark: approves and unapproves a 50-line receipt against a
// stock table of 100 000 rows, and compares the time per bill with the same
// reads and writes issued as plain prepared SQL in one transaction (the
// floor). SQLite always; PostgreSQL when KUCUN_PG_PORT is set.
//
//   bench_posting [runs]
#include "documents/posting.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>
#include <random>

namespace {

const int StockRows = 100000;
const int Lines = 50;
const int Warehouse = 1;
const QString BillCode = QStringLiteral("RK.20260301-00001");

QString productCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

void check(QSqlQuery &q, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void fillStock(Tdm &dm)
{
    QElapsedTimer t;
    t.start();
    DbTransaction tx(dm);
    if (dm.IsNetworkMode()) {
        dm.exec(
            QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) "
                           "SELECT %1 + (g % 4), 'S' || lpad(g::text, 6, '0'), '货品' || g, '规格', '个', 100, 2.5, 0 "
                           "FROM generate_series(0, %2) AS g")
                .arg(Warehouse)
                .arg(StockRows - 1));
    } else {
        QSqlQuery q(dm.ADOCon());
        check(q, q.prepare(QStringLiteral(
                     "INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) "
                     "VALUES (?, ?, ?, '规格', '个', 100, 2.5, 0)")));
        for (int g = 0; g < StockRows; ++g) {
            q.bindValue(0, Warehouse + g % 4);
            q.bindValue(1, productCode(g));
            q.bindValue(2, QStringLiteral("货品%1").arg(g));
            check(q, q.exec());
        }
    }
    tx.commit();
    if (dm.IsNetworkMode())
        dm.exec(QStringLiteral("ANALYZE StockInfo"));
    else
        dm.exec(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "  %d stock rows in %.1f s\n", StockRows, t.elapsed() / 1000.0);
}

// A receipt of 50 lines on products of the bill's warehouse spread over the
// table, in no particular order.
void storeBill(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(
        QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:sCode, 2, :dDate, :iID, :b)"),
        {{QStringLiteral(":sCode"), BillCode},
         {QStringLiteral(":dDate"), d.dateValue(QDate(2026, 3, 1))},
         {QStringLiteral(":iID"), Warehouse},
         {QStringLiteral(":b"), d.boolValue(false)}});
    std::mt19937 gen(42);
    for (int i = 0; i < Lines; ++i) {
        const int product = int(gen() % (StockRows / 4)) * 4; // warehouse 1 holds every fourth code
        const Money q = Money::fromInt(1 + int(gen() % 20));
        const Money p = Money::fromString(QStringLiteral("3.25"));
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) "
                               "VALUES (:sCode, :iSH, :sSp, :sName, '规格', '个', :q, :p, :m)"),
                {{QStringLiteral(":sCode"), BillCode},
                 {QStringLiteral(":iSH"), i + 1},
                 {QStringLiteral(":sSp"), productCode(product)},
                 {QStringLiteral(":sName"), QStringLiteral("货品%1").arg(product)},
                 {QStringLiteral(":q"), d.moneyValue(q)},
                 {QStringLiteral(":p"), d.moneyValue(p)},
                 {QStringLiteral(":m"), d.moneyValue(q * p)}});
    }
}

// The floor: the reads and writes of one posting as plain prepared
// statements in one transaction, with no checks, no locking order and no
// retry: read and update the header, read the lines, read the bill's stock
// rows, write each one.
void floorPosting(Tdm &dm, bool approve)
{
    const SqlDialect &d = dm.dialect();
    QSqlDatabase db = dm.ADOCon();
    QSqlQuery tx(db);
    check(tx, tx.exec(d.beginTransaction()));
    {
        QSqlQuery h(db);
        check(h,
              h.prepare(QStringLiteral("SELECT BillType, CKID, IsSH FROM SXCH WHERE BillCode=:sCode") + d.forUpdate()));
        h.bindValue(QStringLiteral(":sCode"), BillCode);
        check(h, h.exec());
        h.next();
        const int ckid = h.value(1).toInt();
        h.finish();
        QSqlQuery u(db);
        check(u, u.prepare(QStringLiteral("UPDATE SXCH SET IsSH=:b, SHMan=:s WHERE BillCode=:sCode")));
        u.bindValue(QStringLiteral(":b"), d.boolValue(approve));
        u.bindValue(QStringLiteral(":s"), QStringLiteral("超级管理员"));
        u.bindValue(QStringLiteral(":sCode"), BillCode);
        check(u, u.exec());

        QSqlQuery l(db);
        l.setForwardOnly(true);
        check(l, l.prepare(QStringLiteral("SELECT * FROM SXCH_2 WHERE BillCode=:sCode ORDER BY SH")));
        l.bindValue(QStringLiteral(":sCode"), BillCode);
        check(l, l.exec());
        struct L {
            QString code;
            double q, m;
        };
        QList<L> lines;
        const QSqlRecord rec = l.record();
        const int ic = rec.indexOf(QStringLiteral("SpCode")), iq = rec.indexOf(QStringLiteral("SpQty")),
                  im = rec.indexOf(QStringLiteral("SpMoney"));
        QStringList marks;
        while (l.next()) {
            lines << L{l.value(ic).toString(), l.value(iq).toDouble(), l.value(im).toDouble()};
            marks << QStringLiteral(":c%1").arg(marks.size());
        }
        l.finish();

        QSqlQuery s(db);
        s.setForwardOnly(true);
        check(s, s.prepare(QStringLiteral(
                               "SELECT SpCode, SpCount, SpMoney FROM StockInfo WHERE StockID=:iID AND SpCode IN (%1)")
                               .arg(marks.join(QLatin1Char(',')))
                           + d.forUpdate()));
        s.bindValue(QStringLiteral(":iID"), ckid);
        for (int i = 0; i < lines.size(); ++i)
            s.bindValue(marks[i], lines[i].code);
        check(s, s.exec());
        QHash<QString, QPair<double, double>> stock;
        while (s.next())
            stock.insert(s.value(0).toString(), {s.value(1).toDouble(), s.value(2).toDouble()});
        s.finish();

        QSqlQuery w(db);
        check(w, w.prepare(
                     QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:c, SpMoney=:m "
                                    "WHERE StockID=:iID AND SpCode=:sCode")));
        for (const L &line : lines) {
            auto &row = stock[line.code];
            const double c1 = approve ? row.first + line.q : row.first - line.q;
            const double k1 = c1 != 0 ? (row.second * row.first + (approve ? line.m : -line.m)) / c1 : row.second;
            row = {c1, k1};
            w.bindValue(QStringLiteral(":sName"), QStringLiteral("货品"));
            w.bindValue(QStringLiteral(":sKg"), QStringLiteral("规格"));
            w.bindValue(QStringLiteral(":sDW"), QStringLiteral("个"));
            w.bindValue(QStringLiteral(":c"), d.moneyValue(Money::fromDouble(c1)));
            w.bindValue(QStringLiteral(":m"), d.moneyValue(Money::fromDouble(k1)));
            w.bindValue(QStringLiteral(":iID"), ckid);
            w.bindValue(QStringLiteral(":sCode"), line.code);
            check(w, w.exec());
        }
    }
    check(tx, tx.exec(QStringLiteral("COMMIT")));
}

struct Timing {
    double postingMs = 0;
    double floorMs = 0;
};

Timing run(bool network, bool noSync, int runs)
{
    TestAccountSet ts(network);
    if (!ts.ok()) {
        std::fprintf(stderr, "cannot open the %s account set\n", network ? "PostgreSQL" : "SQLite");
        std::exit(1);
    }
    Tdm &dm = ts.dm();
    // Without waiting for the disk at each commit the time is the work of
    // the statements alone, which shows the overhead of the posting better.
    if (noSync)
        dm.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    std::fprintf(stderr, "%s:\n", network ? "postgres" : "sqlite");
    fillStock(dm);
    storeBill(dm);
    Posting posting(dm);

    auto postingPair = [&] {
        Outcome a = posting.ConfirRecord(BillReceipt, BillCode);
        Outcome b = posting.CancelRecord(BillReceipt, BillCode);
        if (!a.ok() || !b.ok()) {
            std::fprintf(stderr, "posting failed: %s %s\n", qPrintable(a.text()), qPrintable(b.text()));
            std::exit(1);
        }
    };
    auto floorPair = [&] {
        floorPosting(dm, true);
        floorPosting(dm, false);
    };
    for (int i = 0; i < 5; ++i) {
        postingPair();
        floorPair();
    }
    // Alternate the two in rounds so that drift of the machine hits both.
    Timing t;
    QElapsedTimer clock;
    const int rounds = 6;
    for (int r = 0; r < rounds; ++r) {
        // Which of the two runs first alternates as well: the table grows
        // dead row versions on the server as it goes.
        for (int half = 0; half < 2; ++half) {
            const bool postingNow = (half == 0) == (r % 2 == 0);
            clock.start();
            for (int i = 0; i < runs / rounds; ++i) {
                if (postingNow)
                    postingPair();
                else
                    floorPair();
            }
            (postingNow ? t.postingMs : t.floorMs) += clock.nsecsElapsed() / 1e6;
        }
    }
    const int bills = (runs / rounds) * rounds * 2;
    t.postingMs /= bills;
    t.floorMs /= bills;
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 100;
    QTextStream out(stdout);
    struct Engine {
        const char *name;
        bool network;
        bool noSync;
    };
    QList<Engine> engines = {{"sqlite", false, false}, {"sqlite, synchronous=OFF", false, true}};
    if (testdb::serverAvailable())
        engines << Engine{"postgres", true, false};
    else
        std::fprintf(stderr, "KUCUN_PG_PORT not set: PostgreSQL skipped\n");
    out << "engine\tstock rows\tlines\tbills\tposting ms/bill\tfloor ms/bill\tratio\n";
    for (const Engine &e : engines) {
        const Timing t = run(e.network, e.noSync, runs);
        out << e.name << '\t' << StockRows << '\t' << Lines << '\t' << runs * 2 << '\t'
            << QString::number(t.postingMs, 'f', 3) << '\t' << QString::number(t.floorMs, 'f', 3) << '\t'
            << QString::number(t.postingMs / t.floorMs, 'f', 2) << '\n';
        out.flush();
    }
    return 0;
}
