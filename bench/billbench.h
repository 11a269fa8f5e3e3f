#pragma once
// The set-up the posting benchmarks share, for bills of every kind: a stock
// table of 100 000 rows, a stored 50-line bill of a kind, the bare floor of
// its posting, and the timing of posting against floor in alternating
// rounds. What a kind stores and how its lines move stock come from its
// descriptor (documents/billkind.h), as in the program.
#include "documents/billkind.h"
#include "documents/posting.h"
#include "foundation/tdm.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace billbench {

inline constexpr int StockRows = 100000;
inline constexpr int Lines = 50;
// Product g is stocked in warehouse 1 + g % 4; a bill's lines are goods of
// warehouse 1, a transfer moves them into warehouse 2.
inline constexpr int Warehouse = 1;
inline constexpr int Target = 2;

inline QString productCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

inline void check(QSqlQuery &q, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(q.lastQuery()));
        std::exit(1);
    }
}

inline void fillStock(Tdm &dm)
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
    std::fprintf(stderr, "  %d stock rows in %.1f s\n", StockRows, t.elapsed() / 1000.0);
}

// The number of the benchmark's bill of a kind.
inline QString billCodeOf(BillKind kind)
{
    return BillKindOf(kind).prefix + QStringLiteral("20260301-00001");
}

// The header column holding a warehouse field of the kind.
inline QString warehouseColumn(const BillKindDesc &k, int BillHeader::*field)
{
    for (const BillHeaderColumn &c : k.headerColumns) {
        const auto member = std::get_if<int BillHeader::*>(&c.field);
        if (member && *member == field)
            return c.column;
    }
    return QString();
}

// A bill of 50 lines of the kind on products of warehouse 1 spread over the
// table, in no particular order; a second warehouse of the kind (a
// transfer's target) holds a row of half of them already.
inline void storeBill(Tdm &dm, BillKind kind)
{
    const BillKindDesc &k = BillKindOf(kind);
    const SqlDialect &d = dm.dialect();
    const QString code = billCodeOf(kind);
    QStringList columns{QStringLiteral("BillCode"), QStringLiteral("dDate"), QStringLiteral("IsSH")};
    SqlParams head{{QStringLiteral(":sCode"), code},
                   {QStringLiteral(":dDate"), d.dateValue(QDate(2026, 3, 1))},
                   {QStringLiteral(":b"), d.boolValue(false)}};
    QStringList values{QStringLiteral(":sCode"), QStringLiteral(":dDate"), QStringLiteral(":b")};
    if (!k.typeColumn.isEmpty()) {
        columns << k.typeColumn;
        values << QStringLiteral(":t");
        head << qMakePair(QStringLiteral(":t"), QVariant(int(kind)));
    }
    QList<int> warehouses;
    for (qsizetype m = 0; m < k.moves.size(); ++m) {
        const int id = k.moves.size() > 1 && m == 0 ? Target : Warehouse;
        warehouses << id;
        columns << warehouseColumn(k, k.moves[m].warehouse);
        values << QStringLiteral(":w%1").arg(m);
        head << qMakePair(QStringLiteral(":w%1").arg(m), QVariant(id));
    }
    dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(k.table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
            head);
    std::mt19937 gen(uint32_t(42 + kind));
    for (int i = 0; i < Lines; ++i) {
        const int product = int(gen() % (StockRows / 4)) * 4; // warehouse 1 holds every fourth code
        for (int id : warehouses)
            if (id != Warehouse && i % 2 == 0)
                dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney, SpCosQty) "
                                       "VALUES (:i, :c, 'x', 40, 3, 0) ON CONFLICT DO NOTHING"),
                        {{QStringLiteral(":i"), id}, {QStringLiteral(":c"), productCode(product)}});
        BillLine l;
        l.qty = Money::fromInt(1 + int(gen() % 20));
        l.price = Money::fromString(QStringLiteral("3.25"));
        l.amount = l.qty * l.price;
        l.countedQty = Money::fromInt(100) + l.qty;
        l.systemQty = Money::fromInt(100);
        QStringList lineColumns{QStringLiteral("BillCode"), QStringLiteral("SH"),   QStringLiteral("SpCode"),
                                QStringLiteral("SpName"),   QStringLiteral("SpKg"), QStringLiteral("SpDW")};
        QStringList marks{QStringLiteral(":sCode"), QStringLiteral(":iSH"),   QStringLiteral(":sSp"),
                          QStringLiteral(":sName"), QStringLiteral("'规格'"), QStringLiteral("'个'")};
        SqlParams p{{QStringLiteral(":sCode"), code},
                    {QStringLiteral(":iSH"), i + 1},
                    {QStringLiteral(":sSp"), productCode(product)},
                    {QStringLiteral(":sName"), QStringLiteral("货品%1").arg(product)}};
        for (qsizetype c = 0; c < k.lineColumns.size(); ++c) {
            const auto money = std::get_if<Money BillLine::*>(&k.lineColumns[c].field);
            if (!k.lineColumns[c].written || !money)
                continue;
            lineColumns << k.lineColumns[c].column;
            marks << QStringLiteral(":n%1").arg(c);
            p << qMakePair(QStringLiteral(":n%1").arg(c), d.moneyValue(l.**money));
        }
        dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(k.lineTable, lineColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                p);
    }
}

// The floor of a posting of the kind: the same reads and writes (header,
// lines, the missing stock rows made and every row locked in the posting's
// order, each row written, the approval flag, the journal rows in the
// posting's order) issued bare as prepared statements in one transaction,
// without checks or retries.
inline void floorPosting(Tdm &dm, BillKind kind, bool approve)
{
    const BillKindDesc &k = BillKindOf(kind);
    const QString billCode = billCodeOf(kind);
    const SqlDialect &d = dm.dialect();
    QSqlDatabase db = dm.ADOCon();
    QSqlQuery tx(db);
    check(tx, tx.exec(d.beginTransaction()));
    {
        QStringList headColumns{QStringLiteral("IsSH")};
        for (const StockMove &m : k.moves)
            headColumns << warehouseColumn(k, m.warehouse);
        if (!k.typeColumn.isEmpty())
            headColumns << k.typeColumn;
        QSqlQuery h(db);
        check(h, h.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode=:sCode")
                               .arg(headColumns.join(QLatin1Char(',')), k.table)
                           + d.forUpdate()));
        h.bindValue(QStringLiteral(":sCode"), billCode);
        check(h, h.exec());
        h.next();
        QList<int> warehouses;
        for (qsizetype m = 0; m < k.moves.size(); ++m)
            warehouses << h.value(int(m) + 1).toInt();
        h.finish();

        QSqlQuery l(db);
        l.setForwardOnly(true);
        check(l, l.prepare(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode ORDER BY SH").arg(k.lineTable)));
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
                       ip < 0 ? Money() : Money::fromVariant(l.value(ip)),
                       im < 0 ? Money() : Money::fromVariant(l.value(im))};
            marks << QStringLiteral(":c%1").arg(marks.size());
        }
        l.finish();

        // Missing stock rows made first, then every row locked in code order,
        // warehouse by warehouse (the posting's lock order).
        QList<int> sorted = warehouses;
        std::sort(sorted.begin(), sorted.end());
        for (int id : sorted) {
            QStringList rows;
            for (int i = 0; i < lines.size(); ++i)
                rows << QStringLiteral("(:w%1, :c%1, 0, 0, 0)").arg(i);
            QSqlQuery ins(db);
            check(ins, ins.prepare(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney, SpCosQty) "
                                                  "VALUES %1 ON CONFLICT DO NOTHING")
                                       .arg(rows.join(QLatin1Char(',')))));
            for (int i = 0; i < lines.size(); ++i) {
                ins.bindValue(QStringLiteral(":w%1").arg(i), id);
                ins.bindValue(QStringLiteral(":c%1").arg(i), lines[i].code);
            }
            check(ins, ins.exec());
        }
        QHash<QString, Posting::StockState> stock; // "warehouse/code"
        for (int id : sorted) {
            QSqlQuery s(db);
            s.setForwardOnly(true);
            check(s, s.prepare(QStringLiteral("SELECT SpCode, SpCount, SpMoney FROM StockInfo WHERE StockID=:iID AND "
                                              "SpCode IN (%1) ORDER BY %2")
                                   .arg(marks.join(QLatin1Char(',')), d.codePointOrder(QStringLiteral("SpCode")))
                               + d.forUpdate()));
            s.bindValue(QStringLiteral(":iID"), id);
            for (int i = 0; i < lines.size(); ++i)
                s.bindValue(marks[i], lines[i].code);
            check(s, s.exec());
            while (s.next())
                stock.insert(QString::number(id) + QLatin1Char('/') + s.value(0).toString(),
                             {Money::fromVariant(s.value(1)), Money::fromVariant(s.value(2))});
            s.finish();
        }

        QSqlQuery withCost(db), countOnly(db);
        check(withCost,
              withCost.prepare(QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:c, "
                                              "SpMoney=:m WHERE StockID=:iID AND SpCode=:sCode")));
        check(countOnly,
              countOnly.prepare(QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:c "
                                               "WHERE StockID=:iID AND SpCode=:sCode")));
        struct J {
            int stockId;
            QString code;
            QVariantList values;
        };
        QList<J> journal;
        for (const L &line : lines) {
            for (qsizetype m = 0; m < k.moves.size(); ++m) {
                const StockEffect effect = k.moves[m].effect;
                const int id = warehouses[m];
                Posting::StockState &row = stock[QString::number(id) + QLatin1Char('/') + line.code];
                const Posting::StockState before = row;
                if (effect == StockEffect::Receive)
                    row = Posting::receiptLine(row, line.q, line.p, line.m, !approve);
                else
                    row.count = (effect == StockEffect::Add) == approve ? row.count + line.q : row.count - line.q;
                QSqlQuery &w = effect == StockEffect::Receive ? withCost : countOnly;
                w.bindValue(QStringLiteral(":sName"), QStringLiteral("货品"));
                w.bindValue(QStringLiteral(":sKg"), QStringLiteral("规格"));
                w.bindValue(QStringLiteral(":sDW"), QStringLiteral("个"));
                w.bindValue(QStringLiteral(":c"), d.moneyValue(row.count));
                if (effect == StockEffect::Receive)
                    w.bindValue(QStringLiteral(":m"), d.moneyValue(row.cost));
                w.bindValue(QStringLiteral(":iID"), id);
                w.bindValue(QStringLiteral(":sCode"), line.code);
                check(w, w.exec());
                journal << J{id,
                             line.code,
                             {billCode, int(kind), line.sh, id, line.code, approve ? 1 : 2,
                              d.moneyValue(row.count - before.count), d.moneyValue(before.count),
                              d.moneyValue(before.cost), d.moneyValue(row.count), d.moneyValue(row.cost),
                              QStringLiteral("超级管理员"), d.dateTimeValue(QDateTime::currentDateTime())}};
            }
        }
        // The approval flag after the stock rows: its trigger writes the
        // movement totals.
        QSqlQuery u(db);
        check(u, u.prepare(QStringLiteral("UPDATE %1 SET IsSH=:b, SHMan=:s WHERE BillCode=:sCode").arg(k.table)));
        u.bindValue(QStringLiteral(":b"), d.boolValue(approve));
        u.bindValue(QStringLiteral(":s"), QStringLiteral("超级管理员"));
        u.bindValue(QStringLiteral(":sCode"), billCode);
        check(u, u.exec());
        std::stable_sort(journal.begin(), journal.end(), [](const J &a, const J &b) {
            return a.stockId != b.stockId ? a.stockId < b.stockId : a.code.toUtf8() < b.code.toUtf8();
        });
        QStringList rows;
        for (int i = 0; i < journal.size(); ++i)
            rows << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
        QSqlQuery j(db);
        check(j,
              j.prepare(QStringLiteral("INSERT INTO StockJournal (BillCode, BillKind, SH, StockID, SpCode, Direction, "
                                       "QtyChange, CountBefore, CostBefore, CountAfter, CostAfter, OperMan, "
                                       "OperTime) VALUES %1")
                            .arg(rows.join(QLatin1Char(',')))));
        int pos = 0;
        for (const J &row : journal)
            for (const QVariant &v : row.values)
                j.bindValue(pos++, v);
        check(j, j.exec());
    }
    check(tx, tx.exec(QStringLiteral("COMMIT")));
}

struct Timing {
    double postingMs = 0; // per bill
    double floorMs = 0;   // per bill
    int bills = 0;        // of each
};

// Approves and unapproves the kind's bill through the posting and through
// its floor: a few warm-up pairs (the first approval creates the missing
// stock rows), then the two alternating in rounds, which of them first
// alternating too, so that drift of the machine and the dead row versions a
// server table grows hit both alike.
inline Timing timePosting(Tdm &dm, BillKind kind, int runs, int rounds)
{
    Posting posting(dm);
    const QString code = billCodeOf(kind);
    auto postingPair = [&] {
        Outcome a = posting.ConfirRecord(kind, code);
        Outcome b = posting.CancelRecord(kind, code);
        if (!a.ok() || !b.ok()) {
            std::fprintf(stderr, "posting failed: %s %s\n", qPrintable(a.text()), qPrintable(b.text()));
            std::exit(1);
        }
    };
    auto floorPair = [&] {
        floorPosting(dm, kind, true);
        floorPosting(dm, kind, false);
    };
    for (int i = 0; i < 3; ++i) {
        postingPair();
        floorPair();
    }
    Timing t;
    QElapsedTimer clock;
    const int per = std::max(1, runs / rounds);
    for (int r = 0; r < rounds; ++r) {
        for (int half = 0; half < 2; ++half) {
            const bool postingNow = (half == 0) == (r % 2 == 0);
            clock.start();
            for (int i = 0; i < per; ++i)
                postingNow ? postingPair() : floorPair();
            (postingNow ? t.postingMs : t.floorMs) += clock.nsecsElapsed() / 1e6;
        }
    }
    t.bills = per * rounds * 2;
    t.postingMs /= t.bills;
    t.floorMs /= t.bills;
    return t;
}

// The main of a benchmark of one kind: the program's local engine, the same
// without waiting for the disk at each commit (the work of the statements
// alone, which shows the overhead of the posting better) and PostgreSQL when
// KUCUN_PG_PORT is set; one line per engine.
inline int runOneKind(BillKind kind, int runs)
{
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
    QTextStream out(stdout);
    out << "engine\tstock rows\tlines\tbills\tposting ms/bill\tfloor ms/bill\tratio\n";
    for (const Engine &e : engines) {
        TestAccountSet ts(e.network);
        if (!ts.ok()) {
            std::fprintf(stderr, "cannot open the %s account set\n", e.name);
            std::exit(1);
        }
        Tdm &dm = ts.dm();
        if (e.noSync)
            dm.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        std::fprintf(stderr, "%s:\n", e.name);
        fillStock(dm);
        storeBill(dm, kind);
        const Timing t = timePosting(dm, kind, runs, 6);
        out << e.name << '\t' << StockRows << '\t' << Lines << '\t' << t.bills << '\t'
            << QString::number(t.postingMs, 'f', 3) << '\t' << QString::number(t.floorMs, 'f', 3) << '\t'
            << QString::number(t.postingMs / t.floorMs, 'f', 2) << '\n';
        out.flush();
    }
    return 0;
}

} // namespace billbench
