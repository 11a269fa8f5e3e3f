// Posting of stocktake bills (KCPD / KCPD_2) and warehouse transfer bills
// (CKDB / CKDB_2). Both post the bill as stored, on the list road and on the
// editor road alike, so that what is posted is exactly what an unapproval
// later takes back.
#include "posting.h"
#include "posting_p.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/moneyops.h"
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

const QString TextSameWarehouse = QStringLiteral("调出与调入仓库相同，不能执行操作，请重新选择。");
const QString TextAlreadyApproved = QStringLiteral("单据已经处于审核状态，不需再执行此操作。");
const QString TextApproved = QStringLiteral("单据审核成功。");
const QString TextApproveFailed = QStringLiteral("单据审核失败。");

struct KindTexts {
    QString table, lineTable;
    QString noBill;          // list: no current bill
    QString alreadyDraft;    // list: unapprove a draft
    QString unapproved;      // list: unapproval done
    QString unapproveFailed; // list: unapproval failed (prefix)
    QString notSaved;        // editor: bill not stored yet
};

KindTexts textsOf(BillKind kind)
{
    if (kind == BillTransfer)
        return {QStringLiteral("CKDB"),
                QStringLiteral("CKDB_2"),
                QStringLiteral("当前没有仓库调拨单据。"),
                QStringLiteral("单据已经处于去核状态，不需再执行此操作。"),
                QStringLiteral("单据去核成功。"),
                QStringLiteral("单据去核失败。"),
                QStringLiteral("单据尚未保存，不能执行审核操作。")};
    return {QStringLiteral("KCPD"),
            QStringLiteral("KCPD_2"),
            QStringLiteral("当前没有商品库存盘点单据。"),
            QStringLiteral("单据已经处于未审核状态，不需执行此操作。"),
            QStringLiteral("单据去审成功。"),
            QStringLiteral("单据审核失败。"),
            QStringLiteral("本单据尚未保存，不能执行审核操作。")};
}

Outcome outcome(Outcome::Kind kind, const QString &text, const QString &caption)
{
    return {kind, text, QString(), caption};
}

struct StockRefusal {
    Outcome outcome;
};

struct StockLine {
    int sh = 0;
    QString code; // trimmed: the key of the stock row
    QString name, kg, dw;
    Money qty, price, amount;
};

} // namespace

Outcome Posting::ConfirStockBill(BillKind kind, const QString &billCode)
{
    return stockBillPost(kind, billCode, true, false);
}

Outcome Posting::CancelStockBill(BillKind kind, const QString &billCode)
{
    return stockBillPost(kind, billCode, false, false);
}

Outcome Posting::ApproveStockBill(BillKind kind, const QString &billCode, bool addMode)
{
    const KindTexts t = textsOf(kind);
    try {
        if (billCode.trimmed().isEmpty()
            || (addMode && !m_dm.HaveValue(t.table, QStringLiteral("BillCode"), billCode.trimmed())))
            return outcome(Outcome::Kind::Warning, t.notSaved, CaptionWarning);
    } catch (const DbError &e) {
        return kind == BillTransfer
                   ? outcome(Outcome::Kind::Warning, QStringLiteral("提示：") + e.message(), CaptionWarning)
                   : outcome(Outcome::Kind::Error, QStringLiteral("错误：") + e.message(), CaptionError);
    }
    return stockBillPost(kind, billCode, true, true);
}

Outcome Posting::stockBillPost(BillKind kind, const QString &billCode, bool approve, bool editorRoad)
{
    kind = kind == BillTransfer ? BillTransfer : BillStocktake;
    const KindTexts t = textsOf(kind);
    const QString code = billCode.trimmed();
    if (code.isEmpty())
        return outcome(Outcome::Kind::Info, t.noBill, CaptionTip);
    const int attempts = std::max(1, maxAttempts);
    try {
        for (int attempt = 1;; ++attempt) {
            try {
                stockBillPostOnce(kind, code, approve, editorRoad);
                break;
            } catch (const DbError &e) {
                // Rolled back because of another workstation (deadlock,
                // serialization failure) or a local file that stayed busy:
                // run the whole posting again.
                if (!e.retryable || attempt >= attempts)
                    throw;
                QThread::msleep(15 * attempt + int(QRandomGenerator::global()->bounded(20)));
            }
        }
    } catch (const StockRefusal &r) {
        return r.outcome;
    } catch (const DbError &e) {
        if (editorRoad) {
            return kind == BillTransfer
                       ? outcome(Outcome::Kind::Warning, QStringLiteral("提示：") + e.message(), CaptionWarning)
                       : outcome(Outcome::Kind::Error, QStringLiteral("错误：") + e.message(), CaptionError);
        }
        return outcome(Outcome::Kind::Error, (approve ? TextApproveFailed : t.unapproveFailed) + e.message(),
                       CaptionError);
    }
    if (editorRoad) {
        return Outcome::done();
    }
    return outcome(Outcome::Kind::Ok, approve ? TextApproved : t.unapproved, CaptionTip);
}

void Posting::stockBillPostOnce(BillKind kind, const QString &code, bool approve, bool editorRoad)
{
    const KindTexts t = textsOf(kind);
    const bool transfer = kind == BillTransfer;
    const SqlDialect &d = m_dm.dialect();
    const QString lock = d.forUpdate();
    const QString operatorName = m_dm.vars().CurUserName.trimmed();

    PostTx tx(m_dm);
    DbTransaction transaction(m_dm);

    // The header, locked first (the lock order of posting_p.h), so that a
    // second workstation posting the same bill waits here and then sees the
    // new state.
    int ckId = 0, inCk = 0, outCk = 0;
    {
        SqlStatement &head =
            tx.prepare(transfer ? QStringLiteral("SELECT IsSH, InCK, OutCK FROM CKDB WHERE BillCode=:sCode") + lock
                                : QStringLiteral("SELECT IsSH, CKid FROM KCPD WHERE BillCode=:sCode") + lock);
        QSqlQuery &q = head.bind(QStringLiteral(":sCode"), code).run();
        if (!q.next()) {
            q.finish();
            if (!editorRoad)
                throw StockRefusal{outcome(Outcome::Kind::Info, t.noBill, CaptionTip)};
            throw DbError(QStringLiteral("单据%1不存在。").arg(code));
        }
        const bool isSH = q.value(0).toBool();
        if (transfer) {
            inCk = q.value(1).toInt();
            outCk = q.value(2).toInt();
        } else {
            ckId = q.value(1).toInt();
        }
        q.finish();
        if (isSH == approve) {
            // Approving an approved bill (also one approved meanwhile on
            // another workstation) would count its lines twice.
            throw StockRefusal{
                outcome(Outcome::Kind::Warning, approve ? TextAlreadyApproved : t.alreadyDraft, CaptionWarning)};
        }
        // A transfer into the warehouse it comes from is no transfer; it is
        // refused whichever road approves it. Unapproving one that was
        // approved elsewhere stays possible, so that it can be corrected.
        if (transfer && approve && inCk == outCk)
            throw StockRefusal{outcome(Outcome::Kind::Warning, TextSameWarehouse, CaptionWarning)};
    }

    // The stored lines in bill order.
    QList<StockLine> lines;
    {
        SqlStatement &sel =
            tx.prepare(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode ORDER BY SH").arg(t.lineTable));
        QSqlQuery &q = sel.bind(QStringLiteral(":sCode"), code).run();
        const QSqlRecord rec = q.record();
        const int iSh = rec.indexOf(QStringLiteral("SH"));
        const int iCode = rec.indexOf(QStringLiteral("SpCode"));
        const int iName = rec.indexOf(QStringLiteral("SpName"));
        const int iKg = rec.indexOf(QStringLiteral("SpKg"));
        const int iDw = rec.indexOf(QStringLiteral("SpDw"));
        const int iQty = rec.indexOf(QStringLiteral("SpQty"));
        const int iPrice = transfer ? rec.indexOf(QStringLiteral("SpPrice")) : -1;
        const int iMoney = transfer ? rec.indexOf(QStringLiteral("SpMoney")) : -1;
        while (q.next()) {
            StockLine l;
            l.sh = q.value(iSh).toInt();
            l.code = q.value(iCode).toString().trimmed();
            if (l.code.isEmpty())
                continue;
            l.name = q.value(iName).toString();
            l.kg = q.value(iKg).toString();
            l.dw = q.value(iDw).toString();
            l.qty = Money::fromVariant(q.value(iQty));
            if (transfer) {
                l.price = Money::fromVariant(q.value(iPrice));
                l.amount = Money::fromVariant(q.value(iMoney));
            }
            lines << l;
        }
        q.finish();
    }

    if (!lines.isEmpty()) {
        // Every stock row the bill touches, locked in the lock order
        // (warehouse, then product code) before any is changed, so that two
        // transfers in opposite directions cannot lock each other out.
        QStringList codes;
        for (const StockLine &l : lines)
            codes << l.code;
        std::map<int, QStringList> wanted;
        for (int id : transfer ? QList<int>{inCk, outCk} : QList<int>{ckId})
            wanted[id] = codes;
        StockRows stock = lockStockRows(tx, wanted);

        auto change = [&](const StockLine &l, int warehouseId, bool withCost) {
            StockState &row = stock[warehouseId][l.code];
            StockWrite w;
            w.billCode = code;
            w.kind = kind;
            w.sh = l.sh;
            w.approve = approve;
            w.warehouseId = warehouseId;
            w.code = l.code;
            w.name = l.name;
            w.kg = l.kg;
            w.dw = l.dw;
            w.before = row;
            w.writeCost = withCost;
            try {
                if (withCost) {
                    // The target of a transfer: the moving average with the line's amount.
                    w.after = receiptLine(row, l.qty, l.price, l.amount, !approve);
                } else {
                    // A stocktake adds its difference; the source of a
                    // transfer gives up the quantity. The cost stays.
                    const bool add = transfer ? !approve : approve;
                    w.after.cost = row.cost;
                    w.after.count = add ? MoneyAdd(row.count, l.qty) : MoneySub(row.count, l.qty);
                }
            } catch (const MoneyOverflow &) {
                throw DbError(QStringLiteral("货品【%1】在仓库 %2 的库存数量或成本超出了系统能保存的范围，单据未%3。")
                                  .arg(l.code)
                                  .arg(warehouseId)
                                  .arg(approve ? QStringLiteral("审核") : QStringLiteral("去审")));
            }
            writeStockRow(tx, w);
            row = w.after;
        };

        // Line by line in bill order, each against the rows as the earlier
        // lines left them; a transfer writes its target before its source.
        for (const StockLine &l : lines) {
            if (transfer) {
                change(l, inCk, true);
                change(l, outCk, false);
            } else {
                change(l, ckId, false);
            }
        }
    }

    // The approval state last: its trigger writes the movement totals, which
    // come after the stock rows in the lock order.
    tx.prepare(QStringLiteral("UPDATE %1 SET IsSH=:bSH, SHMan=:sMan WHERE BillCode=:sCode").arg(t.table))
        .bind(QStringLiteral(":bSH"), d.boolValue(approve))
        .bind(QStringLiteral(":sMan"), operatorName)
        .bind(QStringLiteral(":sCode"), code)
        .run()
        .finish();

    tx.writeJournal();
    transaction.commit();
}
