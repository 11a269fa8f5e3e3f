/*
 * Checks that the stock table agrees with the posting journal and with the approved bills, and
 * collects every disagreement as a finding. Checker::run reads the warehouse names, then the
 * StockInfo rows, then the summed approved bill lines, then replays StockJournal row by row, then
 * compares line sums with stock, then warns about codes or warehouses the master data lack, and on
 * the local engine runs the integrity check. Every step fills the shared m_keys map, keyed by
 * (StockID, trimmed SpCode). compareLines relies on the journal and hand flags that replay sets,
 * so that order must hold. The free functions count findings by kind and turn them into table rows
 * and a one-line summary.
 */
#include "ledgercheck.h"
#include "documents/stockjournal.h"
#include "foundation/helpers.h"
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QSqlQuery>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

using Key = std::pair<int, QString>;

// Quantity and average cost of one stock row. Equality is exact on both, so a difference in the
// fourth decimal already counts as a break.
struct StockState {
    Money count;
    Money cost;
    bool operator==(const StockState &o) const { return count == o.count && cost == o.cost; }
};

QString stateText(const StockState &s)
{
    return QStringLiteral("数量 %1 成本 %2").arg(s.count.toString(), s.cost.toString());
}

// A sum of ROUND(x*10000): whole ten-thousandths, as text (server numeric) or
// as an integral double (local REAL, exact far beyond any real stock).
Money scaledSum(const QVariant &v)
{
    // SUM over no rows, or over only NULLs, yields NULL, which counts as zero.
    if (v.isNull())
        return Money();
    // Server numeric sums arrive as text: the digits before the dot are taken as the raw count, so
    // "1234500.0000" gives raw 1234500.
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            s.truncate(dot);
        return Money::fromRaw(s.toLongLong());
    }
    // The local sum is a double that should already be integral; rounding keeps a tiny float error
    // from shifting it by one raw unit.
    return Money::fromRaw(static_cast<int64_t>(std::llround(v.toDouble())));
}

// What the steps learn about one (warehouse, product) key. A key may first appear from the stock
// table, the bill lines or the journal, so every field starts at its empty value.
struct KeyInfo {
    bool inStock = false;
    StockState stock;
    Money lines;          // quantity the approved lines add up to
    bool journal = false; // has journal rows
    bool byHand = false;  // its journal starts from a row made by hand, or holds a hand change
    bool init = false;    // initialization emptied bills or the stock table it was checked against
};

class Checker {
public:
    Checker(Tdm &dm, const std::function<void(const QString &)> &progress) : m_dm(dm), m_progress(progress) {}

    LedgerCheckResult run()
    {
        step(QStringLiteral("正在读取库存表..."));
        loadWarehouses();
        loadStock();
        step(QStringLiteral("正在汇总已审核单据..."));
        loadLines();
        step(QStringLiteral("正在重放成本变动记录..."));
        replay();
        compareLines();
        step(QStringLiteral("正在核对货品和仓库资料..."));
        masterWarnings();
        if (!m_dm.IsNetworkMode()) {
            step(QStringLiteral("正在检查数据库文件..."));
            integrity();
        }
        return m_result;
    }

private:
    void step(const QString &text)
    {
        if (m_progress)
            m_progress(text);
    }

    // Names are read before anything else: no statement may run while the
    // journal is being read row by row (the server's driver would drop the
    // rest of that result).
    void loadWarehouses()
    {
        for (const WarehouseEntry &w : m_dm.GetWarehouses())
            m_warehouses.emplace(w.id, w.text());
    }

    QString warehouseText(int id) const
    {
        // A warehouse missing from the master data is shown by its numeric ID.
        auto it = m_warehouses.find(id);
        return it != m_warehouses.end() ? it->second : QString::number(id);
    }

    // Findings are faults unless the caller passes false, as notes and warnings do.
    void add(const Key &k, const QString &what, const QString &expected, const QString &found, bool fault = true)
    {
        LedgerFinding f;
        f.stockId = k.first;
        // StockID 0 marks a finding about the whole database, which gets no warehouse text.
        f.warehouse = k.first ? warehouseText(k.first) : QString();
        f.spCode = k.second;
        f.what = what;
        f.expected = expected;
        f.found = found;
        f.fault = fault;
        m_result.findings << f;
    }

    void loadStock()
    {
        QSqlQuery q = m_dm.exec(QStringLiteral("SELECT StockID, SpCode, SpCount, SpMoney FROM StockInfo"));
        while (q.next()) {
            // operator[] creates the key when it is new. Codes are trimmed so that padded values
            // match the trimmed codes the other steps use.
            KeyInfo &k = m_keys[Key(q.value(0).toInt(), q.value(1).toString().trimmed())];
            k.inStock = true;
            k.stock.count = Money::fromVariant(q.value(2));
            k.stock.cost = Money::fromVariant(q.value(3));
        }
        q.finish();
    }

    // Each result row is (warehouse, code, scaled quantity sum). A positive sign adds it to the
    // key's line total and any other sign subtracts it.
    void addLines(const QString &sql, int sign)
    {
        QSqlQuery q = m_dm.exec(sql);
        while (q.next()) {
            const Money sum = scaledSum(q.value(2));
            KeyInfo &k = m_keys[Key(q.value(0).toInt(), q.value(1).toString().trimmed())];
            k.lines += sign > 0 ? sum : -sum;
        }
        q.finish();
    }

    void loadLines()
    {
        const SqlDialect &d = m_dm.dialect();
        const QString approved = d.isTrue(QStringLiteral("a.IsSH"));
        // Rounding each quantity to whole ten-thousandths before summing gives integer sums, so
        // both engines return the same exact total.
        const QString sum = QStringLiteral("SUM(ROUND(b.SpQty*10000))");
        // extra starts with " AND" when given, and it is appended straight after the approval
        // condition.
        auto sql = [&](const QString &warehouse, const QString &head, const QString &lines, const QString &extra) {
            return QStringLiteral("SELECT %1, b.SpCode, %2 FROM %3 a, %4 b WHERE a.BillCode=b.BillCode AND %5%6 "
                                  "GROUP BY %1, b.SpCode")
                .arg(warehouse, sum, head, lines, approved, extra);
        };
        // On SXCH, lines of BillType 2 add to the warehouse CKID and lines of BillType 1 subtract
        // from it.
        addLines(sql(QStringLiteral("a.CKID"), QStringLiteral("SXCH"), QStringLiteral("SXCH_2"),
                     QStringLiteral(" AND a.BillType=2")),
                 +1);
        addLines(sql(QStringLiteral("a.CKID"), QStringLiteral("SXCH"), QStringLiteral("SXCH_2"),
                     QStringLiteral(" AND a.BillType=1")),
                 -1);
        // Stocktake lines add their stored SpQty to the warehouse CKid.
        addLines(sql(QStringLiteral("a.CKid"), QStringLiteral("KCPD"), QStringLiteral("KCPD_2"), QString()), +1);
        // Each transfer line is counted twice: added to InCK here and subtracted from OutCK on the
        // next line.
        addLines(sql(QStringLiteral("a.InCK"), QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QString()), +1);
        addLines(sql(QStringLiteral("a.OutCK"), QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QString()), -1);
    }

    // Replays the journal of one stock row (its rows in the order written).
    void replayKey(const Key &key, const QList<StockJournalRow> &rows)
    {
        // The key is marked as having a journal even when the stock table holds no row for it.
        KeyInfo &k = m_keys[key];
        k.journal = true;
        // Replay starts from an empty state, so a first ordinary row must have a zero "before"
        // unless it is an opening or initialization row.
        StockState state;
        bool first = true;
        for (const StockJournalRow &r : rows) {
            const StockState before{r.countBefore, r.costBefore};
            const StockState after{r.countAfter, r.costAfter};
            const QString where =
                r.billCode.isEmpty()
                    ? JournalDirectionText(r.direction)
                    : QStringLiteral("%1 %2 第%3行").arg(JournalDirectionText(r.direction), r.billCode).arg(r.sh);
            // An opening row's "before" is never compared; its "after" simply becomes the state.
            // An opening row that is not first is reported against the replayed state.
            if (r.direction == JournalOpening) {
                // Only the first row of a stock row may record how it stood
                // before the journal knew it.
                if (!first)
                    add(key, QStringLiteral("成本变动记录不连续（") + where + QStringLiteral("）"), stateText(state),
                        stateText(after));
                k.byHand = true;
            } else {
                // A stock row emptied to quantity 0 may have been removed and
                // made again from nothing. An initialization mark may open
                // the history of a row made by hand.
                const bool removedEmpty = state.count.isZero() && before == StockState{};
                const bool initFirst = first && r.direction == JournalInit;
                // For example, if the replayed count is 5 and the next row's CountBefore is 4, the
                // finding expects "数量 5 …" and shows the row's before state.
                if (!(before == state) && !removedEmpty && !initFirst)
                    add(key, QStringLiteral("成本变动记录不连续（") + where + QStringLiteral("）"), stateText(state),
                        stateText(before));
                // Example: CountBefore 10 with QtyChange -3 must give CountAfter 7.
                if (r.countAfter != r.countBefore + r.qtyChange)
                    add(key, QStringLiteral("成本变动记录数量不符（") + where + QStringLiteral("）"),
                        (r.countBefore + r.qtyChange).toString(), r.countAfter.toString());
                if (r.direction == JournalHand)
                    k.byHand = true;
                if (r.direction == JournalInit)
                    k.init = true;
            }
            // The state always follows the row's "after", even when the row was reported. A single
            // gap therefore yields one finding instead of one for every later row.
            state = after;
            first = false;
        }
        // The end of the replay must match the stock row. When there is no stock row, only a
        // nonzero replayed count is reported; a key replayed to zero may have had its row removed.
        if (k.inStock) {
            if (k.stock.count != state.count)
                add(key, QStringLiteral("库存数量与成本变动记录不符"), state.count.toString(),
                    k.stock.count.toString());
            if (k.stock.cost != state.cost)
                add(key, QStringLiteral("成本均价与成本变动记录不符"), state.cost.toString(), k.stock.cost.toString());
        } else if (!state.count.isZero()) {
            add(key, QStringLiteral("库存记录缺失"), state.count.toString(), QStringLiteral("无库存记录"));
        }
    }

    void replay()
    {
        // The ordering keeps each stock row's journal rows together and in the order they were
        // written. The grouping loop below depends on that.
        QSqlQuery q = m_dm.exec(QStringLiteral(
            "SELECT ID, StockID, SpCode, Direction, QtyChange, CountBefore, CostBefore, CountAfter, CostAfter, "
            "BillCode, SH FROM StockJournal ORDER BY StockID, SpCode, ID"));
        Key current;
        QList<StockJournalRow> rows;
        bool any = false;
        while (q.next()) {
            StockJournalRow r;
            r.id = q.value(0).toLongLong();
            r.stockId = q.value(1).toInt();
            r.spCode = q.value(2).toString().trimmed();
            r.direction = q.value(3).toInt();
            r.qtyChange = Money::fromVariant(q.value(4));
            r.countBefore = Money::fromVariant(q.value(5));
            r.costBefore = Money::fromVariant(q.value(6));
            r.countAfter = Money::fromVariant(q.value(7));
            r.costAfter = Money::fromVariant(q.value(8));
            r.billCode = q.value(9).toString();
            r.sh = q.value(10).toInt();
            const Key key(r.stockId, r.spCode);
            // A change of key closes the previous group and replays it before collecting the new
            // one.
            if (any && key != current) {
                replayKey(current, rows);
                rows.clear();
            }
            current = key;
            any = true;
            rows << r;
        }
        q.finish();
        // The last group is replayed after the loop. any keeps an empty journal from replaying a
        // default key.
        if (any)
            replayKey(current, rows);
    }

    void compareLines()
    {
        for (const auto &[key, k] : m_keys) {
            // A key with no stock row counts as stock 0. Example: stock 10 against approved lines
            // summing to 10 gives no finding.
            const Money stock = k.inStock ? k.stock.count : Money();
            if (stock == k.lines)
                continue;
            const QString expected = k.lines.toString();
            const QString found = k.inStock ? stock.toString() : QStringLiteral("无库存记录");
            // The explanations are tried in order: initialization first, then stock entered by
            // hand, then stock deleted by hand. Only a difference none of them explains is a
            // fault.
            if (k.init)
                add(key, QStringLiteral("系统初始化后的库存（不计为差异）"), expected, found, false);
            else if (k.inStock && (!k.journal || k.byHand))
                add(key, QStringLiteral("手工录入的库存（不计为差异）"), expected, found, false);
            else if (!k.inStock && k.byHand)
                add(key, QStringLiteral("手工删除的库存（不计为差异）"), expected, found, false);
            else
                add(key, QStringLiteral("库存数量与已审核单据不符"), expected, found);
        }
    }

    void warn(const Key &k, const QString &what, bool product)
    {
        add(k, QStringLiteral("警告：") + what,
            product ? QStringLiteral("货品资料中的货品") : QStringLiteral("仓库资料中的仓库"),
            product ? QStringLiteral("无此货品") : QStringLiteral("无此仓库"), false);
        // warn always appends exactly one finding, so last() is the one just added.
        m_result.findings.last().warning = true;
    }

    // Stock rows, and lines of approved bills, naming a product or a
    // warehouse the master data do not hold.
    void masterWarnings()
    {
        std::set<QString> products;
        QSqlQuery q = m_dm.exec(QStringLiteral("SELECT SpCode FROM ZlSpInfo"));
        while (q.next())
            products.insert(q.value(0).toString().trimmed());
        q.finish();
        auto noProduct = [&](const QString &code) { return products.find(code) == products.end(); };
        auto noWarehouse = [&](int id) { return m_warehouses.find(id) == m_warehouses.end(); };
        for (const auto &[key, k] : m_keys) {
            // Only keys present in the stock table are checked here. Keys known only from lines
            // are covered by the line scan below.
            if (!k.inStock)
                continue;
            if (noProduct(key.second))
                warn(key, QStringLiteral("库存记录的货品在货品资料中不存在"), true);
            if (noWarehouse(key.first))
                warn(key, QStringLiteral("库存记录的仓库在仓库资料中不存在"), false);
        }
        // (warehouse, product, bill) -> line numbers, per kind of finding
        std::map<std::tuple<int, QString, QString>, QStringList> lineProducts, lineWarehouses;
        const QString approved = m_dm.dialect().isTrue(QStringLiteral("a.IsSH"));
        auto lines = [&](const QString &warehouse, const QString &head, const QString &lineTable) {
            QSqlQuery r = m_dm.exec(QStringLiteral("SELECT %1, b.SpCode, a.BillCode, b.SH FROM %2 a, %3 b "
                                                   "WHERE a.BillCode=b.BillCode AND %4 ORDER BY a.BillCode, b.SH")
                                        .arg(warehouse, head, lineTable, approved));
            while (r.next()) {
                const int ck = r.value(0).toInt();
                const QString code = r.value(1).toString().trimmed();
                const std::tuple<int, QString, QString> at(ck, code, r.value(2).toString().trimmed());
                const QString sh = QString::number(r.value(3).toInt());
                // Lines with an empty code get no product warning. A line number is listed only
                // once per (warehouse, code, bill).
                if (!code.isEmpty() && noProduct(code) && !lineProducts[at].contains(sh))
                    lineProducts[at] << sh;
                if (noWarehouse(ck) && !lineWarehouses[at].contains(sh))
                    lineWarehouses[at] << sh;
            }
            r.finish();
        };
        lines(QStringLiteral("a.CKID"), QStringLiteral("SXCH"), QStringLiteral("SXCH_2"));
        lines(QStringLiteral("a.CKid"), QStringLiteral("KCPD"), QStringLiteral("KCPD_2"));
        lines(QStringLiteral("a.InCK"), QStringLiteral("CKDB"), QStringLiteral("CKDB_2"));
        lines(QStringLiteral("a.OutCK"), QStringLiteral("CKDB"), QStringLiteral("CKDB_2"));
        auto where = [](const QString &bill, const QStringList &shs) {
            return QStringLiteral("（%1 第%2行）").arg(bill, shs.join(QStringLiteral("、")));
        };
        // The std::map keys order the warnings by warehouse, then code, then bill. Each group
        // becomes one warning that lists its line numbers.
        for (const auto &[at, shs] : lineProducts)
            warn(Key(std::get<0>(at), std::get<1>(at)),
                 QStringLiteral("已审核单据的货品在货品资料中不存在") + where(std::get<2>(at), shs), true);
        for (const auto &[at, shs] : lineWarehouses)
            warn(Key(std::get<0>(at), std::get<1>(at)),
                 QStringLiteral("已审核单据的仓库在仓库资料中不存在") + where(std::get<2>(at), shs), false);
    }

    void integrity()
    {
        QSqlQuery q = m_dm.exec(QStringLiteral("PRAGMA integrity_check"));
        while (q.next()) {
            const QString text = q.value(0).toString();
            // The engine returns a single "ok" row when the file is sound. Any other row describes
            // a problem and becomes a database-wide fault.
            if (text.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                add(Key(0, QString()), QStringLiteral("数据库完整性检查"), QStringLiteral("ok"), text);
        }
        q.finish();
    }

    Tdm &m_dm;
    std::function<void(const QString &)> m_progress;
    std::map<Key, KeyInfo> m_keys;
    std::map<int, QString> m_warehouses;
    LedgerCheckResult m_result;
};

} // namespace

// Only findings with fault set are counted; notes and warnings are added with it cleared.
int LedgerCheckResult::faults() const
{
    int n = 0;
    for (const LedgerFinding &f : findings)
        n += f.fault ? 1 : 0;
    return n;
}

int LedgerCheckResult::warnings() const
{
    int n = 0;
    for (const LedgerFinding &f : findings)
        n += f.warning ? 1 : 0;
    return n;
}

int LedgerCheckResult::notes() const
{
    // Notes are whatever is left after faults and warnings. Because warn always clears fault, no
    // finding is counted twice.
    return int(findings.size()) - faults() - warnings();
}

LedgerCheckResult RunLedgerCheck(Tdm &dm, const std::function<void(const QString &)> &progress)
{
    Checker c(dm, progress);
    return c.run();
}

QStringList LedgerFindingTitles()
{
    return {QStringLiteral("仓库"), QStringLiteral("商品编码"), QStringLiteral("差异"), QStringLiteral("应为"),
            QStringLiteral("实为")};
}

QStringList LedgerFindingRow(const LedgerFinding &f)
{
    return {f.warehouse, f.spCode, f.what, f.expected, f.found};
}

QString LedgerSummary(const LedgerCheckResult &r)
{
    const int faults = r.faults();
    QString text =
        faults == 0 ? QStringLiteral("数据一致，未发现差异。") : QStringLiteral("发现 %1 处数据差异。").arg(faults);
    if (r.warnings() > 0)
        text += QStringLiteral("另有 %1 条警告：库存或已审核单据用到了资料中没有的货品或仓库。").arg(r.warnings());
    if (r.notes() > 0)
        text += QStringLiteral("另有 %1 条不计为差异的说明。").arg(r.notes());
    return text;
}
