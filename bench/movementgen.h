#pragma once
// Large stock-movement data for benchmarks: receipts, issues, transfers and
// stocktakes spread over two years, written into an open account set through
// the data module. Header only; shared by the benchmarks of the stock views
// and of the reports.
//
//   movementgen::Options o;            // 1 000 000 lines, 20 000 products, 5 warehouses
//   movementgen::Result r = movementgen::Generate(dm, o);
//
// What it writes (deterministic for a seed, the same on both engines):
// - o.warehouses warehouses "仓库1"… and o.products products "S000001"…
//   (name, specification, unit, preset purchase price, category 0);
// - bills of about o.linesPerBill lines (1 … 2×linesPerBill-1) until
//   o.lines lines are written: 40 % of the lines on receipts, 40 % on
//   issues, 10 % on transfers, 10 % on stocktakes; dates evenly over
//   o.days days from o.start; a share o.unapproved of the bills is left
//   unapproved; products drawn with a skew (a few sell much, most little),
//   no product twice on one bill;
// - the stock rows of every warehouse and product that an approved bill
//   moved, holding the net approved quantity and the preset price as cost.
// The totals of the movements are recounted once at the end (the triggers
// are set aside during the bulk insert and installed again).
#include "foundation/dialect.h"
#include "foundation/money.h"
#include "foundation/schema.h"
#include "foundation/tdm.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>

namespace movementgen {

struct Options {
    int lines = 1000000;
    int products = 20000;
    int warehouses = 5;
    QDate start = QDate(2024, 1, 1);
    int days = 731; // 2024-01-01 … 2025-12-31
    double unapproved = 0.10;
    int linesPerBill = 10;
    unsigned seed = 20261213;
};

struct Result {
    int bills = 0;
    int lines = 0;
    int approvedBills = 0;
    QList<int> warehouseIds;
    double seconds = 0;
};

inline QString ProductCode(int i)
{
    return QStringLiteral("S%1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

enum GenKind { BillReceiptKind, BillIssueKind, TransferKind, StocktakeKind };

namespace detail {

// Collects rows of one table and writes them with multi-row INSERTs.
class BatchInsert {
public:
    BatchInsert(Tdm &dm, const QString &table, const QStringList &columns, int rowsPerStatement = 400)
        : m_dm(dm), m_table(table), m_columns(columns), m_rows(rowsPerStatement)
    {
    }
    ~BatchInsert() { flush(); }
    void add(const QVariantList &row)
    {
        m_values += row;
        if (m_values.size() >= m_rows * m_columns.size())
            flush();
    }
    void flush()
    {
        if (m_values.isEmpty())
            return;
        const int n = int(m_values.size() / m_columns.size());
        QString one = QStringLiteral("(") + QStringList(QList<QString>(m_columns.size(), QStringLiteral("?"))).join(QLatin1Char(',')) + QStringLiteral(")");
        QStringList all;
        all.reserve(n);
        for (int i = 0; i < n; ++i)
            all << one;
        QSqlQuery q(m_dm.ADOCon());
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(m_table, m_columns.join(QLatin1Char(',')), all.join(QLatin1Char(',')));
        if (!q.prepare(sql))
            ThrowSqlError(q.lastError(), m_dm.dialect());
        for (const QVariant &v : m_values)
            q.addBindValue(v);
        if (!q.exec())
            ThrowSqlError(q.lastError(), m_dm.dialect());
        m_values.clear();
    }

private:
    Tdm &m_dm;
    QString m_table;
    QStringList m_columns;
    int m_rows;
    QVariantList m_values;
};

inline QStringList totalsTriggers(Tdm &dm)
{
    const QString sql = dm.IsNetworkMode()
        ? QStringLiteral("SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c ON c.oid=t.tgrelid "
                         "WHERE NOT t.tgisinternal AND t.tgname LIKE 'trg\\_%\\_mt\\_%'")
        : QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type='trigger' AND name LIKE 'trg\\_%\\_mt\\_%' ESCAPE '\\'");
    QStringList drops;
    QSqlQuery q = dm.exec(sql);
    while (q.next()) {
        drops << (dm.IsNetworkMode()
                      ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(q.value(0).toString(), q.value(1).toString())
                      : QStringLiteral("DROP TRIGGER %1").arg(q.value(0).toString()));
    }
    return drops;
}

} // namespace detail

// Writes the data into the account set of dm (which should hold no bills
// yet). progress, when given, receives short notes.
inline Result Generate(Tdm &dm, const Options &o = {}, const std::function<void(const QString &)> &progress = {})
{
    QElapsedTimer timer;
    timer.start();
    const SqlDialect &d = dm.dialect();
    Result r;
    std::mt19937_64 gen(o.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto note = [&](const QString &t) {
        if (progress)
            progress(t);
    };

    const QStringList drops = detail::totalsTriggers(dm);
    DbTransaction tx(dm);
    for (const QString &sql : drops)
        dm.exec(sql);

    // Warehouses and products.
    for (int w = 0; w < o.warehouses; ++w) {
        const QString name = QStringLiteral("仓库%1").arg(w + 1);
        dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (CKName, CKMan, OperMan, InputDate, LastDate) VALUES (:n, '', 'bench', :t1, :t2)"),
                {{QStringLiteral(":n"), name},
                 {QStringLiteral(":t1"), d.dateTimeValue(QDateTime(o.start, QTime(8, 0)))},
                 {QStringLiteral(":t2"), d.dateTimeValue(QDateTime(o.start, QTime(8, 0)))}});
        r.warehouseIds << dm.scalar(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName=:n"), {{QStringLiteral(":n"), name}}).toInt();
    }
    static const char *units[] = {"个", "件", "箱", "台", "米"};
    QList<Money> prices;
    prices.reserve(o.products);
    {
        detail::BatchInsert ins(dm, QStringLiteral("ZlSpInfo"),
                                {QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpKg"), QStringLiteral("SpDw"),
                                 QStringLiteral("SpPrice"), QStringLiteral("SpOutPrice"), QStringLiteral("SpClass"), QStringLiteral("SpState"),
                                 QStringLiteral("SpLow"), QStringLiteral("SpHi")});
        for (int p = 0; p < o.products; ++p) {
            const Money price = Money::fromRaw(int64_t(50 + gen() % 50000) * 100); // 0.50 … 500.49
            prices << price;
            ins.add({ProductCode(p), QStringLiteral("货品%1").arg(p + 1), QStringLiteral("规格%1").arg(p % 50),
                     QString::fromUtf8(units[p % 5]), d.moneyValue(price), d.moneyValue(price + price.rounded(0)), 0,
                     QStringLiteral("正常"), d.moneyValue(Money::fromInt(5)), d.moneyValue(Money::fromInt(500))});
        }
    }
    note(QStringLiteral("%1 products").arg(o.products));

    detail::BatchInsert sxch(dm, QStringLiteral("SXCH"),
                             {QStringLiteral("BillCode"), QStringLiteral("BillType"), QStringLiteral("dDate"), QStringLiteral("InOutType"),
                              QStringLiteral("CKID"), QStringLiteral("SXMan"), QStringLiteral("IsSH"), QStringLiteral("SHMan"),
                              QStringLiteral("OperMan"), QStringLiteral("InputDate"), QStringLiteral("LastDate"), QStringLiteral("BillMoney"),
                              QStringLiteral("BillQty")});
    detail::BatchInsert sxch2(dm, QStringLiteral("SXCH_2"),
                              {QStringLiteral("BillCode"), QStringLiteral("SH"), QStringLiteral("SpCode"), QStringLiteral("SpName"),
                               QStringLiteral("SpKg"), QStringLiteral("SpDW"), QStringLiteral("SpQty"), QStringLiteral("SpPrice"),
                               QStringLiteral("SpMoney")});
    detail::BatchInsert kcpd(dm, QStringLiteral("KCPD"),
                             {QStringLiteral("BillCode"), QStringLiteral("dDate"), QStringLiteral("CKid"), QStringLiteral("PDMan"),
                              QStringLiteral("IsSH"), QStringLiteral("SHMan"), QStringLiteral("OperMan"), QStringLiteral("InputDate"),
                              QStringLiteral("LastDate")});
    detail::BatchInsert kcpd2(dm, QStringLiteral("KCPD_2"),
                              {QStringLiteral("BillCode"), QStringLiteral("SH"), QStringLiteral("SpCode"), QStringLiteral("SpName"),
                               QStringLiteral("SpKg"), QStringLiteral("SpDw"), QStringLiteral("SpPDQty"), QStringLiteral("SpSysQty"),
                               QStringLiteral("SpQty")});
    detail::BatchInsert ckdb(dm, QStringLiteral("CKDB"),
                             {QStringLiteral("BillCode"), QStringLiteral("dDate"), QStringLiteral("OutCK"), QStringLiteral("InCK"),
                              QStringLiteral("OutCKName"), QStringLiteral("InCKName"), QStringLiteral("DBMan"), QStringLiteral("IsSH"),
                              QStringLiteral("SHMan"), QStringLiteral("OperMan"), QStringLiteral("InputDate"), QStringLiteral("LastDate"),
                              QStringLiteral("BillMoney"), QStringLiteral("BillQty")});
    detail::BatchInsert ckdb2(dm, QStringLiteral("CKDB_2"),
                              {QStringLiteral("BillCode"), QStringLiteral("SH"), QStringLiteral("SpCode"), QStringLiteral("SpName"),
                               QStringLiteral("SpKg"), QStringLiteral("SpDw"), QStringLiteral("SpQty"), QStringLiteral("SpPrice"),
                               QStringLiteral("SpMoney")});

    // Bill numbers count per prefix and day.
    QHash<QString, int> dayCounter;
    auto billCode = [&](const QString &prefix, const QDate &date) {
        const QString head = prefix + date.toString(QStringLiteral("yyyyMMdd"));
        const int n = ++dayCounter[head];
        return head + QStringLiteral("-") + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    };
    // Skewed choice: the square of a uniform number favours low indexes.
    auto product = [&]() {
        const double u = unit(gen);
        return std::min(o.products - 1, int(u * u * o.products));
    };
    auto warehouse = [&]() { return r.warehouseIds.at(int(gen() % unsigned(r.warehouseIds.size()))); };

    while (r.lines < o.lines) {
        const double kindRoll = unit(gen);
        const int kind = kindRoll < 0.4 ? BillReceiptKind : kindRoll < 0.8 ? BillIssueKind : kindRoll < 0.9 ? TransferKind : StocktakeKind;
        const QDate date = o.start.addDays(qint64(gen() % unsigned(o.days)));
        const bool approved = unit(gen) >= o.unapproved;
        const QDateTime entered(date, QTime(8 + int(gen() % 10), int(gen() % 60), int(gen() % 60)));
        int n = 1 + int(gen() % unsigned(2 * o.linesPerBill - 1));
        n = std::min(n, o.lines - r.lines);
        std::set<int> used;
        Money billQty, billMoney;
        QString code;
        if (kind == BillReceiptKind || kind == BillIssueKind)
            code = billCode(kind == BillReceiptKind ? QStringLiteral("RK.") : QStringLiteral("CK."), date);
        else if (kind == TransferKind)
            code = billCode(QStringLiteral("DB."), date);
        else
            code = billCode(QStringLiteral("PD."), date);
        for (int sh = 1; sh <= n; ++sh) {
            int p = product();
            while (used.count(p))
                p = (p + 1) % o.products;
            used.insert(p);
            const QString sp = ProductCode(p);
            const QString name = QStringLiteral("货品%1").arg(p + 1);
            const QString kg = QStringLiteral("规格%1").arg(p % 50);
            const QString dw = QString::fromUtf8(units[p % 5]);
            // Whole pieces mostly, now and then a half.
            const Money qty = Money::fromRaw(int64_t(1 + gen() % 100) * Money::Scale + ((gen() % 8) == 0 ? Money::Scale / 2 : 0));
            const Money price = prices.at(p);
            const Money amount = qty * price;
            billQty += qty;
            billMoney += amount;
            if (kind == BillReceiptKind || kind == BillIssueKind)
                sxch2.add({code, sh, sp, name, kg, dw, d.moneyValue(qty), d.moneyValue(price), d.moneyValue(amount)});
            else if (kind == TransferKind)
                ckdb2.add({code, sh, sp, name, kg, dw, d.moneyValue(qty), d.moneyValue(price), d.moneyValue(amount)});
            else {
                const Money sys = Money::fromInt(int64_t(gen() % 200));
                Money diff = Money::fromInt(int64_t(gen() % 11) - 5);
                if (diff.isZero())
                    diff = Money::fromInt(1);
                kcpd2.add({code, sh, sp, name, kg, dw, d.moneyValue(sys + diff), d.moneyValue(sys), diff.toDouble()});
            }
        }
        const QVariant sh = d.boolValue(approved);
        const QVariant shMan = approved ? QVariant(QStringLiteral("bench")) : QVariant();
        const QVariant when = d.dateTimeValue(entered);
        if (kind == BillReceiptKind || kind == BillIssueKind) {
            sxch.add({code, kind == BillReceiptKind ? 2 : 1, d.dateValue(date),
                      kind == BillReceiptKind ? QStringLiteral("采购入库") : QStringLiteral("销售出库"), warehouse(),
                      QStringLiteral("经手人"), sh, shMan, QStringLiteral("bench"), when, when, d.moneyValue(billMoney),
                      d.moneyValue(billQty)});
        } else if (kind == TransferKind) {
            const int out = warehouse();
            int in = warehouse();
            if (in == out)
                in = r.warehouseIds.at((r.warehouseIds.indexOf(out) + 1) % r.warehouseIds.size());
            ckdb.add({code, d.dateValue(date), out, in, QStringLiteral("仓库%1").arg(r.warehouseIds.indexOf(out) + 1),
                      QStringLiteral("仓库%1").arg(r.warehouseIds.indexOf(in) + 1), QStringLiteral("经手人"), sh, shMan,
                      QStringLiteral("bench"), when, when, d.moneyValue(billMoney), d.moneyValue(billQty)});
        } else {
            kcpd.add({code, d.dateValue(date), warehouse(), QStringLiteral("经手人"), sh, shMan, QStringLiteral("bench"), when, when});
        }
        r.lines += n;
        ++r.bills;
        if (approved)
            ++r.approvedBills;
        if (r.bills % 20000 == 0)
            note(QStringLiteral("%1 lines").arg(r.lines));
    }
    for (auto *b : {&sxch, &sxch2, &kcpd, &kcpd2, &ckdb, &ckdb2})
        b->flush();

    // Stock rows: the net approved quantity of each warehouse and product,
    // the preset price as unit cost.
    const QString net = d.isNetwork() ? QStringLiteral("round(SUM(v.InQty-v.OutQty+v.DbInQty-v.DbOutQty+v.PdQty)::numeric,4)")
                                      : QStringLiteral("round(SUM(v.InQty-v.OutQty+v.DbInQty-v.DbOutQty+v.PdQty),4)");
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) "
                           "SELECT v.CKID, v.SpCode, MAX(v.SpName), MAX(v.SpKg), MAX(v.SpDW), %1, MAX(a.SpPrice), 0 "
                           "FROM (SELECT * FROM StockMoveSXCH UNION ALL SELECT * FROM StockMoveKCPD UNION ALL SELECT * FROM StockMoveCKDB) v, "
                           "ZlSpInfo a WHERE a.SpCode=v.SpCode GROUP BY v.CKID, v.SpCode")
                .arg(net));
    tx.commit();
    note(QStringLiteral("stock rows written; recounting the totals"));
    // Installs the triggers again and recounts the totals.
    UpgradeAccountSetSchema(dm.ADOCon(), d);
    dm.exec(QStringLiteral("ANALYZE"));
    r.seconds = timer.elapsed() / 1000.0;
    return r;
}

} // namespace movementgen
