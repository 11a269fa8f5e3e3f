/*
 * Keeps the StockJournal table: WriteStockJournal takes one posting's entries, adds a
 * JournalOpening row for each stock row whose first change starts from a non-empty state and has
 * no journal rows yet, and hands everything to insertRows, which writes it in multi-row INSERTs
 * stamped with the current user and time. RecordStockHandChange builds one JournalHand entry and
 * sends it down the same path. The two Mark functions build JournalInit rows from a SELECT over
 * StockInfo or the approved bill lines. LoadStockJournal reads back one warehouse and product, and
 * the text helpers turn those rows into the journal view's columns.
 */
#include "stockjournal.h"
#include "documents/billline.h"
#include "foundation/tdm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <map>
#include <set>

namespace {

// Rows written by one INSERT statement (14 values each).
constexpr int InsertChunk = 60;
// Product codes probed by one statement.
constexpr int ProbeChunk = 400;

// The 13 columns in the order insertRows names its placeholders and LoadStockJournal reads values
// 1 to 13, so reordering them changes what both store and read.
const QString Columns = QStringLiteral("BillCode, BillKind, SH, StockID, SpCode, Direction, QtyChange, CountBefore, "
                                       "CostBefore, CountAfter, CostAfter, OperMan, OperTime");

// Every row gets the same OperMan and OperTime, read once before the loop; an empty list runs no
// statement at all.
void insertRows(Tdm &dm, const QList<StockJournalEntry> &rows)
{
    const SqlDialect &d = dm.dialect();
    const QString oper = dm.vars().CurUserName.trimmed();
    const QVariant now = d.dateTimeValue(QDateTime::currentDateTime());
    for (qsizetype from = 0; from < rows.size(); from += InsertChunk) {
        // Rows left in this chunk, capped at InsertChunk: 130 rows give chunks of 60, 60 and 10.
        const qsizetype n = std::min<qsizetype>(InsertChunk, rows.size() - from);
        QStringList values;
        for (qsizetype i = 0; i < n; ++i)
            values << QStringLiteral("(:b%1,:k%1,:h%1,:w%1,:c%1,:d%1,:q%1,:n0%1,:m0%1,:n1%1,:m1%1,:o%1,:t%1)").arg(i);
        SqlStatement q = dm.prepare(
            QStringLiteral("INSERT INTO StockJournal (%1) VALUES %2").arg(Columns, values.join(QLatin1Char(','))));
        for (qsizetype i = 0; i < n; ++i) {
            const StockJournalEntry &e = rows[from + i];
            const QString s = QString::number(i);
            // Each name gets the suffix s of the placeholder built for the same index; quantities
            // and costs go through the dialect's moneyValue.
            q.bind(QStringLiteral(":b") + s, e.billCode)
                .bind(QStringLiteral(":k") + s, e.billKind)
                .bind(QStringLiteral(":h") + s, e.sh)
                .bind(QStringLiteral(":w") + s, e.stockId)
                .bind(QStringLiteral(":c") + s, e.spCode)
                .bind(QStringLiteral(":d") + s, e.direction)
                .bind(QStringLiteral(":q") + s, d.moneyValue(e.qtyChange))
                .bind(QStringLiteral(":n0") + s, d.moneyValue(e.countBefore))
                .bind(QStringLiteral(":m0") + s, d.moneyValue(e.costBefore))
                .bind(QStringLiteral(":n1") + s, d.moneyValue(e.countAfter))
                .bind(QStringLiteral(":m1") + s, d.moneyValue(e.costAfter))
                .bind(QStringLiteral(":o") + s, oper)
                .bind(QStringLiteral(":t") + s, now);
        }
        q.run();
        // Releases the statement before the next chunk prepares another.
        q.finish();
    }
}

// Codes among `codes` of warehouse stockId that have journal rows.
std::set<QString> codesWithHistory(Tdm &dm, int stockId, const QStringList &codes)
{
    std::set<QString> found;
    // Codes are probed in slices: 900 codes take three statements of 400, 400 and 100.
    for (qsizetype from = 0; from < codes.size(); from += ProbeChunk) {
        const QStringList part = codes.mid(from, ProbeChunk);
        QStringList marks;
        // The warehouse parameter is shared by every code of the slice.
        SqlParams params{{QStringLiteral(":iID"), stockId}};
        for (qsizetype i = 0; i < part.size(); ++i) {
            marks << QStringLiteral(":c%1").arg(i);
            // marks.last() is the name just appended, which keeps each name paired with its code.
            params << qMakePair(marks.last(), QVariant(part[i]));
        }
        // One look into the journal's index per code, however long its
        // history (asked in the select list, so that no engine reads all the
        // warehouse's journal rows instead).
        QSqlQuery q = dm.exec(QStringLiteral("WITH c(code) AS (VALUES (%1)) SELECT code, EXISTS (SELECT 1 FROM "
                                             "StockJournal j WHERE j.StockID=:iID AND j.SpCode=c.code) FROM c")
                                  .arg(marks.join(QStringLiteral("),("))),
                              params);
        // Column 1 is the per-code EXISTS flag; only codes flagged true are kept, so any code that
        // is missing has no journal rows.
        while (q.next())
            if (q.value(1).toBool())
                found.insert(q.value(0).toString());
        q.finish();
    }
    return found;
}

} // namespace

void WriteStockJournal(Tdm &dm, const QList<StockJournalEntry> &entries, const JournalledRows &journalled)
{
    // Nothing to write: returns before the transaction check.
    if (entries.isEmpty())
        return;
    if (!dm.inTransaction())
        throw DbError(QStringLiteral("成本变动记录必须与库存变动在同一事务中写入。"));

    // The first change of each stock row in this posting; those that start
    // from a non-empty row may need an opening row.
    std::map<std::pair<int, QString>, const StockJournalEntry *> first;
    // Keeps only the first entry per warehouse and product, because emplace is skipped once the
    // key exists; the pointers refer to entries, which outlives this call.
    for (const StockJournalEntry &e : entries) {
        const auto key = std::make_pair(e.stockId, e.spCode);
        if (first.find(key) == first.end())
            first.emplace(key, &e);
    }
    // Grouped by warehouse so that each warehouse is probed with one statement per slice of its
    // codes.
    std::map<int, QStringList> toProbe;
    for (const auto &[key, e] : first) {
        // Only a first change that starts from a non-zero count or cost, and that the caller has
        // not already seen journalled, may need an opening. A first change from 0 and 0 already
        // starts from nothing.
        if ((!e->countBefore.isZero() || !e->costBefore.isZero()) && !journalled.count(key))
            toProbe[key.first] << key.second;
    }
    QList<StockJournalEntry> rows;
    for (const auto &[stockId, codes] : toProbe) {
        const std::set<QString> known = codesWithHistory(dm, stockId, codes);
        for (const QString &code : codes) {
            // This row already has a history, so its earlier state is on record.
            if (known.count(code))
                continue;
            const StockJournalEntry *e = first.at(std::make_pair(stockId, code));
            // Bill fields stay at their defaults and the before values stay zero, so the row goes
            // from nothing to the state before the change. For example, a countBefore of 5 and a
            // costBefore of 50 give qtyChange 5, 0/0 before and 5/50 after.
            StockJournalEntry open;
            open.stockId = stockId;
            open.spCode = code;
            open.direction = JournalOpening;
            open.qtyChange = e->countBefore;
            open.countAfter = e->countBefore;
            open.costAfter = e->costBefore;
            rows << open;
        }
    }
    // The openings are placed ahead of the posting's entries, so each one is written before the
    // first change it precedes.
    rows << entries;
    insertRows(dm, rows);
}

void RecordStockHandChange(Tdm &dm, int stockId, const QString &spCode, Money countBefore, Money costBefore,
                           Money countAfter, Money costAfter)
{
    StockJournalEntry e;
    e.stockId = stockId;
    e.spCode = spCode;
    e.direction = JournalHand;
    // The quantity change is derived from the two counts: going from 10 to 7 records -3.
    e.qtyChange = countAfter - countBefore;
    e.countBefore = countBefore;
    e.costBefore = costBefore;
    e.countAfter = countAfter;
    e.costAfter = costAfter;
    // No journalled set is passed, so a row held before this change is probed and may receive an
    // opening.
    WriteStockJournal(dm, {e});
}

namespace {

// Writes one JournalInit row per row of `select` (StockID, SpCode, count,
// cost): the row as it stands, unchanged.
int insertInitRows(Tdm &dm, const QString &select)
{
    // Before and after are equal, so the row records a state and no change. Codes are trimmed, and
    // the count returned is the number of rows written.
    QList<StockJournalEntry> rows;
    QSqlQuery q = dm.exec(select);
    while (q.next()) {
        StockJournalEntry e;
        e.stockId = q.value(0).toInt();
        e.spCode = q.value(1).toString().trimmed();
        e.direction = JournalInit;
        e.countBefore = e.countAfter = Money::fromVariant(q.value(2));
        e.costBefore = e.costAfter = Money::fromVariant(q.value(3));
        rows << e;
    }
    q.finish();
    insertRows(dm, rows);
    return int(rows.size());
}

} // namespace

int MarkJournalBillsEmptied(Tdm &dm, const QString &billTable)
{
    QString lines;
    // Only these three tables are recognised, compared without regard to case; any other name
    // writes nothing and returns 0.
    if (billTable.compare(QLatin1String("SXCH"), Qt::CaseInsensitive) == 0)
        lines = QStringLiteral("SXCH a, SXCH_2 b WHERE a.BillCode=b.BillCode AND a.CKID=s.StockID");
    else if (billTable.compare(QLatin1String("KCPD"), Qt::CaseInsensitive) == 0)
        lines = QStringLiteral("KCPD a, KCPD_2 b WHERE a.BillCode=b.BillCode AND a.CKid=s.StockID");
    else if (billTable.compare(QLatin1String("CKDB"), Qt::CaseInsensitive) == 0)
        lines =
            QStringLiteral("CKDB a, CKDB_2 b WHERE a.BillCode=b.BillCode AND (a.InCK=s.StockID OR a.OutCK=s.StockID)");
    else
        return 0;
    // A stock row is taken when some approved line of that table names its code in a matching
    // warehouse; the approved test is whatever the dialect's isTrue produces for a.IsSH.
    return insertInitRows(dm, QStringLiteral("SELECT s.StockID, s.SpCode, s.SpCount, s.SpMoney FROM StockInfo s "
                                             "WHERE EXISTS (SELECT 1 FROM %1 AND b.SpCode=s.SpCode AND %2) "
                                             "ORDER BY s.StockID, s.SpCode")
                                  .arg(lines, dm.dialect().isTrue(QStringLiteral("a.IsSH"))));
}

int MarkJournalStockEmptied(Tdm &dm)
{
    const QString approved = dm.dialect().isTrue(QStringLiteral("a.IsSH"));
    // Builds one SELECT of warehouse and code pairs from the approved lines of a single bill
    // table.
    auto keys = [&](const QString &ck, const QString &head, const QString &line) {
        return QStringLiteral("SELECT a.%1 AS ck, b.SpCode AS code FROM %2 a, %3 b WHERE a.BillCode=b.BillCode AND %4")
            .arg(ck, head, line, approved);
    };
    // CKDB appears twice, once for each warehouse side. UNION drops duplicate pairs, so each
    // warehouse and product yields one row.
    const QString all = QStringList{keys(QStringLiteral("CKID"), QStringLiteral("SXCH"), QStringLiteral("SXCH_2")),
                                    keys(QStringLiteral("CKid"), QStringLiteral("KCPD"), QStringLiteral("KCPD_2")),
                                    keys(QStringLiteral("InCK"), QStringLiteral("CKDB"), QStringLiteral("CKDB_2")),
                                    keys(QStringLiteral("OutCK"), QStringLiteral("CKDB"), QStringLiteral("CKDB_2"))}
                            .join(QStringLiteral(" UNION "));
    // Pairs with a null warehouse or code are skipped; the count and cost of 0 give rows that go
    // from nothing to nothing.
    return insertInitRows(
        dm, QStringLiteral("SELECT k.ck, k.code, 0, 0 FROM (%1) k WHERE k.ck IS NOT NULL AND k.code IS NOT NULL "
                           "ORDER BY k.ck, k.code")
                .arg(all));
}

QList<StockJournalRow> LoadStockJournal(Tdm &dm, int stockId, const QString &spCode)
{
    QList<StockJournalRow> out;
    // ID comes first, then Columns, so the value indexes below are one more than each column's
    // position in Columns. The code is trimmed before matching.
    QSqlQuery q = dm.exec(
        QStringLiteral("SELECT ID, %1 FROM StockJournal WHERE StockID=:iID AND SpCode=:sCode ORDER BY ID").arg(Columns),
        {{QStringLiteral(":iID"), stockId}, {QStringLiteral(":sCode"), spCode.trimmed()}});
    while (q.next()) {
        StockJournalRow r;
        r.id = q.value(0).toLongLong();
        r.billCode = q.value(1).toString();
        r.billKind = q.value(2).toInt();
        r.sh = q.value(3).toInt();
        r.stockId = q.value(4).toInt();
        r.spCode = q.value(5).toString();
        r.direction = q.value(6).toInt();
        r.qtyChange = Money::fromVariant(q.value(7));
        r.countBefore = Money::fromVariant(q.value(8));
        r.costBefore = Money::fromVariant(q.value(9));
        r.countAfter = Money::fromVariant(q.value(10));
        r.costAfter = Money::fromVariant(q.value(11));
        r.operMan = q.value(12).toString();
        r.operTime = VariantDateTime(q.value(13));
        out << r;
    }
    q.finish();
    return out;
}

QString JournalDirectionText(int direction)
{
    // Any value outside the five directions is shown as its number.
    switch (direction) {
    case JournalApprove: return QStringLiteral("审核");
    case JournalUnapprove: return QStringLiteral("去审");
    case JournalOpening: return QStringLiteral("期初");
    case JournalHand: return QStringLiteral("手工调整");
    case JournalInit: return QStringLiteral("系统初始化");
    }
    return QString::number(direction);
}

QString JournalBillKindText(int billKind)
{
    // Any other kind, including 0 for hand changes, is shown as empty text.
    switch (billKind) {
    case BillIssue: return QStringLiteral("出库单");
    case BillReceipt: return QStringLiteral("入库单");
    case BillStocktake: return QStringLiteral("盘点单");
    case BillTransfer: return QStringLiteral("调拨单");
    }
    return QString();
}

QStringList StockJournalTitles()
{
    // Eleven titles, in the same order as each list built by StockJournalDisplayRows.
    return {QStringLiteral("变动时间"),   QStringLiteral("单据编号"),   QStringLiteral("单据类型"),
            QStringLiteral("行号"),       QStringLiteral("操作"),       QStringLiteral("数量变动"),
            QStringLiteral("变动前数量"), QStringLiteral("变动前成本"), QStringLiteral("变动后数量"),
            QStringLiteral("变动后成本"), QStringLiteral("操作员")};
}

QList<QVariantList> StockJournalDisplayRows(const QList<StockJournalRow> &rows)
{
    QList<QVariantList> out;
    for (const StockJournalRow &r : rows) {
        out << QVariantList{r.operTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                            r.billCode,
                            JournalBillKindText(r.billKind),
                            r.sh > 0 ? QVariant(r.sh) : QVariant(QString()),
                            JournalDirectionText(r.direction),
                            r.qtyChange.toDouble(),
                            r.countBefore.toDouble(),
                            r.costBefore.toDouble(),
                            r.countAfter.toDouble(),
                            r.costAfter.toDouble(),
                            r.operMan};
    }
    return out;
}
