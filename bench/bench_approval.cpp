// Approval benchmark: approves and unapproves a 50-line bill of each kind
// against a stock table of 100 000 rows, beside its floor: the same reads
// and writes (header, lines, stock rows, the journal rows) issued bare as
// prepared statements in one transaction, without checks, locking order or
// retries. The local engine runs in the program's mode (write-ahead log,
// synchronous=FULL) and, for comparison, with synchronous=NORMAL and with
// the rollback journal; PostgreSQL when KUCUN_PG_PORT is set. The home
// folder of the account sets is on the disk of the working folder (-d DIR
// to choose another), so that the cost of syncing to disk is measured.
//
//   bench_approval [runs] [-d DIR]
#include "documents/posting.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <random>

namespace {

const int StockRows = 100000;
const int Lines = 50;
const int Warehouse = 1;

QString productCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

void check(QSqlQuery &q, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(q.lastQuery()));
        std::exit(1);
    }
}

void fillStock(Tdm &dm)
{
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
        check(q,
              q.prepare(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, "
                                       "SpCosQty) VALUES (?, ?, ?, '规格', '个', 100, 2.5, 0)")));
        for (int g = 0; g < StockRows; ++g) {
            q.bindValue(0, Warehouse + g % 4);
            q.bindValue(1, productCode(g));
            q.bindValue(2, QStringLiteral("货品%1").arg(g));
            check(q, q.exec());
        }
    }
    tx.commit();
    dm.exec(dm.IsNetworkMode() ? QStringLiteral("ANALYZE StockInfo") : QStringLiteral("ANALYZE"));
}

// A bill of 50 lines on products of the warehouse spread over the table.
void storeBill(Tdm &dm, const QString &billCode, int billType)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral(
                "INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH) VALUES (:sCode, :t, :dDate, :iID, :b)"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":t"), billType},
             {QStringLiteral(":dDate"), d.dateValue(QDate(2026, 3, 1))},
             {QStringLiteral(":iID"), Warehouse},
             {QStringLiteral(":b"), d.boolValue(false)}});
    std::mt19937 gen(uint32_t(42 + billType));
    for (int i = 0; i < Lines; ++i) {
        const int product = int(gen() % (StockRows / 4)) * 4; // warehouse 1 holds every fourth code
        const Money q = Money::fromInt(1 + int(gen() % 20));
        const Money p = Money::fromString(QStringLiteral("3.25"));
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) "
                               "VALUES (:sCode, :iSH, :sSp, :sName, '规格', '个', :q, :p, :m)"),
                {{QStringLiteral(":sCode"), billCode},
                 {QStringLiteral(":iSH"), i + 1},
                 {QStringLiteral(":sSp"), productCode(product)},
                 {QStringLiteral(":sName"), QStringLiteral("货品%1").arg(product)},
                 {QStringLiteral(":q"), d.moneyValue(q)},
                 {QStringLiteral(":p"), d.moneyValue(p)},
                 {QStringLiteral(":m"), d.moneyValue(q * p)}});
    }
}

// The floor of a receipt or issue posting: the same statements, bare.
void floorPosting(Tdm &dm, const QString &billCode, bool receipt, bool approve)
{
    const SqlDialect &d = dm.dialect();
    QSqlDatabase db = dm.ADOCon();
    QSqlQuery tx(db);
    check(tx, tx.exec(d.beginTransaction()));
    {
        QSqlQuery h(db);
        check(h,
              h.prepare(QStringLiteral("SELECT BillType, CKID, IsSH FROM SXCH WHERE BillCode=:sCode") + d.forUpdate()));
        h.bindValue(QStringLiteral(":sCode"), billCode);
        check(h, h.exec());
        h.next();
        const int ckid = h.value(1).toInt();
        h.finish();

        QSqlQuery l(db);
        l.setForwardOnly(true);
        check(l, l.prepare(QStringLiteral("SELECT * FROM SXCH_2 WHERE BillCode=:sCode ORDER BY SH")));
        l.bindValue(QStringLiteral(":sCode"), billCode);
        check(l, l.exec());
        struct L {
            int sh;
            QString code;
            Money q, p, m;
        };
        QList<L> lines;
        const QSqlRecord rec = l.record();
        const int ih = rec.indexOf(QStringLiteral("SH")), ic = rec.indexOf(QStringLiteral("SpCode")),
                  iq = rec.indexOf(QStringLiteral("SpQty")), ip = rec.indexOf(QStringLiteral("SpPrice")),
                  im = rec.indexOf(QStringLiteral("SpMoney"));
        QStringList marks;
        while (l.next()) {
            lines << L{l.value(ih).toInt(), l.value(ic).toString(), Money::fromVariant(l.value(iq)),
                       Money::fromVariant(l.value(ip)), Money::fromVariant(l.value(im))};
            marks << QStringLiteral(":c%1").arg(marks.size());
        }
        l.finish();

        // Missing stock rows made first, then every row locked in code order
        // (the posting's lock order).
        QStringList rows;
        for (int i = 0; i < lines.size(); ++i)
            rows << QStringLiteral("(:w%1, :c%1, 0, 0, 0)").arg(i);
        QSqlQuery ins(db);
        check(ins, ins.prepare(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney, SpCosQty) "
                                              "VALUES %1 ON CONFLICT DO NOTHING")
                                   .arg(rows.join(QLatin1Char(',')))));
        for (int i = 0; i < lines.size(); ++i) {
            ins.bindValue(QStringLiteral(":w%1").arg(i), ckid);
            ins.bindValue(QStringLiteral(":c%1").arg(i), lines[i].code);
        }
        check(ins, ins.exec());
        QSqlQuery s(db);
        s.setForwardOnly(true);
        check(s, s.prepare(QStringLiteral("SELECT SpCode, SpCount, SpMoney FROM StockInfo WHERE StockID=:iID AND "
                                          "SpCode IN (%1) ORDER BY %2")
                               .arg(marks.join(QLatin1Char(',')), d.codePointOrder(QStringLiteral("SpCode")))
                           + d.forUpdate()));
        s.bindValue(QStringLiteral(":iID"), ckid);
        for (int i = 0; i < lines.size(); ++i)
            s.bindValue(marks[i], lines[i].code);
        check(s, s.exec());
        QHash<QString, Posting::StockState> stock;
        while (s.next())
            stock.insert(s.value(0).toString(), {Money::fromVariant(s.value(1)), Money::fromVariant(s.value(2))});
        s.finish();

        QSqlQuery w(db);
        check(w, w.prepare(receipt
                               ? QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:c, "
                                                "SpMoney=:m WHERE StockID=:iID AND SpCode=:sCode")
                               : QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:c "
                                                "WHERE StockID=:iID AND SpCode=:sCode")));
        QStringList values;
        QList<QVariantList> journal;
        for (const L &line : lines) {
            Posting::StockState &row = stock[line.code];
            const Posting::StockState before = row;
            if (receipt)
                row = Posting::receiptLine(row, line.q, line.p, line.m, !approve);
            else
                row.count = approve ? row.count - line.q : row.count + line.q;
            w.bindValue(QStringLiteral(":sName"), QStringLiteral("货品"));
            w.bindValue(QStringLiteral(":sKg"), QStringLiteral("规格"));
            w.bindValue(QStringLiteral(":sDW"), QStringLiteral("个"));
            w.bindValue(QStringLiteral(":c"), d.moneyValue(row.count));
            if (receipt)
                w.bindValue(QStringLiteral(":m"), d.moneyValue(row.cost));
            w.bindValue(QStringLiteral(":iID"), ckid);
            w.bindValue(QStringLiteral(":sCode"), line.code);
            check(w, w.exec());
            values << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
            journal << QVariantList{billCode,
                                    receipt ? 2 : 1,
                                    line.sh,
                                    ckid,
                                    line.code,
                                    approve ? 1 : 2,
                                    d.moneyValue(row.count - before.count),
                                    d.moneyValue(before.count),
                                    d.moneyValue(before.cost),
                                    d.moneyValue(row.count),
                                    d.moneyValue(row.cost),
                                    QStringLiteral("超级管理员"),
                                    d.dateTimeValue(QDateTime::currentDateTime())};
        }
        // The approval flag after the stock rows: its trigger writes the
        // movement totals.
        QSqlQuery u(db);
        check(u, u.prepare(QStringLiteral("UPDATE SXCH SET IsSH=:b, SHMan=:s WHERE BillCode=:sCode")));
        u.bindValue(QStringLiteral(":b"), d.boolValue(approve));
        u.bindValue(QStringLiteral(":s"), QStringLiteral("超级管理员"));
        u.bindValue(QStringLiteral(":sCode"), billCode);
        check(u, u.exec());
        QSqlQuery j(db);
        check(j,
              j.prepare(QStringLiteral("INSERT INTO StockJournal (BillCode, BillKind, SH, StockID, SpCode, Direction, "
                                       "QtyChange, CountBefore, CostBefore, CountAfter, CostAfter, OperMan, OperTime) "
                                       "VALUES %1")
                            .arg(values.join(QLatin1Char(',')))));
        int pos = 0;
        for (const QVariantList &row : journal)
            for (const QVariant &v : row)
                j.bindValue(pos++, v);
        check(j, j.exec());
    }
    check(tx, tx.exec(QStringLiteral("COMMIT")));
}

struct Config {
    const char *name;
    bool network;
    QString journalMode; // empty: the program's own
    QString synchronous;
};

struct Timing {
    double postingMs = 0;
    double floorMs = 0;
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
    struct Kind {
        const char *name;
        QString billCode;
        int billType;
    };
    const Kind kinds[] = {{"receipt", QStringLiteral("RK.20260301-00001"), BillReceipt},
                          {"issue", QStringLiteral("CK.20260301-00001"), BillIssue}};
    for (const Kind &k : kinds)
        storeBill(dm, k.billCode, k.billType);
    Posting posting(dm);
    for (const Kind &k : kinds) {
        auto postingPair = [&] {
            Outcome a = posting.ConfirRecord(k.billType, k.billCode);
            Outcome b = posting.CancelRecord(k.billType, k.billCode);
            if (!a.ok() || !b.ok()) {
                std::fprintf(stderr, "posting failed: %s %s\n", qPrintable(a.text()), qPrintable(b.text()));
                std::exit(1);
            }
        };
        auto floorPair = [&] {
            floorPosting(dm, k.billCode, k.billType == BillReceipt, true);
            floorPosting(dm, k.billCode, k.billType == BillReceipt, false);
        };
        for (int i = 0; i < 3; ++i) {
            postingPair();
            floorPair();
        }
        // Alternate the two in rounds so that drift of the machine hits both.
        Timing t;
        QElapsedTimer clock;
        const int rounds = 4;
        const int per = std::max(1, runs / rounds);
        for (int r = 0; r < rounds; ++r) {
            for (int half = 0; half < 2; ++half) {
                const bool postingNow = (half == 0) == (r % 2 == 0);
                clock.start();
                for (int i = 0; i < per; ++i) {
                    if (postingNow)
                        postingPair();
                    else
                        floorPair();
                }
                (postingNow ? t.postingMs : t.floorMs) += clock.nsecsElapsed() / 1e6;
            }
        }
        const int bills = per * rounds * 2;
        out << c.name << '\t' << k.name << '\t' << StockRows << '\t' << Lines << '\t' << bills << '\t'
            << QString::number(t.postingMs / bills, 'f', 3) << '\t' << QString::number(t.floorMs / bills, 'f', 3)
            << '\t' << QString::number(t.postingMs / t.floorMs, 'f', 2) << '\n';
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
