/*
 * Writes warehouses, products, stock rows and bills straight into a test account set through Tdm
 * by SQL, and reads stored bill lines back as text. Money, dates and flags are bound through the
 * account set's SqlDialect. Warehouses and products are written first so that bills and stock rows
 * can name them by ID and code. addBill writes a header into the table of its kind and then its
 * lines; headerTable and setApproved use the same header tables. storedLines reads a bill's lines
 * back in SH order as one string that a test can compare.
 */
#pragma once
// Small helpers that write warehouses, products, bills of the four kinds and
// stock rows straight into a test account set (as SQL typed by hand or
// another program would), and read stored lines back, for the stock tests.
#include "foundation/dialect.h"
#include "foundation/money.h"
#include "foundation/tdm.h"
#include "stock/stockbills.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace stockfx {

// Parses Latin-1 decimal text into Money, so a test writes M("2.5") for two and a half.
inline Money M(const char *text)
{
    return Money::fromString(QString::fromLatin1(text));
}

inline int addWarehouse(Tdm &dm, const QString &name)
{
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (CKName) VALUES (:n)"), {{QStringLiteral(":n"), name}});
    // The new ID is found by name, so warehouse names must be distinct; if two share a name, the
    // query matches both rows.
    return dm.scalar(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName=:n"), {{QStringLiteral(":n"), name}}).toInt();
}

inline void addProduct(Tdm &dm, const QString &code, const QString &name, const QString &kg = QStringLiteral("规格"),
                       const QString &dw = QStringLiteral("个"), Money price = Money(), int cls = 0,
                       Money low = Money(), Money high = Money())
{
    // Price, low and high are bound through the dialect, and each defaults to Money(); SpState is
    // always '正常'.
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpPrice, SpClass, SpLow, SpHi, SpState) "
                           "VALUES (:c, :n, :k, :d, :p, :cls, :lo, :hi, '正常')"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":n"), name},
             {QStringLiteral(":k"), kg},
             {QStringLiteral(":d"), dw},
             {QStringLiteral(":p"), d.moneyValue(price)},
             {QStringLiteral(":cls"), cls},
             {QStringLiteral(":lo"), d.moneyValue(low)},
             {QStringLiteral(":hi"), d.moneyValue(high)}});
}

inline void addStock(Tdm &dm, int ck, const QString &code, Money count, Money cost = Money(),
                     const QString &name = QString(), const QString &kg = QStringLiteral("M4"),
                     const QString &dw = QStringLiteral("个"))
{
    const SqlDialect &d = dm.dialect();
    // SpCosQty is always 0. An empty name becomes "货品" followed by the code, so code "C" is stored
    // as "货品C".
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) "
                           "VALUES (:ck, :c, :n, :k, :d, :q, :m, 0)"),
            {{QStringLiteral(":ck"), ck},
             {QStringLiteral(":c"), code},
             {QStringLiteral(":n"), name.isEmpty() ? QStringLiteral("货品") + code : name},
             {QStringLiteral(":k"), kg},
             {QStringLiteral(":d"), dw},
             {QStringLiteral(":q"), d.moneyValue(count)},
             {QStringLiteral(":m"), d.moneyValue(cost)}});
}

// One bill line for addBill. Name, kg and dw are bound to their columns unchanged, so a test can
// pass any QVariant in their place.
struct Line {
    QString code;
    Money qty;
    Money price;
    QVariant name = QStringLiteral("货品");
    QVariant kg = QStringLiteral("规格");
    QVariant dw = QStringLiteral("个");
};

enum Kind { Receipt, Issue, Stocktake, Transfer };

// Writes a bill header (approved or not) and its lines. For a transfer `ck`
// is the source and `inCk` the target. Amount of a line = qty × price.
inline void addBill(Tdm &dm, Kind kind, const QString &billCode, const QDate &date, int ck, bool approved,
                    const QList<Line> &lines, int inCk = 0, const QDateTime &entered = QDateTime())
{
    const SqlDialect &d = dm.dialect();
    // An invalid entered time means the bill date at 9:00 is used, so a bill dated 2026-03-06 gets
    // an input time of 2026-03-06 09:00.
    const QVariant when = d.dateTimeValue(entered.isValid() ? entered : QDateTime(date, QTime(9, 0)));
    const QVariant sh = d.boolValue(approved);
    switch (kind) {
    case Receipt:
    case Issue:
        // Receipts and issues share SXCH. BillType is 2 for a receipt and 1 for an issue, and the
        // InOutType text is fixed by the kind.
        dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, InOutType, CKID, IsSH, InputDate) "
                               "VALUES (:b, :t, :d, :io, :ck, :sh, :w)"),
                {{QStringLiteral(":b"), billCode},
                 {QStringLiteral(":t"), kind == Receipt ? 2 : 1},
                 {QStringLiteral(":d"), d.dateValue(date)},
                 {QStringLiteral(":io"), kind == Receipt ? QStringLiteral("采购入库") : QStringLiteral("销售出库")},
                 {QStringLiteral(":ck"), ck},
                 {QStringLiteral(":sh"), sh},
                 {QStringLiteral(":w"), when}});
        break;
    case Stocktake:
        dm.exec(
            QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, IsSH, InputDate) VALUES (:b, :d, :ck, :sh, :w)"),
            {{QStringLiteral(":b"), billCode},
             {QStringLiteral(":d"), d.dateValue(date)},
             {QStringLiteral(":ck"), ck},
             {QStringLiteral(":sh"), sh},
             {QStringLiteral(":w"), when}});
        break;
    case Transfer:
        // OutCK is ck and InCK is inCk. inCk defaults to 0, so a transfer should be given a target
        // warehouse.
        dm.exec(
            QStringLiteral(
                "INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, IsSH, InputDate) VALUES (:b, :d, :o, :i, :sh, :w)"),
            {{QStringLiteral(":b"), billCode},
             {QStringLiteral(":d"), d.dateValue(date)},
             {QStringLiteral(":o"), ck},
             {QStringLiteral(":i"), inCk},
             {QStringLiteral(":sh"), sh},
             {QStringLiteral(":w"), when}});
        break;
    }
    // SH numbers the lines from 1 in list order, so two lines get SH 1 and 2.
    int sh1 = 0;
    for (const Line &l : lines) {
        ++sh1;
        const QString table = kind == Stocktake  ? QStringLiteral("KCPD_2")
                              : kind == Transfer ? QStringLiteral("CKDB_2")
                                                 : QStringLiteral("SXCH_2");
        // A stocktake line stores only SpQty, passed as a double rather than through the dialect,
        // and has no price or amount.
        if (kind == Stocktake) {
            dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty) "
                                   "VALUES (:b, :sh, :c, :n, :k, :d, :q)"),
                    {{QStringLiteral(":b"), billCode},
                     {QStringLiteral(":sh"), sh1},
                     {QStringLiteral(":c"), l.code},
                     {QStringLiteral(":n"), l.name},
                     {QStringLiteral(":k"), l.kg},
                     {QStringLiteral(":d"), l.dw},
                     {QStringLiteral(":q"), l.qty.toDouble()}});
        } else {
            // The amount is qty × price. For example, RK.2's line A (5 at 8) stores SpMoney 40.
            dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) "
                                   "VALUES (:b, :sh, :c, :n, :k, :d, :q, :p, :m)")
                        .arg(table),
                    {{QStringLiteral(":b"), billCode},
                     {QStringLiteral(":sh"), sh1},
                     {QStringLiteral(":c"), l.code},
                     {QStringLiteral(":n"), l.name},
                     {QStringLiteral(":k"), l.kg},
                     {QStringLiteral(":d"), l.dw},
                     {QStringLiteral(":q"), d.moneyValue(l.qty)},
                     {QStringLiteral(":p"), d.moneyValue(l.price)},
                     {QStringLiteral(":m"), d.moneyValue(l.qty * l.price)}});
        }
    }
}

inline QString headerTable(Kind kind)
{
    // Gives the same header tables that addBill writes into, so setApproved reaches a bill written
    // by addBill.
    return kind == Stocktake  ? QStringLiteral("KCPD")
           : kind == Transfer ? QStringLiteral("CKDB")
                              : QStringLiteral("SXCH");
}

inline void setApproved(Tdm &dm, Kind kind, const QString &billCode, bool approved)
{
    // Changes only the IsSH flag on the header, found by bill code. Lines and stock rows are left
    // as they are.
    dm.exec(QStringLiteral("UPDATE %1 SET IsSH=:sh WHERE BillCode=:b").arg(headerTable(kind)),
            {{QStringLiteral(":sh"), dm.dialect().boolValue(approved)}, {QStringLiteral(":b"), billCode}});
}

// Stored lines of a stocktake or transfer: "SH code c5 c6 c7" (stocktake:
// counted, on record, difference; transfer: quantity, price, amount) joined
// by ";".
inline QString storedLines(Tdm &dm, BillKind kind, const QString &code)
{
    QStringList out;
    // The line table comes from BillKindOf, and the lines are ordered by SH, so the output order
    // matches the order in which addBill wrote them.
    for (const QVariantMap &l :
         dm.rows(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:c ORDER BY SH").arg(BillKindOf(kind).lineTable),
                 {{QStringLiteral(":c"), code}})) {
        // Each money column is read as Money and printed as plain text, so the numbers compare as
        // text. A stocktake line shows sppdqty, spsysqty and spqty; a transfer line shows spqty,
        // spprice and spmoney.
        auto m = [&](const char *col) { return Money::fromVariant(l.value(QString::fromLatin1(col))).toPlainString(); };
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(l.value(QStringLiteral("sh")).toInt())
                   .arg(l.value(QStringLiteral("spcode")).toString(), kind == BillTransfer ? m("spqty") : m("sppdqty"),
                        kind == BillTransfer ? m("spprice") : m("spsysqty"),
                        kind == BillTransfer ? m("spmoney") : m("spqty"));
    }
    // A bill with no stored lines gives an empty string.
    return out.join(QLatin1Char(';'));
}

} // namespace stockfx
