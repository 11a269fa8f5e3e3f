// Posting of stocktake bills (KCPD / KCPD_2) and warehouse transfer bills
// (CKDB / CKDB_2). Both post the bill as stored, on the list road and on the
// editor road alike, so that what is posted is exactly what an unapproval
// later takes back.
#include "posting.h"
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
        return {QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QStringLiteral("当前没有仓库调拨单据。"),
                QStringLiteral("单据已经处于去核状态，不需再执行此操作。"), QStringLiteral("单据去核成功。"),
                QStringLiteral("单据去核失败。"), QStringLiteral("单据尚未保存，不能执行审核操作。")};
    return {QStringLiteral("KCPD"), QStringLiteral("KCPD_2"), QStringLiteral("当前没有商品库存盘点单据。"),
            QStringLiteral("单据已经处于未审核状态，不需执行此操作。"), QStringLiteral("单据去审成功。"),
            QStringLiteral("单据审核失败。"), QStringLiteral("本单据尚未保存，不能执行审核操作。")};
}

// Largest number of product codes locked by one statement.
constexpr int LockChunk = 400;

class Stmt {
public:
    Stmt(Tdm &dm, const QString &sql) : m_q(dm.ADOCon()), m_d(dm.dialect())
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql))
            ThrowSqlError(m_q.lastError(), m_d);
    }
    Stmt &bind(const QString &name, const QVariant &v)
    {
        m_q.bindValue(name, v);
        return *this;
    }
    QSqlQuery &run()
    {
        if (!m_q.exec())
            ThrowSqlError(m_q.lastError(), m_d);
        return m_q;
    }
    QSqlQuery &query() { return m_q; }

private:
    QSqlQuery m_q;
    const SqlDialect &m_d;
};

PostOutcome outcome(bool ok, PostOutcome::Kind kind, const QString &text, const QString &caption)
{
    PostOutcome o;
    o.ok = ok;
    o.kind = kind;
    o.text = text;
    o.caption = caption;
    return o;
}

struct StockRefusal {
    PostOutcome outcome;
};

struct StockLine {
    QString code; // trimmed: the key of the stock row
    QString name, kg, dw;
    Money qty, price, amount;
};

// A stock row as this posting sees it; key (warehouse, product code).
struct StockRow {
    Money count;
    Money cost;
};
using StockKey = std::pair<int, QString>;

} // namespace

PostOutcome Posting::ConfirStockBill(BillKind kind, const QString &billCode)
{
    return stockBillPost(kind, billCode, true, false);
}

PostOutcome Posting::CancelStockBill(BillKind kind, const QString &billCode)
{
    return stockBillPost(kind, billCode, false, false);
}

PostOutcome Posting::ApproveStockBill(BillKind kind, const QString &billCode, bool addMode)
{
    const KindTexts t = textsOf(kind);
    try {
        if (billCode.trimmed().isEmpty() || (addMode && !m_dm.HaveValue(t.table, QStringLiteral("BillCode"), billCode.trimmed())))
            return outcome(false, PostOutcome::Kind::Warning, t.notSaved, CaptionWarning);
    } catch (const DbError &e) {
        return kind == BillTransfer
            ? outcome(false, PostOutcome::Kind::Warning, QStringLiteral("提示：") + e.message(), CaptionWarning)
            : outcome(false, PostOutcome::Kind::Error, QStringLiteral("错误：") + e.message(), CaptionError);
    }
    return stockBillPost(kind, billCode, true, true);
}

PostOutcome Posting::stockBillPost(BillKind kind, const QString &billCode, bool approve, bool editorRoad)
{
    kind = kind == BillTransfer ? BillTransfer : BillStocktake;
    const KindTexts t = textsOf(kind);
    const QString code = billCode.trimmed();
    if (code.isEmpty())
        return outcome(false, PostOutcome::Kind::Tip, t.noBill, CaptionTip);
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
                ? outcome(false, PostOutcome::Kind::Warning, QStringLiteral("提示：") + e.message(), CaptionWarning)
                : outcome(false, PostOutcome::Kind::Error, QStringLiteral("错误：") + e.message(), CaptionError);
        }
        return outcome(false, PostOutcome::Kind::Error, (approve ? TextApproveFailed : t.unapproveFailed) + e.message(),
                       CaptionError);
    }
    if (editorRoad) {
        PostOutcome done;
        done.ok = true;
        return done;
    }
    return outcome(true, PostOutcome::Kind::Tip, approve ? TextApproved : t.unapproved, CaptionTip);
}

void Posting::stockBillPostOnce(BillKind kind, const QString &code, bool approve, bool editorRoad)
{
    const KindTexts t = textsOf(kind);
    const bool transfer = kind == BillTransfer;
    const SqlDialect &d = m_dm.dialect();
    const QString lock = d.forUpdate();
    const QString operatorName = m_dm.vars().CurUserName.trimmed();

    // Statements outlive the transaction: after a failure the server frees
    // them only once the rollback has ended the aborted transaction.
    std::list<Stmt> statements;
    auto prepare = [&](const QString &sql) -> Stmt & { return statements.emplace_back(m_dm, sql); };

    DbTransaction tx(m_dm);

    // The header, locked first, so that a second workstation posting the
    // same bill waits here and then sees the new state.
    int ckId = 0, inCk = 0, outCk = 0;
    {
        Stmt &head = prepare(transfer ? QStringLiteral("SELECT IsSH, InCK, OutCK FROM CKDB WHERE BillCode=:sCode") + lock
                                      : QStringLiteral("SELECT IsSH, CKid FROM KCPD WHERE BillCode=:sCode") + lock);
        QSqlQuery &q = head.bind(QStringLiteral(":sCode"), code).run();
        if (!q.next()) {
            q.finish();
            if (!editorRoad)
                throw StockRefusal{outcome(false, PostOutcome::Kind::Tip, t.noBill, CaptionTip)};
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
            throw StockRefusal{outcome(false, PostOutcome::Kind::Warning, approve ? TextAlreadyApproved : t.alreadyDraft,
                                       CaptionWarning)};
        }
        // A transfer into the warehouse it comes from is no transfer; it is
        // refused whichever road approves it. Unapproving one that was
        // approved elsewhere stays possible, so that it can be corrected.
        if (transfer && approve && inCk == outCk)
            throw StockRefusal{outcome(false, PostOutcome::Kind::Warning, TextSameWarehouse, CaptionWarning)};
    }

    prepare(QStringLiteral("UPDATE %1 SET IsSH=:bSH, SHMan=:sMan WHERE BillCode=:sCode").arg(t.table))
        .bind(QStringLiteral(":bSH"), d.boolValue(approve))
        .bind(QStringLiteral(":sMan"), operatorName)
        .bind(QStringLiteral(":sCode"), code)
        .run()
        .finish();

    // The stored lines in bill order.
    QList<StockLine> lines;
    {
        Stmt &sel = prepare(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode ORDER BY SH").arg(t.lineTable));
        QSqlQuery &q = sel.bind(QStringLiteral(":sCode"), code).run();
        const QSqlRecord rec = q.record();
        const int iCode = rec.indexOf(QStringLiteral("SpCode"));
        const int iName = rec.indexOf(QStringLiteral("SpName"));
        const int iKg = rec.indexOf(QStringLiteral("SpKg"));
        const int iDw = rec.indexOf(QStringLiteral("SpDw"));
        const int iQty = rec.indexOf(QStringLiteral("SpQty"));
        const int iPrice = transfer ? rec.indexOf(QStringLiteral("SpPrice")) : -1;
        const int iMoney = transfer ? rec.indexOf(QStringLiteral("SpMoney")) : -1;
        while (q.next()) {
            StockLine l;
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
        // Every stock row the bill touches, locked in one fixed order
        // (warehouse, then product code) before any is changed, so that two
        // transfers in opposite directions cannot lock each other out.
        std::map<int, QStringList> wanted;
        for (const StockLine &l : lines) {
            if (transfer) {
                wanted[inCk] << l.code;
                wanted[outCk] << l.code;
            } else {
                wanted[ckId] << l.code;
            }
        }
        for (auto &[id, codes] : wanted) {
            std::sort(codes.begin(), codes.end());
            codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        }

        std::map<StockKey, StockRow> stock;
        auto lockRows = [&](int id, const QStringList &which) {
            for (qsizetype from = 0; from < which.size(); from += LockChunk) {
                const QStringList part = which.mid(from, LockChunk);
                QStringList marks;
                for (qsizetype i = 0; i < part.size(); ++i)
                    marks << QStringLiteral(":c%1").arg(i);
                Stmt &sel = prepare(QStringLiteral("SELECT SpCode, SpCount, SpMoney FROM StockInfo WHERE StockID=:iID "
                                                   "AND SpCode IN (%1) ORDER BY SpCode")
                                        .arg(marks.join(QLatin1Char(',')))
                                    + lock);
                sel.bind(QStringLiteral(":iID"), id);
                for (qsizetype i = 0; i < part.size(); ++i)
                    sel.bind(marks[i], part[i]);
                QSqlQuery &q = sel.run();
                while (q.next()) {
                    StockRow &row = stock[{id, q.value(0).toString()}];
                    row.count = Money::fromVariant(q.value(1));
                    row.cost = Money::fromVariant(q.value(2));
                }
                q.finish();
            }
        };
        for (const auto &[id, codes] : wanted)
            lockRows(id, codes);

        // Rows not there yet are created empty (another workstation may be
        // creating the same row: the later insert then does nothing) and
        // locked like the others, in the same order.
        Stmt *ins = nullptr;
        for (const auto &[id, codes] : wanted) {
            QStringList missing;
            for (const QString &c : codes)
                if (stock.find({id, c}) == stock.end())
                    missing << c;
            if (missing.isEmpty())
                continue;
            if (!ins)
                ins = &prepare(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney, SpCosQty) "
                                              "VALUES (:iID, :sCode, 0, 0, 0) ON CONFLICT DO NOTHING"));
            for (const QString &c : missing)
                ins->bind(QStringLiteral(":iID"), id).bind(QStringLiteral(":sCode"), c).run();
            ins->query().finish();
            lockRows(id, missing);
            for (const QString &c : missing)
                stock[{id, c}]; // a row that still cannot be read counts as empty
        }

        // Writes one stock row: the descriptive copy from the line, the
        // count, and the cost only where the rule moves it.
        Stmt &writeCount = prepare(QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:nCount "
                                                  "WHERE StockID=:iID AND SpCode=:sCode"));
        Stmt *writeCost = transfer
            ? &prepare(QStringLiteral("UPDATE StockInfo SET SpName=:sName, SpKg=:sKg, SpDW=:sDW, SpCount=:nCount, "
                                      "SpMoney=:nMoney WHERE StockID=:iID AND SpCode=:sCode"))
            : nullptr;
        auto write = [&](int id, const StockLine &l, const StockRow &row, bool withCost) {
            Stmt &w = withCost ? *writeCost : writeCount;
            w.bind(QStringLiteral(":sName"), l.name)
                .bind(QStringLiteral(":sKg"), l.kg)
                .bind(QStringLiteral(":sDW"), l.dw)
                .bind(QStringLiteral(":nCount"), d.moneyValue(row.count));
            if (withCost)
                w.bind(QStringLiteral(":nMoney"), d.moneyValue(row.cost));
            w.bind(QStringLiteral(":iID"), id).bind(QStringLiteral(":sCode"), l.code);
            QSqlQuery &q = w.run();
            if (q.numRowsAffected() != 1)
                throw DbError(QStringLiteral("库存记录 %1 无法写入。").arg(l.code));
        };

        // Line by line in bill order, each against the rows as the earlier
        // lines left them.
        for (const StockLine &l : lines) {
            if (transfer) {
                StockRow &target = stock[{inCk, l.code}];
                const StockState after = receiptLine({target.count, target.cost}, l.qty, l.price, l.amount, !approve);
                target.count = after.count;
                target.cost = after.cost;
                write(inCk, l, target, true);
                StockRow &source = stock[{outCk, l.code}];
                source.count = approve ? source.count - l.qty : source.count + l.qty;
                write(outCk, l, source, false);
            } else {
                StockRow &row = stock[{ckId, l.code}];
                row.count = approve ? row.count + l.qty : row.count - l.qty;
                write(ckId, l, row, false);
            }
        }
        writeCount.query().finish();
        if (writeCost)
            writeCost->query().finish();
    }

    tx.commit();
}
