#include "posting.h"
#include "stockjournal.h"
#include "foundation/moneyops.h"
#include "posting_p.h"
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
#include <map>

namespace {
using posting_detail::Refusal;

const QString TextNoReceipt = QStringLiteral("当前没有入库单据。");
const QString TextNoIssue = QStringLiteral("当前没有出库单。");
const QString TextAlreadyApproved = QStringLiteral("单据已经处于审核状态，不需执行此操作。");
const QString TextReceiptAlreadyDraft = QStringLiteral("单据已经处于去审状态，不需执行此操作。");
const QString TextIssueAlreadyDraft = QStringLiteral("单据已经处于去审核状态，不需执行此操作。");
const QString TextApproved = QStringLiteral("单据审核成功。");
const QString TextUnapproved = QStringLiteral("单据去审核成功。");
const QString TextApproveFailed = QStringLiteral("单据审核失败。");
const QString TextUnapproveFailed = QStringLiteral("单据去审核失败。");
const QString TextNotSaved = QStringLiteral("单据尚未保存，不能执行审核操作。");
const QString TextEditorFailed = QStringLiteral("提示：");

// Largest number of product codes locked by one statement; a bill holds at
// most 50 lines, so this is one statement in practice.
constexpr int LockChunk = 400;

Outcome outcome(Outcome::Kind kind, const QString &text, const QString &caption)
{
    return {kind, text, QString(), caption};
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

Outcome Posting::ConfirRecord(int listBillType, const QString &billCode)
{
    return listPost(listBillType, billCode, true);
}

Outcome Posting::CancelRecord(int listBillType, const QString &billCode)
{
    return listPost(listBillType, billCode, false);
}

Outcome Posting::listPost(int listBillType, const QString &billCode, bool approve)
{
    const bool receipt = listBillType == BillReceipt;
    if (billCode.trimmed().isEmpty())
        return outcome(Outcome::Kind::Info, receipt ? TextNoReceipt : TextNoIssue, CaptionTip);
    Request req;
    req.road = Road::List;
    req.billCode = billCode.trimmed();
    req.approve = approve;
    req.billType = receipt ? BillReceipt : BillIssue;
    try {
        Outcome o = runPosting(req);
        if (!o.ok())
            return o;
        return outcome(Outcome::Kind::Ok, approve ? TextApproved : TextUnapproved, CaptionTip);
    } catch (const DbError &e) {
        return outcome(Outcome::Kind::Error, (approve ? TextApproveFailed : TextUnapproveFailed) + e.message(),
                       CaptionError);
    }
}

Outcome Posting::ApproveBill(const QString &billCode, bool addMode, int billType)
{
    try {
        if (addMode && !m_dm.HaveValue(QStringLiteral("SXCH"), QStringLiteral("BillCode"), billCode))
            return outcome(Outcome::Kind::Warning, TextNotSaved, CaptionWarning);
        Request req;
        req.road = Road::Editor;
        req.billCode = billCode.trimmed();
        req.approve = true;
        req.billType = billType == BillIssue ? BillIssue : BillReceipt;
        Outcome o = runPosting(req);
        if (!o.ok())
            return o;
        return Outcome::done();
    } catch (const DbError &e) {
        return outcome(Outcome::Kind::Warning, TextEditorFailed + e.message(), CaptionWarning);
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
    const SqlDialect &d = m_dm.dialect();
    const QString lock = d.forUpdate();
    const QString operatorName = m_dm.vars().CurUserName.trimmed();

    PostTx tx(m_dm);
    DbTransaction transaction(m_dm);

    // The header, locked first (the lock order of posting_p.h), so that a
    // second workstation approving the same bill (or saving or deleting it)
    // waits here and then sees the new state.
    int warehouseId = 0;
    const bool receipt = req.billType == BillReceipt;
    const auto noBill = [&]() {
        return outcome(Outcome::Kind::Info, receipt ? TextNoReceipt : TextNoIssue, CaptionTip);
    };
    {
        SqlStatement &head =
            tx.prepare(QStringLiteral("SELECT BillType, CKID, IsSH FROM SXCH WHERE BillCode=:sCode") + lock);
        QSqlQuery &q = head.bind(QStringLiteral(":sCode"), req.billCode).run();
        if (!q.next()) {
            q.finish();
            if (req.road == Road::List)
                throw Refusal{noBill()};
            throw DbError(QStringLiteral("单据%1不存在。").arg(req.billCode));
        }
        const QSqlRecord rec = q.record();
        const int billType = q.value(rec.indexOf(QStringLiteral("BillType"))).toInt();
        const bool isSH = q.value(rec.indexOf(QStringLiteral("IsSH"))).toBool();
        warehouseId = q.value(rec.indexOf(QStringLiteral("CKID"))).toInt();
        q.finish();
        if (req.road == Road::List) {
            // A bill of the other kind is not in this list.
            if (billType != req.billType)
                throw Refusal{noBill()};
            if (isSH == req.approve) {
                const QString text =
                    req.approve ? TextAlreadyApproved : (receipt ? TextReceiptAlreadyDraft : TextIssueAlreadyDraft);
                throw Refusal{outcome(Outcome::Kind::Warning, text, CaptionWarning)};
            }
        } else {
            if (billType != req.billType)
                throw DbError(QStringLiteral("单据%1不是%2。")
                                  .arg(req.billCode, receipt ? QStringLiteral("入库单") : QStringLiteral("出库单")));
            // Approved meanwhile (by another workstation or from the list):
            // posting it again would count its lines twice.
            if (isSH)
                throw Refusal{outcome(Outcome::Kind::Warning, TextAlreadyApproved, CaptionWarning)};
        }
    }

    // The stored lines, in bill order: both roads post exactly what is stored.
    const QList<BillLine> lines = ReadSxchLines(m_dm, req.billCode);

    if (!lines.isEmpty()) {
        // The stock rows, all locked in the lock order before any is changed.
        QStringList codes;
        for (const BillLine &l : lines)
            codes << l.code;
        StockRows locked = lockStockRows(tx, {{warehouseId, codes}});
        std::map<QString, StockState> &stock = locked[warehouseId];

        // Every line in bill order against the rows as earlier lines left them.
        for (const BillLine &l : lines) {
            StockState &row = stock[l.code];
            StockWrite w;
            w.billCode = req.billCode;
            w.kind = receipt ? BillReceipt : BillIssue;
            w.sh = l.sh;
            w.approve = req.approve;
            w.warehouseId = warehouseId;
            w.code = l.code;
            w.name = l.name;
            w.kg = l.kg;
            w.dw = l.dw;
            w.before = row;
            w.writeCost = receipt;
            try {
                if (receipt) {
                    w.after = receiptLine(row, l.qty, l.price, l.amount, !req.approve);
                } else {
                    w.after.cost = row.cost;
                    w.after.count = req.approve ? MoneySub(row.count, l.qty) : MoneyAdd(row.count, l.qty);
                }
            } catch (const MoneyOverflow &) {
                throw DbError(QStringLiteral("货品【%1】在仓库 %2 的库存数量或成本超出了系统能保存的范围，单据未%3。")
                                  .arg(l.code)
                                  .arg(warehouseId)
                                  .arg(req.approve ? QStringLiteral("审核") : QStringLiteral("去审")));
            }
            writeStockRow(tx, w);
            row = w.after;
        }
    }

    // The approval state last: its trigger writes the movement totals, which
    // come after the stock rows in the lock order.
    SqlStatement &setFlag = tx.prepare(QStringLiteral("UPDATE SXCH SET IsSH=:bSH, SHMan=:sMan WHERE BillCode=:sCode"));
    setFlag.bind(QStringLiteral(":bSH"), d.boolValue(req.approve))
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
        for (qsizetype from = 0; from < codes.size(); from += LockChunk) {
            const QStringList part = codes.mid(from, LockChunk);
            QStringList rows;
            for (qsizetype i = 0; i < part.size(); ++i)
                rows << QStringLiteral("(:w%1, :c%1, 0, 0, 0)").arg(i);
            SqlStatement &ins =
                tx.prepare(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney, SpCosQty) "
                                          "VALUES %1 ON CONFLICT DO NOTHING")
                               .arg(rows.join(QLatin1Char(','))));
            for (qsizetype i = 0; i < part.size(); ++i)
                ins.bind(QStringLiteral(":w%1").arg(i), warehouseId).bind(QStringLiteral(":c%1").arg(i), part[i]);
            ins.run().finish();
        }
    }

    StockRows stock;
    for (const auto &[warehouseId, codes] : sorted) {
        std::map<QString, StockState> &rows = stock[warehouseId];
        for (qsizetype from = 0; from < codes.size(); from += LockChunk) {
            const QStringList part = codes.mid(from, LockChunk);
            QStringList marks;
            for (qsizetype i = 0; i < part.size(); ++i)
                marks << QStringLiteral(":c%1").arg(i);
            SqlStatement &sel =
                tx.prepare(QStringLiteral("SELECT SpCode, SpCount, SpMoney FROM StockInfo WHERE "
                                          "StockID=:iID AND SpCode IN (%1) ORDER BY %2")
                               .arg(marks.join(QLatin1Char(',')), d.codePointOrder(QStringLiteral("SpCode")))
                           + d.forUpdate());
            sel.bind(QStringLiteral(":iID"), warehouseId);
            for (qsizetype i = 0; i < part.size(); ++i)
                sel.bind(marks[i], part[i]);
            QSqlQuery &q = sel.run();
            while (q.next()) {
                StockState &row = rows[q.value(0).toString()];
                row.count = Money::fromVariant(q.value(1));
                row.cost = Money::fromVariant(q.value(2));
            }
            q.finish();
        }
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
