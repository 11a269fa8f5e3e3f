/*
 * Fills an account set with a fixed set of issue and receipt bills, their lines, products,
 * categories, warehouses, stocktakes and transfers through Tdm. Dates, money and flags are bound
 * through the engine's SqlDialect, so one seed serves both engines. The bills() and lines() tables
 * drive both seed() and the oracle: expected() filters each line with passes(), then groups or
 * lists it per ReportId and returns sorted text rows. asText() turns RunReport's variant rows into
 * the same sorted text, and dump() joins either side into one string, so a test compares them with
 * a single QCOMPARE. The products and categories inserted by seed() must agree with
 * knownProducts() and productClass(), because the oracle uses those instead of the product table.
 */
#pragma once
// A small shop's bills for the report tests, written straight into the
// tables on either engine, and an oracle that computes what each receipt
// and issue report must show from the same table of lines in plain C++,
// without any SQL.
#include "foundation/dialect.h"
#include "foundation/money.h"
#include "foundation/tdm.h"
#include "reports/reportqueries.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <algorithm>

namespace reptest {

// One issue or receipt header as UTF-8 literals. ck is the warehouse id that the detail oracle
// compares with warehouseId. sh is the approval flag read by stateMatches. ys is bound both as the
// receivable and as BillMoney, and geted as the amount received.
struct Bill {
    const char *code;
    int type;         // 1 issue, 2 receipt
    const char *date; // "yyyy-MM-dd" or with a time of day
    const char *unit, *unitName, *man, *inout;
    int ck;
    bool sh;
    const char *ys, *geted;
};

// One bill line. bill must equal the code of a Bill, or billOf reaches Q_UNREACHABLE. Quantity,
// price and money are text parsed with Money::fromString, and the oracle sums money and qty as
// written rather than multiplying qty by price.
struct Line {
    const char *bill;
    const char *sp, *name, *kg, *dw;
    const char *qty, *price, *money;
};

// Products S01 (category 1), S02 (category 2, under 1), S03 (category 1);
// S09 appears on lines but is no longer in the product table.
inline const QStringList &knownProducts()
{
    // passes() drops any detail line whose code is not in this list, which mirrors the detail
    // report's join with the product table.
    static const QStringList p{QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S03")};
    return p;
}

inline int productClass(const QString &sp)
{
    // Must match the cls values inserted by seed(): S02 gives 2 and every other code gives 1. That
    // includes S09, but the class filter never sees S09 because passes() removes it first.
    return sp == QLatin1String("S02") ? 2 : 1;
}

inline const QList<Bill> &bills()
{
    // Bill codes are unique and the dates run from 2025-12-31 to 2027-01-15, so a period across a
    // year end, the last day of a month and a second year each have data.
    static const QList<Bill> b{
        {"CK.20251231-00001", 1, "2025-12-31", "K00001", "华联商厦", "张三", "销售出库", 1, true, "50", "50"},
        {"CK.20260101-00001", 1, "2026-01-01", "K00001", "华联商厦", "李四", "销售出库", 2, true, "35", "10"},
        {"CK.20260115-00001", 1, "2026-01-15", "K00001", "华联商厦", "张三", "销售出库", 1, true, "10", "10"},
        // On the last day of January, with a time of day.
        {"CK.20260131-00001", 1, "2026-01-31 15:30:00", "K00002", "百货大楼", "张三", "退货出库", 1, false, "20", "0"},
        {"CK.20270115-00001", 1, "2027-01-15", "K00001", "华联商厦", "张三", "销售出库", 1, true, "50", "0"},
        {"RK.20260110-00001", 2, "2026-01-10", "K00003", "五金批发", "张三", "采购入库", 1, true, "280", "100"},
        {"RK.20260110-00002", 2, "2026-01-10", "K00003", "五金批发", "王五", "赠品入库", 1, true, "0", "0"},
        {"RK.20260131-00001", 2, "2026-01-31", "K00003", "五金批发", "王五", "采购入库", 2, false, "6", "0"},
    };
    return b;
}

inline const QList<Line> &lines()
{
    // Lines of one bill must stay next to each other, because seed() numbers SH by counting
    // consecutive lines that carry the same bill code.
    static const QList<Line> l{
        {"CK.20251231-00001", "S01", "螺丝刀", "小号", "把", "2", "10", "20"},
        {"CK.20251231-00001", "S02", "扳手", "10mm", "把", "1", "30", "30"},
        {"CK.20260101-00001", "S01", "螺丝刀", "小号", "把", "3", "10", "30"},
        {"CK.20260101-00001", "S09", "旧锤子", "", "把", "1", "5", "5"},
        // The product's name changed before this bill.
        {"CK.20260115-00001", "S01", "螺丝刀(新)", "小号", "把", "1", "10", "10"},
        {"CK.20260131-00001", "S03", "钳子", "尖嘴", "把", "4", "2.5", "10"},
        {"CK.20260131-00001", "S01", "螺丝刀", "小号", "把", "1", "10", "10"},
        {"CK.20270115-00001", "S01", "螺丝刀", "小号", "把", "5", "10", "50"},
        {"RK.20260110-00001", "S01", "螺丝刀", "小号", "把", "10", "8", "80"},
        {"RK.20260110-00001", "S02", "扳手", "10mm", "把", "10", "20", "200"},
        {"RK.20260110-00002", "S01", "螺丝刀", "小号", "把", "1", "0", "0"},
        {"RK.20260131-00001", "S03", "钳子", "尖嘴", "把", "2", "3", "6"},
    };
    return l;
}

inline QString u(const char *s)
{
    // Every char* field goes through this before it is compared with QString criteria, so the
    // Chinese literals match what the reports return.
    return QString::fromUtf8(s);
}

inline QVariant dateValue(const SqlDialect &d, const char *text)
{
    const QString t = u(text);
    // Text longer than 10 characters carries a time of day: "2026-01-31 15:30:00" (19 characters)
    // is bound as a date-time, while "2026-01-31" is bound as a plain date.
    if (t.size() > 10)
        return d.dateTimeValue(QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return d.dateValue(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")));
}

inline QVariant money(const SqlDialect &d, const char *text)
{
    // Parses the text into Money and lets the dialect turn it into the value bound for a money
    // column on its engine.
    return d.moneyValue(Money::fromString(u(text)));
}

inline void seed(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    // Category 2 has ParentID 1, so it sits under category 1. The oracle still treats a class
    // filter as an exact match, so category 1 does not take in the lines of category 2.
    dm.exec(QStringLiteral("INSERT INTO ZlSpClass (MainID, ParentID, ClsName) VALUES (1, 0, '五金')"));
    dm.exec(QStringLiteral("INSERT INTO ZlSpClass (MainID, ParentID, ClsName) VALUES (2, 1, '扳手类')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    const struct {
        const char *code, *name, *kg;
        int cls;
    } products[] = {{"S01", "螺丝刀", "小号", 1}, {"S02", "扳手", "10mm", 2}, {"S03", "钳子", "尖嘴", 1}};
    for (const auto &p : products) {
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpClass, SpState) "
                               "VALUES (:c, :n, :k, '把', :cls, '启用')"),
                {{QStringLiteral(":c"), u(p.code)},
                 {QStringLiteral(":n"), u(p.name)},
                 {QStringLiteral(":k"), u(p.kg)},
                 {QStringLiteral(":cls"), p.cls}});
    }
    // BillMoney receives the same receivable as YsMoney, and YhMoney is 0 on every bill.
    for (const Bill &b : bills()) {
        dm.exec(
            QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, "
                           "IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) "
                           "VALUES (:b, :t, :d, :u, :n, :m, :io, :ck, :sh, :ys, :get, :ys2, 0)"),
            {{QStringLiteral(":b"), u(b.code)},
             {QStringLiteral(":t"), b.type},
             {QStringLiteral(":d"), dateValue(d, b.date)},
             {QStringLiteral(":u"), u(b.unit)},
             {QStringLiteral(":n"), u(b.unitName)},
             {QStringLiteral(":m"), u(b.man)},
             {QStringLiteral(":io"), u(b.inout)},
             {QStringLiteral(":ck"), b.ck},
             {QStringLiteral(":sh"), d.boolValue(b.sh)},
             {QStringLiteral(":ys"), money(d, b.ys)},
             {QStringLiteral(":get"), money(d, b.geted)},
             {QStringLiteral(":ys2"), money(d, b.ys)}});
    }
    // SH counts lines within a bill. It restarts at 1 whenever the code differs from the previous
    // line's: CK.20251231-00001 gets 1 and 2, then CK.20260101-00001 starts again at 1 and 2.
    int sh = 0;
    QString last;
    for (const Line &l : lines()) {
        sh = u(l.bill) == last ? sh + 1 : 1;
        last = u(l.bill);
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) "
                               "VALUES (:b, :sh, :c, :n, :k, :dw, :q, :p, :m)"),
                {{QStringLiteral(":b"), u(l.bill)},
                 {QStringLiteral(":sh"), sh},
                 {QStringLiteral(":c"), u(l.sp)},
                 {QStringLiteral(":n"), u(l.name)},
                 {QStringLiteral(":k"), u(l.kg)},
                 {QStringLiteral(":dw"), u(l.dw)},
                 {QStringLiteral(":q"), money(d, l.qty)},
                 {QStringLiteral(":p"), money(d, l.price)},
                 {QStringLiteral(":m"), money(d, l.money)}});
    }

    // Stocktakes: one approved on the last day of January (a line of a
    // product no longer in the product table), one draft in February.
    const struct {
        const char *code, *date;
        int ck;
        const char *man;
        bool sh;
    } takes[] = {{"PD.20260131-00001", "2026-01-31", 1, "张三", true},
                 {"PD.20260201-00001", "2026-02-01", 2, "李四", false}};
    // An approved stocktake gets "admin" as SHMan, and a draft gets a null QString.
    for (const auto &t : takes) {
        dm.exec(QStringLiteral(
                    "INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, IsSH, SHMan) VALUES (:b, :d, :ck, :m, :sh, :shm)"),
                {{QStringLiteral(":b"), u(t.code)},
                 {QStringLiteral(":d"), dateValue(d, t.date)},
                 {QStringLiteral(":ck"), t.ck},
                 {QStringLiteral(":m"), u(t.man)},
                 {QStringLiteral(":sh"), d.boolValue(t.sh)},
                 {QStringLiteral(":shm"), t.sh ? QStringLiteral("admin") : QString()}});
    }
    const struct {
        const char *bill;
        int sh;
        const char *sp, *name, *pd, *sys, *qty;
    } takeLines[] = {{"PD.20260131-00001", 1, "S01", "螺丝刀", "9", "10", "-1"},
                     {"PD.20260131-00001", 2, "S09", "旧锤子", "1", "0", "1"},
                     {"PD.20260131-00001", 3, "S02", "扳手", "12", "10", "2"},
                     {"PD.20260201-00001", 1, "S02", "扳手", "5", "5", "0"}};
    // SpPDQty and SpSysQty go through money(), while SpQty is bound as a plain double parsed from
    // its text, so "-1" becomes -1.0.
    for (const auto &l : takeLines) {
        dm.exec(
            QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) "
                           "VALUES (:b, :sh, :c, :n, '', '把', :pd, :sys, :q)"),
            {{QStringLiteral(":b"), u(l.bill)},
             {QStringLiteral(":sh"), l.sh},
             {QStringLiteral(":c"), u(l.sp)},
             {QStringLiteral(":n"), u(l.name)},
             {QStringLiteral(":pd"), money(d, l.pd)},
             {QStringLiteral(":sys"), money(d, l.sys)},
             {QStringLiteral(":q"), u(l.qty).toDouble()}});
    }

    // One approved transfer from 主仓库 to 副仓库 (with a line of a product
    // no longer in the product table) and one draft.
    dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, IsSH, SHMan) "
                           "VALUES ('DB.20260115-00001', :d, 1, 2, '主仓库', '副仓库', '李四', :sh, 'admin')"),
            {{QStringLiteral(":d"), dateValue(d, "2026-01-15")}, {QStringLiteral(":sh"), d.boolValue(true)}});
    // The draft transfer leaves SHMan out of its column list.
    dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, IsSH) "
                           "VALUES ('DB.20260131-00001', :d, 2, 1, '副仓库', '主仓库', '张三', :sh)"),
            {{QStringLiteral(":d"), dateValue(d, "2026-01-31")}, {QStringLiteral(":sh"), d.boolValue(false)}});
    const struct {
        const char *bill;
        int sh;
        const char *sp, *name, *qty, *price, *money;
    } moves[] = {{"DB.20260115-00001", 1, "S01", "螺丝刀", "2", "8", "16"},
                 {"DB.20260115-00001", 2, "S09", "旧锤子", "1", "5", "5"},
                 {"DB.20260131-00001", 1, "S02", "扳手", "3", "20", "60"}};
    for (const auto &m : moves) {
        dm.exec(QStringLiteral("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) "
                               "VALUES (:b, :sh, :c, :n, '', '把', :q, :p, :m)"),
                {{QStringLiteral(":b"), u(m.bill)},
                 {QStringLiteral(":sh"), m.sh},
                 {QStringLiteral(":c"), u(m.sp)},
                 {QStringLiteral(":n"), u(m.name)},
                 {QStringLiteral(":q"), money(d, m.qty)},
                 {QStringLiteral(":p"), money(d, m.price)},
                 {QStringLiteral(":m"), money(d, m.money)}});
    }
}

// --- oracle -----------------------------------------------------------------------------------------

inline const Bill &billOf(const Line &l)
{
    // Linear search by code. Every Line in lines() names a bill present in bills(), so with this
    // data the loop always returns before Q_UNREACHABLE.
    for (const Bill &b : bills()) {
        if (qstrcmp(b.code, l.bill) == 0)
            return b;
    }
    Q_UNREACHABLE();
}

inline QDate dayOf(const Bill &b)
{
    // Keeps only the first 10 characters. The draft dated "2026-01-31 15:30:00" therefore counts
    // as 2026-01-31 and stays inside a period that ends on that day.
    return QDate::fromString(u(b.date).left(10), QStringLiteral("yyyy-MM-dd"));
}

inline QString m4(Money m)
{
    // Sums and line values are formatted with Money::toString, so they compare as text with the
    // report cells that asText converts.
    return m.toString();
}

inline bool stateMatches(BillStateFilter s, bool approved)
{
    // All lets every bill through. Otherwise Approved needs an approved bill and any other filter
    // needs a draft; for example, Draft with approved false gives (false == false), which is true.
    return s == BillStateFilter::All || (s == BillStateFilter::Approved) == approved;
}

// Whether a receipt/issue line passes the criteria of a report.
inline bool passes(ReportId id, const ReportCriteria &c, const Line &l)
{
    const Bill &b = billOf(l);
    const QDate day = dayOf(b);
    // Both period bounds are inclusive and are compared with the bill's day, not its time.
    if (day < c.from || day > c.to)
        return false;
    // Detail reports fix the bill type, IssueDetail to 1 and ReceiptDetail to 2. Every other
    // report takes c.billType.
    int type = c.billType;
    if (id == ReportId::IssueDetail)
        type = 1;
    if (id == ReportId::ReceiptDetail)
        type = 2;
    if (b.type != type || !stateMatches(c.state, b.sh))
        return false;
    // With unitGiven set and an empty unitCode the comparison still runs, so no bill matches. This
    // is why "daily partner without code" expects 0 rows.
    if ((c.unitGiven || !c.unitCode.isEmpty()) && u(b.unit) != c.unitCode)
        return false;
    // Text filters are exact equality, and an empty string means no filter. For example, "螺丝刀"
    // does not match "螺丝刀(新)".
    if (!c.man.isEmpty() && u(b.man) != c.man)
        return false;
    if (!c.inOutType.isEmpty() && u(b.inout) != c.inOutType)
        return false;
    if (!c.spCode.isEmpty() && u(l.sp) != c.spCode)
        return false;
    if (!c.spName.isEmpty() && u(l.name) != c.spName)
        return false;
    if (!c.spKg.isEmpty() && u(l.kg) != c.spKg)
        return false;
    const bool detail = id == ReportId::IssueDetail || id == ReportId::ReceiptDetail;
    // Product existence, class and warehouse filters apply only to the two detail reports.
    // Statistics keep S09 lines and ignore classId and warehouseId.
    if (detail) {
        if (!knownProducts().contains(u(l.sp)))
            return false; // the detail joins the product table
        // The class must equal classId exactly. Over two years, classId 1 leaves out the S02 line
        // and S09 is already gone, so 8 issue lines become the 6 rows of "issue detail category 1
        // only".
        if (c.classId >= 0 && productClass(u(l.sp)) != c.classId)
            return false;
        if (c.warehouseId >= 0 && b.ck != c.warehouseId)
            return false;
    }
    return true;
}

// Rows the report must show (every column of the report, hidden ones
// included, as text), sorted.
inline QList<QStringList> expected(ReportId id, const ReportCriteria &c)
{
    // Keyed by the group's columns. Each new entry starts from default Money values and
    // accumulates the lines that fall into it.
    QMap<QStringList, QPair<Money, Money>> groups; // key -> (money, qty)
    QList<QStringList> rows;
    for (const Line &l : lines()) {
        if (!passes(id, c, l))
            continue;
        const Bill &b = billOf(l);
        const QString day = dayOf(b).toString(QStringLiteral("yyyy-MM-dd"));
        QStringList key;
        switch (id) {
        case ReportId::Daily: key = {day}; break;
        // Months and years are prefixes of the ISO day: "2026-01-31" gives "2026-01" and "2026".
        case ReportId::Monthly: key = {day.left(7)}; break;
        case ReportId::Yearly: key = {day.left(4)}; break;
        case ReportId::ByPartner: key = {u(b.unit), u(b.unitName), u(b.inout)}; break;
        case ReportId::ByHandler: key = {u(b.man), u(b.inout)}; break;
        case ReportId::ByProduct: key = {u(l.sp), u(l.name), u(l.kg), u(l.dw)}; break;
        // Detail reports add one row per line, with every column in report order. The two empty
        // cells are columns the report must leave null or empty, and the approval flag is "1" or
        // "0" to match asText's Bool conversion.
        default: {
            QStringList r{u(b.code),
                          day,
                          u(b.unit),
                          u(b.unitName),
                          u(b.man),
                          QString(),
                          b.sh ? QStringLiteral("1") : QStringLiteral("0"),
                          u(l.sp),
                          u(l.name),
                          u(l.kg),
                          u(l.dw),
                          m4(Money::fromString(u(l.qty))),
                          m4(Money::fromString(u(l.price))),
                          m4(Money::fromString(u(l.money))),
                          QString(),
                          u(b.inout)};
            // Only the receipt detail has the extra bill type column.
            if (id == ReportId::ReceiptDetail)
                r << QString::number(b.type);
            rows << r;
            continue;
        }
        }
        // Period statistics split each period by product. In January 2026, S01 螺丝刀 from two bills
        // merges into one row (money 30 + 10 = 40, qty 3 + 1 = 4), while 螺丝刀(new name) stays a
        // separate row because the name is part of the key.
        if (id == ReportId::Daily || id == ReportId::Monthly || id == ReportId::Yearly)
            key << u(l.sp) << u(l.name) << u(l.kg) << u(l.dw);
        auto &g = groups[key];
        g.first += Money::fromString(u(l.money));
        g.second += Money::fromString(u(l.qty));
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QStringList &k = it.key();
        const QString money = m4(it.value().first), qty = m4(it.value().second);
        switch (id) {
        case ReportId::Daily:
        case ReportId::Monthly:
        // Period rows hold the period, money and qty, followed by the product code, name, spec and
        // unit taken from the key.
        case ReportId::Yearly: rows << QStringList{k[0], money, qty, k[1], k[2], k[3], k[4]}; break;
        case ReportId::ByPartner: rows << QStringList{k[0], k[1], qty, money, k[2]}; break;
        case ReportId::ByHandler: rows << QStringList{k[0], qty, money, k[1]}; break;
        // ByProduct rows put the product's four key columns before qty and money.
        default: rows << QStringList{k[0], k[1], k[2], k[3], qty, money}; break;
        }
    }
    // Rows are sorted the same way asText sorts, so both sides line up whatever order the
    // statement returns.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of RunReport as text, sorted.
inline QList<QStringList> asText(const QList<QVariantList> &rows)
{
    QList<QStringList> out;
    for (const auto &r : rows) {
        QStringList t;
        for (const QVariant &v : r) {
            // A Bool cell becomes "1" or "0", a null cell an empty string, and anything else its
            // text with surrounding spaces removed.
            if (v.typeId() == QMetaType::Bool)
                t << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (v.isNull())
                t << QString();
            else
                t << v.toString().trimmed();
        }
        out << t;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One line per row, cells joined by "|", for comparing and reading failures.
inline QString dump(const QList<QStringList> &rows)
{
    QStringList out;
    // Rows end up in one string, so a mismatch shows both sides in full in the failure message.
    for (const auto &r : rows)
        out << r.join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

} // namespace reptest
