#include "posting.h"
#include "stockjournal.h"
#include "foundation/moneyops.h"
#include "posting_p.h"
#include "billkind.h"
#include "billstore.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <list>
#include <functional>
#include <map>

namespace {
using posting_detail::Refusal;

const QString TextApproved = QStringLiteral("单据审核成功。");
const QString TextApproveFailed = QStringLiteral("单据审核失败。");

// Largest number of product codes locked by one statement; a bill holds at
// most 50 lines, so this is one statement in practice.
constexpr int LockChunk = 400;

Outcome outcome(Outcome::Kind kind, const QString &text, const QString &caption)
{
    return {kind, text, QString(), caption};
}

// The failure an editor shows: the kind's prefix and box.
Outcome editorFailure(const BillKindDesc &k, const QString &reason)
{
    const bool error = k.posting.editorFailKind == Outcome::Kind::Error;
    return outcome(k.posting.editorFailKind, k.posting.editorFailPrefix + reason,
                   error ? CaptionError : CaptionWarning);
}

// The header column holding a warehouse field of the kind.
QString warehouseColumn(const BillKindDesc &k, int BillHeader::*field)
{
    for (const BillHeaderColumn &c : k.headerColumns) {
        const auto member = std::get_if<int BillHeader::*>(&c.field);
        if (member && *member == field)
            return c.column;
    }
    throw DbError(QStringLiteral("%1没有仓库字段。").arg(k.noun));
}

// The codes in statements of at most LockChunk marks each: calls run with
// the part and its marks ":c0", ":c1", ...
void inChunks(const QStringList &codes, const std::function<void(const QStringList &, const QStringList &)> &run)
{
    for (qsizetype from = 0; from < codes.size(); from += LockChunk) {
        const QStringList part = codes.mid(from, LockChunk);
        QStringList marks;
        for (qsizetype i = 0; i < part.size(); ++i)
            marks << QStringLiteral(":c%1").arg(i);
        run(part, marks);
    }
}

} // namespace

Posting::Posting(Tdm &dm) : m_dm(dm) {}

Posting::StockState Posting::receiptLine(StockState before, Money q, Money p, Money m, bool reverse)
{
    StockState after;
    after.count = reverse ? MoneySub(before.count, q) : MoneyAdd(before.count, q);
    if (before.count.isZero())
        after.cost = p;
    else if (after.count.isZero())
        after.cost = before.cost;
    else
        after.cost = Money::mulAddDiv(before.cost, before.count, reverse ? -m : m, after.count);
    return after;
}

Outcome Posting::ConfirRecord(int listKind, const QString &billCode)
{
    return listPost(listKind, billCode, true);
}

Outcome Posting::CancelRecord(int listKind, const QString &billCode)
{
    return listPost(listKind, billCode, false);
}

Outcome Posting::listPost(int listKind, const QString &billCode, bool approve)
{
    const BillKindDesc &k = BillKindOf(listKind);
    if (billCode.trimmed().isEmpty())
        return outcome(Outcome::Kind::Info, k.posting.noBill, CaptionTip);
    Request req;
    req.road = Road::List;
    req.billCode = billCode.trimmed();
    req.approve = approve;
    req.kind = k.kind;
    try {
        Outcome o = runPosting(req);
        if (!o.ok())
            return o;
        return outcome(Outcome::Kind::Ok, approve ? TextApproved : k.posting.unapproved, CaptionTip);
    } catch (const DbError &e) {
        return outcome(Outcome::Kind::Error, (approve ? TextApproveFailed : k.posting.unapproveFailed) + e.message(),
                       CaptionError);
    }
}

Outcome Posting::ApproveBill(const QString &billCode, bool addMode, int kind)
{
    const BillKindDesc &k = BillKindOf(kind);
    const QString code = billCode.trimmed();
    try {
        if (code.isEmpty() || (addMode && !m_dm.HaveValue(k.table, QStringLiteral("BillCode"), code)))
            return outcome(Outcome::Kind::Warning, k.posting.notSaved, CaptionWarning);
        Request req;
        req.road = Road::Editor;
        req.billCode = code;
        req.approve = true;
        req.kind = k.kind;
        Outcome o = runPosting(req);
        if (!o.ok())
            return o;
        return Outcome::done();
    } catch (const DbError &e) {
        return editorFailure(k, e.message());
    }
}

Outcome Posting::runPosting(const Request &req)
{
    const int attempts = std::max(1, maxAttempts);
    for (int attempt = 1;; ++attempt) {
        try {
            return postOnce(req);
        } catch (const Refusal &r) {
            return r.outcome;
        } catch (const DbError &e) {
            // The server gave up on this transaction because of another
            // workstation (deadlock, serialization failure) or the local file
            // stayed locked: everything was rolled back, so run it again.
            if (!e.retryable || attempt >= attempts)
                throw;
            const int ms = 15 * attempt + int(QRandomGenerator::global()->bounded(20));
            QThread::msleep(ms);
        }
    }
}

Outcome Posting::postOnce(const Request &req)
{
    const BillKindDesc &k = BillKindOf(req.kind);
    const SqlDialect &d = m_dm.dialect();
    const QString operatorName = m_dm.vars().CurUserName.trimmed();

    PostTx tx(m_dm);
    DbTransaction transaction(m_dm);

    // The header, locked first (the lock order of posting_p.h), so that a
    // second workstation approving the same bill (or saving or deleting it)
    // waits here and then sees the new state.
    QList<int> warehouses; // one per move of the kind
    {
        QStringList columns{QStringLiteral("IsSH")};
        if (!k.typeColumn.isEmpty())
            columns << k.typeColumn;
        for (const StockMove &m : k.moves)
            columns << warehouseColumn(k, m.warehouse);
        SqlStatement &head = tx.prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE BillCode=:sCode").arg(columns.join(QStringLiteral(", ")), k.table)
            + d.forUpdate());
        QSqlQuery &q = head.bind(QStringLiteral(":sCode"), req.billCode).run();
        const auto noBill = [&]() { return Refusal{outcome(Outcome::Kind::Info, k.posting.noBill, CaptionTip)}; };
        if (!q.next()) {
            q.finish();
            if (req.road == Road::List)
                throw noBill();
            throw DbError(QStringLiteral("单据%1不存在。").arg(req.billCode));
        }
        int i = 0;
        const bool isSH = q.value(i++).toBool();
        const bool otherKind = !k.typeColumn.isEmpty() && q.value(i++).toInt() != k.kind;
        for (qsizetype m = 0; m < k.moves.size(); ++m)
            warehouses << q.value(i++).toInt();
        q.finish();
        // A bill of the other kind of a shared table is not in this list.
        if (otherKind) {
            if (req.road == Road::List)
                throw noBill();
            throw DbError(QStringLiteral("单据%1不是%2。").arg(req.billCode, k.noun));
        }
        // Approving an approved bill (also one approved meanwhile on another
        // workstation) would count its lines twice.
        if (isSH == req.approve)
            throw Refusal{outcome(Outcome::Kind::Warning,
                                  req.approve ? k.posting.alreadyApproved : k.posting.alreadyDraft, CaptionWarning)};
        // A move between two warehouses needs two of them; it is refused
        // whichever road approves it. Unapproving one that was approved
        // elsewhere stays possible, so that it can be corrected.
        if (req.approve && warehouses.size() > 1 && warehouses.count(warehouses.first()) > 1)
            throw Refusal{outcome(Outcome::Kind::Warning, SameWarehouseText(), CaptionWarning)};
    }

    // The stored lines, in bill order: both roads post exactly what is stored.
    QList<BillLine> lines = ReadBillLines(m_dm, k.kind, req.billCode);
    lines.removeIf([](const BillLine &l) { return !l.isLine(); });

    if (!lines.isEmpty()) {
        // Every stock row the bill touches, locked in the lock order
        // (warehouse, then product code) before any is changed, so that two
        // bills moving the same goods the other way cannot lock each other out.
        QStringList codes;
        for (const BillLine &l : lines)
            codes << l.code;
        std::map<int, QStringList> wanted;
        for (int id : warehouses)
            wanted[id] = codes;
        StockRows stock = lockStockRows(tx, wanted);

        // Line by line in bill order, each move against the rows as the
        // earlier ones left them (a transfer's target before its source).
        for (const BillLine &l : lines) {
            for (qsizetype m = 0; m < k.moves.size(); ++m) {
                const StockEffect effect = k.moves[m].effect;
                const int warehouseId = warehouses[m];
                StockState &row = stock[warehouseId][l.code];
                StockWrite w;
                w.billCode = req.billCode;
                w.kind = k.kind;
                w.sh = l.sh;
                w.approve = req.approve;
                w.warehouseId = warehouseId;
                w.code = l.code;
                w.name = l.name;
                w.kg = l.kg;
                w.dw = l.dw;
                w.before = row;
                w.writeCost = effect == StockEffect::Receive;
                try {
                    if (effect == StockEffect::Receive) {
                        w.after = receiptLine(row, l.qty, l.price, l.amount, !req.approve);
                    } else {
                        // Goods given up or a stocktake's difference: the
                        // quantity changes, the cost stays.
                        const bool add = (effect == StockEffect::Add) == req.approve;
                        w.after.cost = row.cost;
                        w.after.count = add ? MoneyAdd(row.count, l.qty) : MoneySub(row.count, l.qty);
                    }
                } catch (const MoneyOverflow &) {
                    throw DbError(
                        QStringLiteral("货品【%1】在仓库 %2 的库存数量或成本超出了系统能保存的范围，单据未%3。")
                            .arg(l.code)
                            .arg(warehouseId)
                            .arg(req.approve ? QStringLiteral("审核") : QStringLiteral("去审")));
                }
                writeStockRow(tx, w);
                row = w.after;
            }
        }
    }

    // The approval state last: its trigger writes the movement totals, which
    // come after the stock rows in the lock order.
    tx.prepare(QStringLiteral("UPDATE %1 SET IsSH=:bSH, SHMan=:sMan WHERE BillCode=:sCode").arg(k.table))
        .bind(QStringLiteral(":bSH"), d.boolValue(req.approve))
        .bind(QStringLiteral(":sMan"), operatorName)
        .bind(QStringLiteral(":sCode"), req.billCode)
        .run()
        .finish();

    tx.writeJournal();
    transaction.commit();
    return Outcome{};
}

Posting::StockRows Posting::lockStockRows(PostTx &tx, const std::map<int, QStringList> &codesByWarehouse)
{
    // The rows in the lock order (PostingLockOrder in posting_p.h): warehouse
    // by warehouse, codes by code point.
    std::map<int, QStringList> sorted;
    for (const auto &[warehouseId, which] : codesByWarehouse) {
        QStringList codes = which;
        std::sort(codes.begin(), codes.end(), posting_detail::CodePointLess);
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        sorted[warehouseId] = codes;
    }
    const SqlDialect &d = m_dm.dialect();

    // First every row that is not there yet is created empty, in the lock
    // order; a row another workstation is creating at the same moment is
    // waited for and then left as it is. Only then are the rows locked, in
    // the same order: so no posting holds a lock while it waits for a row
    // that sorts before it.
    for (const auto &[warehouseId, codes] : sorted) {
        inChunks(codes, [&](const QStringList &part, const QStringList &marks) {
            QStringList rows;
            for (qsizetype i = 0; i < part.size(); ++i)
                rows << QStringLiteral("(:w%1, %2, 0, 0, 0)").arg(i).arg(marks[i]);
            SqlStatement &ins =
                tx.prepare(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney, SpCosQty) "
                                          "VALUES %1 ON CONFLICT DO NOTHING")
                               .arg(rows.join(QLatin1Char(','))));
            for (qsizetype i = 0; i < part.size(); ++i)
                ins.bind(QStringLiteral(":w%1").arg(i), warehouseId).bind(marks[i], part[i]);
            ins.run().finish();
        });
    }

    StockRows stock;
    for (const auto &[warehouseId, codes] : sorted) {
        std::map<QString, StockState> &rows = stock[warehouseId];
        inChunks(codes, [&](const QStringList &part, const QStringList &marks) {
            // Whether a row has journal rows already is read with it: a
            // journal row seen now stays (the journal is emptied only with
            // the stock table), so the journal need not ask again for these
            // rows. A row that seems to have none is asked about once more
            // when the journal is written, after every lock is held (a
            // posting that held the row before us may have added some).
            SqlStatement &sel =
                tx.prepare(QStringLiteral("SELECT SpCode, SpCount, SpMoney, EXISTS (SELECT 1 FROM StockJournal j "
                                          "WHERE j.StockID=StockInfo.StockID AND j.SpCode=StockInfo.SpCode) "
                                          "FROM StockInfo WHERE StockID=:iID AND SpCode IN (%1) ORDER BY %2")
                               .arg(marks.join(QLatin1Char(',')), d.codePointOrder(QStringLiteral("SpCode")))
                           + d.forUpdate());
            sel.bind(QStringLiteral(":iID"), warehouseId);
            for (qsizetype i = 0; i < part.size(); ++i)
                sel.bind(marks[i], part[i]);
            QSqlQuery &q = sel.run();
            while (q.next()) {
                const QString code = q.value(0).toString();
                StockState &row = rows[code];
                row.count = Money::fromVariant(q.value(1));
                row.cost = Money::fromVariant(q.value(2));
                if (q.value(3).toBool())
                    tx.journalled.insert({warehouseId, code});
            }
            q.finish();
        });
        for (const QString &c : codes)
            rows[c]; // a row that still cannot be read counts as empty
    }
    return stock;
}

void Posting::writeStockRow(PostTx &tx, const StockWrite &w)
{
    const SqlDialect &d = m_dm.dialect();
    // Issues and stocktakes change the quantity only; the cost is written by
    // receipts and the receiving side of transfers.
    SqlStatement &write =
        tx.cached(w.writeCost ? QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, "
                                               "SpCount=:nCount, SpMoney=:nMoney WHERE StockID=:iID AND SpCode=:sCode")
                              : QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, "
                                               "SpCount=:nCount WHERE StockID=:iID AND SpCode=:sCode"));
    write.bind(QStringLiteral(":sName"), w.name)
        .bind(QStringLiteral(":sKg"), w.kg)
        .bind(QStringLiteral(":sDW"), w.dw)
        .bind(QStringLiteral(":nCount"), d.moneyValue(w.after.count));
    if (w.writeCost)
        write.bind(QStringLiteral(":nMoney"), d.moneyValue(w.after.cost));
    write.bind(QStringLiteral(":iID"), w.warehouseId).bind(QStringLiteral(":sCode"), w.code);
    QSqlQuery &q = write.run();
    const int n = q.numRowsAffected();
    q.finish();
    if (n != 1)
        throw DbError(QStringLiteral("库存记录 %1 无法写入。").arg(w.code));

    // The other workstations hear which bill moved which product where.
    DataChange moved;
    moved.bills << w.billCode;
    moved.products << w.code;
    moved.warehouses << w.warehouseId;
    m_dm.conn().noteChange(moved);

    // The posting journal: one row per stock row changed, written with the
    // others of the posting in the same transaction.
    StockJournalEntry je;
    je.billCode = w.billCode;
    je.billKind = w.kind;
    je.sh = w.sh;
    je.stockId = w.warehouseId;
    je.spCode = w.code;
    je.direction = w.approve ? JournalApprove : JournalUnapprove;
    je.countBefore = w.before.count;
    je.costBefore = w.before.cost;
    je.countAfter = w.after.count;
    je.costAfter = w.writeCost ? w.after.cost : w.before.cost;
    je.qtyChange = w.after.count - w.before.count;
    tx.journal << je;
}
