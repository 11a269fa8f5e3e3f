#pragma once
// Large generated data for the report and stock-view benchmarks: products,
// categories, warehouses, partners, and N movement lines spread over
// receipts, issues, transfers and stocktakes across a span of days, plus a
// stock row per product and warehouse. Every value follows from the row
// numbers, so both engines get exactly the same data. The rows are made by
// the database itself (a recursive series locally, generate_series on the
// server), which fills a million lines in seconds.
//
//   movementgen::Options o;            // 1 000 000 lines, 20 000 products, 5 warehouses, two years
//   movementgen::Result r = movementgen::Fill(dm, o);
//
// Bills have linesPerBill lines. Of every 20 bills, 9 are receipts (SXCH,
// BillType 2), 9 issues (BillType 1), one a transfer (CKDB) and one a
// stocktake (KCPD). Bill b is dated first + b * days / bills; one bill in ten
// is a draft. Line g belongs to bill g / linesPerBill and names product
// (g * 7919) % products.
#include "foundation/tdm.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace movementgen {

struct Options {
    int lines = 1000000;
    int products = 20000;
    int warehouses = 5;
    int categories = 50;
    int partners = 200;
    int employees = 20;
    QDate first = QDate(2025, 1, 1);
    int days = 730;
    int linesPerBill = 20;
    bool stockRows = true;
    bool verbose = true;
};

struct Result {
    int bills = 0;
    int lines = 0;
    double seconds = 0;
};

namespace detail {

class Forms {
public:
    explicit Forms(bool pg) : m_pg(pg) {}
    // Text of an integer expression with leading zeros to width digits.
    QString pad(const QString &expr, int width) const
    {
        return m_pg ? QStringLiteral("lpad((%1)::text, %2, '0')").arg(expr).arg(width)
                    : QStringLiteral("substr('0000000000' || (%1), -%2, %2)").arg(expr).arg(width);
    }
    QString text(const QString &expr) const
    {
        return m_pg ? QStringLiteral("(%1)::text").arg(expr) : QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    }
    // The date `days` days after first.
    QString day(const QDate &first, const QString &days) const
    {
        const QString f = first.toString(QStringLiteral("yyyy-MM-dd"));
        return m_pg ? QStringLiteral("(DATE '%1' + (%2))::timestamp").arg(f, days)
                    : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(f, days);
    }
    QString boolean(const QString &cond) const
    {
        return m_pg ? QStringLiteral("(%1)").arg(cond) : QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(cond);
    }
    // INSERT INTO target SELECT select FROM (0 .. n-1 as g) [WHERE where].
    QString insert(const QString &target, const QString &select, qint64 n, const QString &where = QString()) const
    {
        const QString w = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
        if (m_pg)
            return QStringLiteral("INSERT INTO %1 SELECT %2 FROM generate_series(0, %3) AS s(g)%4")
                .arg(target, select)
                .arg(n - 1)
                .arg(w);
        return QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                              "INSERT INTO %2 SELECT %3 FROM s%4")
            .arg(n - 1)
            .arg(target, select, w);
    }

private:
    bool m_pg;
};

} // namespace detail

inline Result Fill(Tdm &dm, const Options &o = Options())
{
    QElapsedTimer timer;
    timer.start();
    const detail::Forms f(dm.IsNetworkMode());
    const int L = o.linesPerBill;
    const int bills = (o.lines + L - 1) / L;
    const auto note = [&](const char *what) {
        if (o.verbose)
            std::fprintf(stderr, "  %-28s %6.1f s\n", what, timer.elapsed() / 1000.0);
    };
    // Kind of bill b: k = b % 20; 0..8 receipts, 9..17 issues, 18 transfer, 19 stocktake.
    const QString dayOfBill = f.day(o.first, QStringLiteral("g * %1 / %2").arg(o.days).arg(bills));
    const QString sxchCode =
        QStringLiteral("CASE WHEN g % 20 < 9 THEN 'RK.' ELSE 'CK.' END || ") + f.pad(QStringLiteral("g"), 8);

    DbTransaction tx(dm);
    dm.exec(f.insert(QStringLiteral("ZlSpClass (MainID, ParentID, ClsName)"),
                     QStringLiteral("g + 1, CASE WHEN g < 10 THEN 0 ELSE 1 + g % 10 END, '类别' || ")
                         + f.text(QStringLiteral("g + 1")),
                     o.categories));
    dm.exec(f.insert(QStringLiteral("ZlCKInfo (ID, CKName)"),
                     QStringLiteral("g + 1, '仓库' || ") + f.text(QStringLiteral("g + 1")), o.warehouses));
    dm.exec(f.insert(QStringLiteral("ZlCustom (CusCode, CusName, CusState)"),
                     QStringLiteral("'K' || %1, '往来单位' || %2, '启用'")
                         .arg(f.pad(QStringLiteral("g"), 5), f.text(QStringLiteral("g"))),
                     o.partners));
    dm.exec(f.insert(QStringLiteral("ZlEmployee (EmpCode, EmpName, EmpState)"),
                     QStringLiteral("'E' || %1, '经手人' || %2, '在职'")
                         .arg(f.pad(QStringLiteral("g"), 5), f.text(QStringLiteral("g"))),
                     o.employees));
    dm.exec(f.insert(
        QStringLiteral("ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpClass, SpPrice, SpOutPrice, SpState)"),
        QStringLiteral("'S' || %1, '货品' || %2, '规格' || %3, '个', 1 + g % %4, 1 + g % 97, 2 + g % 97, '启用'")
            .arg(f.pad(QStringLiteral("g"), 5), f.text(QStringLiteral("g")), f.text(QStringLiteral("g % 7")))
            .arg(o.categories),
        o.products));
    note("master data");

    // Receipt and issue headers.
    dm.exec(f.insert(
        QStringLiteral("SXCH (BillCode, BillType, dDate, InOutType, CKID, SXMan, UnitCode, TheUnit, IsSH, "
                       "BillMoney, YsMoney, GetedMoney, YhMoney)"),
        QStringLiteral("%1, CASE WHEN g % 20 < 9 THEN 2 ELSE 1 END, %2, "
                       "CASE WHEN g % 20 < 9 THEN '采购入库' ELSE '销售出库' END, 1 + g % %3, '经手人' || %4, "
                       "'K' || %5, '往来单位' || %6, %7, 0, 100 + g % 50, g % 3 * 50, 0")
            .arg(sxchCode, dayOfBill)
            .arg(o.warehouses)
            .arg(f.text(QStringLiteral("g % %1").arg(o.employees)), f.pad(QStringLiteral("g % %1").arg(o.partners), 5),
                 f.text(QStringLiteral("g % %1").arg(o.partners)), f.boolean(QStringLiteral("g % 10 <> 0"))),
        bills, QStringLiteral("g % 20 < 18")));
    note("receipt and issue headers");
    // Their lines.
    const QString lineBill = QStringLiteral("(g / %1)").arg(L);
    // (g * 7919) % products, formed without overflowing 32-bit integers.
    const QString lineProduct = QStringLiteral("((g % %1) * 7919 % %1)").arg(o.products);
    dm.exec(
        f.insert(QStringLiteral("SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney)"),
                 QStringLiteral("CASE WHEN %1 % 20 < 9 THEN 'RK.' ELSE 'CK.' END || %2, g % %3 + 1, 'S' || %4, "
                                "'货品' || %5, '规格' || %6, '个', 1 + g % 10, 1 + g % 97, (1 + g % 10) * (1 + g % 97)")
                     .arg(lineBill, f.pad(lineBill, 8))
                     .arg(L)
                     .arg(f.pad(lineProduct, 5), f.text(lineProduct), f.text(lineProduct + QStringLiteral(" % 7"))),
                 o.lines, QStringLiteral("%1 % 20 < 18").arg(lineBill)));
    note("receipt and issue lines");

    // Transfers: from warehouse 1 + b % W to the next one.
    dm.exec(f.insert(
        QStringLiteral("CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, IsSH)"),
        QStringLiteral("'DB.' || %1, %2, 1 + g % %3, 1 + (g + 1) % %3, '仓库' || %4, '仓库' || %5, '经手人' || %6, %7")
            .arg(f.pad(QStringLiteral("g"), 8), dayOfBill)
            .arg(o.warehouses)
            .arg(f.text(QStringLiteral("1 + g % %1").arg(o.warehouses)),
                 f.text(QStringLiteral("1 + (g + 1) % %1").arg(o.warehouses)),
                 f.text(QStringLiteral("g % %1").arg(o.employees)), f.boolean(QStringLiteral("g % 10 <> 0"))),
        bills, QStringLiteral("g % 20 = 18")));
    dm.exec(f.insert(QStringLiteral("CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney)"),
                     QStringLiteral("'DB.' || %1, g % %2 + 1, 'S' || %3, '货品' || %4, '规格' || %5, '个', 1 + g % 10, "
                                    "1 + g % 97, (1 + g % 10) * (1 + g % 97)")
                         .arg(f.pad(lineBill, 8))
                         .arg(L)
                         .arg(f.pad(lineProduct, 5), f.text(lineProduct), f.text(lineProduct + QStringLiteral(" % 7"))),
                     o.lines, QStringLiteral("%1 % 20 = 18").arg(lineBill)));
    // Stocktakes.
    dm.exec(
        f.insert(QStringLiteral("KCPD (BillCode, dDate, CKid, PDMan, IsSH)"),
                 QStringLiteral("'PD.' || %1, %2, 1 + g % %3, '经手人' || %4, %5")
                     .arg(f.pad(QStringLiteral("g"), 8), dayOfBill)
                     .arg(o.warehouses)
                     .arg(f.text(QStringLiteral("g % %1").arg(o.employees)), f.boolean(QStringLiteral("g % 10 <> 0"))),
                 bills, QStringLiteral("g % 20 = 19")));
    dm.exec(
        f.insert(QStringLiteral("KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty)"),
                 QStringLiteral(
                     "'PD.' || %1, g % %2 + 1, 'S' || %3, '货品' || %4, '规格' || %5, '个', 10 + g % 5, 12, g % 5 - 2")
                     .arg(f.pad(lineBill, 8))
                     .arg(L)
                     .arg(f.pad(lineProduct, 5), f.text(lineProduct), f.text(lineProduct + QStringLiteral(" % 7"))),
                 o.lines, QStringLiteral("%1 % 20 = 19").arg(lineBill)));
    note("transfers and stocktakes");

    if (o.stockRows) {
        const qint64 rows = qint64(o.products) * o.warehouses;
        dm.exec(
            f.insert(QStringLiteral("StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney)"),
                     QStringLiteral("1 + g / %1, 'S' || %2, '货品' || %3, '规格' || %4, '个', g % 200 - 20, 1 + g % 97")
                         .arg(o.products)
                         .arg(f.pad(QStringLiteral("g % %1").arg(o.products), 5),
                              f.text(QStringLiteral("g % %1").arg(o.products)),
                              f.text(QStringLiteral("g % %1 % 7").arg(o.products))),
                     rows));
        note("stock rows");
    }
    tx.commit();
    // The triggers rewrote a totals row for every line in one transaction,
    // which leaves the server's table several times its size in dead rows;
    // a server clears them by itself (autovacuum) within a minute of such a
    // load, so the figures are taken after the same clean-up.
    dm.exec(dm.IsNetworkMode() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    note("analyze");

    Result r;
    r.bills = bills;
    r.lines = o.lines;
    r.seconds = timer.elapsed() / 1000.0;
    return r;
}

} // namespace movementgen
