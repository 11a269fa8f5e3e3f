/*
 * Builds the stock list statement and its filters, and changes StockInfo rows outside bills:
 * deleting a row, setting one or many unit costs, and recomputing costs from approved receipts.
 * Each change follows one order inside one transaction. lockRows reads and locks the affected
 * rows, journalCost or the delete path turns their state before the change into journal entries,
 * the UPDATE or DELETE runs, and WriteStockJournal stores the entries before commit.
 * StockRowColourOf and ParseAlarmThreshold decide how a list row is coloured.
 */
#include "stockview.h"
#include "documents/stockjournal.h"
#include "foundation/textsearch.h"

#include <QSqlQuery>

QStringList StockSearchFields()
{
    return {QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("规格型号"),
            QStringLiteral("计量单位")};
}

QStringList StockListTitles()
{
    return {QStringLiteral("仓库名称"), QStringLiteral("条码"),     QStringLiteral("编码"),
            QStringLiteral("商品名称"), QStringLiteral("规格型号"), QStringLiteral("单位"),
            QStringLiteral("库存数量"), QStringLiteral("成本均价"), QStringLiteral("库存金额")};
}

StockQuery StockListStatement(const SqlDialect &d, const StockListCondition &c)
{
    StockQuery s;
    // The first nine aliases match StockListTitles in order, and the lower and upper limits follow
    // as two more columns.
    s.sql = QStringLiteral(
        "SELECT c.CKName AS 仓库名称, a.SpSN AS 条码, b.SpCode AS 编码, b.SpName AS 商品名称, b.SpKg AS 规格型号, "
        "b.SpDw AS 单位, b.SpCount AS 库存数量, b.SpMoney AS 成本均价,(b.SpCount*b.SpMoney) AS 库存金额, "
        "a.SpLow AS 库存下限, a.SpHi AS 库存上限 "
        "FROM ZlCKInfo c, StockInfo b, ZlSpInfo a WHERE c.ID=b.StockID AND b.SpCode=a.SpCode ");
    if (!c.classIds.isEmpty()) {
        QStringList ids;
        for (int id : c.classIds)
            ids << QString::number(id);
        // Class IDs are ints turned into text, so the IN list is built inline without parameters.
        s.sql += QStringLiteral(" AND a.SpClass IN(") + ids.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    const QString key = c.key.trimmed();
    // searchField indexes the four columns in the order of StockSearchFields; a blank key or an
    // index outside 0–3 adds no condition.
    if (!key.isEmpty() && c.searchField >= 0 && c.searchField < 4) {
        static const char *const columns[] = {"b.SpCode", "b.SpName", "b.SpKg", "b.SpDW"};
        const QString col = QString::fromLatin1(columns[c.searchField]);
        if (c.exact) {
            s.sql += QStringLiteral(" AND %1 = :sKey").arg(col);
            s.params << qMakePair(QStringLiteral(":sKey"), QVariant(key));
        } else {
            // The program's one containment search: without regard to case
            // on both engines, the keyword's own % and _ taken literally.
            s.sql += QStringLiteral(" AND ") + ContainsCondition(d, col, QStringLiteral(":sKey"));
            s.params << qMakePair(QStringLiteral(":sKey"), QVariant(ContainsPattern(key)));
        }
    }
    // A negative warehouse adds no condition, so every warehouse is listed.
    if (c.warehouse >= 0) {
        s.sql += QStringLiteral(" AND b.StockID=:iStock");
        s.params << qMakePair(QStringLiteral(":iStock"), QVariant(c.warehouse));
    }
    if (c.hideZero)
        s.sql += QStringLiteral(" AND b.SpCount <> 0");
    s.sql += QStringLiteral(" ORDER BY c.ID, b.SpCode");
    return s;
}

int GetCKID(Tdm &dm, const QString &name)
{
    const QList<QVariantMap> rows =
        dm.rows(QStringLiteral("SELECT ID, CKName FROM ZlCkInfo WHERE CKName=:sName ORDER BY ID"),
                {{QStringLiteral(":sName"), name}});
    // An unknown name gives 0; when names are duplicated, the lowest ID wins because of ORDER BY
    // ID.
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("id")).toInt();
}

bool StockRowReferenced(Tdm &dm, int ckid, const QString &code)
{
    const SqlParams params = {{QStringLiteral(":iID"), ckid}, {QStringLiteral(":strCode"), code}};
    // Each query is cut to one row by the dialect's limit, and the checks stop at the first bill
    // kind that uses the code in the warehouse.
    const QString limit = dm.dialect().limit(1);
    return dm.exists(QStringLiteral("SELECT a.ckid, b.SpCode FROM SXCH a, SXCH_2 b WHERE a.billcode=b.billcode and "
                                    "a.ckid=:iID and b.spcode=:strCode")
                         + limit,
                     params)
           || dm.exists(QStringLiteral("SELECT a.ckid, b.SpCode FROM KCPD a, KCPD_2 b WHERE a.billcode=b.billcode and "
                                       "a.ckid=:iID and b.spcode=:strCode")
                            + limit,
                        params)
           || dm.exists(QStringLiteral("SELECT a.InCK, b.SpCode FROM CKDB a, CKDB_2 b WHERE a.billcode=b.billcode and "
                                       "a.InCK=:iID and b.spcode=:strCode")
                            + limit,
                        params);
}

namespace {

// Every change of a stock row outside a bill is written to the posting
// journal in the transaction of the change, so that the ledger check can
// still replay the row. The rows are locked first and their state read.
struct RowState {
    int ckid = 0;
    QString code;
    Money count, cost;
};

QList<RowState> lockRows(Tdm &dm, const QString &where, const SqlParams &params)
{
    QList<RowState> rows;
    // Callers run this inside their DbTransaction and before the change, so the journal records
    // the state the change starts from.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT StockID, SpCode, SpCount, SpMoney FROM StockInfo WHERE ") + where
                              + dm.dialect().forUpdate(),
                          params);
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString().trimmed(), Money::fromVariant(q.value(2)),
                     Money::fromVariant(q.value(3))});
    // The result is finished before the caller runs its UPDATE or DELETE on the same connection.
    q.finish();
    return rows;
}

// Journal rows for rows whose unit cost becomes `cost` (none for a row whose
// cost stays the same).
void journalCost(QList<StockJournalEntry> &out, const QList<RowState> &rows, Money cost)
{
    for (const RowState &r : rows) {
        if (r.cost == cost)
            continue;
        StockJournalEntry e;
        e.stockId = r.ckid;
        e.spCode = r.code;
        e.direction = JournalHand;
        // A cost change leaves the count as it was, so the counts before and after are equal and
        // no quantity change is set.
        e.countBefore = e.countAfter = r.count;
        e.costBefore = r.cost;
        e.costAfter = cost;
        out << e;
    }
}

// Sets the unit cost of one stock row inside the caller's transaction.
int setCost(Tdm &dm, QList<StockJournalEntry> &journal, int ckid, const QString &code, Money cost)
{
    const SqlParams key{{QStringLiteral(":iID"), ckid}, {QStringLiteral(":sCode"), code}};
    journalCost(journal, lockRows(dm, QStringLiteral("StockID=:iID AND SpCode=:sCode"), key), cost);
    // Returns the number of rows the UPDATE touched, which is 0 when the warehouse has no row for
    // the code.
    return dm.execCount(QStringLiteral("UPDATE STOCKINFO set SpMoney=:SpPrice where STOCKID=:iID AND SpCode=:sCode"),
                        {{QStringLiteral(":SpPrice"), dm.dialect().moneyValue(cost)},
                         {QStringLiteral(":iID"), ckid},
                         {QStringLiteral(":sCode"), code}});
}

} // namespace

bool DeleteStockRow(Tdm &dm, int ckid, const QString &code)
{
    const SqlParams key{{QStringLiteral(":IID"), ckid}, {QStringLiteral(":SCODE"), code}};
    DbTransaction tx(dm);
    QList<StockJournalEntry> journal;
    // Each locked row becomes an entry that takes its whole count out. If no row matches, the
    // journal stays empty and false is returned.
    for (const RowState &r : lockRows(dm, QStringLiteral("STOCKID=:IID AND SPCODE=:SCODE"), key)) {
        StockJournalEntry e;
        e.stockId = r.ckid;
        e.spCode = r.code;
        e.direction = JournalHand;
        e.qtyChange = -r.count;
        e.countBefore = r.count;
        e.costBefore = r.cost;
        journal << e;
    }
    const bool deleted =
        dm.execCount(QStringLiteral("DELETE FROM STOCKINFO WHERE STOCKID=:IID AND SPCODE=:SCODE"), key) > 0;
    // The journal is written after the delete and before commit, so both land together.
    WriteStockJournal(dm, journal);
    tx.commit();
    return deleted;
}

int SetStockCost(Tdm &dm, int ckid, const QString &code, Money cost)
{
    DbTransaction tx(dm);
    QList<StockJournalEntry> journal;
    const int changed = setCost(dm, journal, ckid, code, cost);
    WriteStockJournal(dm, journal);
    tx.commit();
    return changed;
}

Money PresetPrice(Tdm &dm, const QString &code)
{
    const QVariant v = dm.scalar(QStringLiteral("SELECT SpPrice FROM ZlSpInfo where SpCode=:sCode"),
                                 {{QStringLiteral(":sCode"), code}});
    return Money::fromVariant(v);
}

std::optional<Money> LastReceiptPrice(Tdm &dm, int ckid, const QString &code)
{
    const SqlDialect &d = dm.dialect();
    // The latest entered bill first; among lines of one moment the later
    // bill number and line win, so the answer does not depend on the engine.
    const QList<QVariantMap> rows = dm.rows(
        QStringLiteral(
            "select b.SpPrice from SXCH a, SXCH_2 b  WHERE a.BillType=2 and a.BillCode=b.BillCode and "
            "a.ISSH=:iSh and a.CKID=:iID and b.SpCode=:sCode order by a.InputDate DESC, a.BillCode DESC, b.SH DESC")
            + d.limit(1),
        {{QStringLiteral(":iSh"), d.boolValue(true)},
         {QStringLiteral(":iID"), ckid},
         {QStringLiteral(":sCode"), code}});
    // nullopt when the warehouse has no approved receipt line for the code.
    if (rows.isEmpty())
        return std::nullopt;
    return Money::fromVariant(rows.first().value(QStringLiteral("spprice")));
}

int BatchSetPresetCost(Tdm &dm, const QList<StockRowRef> &rows)
{
    int changed = 0;
    DbTransaction tx(dm);
    QList<StockJournalEntry> journal;
    for (const StockRowRef &r : rows) {
        const Money price = PresetPrice(dm, r.code);
        // Locks and updates by code alone, so the preset price becomes the cost of that code in
        // every warehouse, not only in the listed row's. A code listed twice is journaled only
        // once, because on the second pass its cost already equals the price, though changed still
        // counts it again.
        journalCost(journal, lockRows(dm, QStringLiteral("SpCode=:sCode"), {{QStringLiteral(":sCode"), r.code}}),
                    price);
        changed += dm.execCount(
            QStringLiteral("UPDATE STOCKINFO set SpMoney=:SpPrice where SpCode=:sCode"),
            {{QStringLiteral(":SpPrice"), dm.dialect().moneyValue(price)}, {QStringLiteral(":sCode"), r.code}});
    }
    WriteStockJournal(dm, journal);
    tx.commit();
    return changed;
}

int BatchSetLastReceiptCost(Tdm &dm, const QList<StockRowRef> &rows)
{
    int changed = 0;
    DbTransaction tx(dm);
    QList<StockJournalEntry> journal;
    for (const StockRowRef &r : rows) {
        const std::optional<Money> price = LastReceiptPrice(dm, r.ckid, r.code);
        // Rows with no approved receipt are skipped and keep their cost.
        if (price)
            changed += setCost(dm, journal, r.ckid, r.code, *price);
    }
    WriteStockJournal(dm, journal);
    tx.commit();
    return changed;
}

RecomputeResult RecomputeStockCosts(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    struct Group {
        QVariant ck;
        QString code;
        Money qty, amount;
    };
    QList<Group> groups;
    {
        // Read before the transaction opens: approved receipt lines summed per warehouse and code,
        // with the outer query grouping the inner result again by the same keys.
        QSqlQuery q = dm.exec(
            QStringLiteral(
                "SELECT K.CKID, k.SpCode, SUM(k.SpQty) AS SpQty, SUM(k.SpMoney) AS SpMoney FROM (SELECT SXCH.CKID, "
                "SXCH_2.SpCode, SUM(SXCH_2.SpQty) AS SPQty, SUM(SXCH_2.SpMoney) AS SpMoney FROM SXCH, SXCH_2 WHERE "
                "SXCH.BillCode=SXCH_2.BillCode AND SXCH.BillType=2 AND SXCH.ISSH=:iSH GROUP BY SXCH.CKID, "
                "SXCH_2.SpCode) K GROUP BY K.CKID, K.SpCode"),
            {{QStringLiteral(":iSH"), d.boolValue(true)}});
        while (q.next())
            groups.append(
                {q.value(0), q.value(1).toString(), Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3))});
    }
    RecomputeResult r;
    DbTransaction tx(dm);
    QList<StockJournalEntry> journal;
    for (const Group &g : std::as_const(groups)) {
        // Groups without a warehouse or code are dropped, and a zero total quantity is counted as
        // skipped, since no average can be taken.
        if (g.ck.isNull() || g.code.isEmpty())
            continue;
        if (g.qty.isZero()) {
            ++r.skippedZeroQty;
            continue;
        }
        // The average cost is amount over quantity; for example, 4 units for 10.00 give 2.5.
        // SpCosQty receives the receipt quantity the average was taken over.
        const Money avg = Money::div(g.amount, g.qty);
        journalCost(journal,
                    lockRows(dm, QStringLiteral("StockID=:iID AND SpCode=:sCode"),
                             {{QStringLiteral(":iID"), g.ck.toInt()}, {QStringLiteral(":sCode"), g.code}}),
                    avg);
        r.updated += dm.execCount(
            QStringLiteral("UPDATE StockInfo SET SpCosQty=:fQty, SpMoney=:fCost WHERE StockID=:iID AND SpCode=:sCode"),
            {{QStringLiteral(":fQty"), d.moneyValue(g.qty)},
             {QStringLiteral(":fCost"), d.moneyValue(avg)},
             {QStringLiteral(":iID"), g.ck.toInt()},
             {QStringLiteral(":sCode"), g.code}});
    }
    WriteStockJournal(dm, journal);
    tx.commit();
    return r;
}

std::optional<Money> ParseAlarmThreshold(const QString &text)
{
    // Blank or unreadable text gives no threshold, so no row turns red.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const Money m = Money::fromString(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

StockRowColour StockRowColourOf(Money qty, const std::optional<Money> &alarmThreshold, Money low, Money high,
                                bool showBlue, bool showGreen)
{
    // Later checks override earlier ones, so green beats blue and blue beats red, and a zero low
    // or high sets no limit. Example: qty 5, threshold 10, low 8 and showGreen give Green,
    // although red also matched.
    StockRowColour c = StockRowColour::Normal;
    if (alarmThreshold && qty < *alarmThreshold)
        c = StockRowColour::Red;
    if (showBlue && !high.isZero() && qty > high)
        c = StockRowColour::Blue;
    if (showGreen && !low.isZero() && qty < low)
        c = StockRowColour::Green;
    return c;
}
