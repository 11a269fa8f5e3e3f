#include "stockbills.h"
#include "documents/billstore.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"
#include "foundation/moneyops.h"

#include <QDateTime>

namespace {
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// A cell read as a number for the live figures: unreadable text counts 0.
Money cellMoney(const QString &text)
{
    bool ok = false;
    Money m = Money::fromString(text.trimmed(), &ok);
    return ok ? m : Money();
}

Money orZero(const GridNumber &n)
{
    return n.value().value_or(Money());
}

// A cell a save stores: its exact value while unchanged, else its text;
// unreadable text fails the save.
Money storedMoney(const GridNumber &n, const QString &what)
{
    const std::optional<Money> m = n.value();
    if (!m)
        throw DbError(QStringLiteral("%1不是有效的数字：%2").arg(what, n.text.trimmed()));
    return *m;
}

// A computed cell (difference or amount) with the two values it came from;
// empty when the result does not fit.
GridNumber computedCell(const std::function<Money()> &compute, const QString &mask, Money a, Money b)
{
    try {
        GridNumber n = GridNumber::of(compute(), mask);
        n.basisQty = a;
        n.basisPrice = b;
        return n;
    } catch (const MoneyOverflow &) {
        return GridNumber();
    }
}

bool sameCell(const GridNumber &a, const GridNumber &b)
{
    return a.text == b.text && a.exact == b.exact && a.basisQty == b.basisQty && a.basisPrice == b.basisPrice;
}

const QString TextIncomplete = QStringLiteral("表格中的商品资料填写不完整。");
const QString TextTransferIncomplete = QStringLiteral("表格中的商品资料填写不完整。如数量,单价等");
} // namespace

QString StockBillTable(BillKind kind)
{
    return kind == BillTransfer ? QStringLiteral("CKDB") : QStringLiteral("KCPD");
}

QString StockBillLineTable(BillKind kind)
{
    return kind == BillTransfer ? QStringLiteral("CKDB_2") : QStringLiteral("KCPD_2");
}

QString StockBillPrefix(BillKind kind)
{
    return kind == BillTransfer ? QStringLiteral("DB.") : QStringLiteral("PD.");
}

QString SameWarehouseText()
{
    return QStringLiteral("调出与调入仓库相同，不能执行操作，请重新选择。");
}

int WarehouseIdOf(const QString &idNameText)
{
    if (blank(idNameText))
        return -1;
    bool ok = false;
    const int id = TextBefore(idNameText, QStringLiteral(")")).trimmed().toInt(&ok);
    return ok ? id : -1;
}

// --- stocktake ------------------------------------------------------------------------------------

QString StocktakeDifferenceText(const QString &counted, const QString &system, const QString &countMask)
{
    return (cellMoney(counted) - cellMoney(system)).format(countMask);
}

QList<int> RecalcDifferences(QList<StockGridRow> &rows, const QString &countMask)
{
    QList<int> changed;
    for (int i = 0; i < rows.size(); ++i) {
        StockGridRow &r = rows[i];
        if (blank(r.code) || blank(r.name) || r.c5.blank() || r.c6.blank())
            continue;
        const Money counted = orZero(r.c5);
        const Money system = orZero(r.c6);
        if (r.c7.unchanged() && r.c7.basisQty == counted && r.c7.basisPrice == system)
            continue;
        const GridNumber diff = computedCell([&] { return MoneySub(counted, system); }, countMask, counted, system);
        if (!sameCell(diff, r.c7)) {
            r.c7 = diff;
            changed << i;
        }
    }
    return changed;
}

// --- transfer -------------------------------------------------------------------------------------

QList<int> RecalcTransferAmounts(QList<StockGridRow> &rows, const QString &priceMask)
{
    QList<int> changed;
    const int decimals = MaskDecimals(priceMask);
    for (int i = 0; i < rows.size(); ++i) {
        StockGridRow &r = rows[i];
        if (blank(r.code) || blank(r.name) || r.c5.blank() || r.c6.blank())
            continue;
        const Money qty = orZero(r.c5);
        const Money price = orZero(r.c6);
        if (r.c7.unchanged() && r.c7.basisQty == qty && r.c7.basisPrice == price)
            continue;
        const GridNumber amount =
            computedCell([&] { return MoneyMulShown(qty, price, decimals); }, priceMask, qty, price);
        if (!sameCell(amount, r.c7)) {
            r.c7 = amount;
            changed << i;
        }
    }
    return changed;
}

TransferTotals SumTransferRows(const QList<StockGridRow> &rows)
{
    TransferTotals t;
    try {
        for (const StockGridRow &r : rows) {
            if (blank(r.code) || r.c5.blank() || r.c6.blank() || r.c7.blank())
                continue;
            t.qty = MoneyAdd(t.qty, orZero(r.c5));
            t.money = MoneyAdd(t.money, orZero(r.c7));
        }
    } catch (const MoneyOverflow &) {
        t = TransferTotals();
        t.overflow = true;
    }
    return t;
}

// --- checks ---------------------------------------------------------------------------------------

StockBillCheck CheckStocktakeBill(const QString &code, const QString &emp, const QString &warehouseText,
                                  const QList<StockGridRow> &rows)
{
    if (blank(code))
        return {false, QStringLiteral("单据编号不能为空。"), QStringLiteral("edtCode")};
    if (blank(emp))
        return {false, QStringLiteral("请选择经手人。"), QStringLiteral("edtEmp")};
    if (blank(warehouseText))
        return {false, QStringLiteral("请选择盘点的仓库。"), QStringLiteral("cbbInStock"), true};
    bool any = false;
    for (const StockGridRow &r : rows) {
        if (blank(r.code))
            continue;
        any = true;
        if (blank(r.name) || r.c5.blank() || r.c6.blank() || r.c7.blank())
            return {false, TextIncomplete, QStringLiteral("strGrid")};
    }
    if (!any)
        return {false, TextIncomplete, QStringLiteral("strGrid")};
    return {};
}

StockBillCheck CheckTransferBill(const QString &code, const QString &emp, const QString &inText, const QString &outText,
                                 const QList<StockGridRow> &rows)
{
    if (blank(code))
        return {false, QStringLiteral("单据编号不能为空。"), QStringLiteral("edtCode")};
    if (blank(emp))
        return {false, QStringLiteral("请选择经手人。"), QStringLiteral("edtEmp")};
    if (blank(inText))
        return {false, QStringLiteral("请选择调入的仓库。"), QStringLiteral("cbbInCK"), true};
    if (blank(outText))
        return {false, QStringLiteral("请选择调出的仓库。"), QStringLiteral("cbbOutCK"), true};
    if (TextBefore(outText, QStringLiteral(")")).trimmed() == TextBefore(inText, QStringLiteral(")")).trimmed())
        return {false, SameWarehouseText(), QStringLiteral("cbbInCK"), true};
    bool any = false;
    for (const StockGridRow &r : rows) {
        if (blank(r.code))
            continue;
        any = true;
        if (blank(r.name) || r.c5.blank() || r.c6.blank() || r.c7.blank())
            return {false, TextTransferIncomplete, QStringLiteral("strGrid")};
    }
    if (!any)
        return {false, TextTransferIncomplete, QStringLiteral("strGrid")};
    return {};
}

// --- grid <-> lines -------------------------------------------------------------------------------

QList<BillLine> StockLinesFromGrid(BillKind kind, const QList<StockGridRow> &rows)
{
    QList<BillLine> out;
    for (const StockGridRow &r : rows) {
        if (blank(r.code))
            continue;
        if (kind == BillTransfer ? r.c5.blank() : r.c7.blank())
            continue;
        BillLine l;
        bool okSh = false;
        l.sh = r.sh.trimmed().toInt(&okSh);
        if (!okSh || l.sh <= 0)
            throw DbError(QStringLiteral("序号不是整数：") + r.sh);
        l.code = r.code.trimmed();
        l.name = r.name.trimmed();
        l.kg = r.kg.trimmed();
        l.dw = r.dw.trimmed();
        l.note = r.note.trimmed();
        if (kind == BillTransfer) {
            l.qty = storedMoney(r.c5, QStringLiteral("数量"));
            l.price = storedMoney(r.c6, QStringLiteral("单价"));
            l.amount = storedMoney(r.c7, QStringLiteral("金额"));
        } else {
            l.countedQty = storedMoney(r.c5, QStringLiteral("实际库存"));
            l.systemQty = storedMoney(r.c6, QStringLiteral("系统库存"));
            l.qty = storedMoney(r.c7, QStringLiteral("损溢数量"));
        }
        out << l;
    }
    return out;
}

QList<StockGridRow> StockGridFromLines(BillKind kind, const QList<BillLine> &lines, const RuntimeVars &v)
{
    QList<StockGridRow> out;
    for (const BillLine &l : lines) {
        StockGridRow r;
        r.sh = QString::number(l.sh);
        r.code = l.code;
        r.name = l.name;
        r.kg = l.kg;
        r.dw = l.dw;
        r.note = l.note;
        if (kind == BillTransfer) {
            r.c5 = GridNumber::of(l.qty, v.CountSet);
            r.c6 = GridNumber::of(l.price, v.PriceSet);
            r.c7 = GridNumber::of(l.amount, v.MoneySet);
            r.c7.basisQty = l.qty;
            r.c7.basisPrice = l.price;
        } else {
            r.c5 = GridNumber::of(l.countedQty, v.CountSet);
            r.c6 = GridNumber::of(l.systemQty, v.CountSet);
            r.c7 = GridNumber::of(l.qty, v.CountSet);
            r.c7.basisQty = l.countedQty;
            r.c7.basisPrice = l.systemQty;
        }
        out << r;
    }
    return out;
}

// --- storage --------------------------------------------------------------------------------------

StockBillStore::StockBillStore(Tdm &dm, BillKind kind)
    : m_dm(dm), m_kind(kind == BillTransfer ? BillTransfer : BillStocktake)
{
}

void StockBillStore::check(const BillHeader &h, const QList<BillLine> &lines) const
{
    if (m_kind == BillTransfer) {
        if (h.inCk == h.outCk)
            throw DbError(SameWarehouseText());
    }
    BillHeader typed = h;
    typed.kind = m_kind;
    CheckBillTextWidths(typed, lines);
    CheckBillMasters(m_dm, typed, lines);
}

void StockBillStore::writeHeader(const BillHeader &h, const QString &code, bool insert)
{
    const SqlDialect &d = m_dm.dialect();
    const QVariant now = d.dateTimeValue(QDateTime::currentDateTime());
    SqlParams p = {
        {QStringLiteral(":sCode"), code},
        {QStringLiteral(":dDate"), d.dateValue(h.date)},
        {QStringLiteral(":sMan"), h.man.trimmed()},
        {QStringLiteral(":sNote"), h.note.trimmed()},
        {QStringLiteral(":sOper"), m_dm.vars().CurUserName.trimmed()},
        {QStringLiteral(":dLast"), now},
    };
    QString sql;
    if (m_kind == BillStocktake) {
        p << qMakePair(QStringLiteral(":sRemark"), QVariant(h.remark.trimmed()))
          << qMakePair(QStringLiteral(":iCK"), QVariant(h.ckId));
        sql = insert ? QStringLiteral(
                  "INSERT INTO KCPD (BillCode, dDate, PDMan, PDNote, PDRemark, CKid, OperMan, InputDate, "
                  "LastDate, IsSH) VALUES (:sCode, :dDate, :sMan, :sNote, :sRemark, :iCK, :sOper, "
                  ":dInput, :dLast, :bSH)")
                     : QStringLiteral("UPDATE KCPD SET dDate=:dDate, PDMan=:sMan, PDNote=:sNote, PDRemark=:sRemark, "
                                      "CKid=:iCK, OperMan=:sOper, LastDate=:dLast WHERE BillCode=:sCode");
    } else {
        p << qMakePair(QStringLiteral(":iIn"), QVariant(h.inCk))
          << qMakePair(QStringLiteral(":iOut"), QVariant(h.outCk))
          << qMakePair(QStringLiteral(":sInName"), QVariant(h.inCkName.trimmed()))
          << qMakePair(QStringLiteral(":sOutName"), QVariant(h.outCkName.trimmed()));
        sql = insert
                  ? QStringLiteral(
                      "INSERT INTO CKDB (BillCode, dDate, DBMan, DBNote, InCK, OutCK, InCKName, OutCKName, "
                      "OperMan, InputDate, LastDate, IsSH, BillMoney, BillQty) VALUES (:sCode, :dDate, "
                      ":sMan, :sNote, :iIn, :iOut, :sInName, :sOutName, :sOper, :dInput, :dLast, :bSH, 0, 0)")
                  : QStringLiteral("UPDATE CKDB SET dDate=:dDate, DBMan=:sMan, DBNote=:sNote, InCK=:iIn, OutCK=:iOut, "
                                   "InCKName=:sInName, OutCKName=:sOutName, OperMan=:sOper, LastDate=:dLast "
                                   "WHERE BillCode=:sCode");
    }
    if (insert) {
        p << qMakePair(QStringLiteral(":dInput"), now) << qMakePair(QStringLiteral(":bSH"), d.boolValue(false));
        m_dm.exec(sql, p);
    } else if (m_dm.execCount(sql, p) == 0) {
        throw DbError(QStringLiteral("单据 %1 不存在或已被删除。").arg(code));
    }
}

void StockBillStore::writeLines(const QString &code, const QList<BillLine> &lines, bool upsert)
{
    const SqlDialect &d = m_dm.dialect();
    for (const BillLine &l : lines) {
        if (!l.isLine())
            continue;
        SqlParams p = {
            {QStringLiteral(":sCode"), code},
            {QStringLiteral(":iSH"), l.sh},
            {QStringLiteral(":sSp"), l.code.trimmed()},
            {QStringLiteral(":sName"), l.name.trimmed()},
            {QStringLiteral(":sKg"), l.kg.trimmed()},
            {QStringLiteral(":sDw"), l.dw.trimmed()},
            {QStringLiteral(":nQty"), d.moneyValue(l.qty)},
            {QStringLiteral(":sNote"), l.note.trimmed()},
        };
        QString update, insert;
        if (m_kind == BillStocktake) {
            p << qMakePair(QStringLiteral(":nPd"), d.moneyValue(l.countedQty))
              << qMakePair(QStringLiteral(":nSys"), d.moneyValue(l.systemQty));
            update = QStringLiteral("UPDATE KCPD_2 SET SpCode=:sSp, SpName=:sName, SpKg=:sKg, SpDw=:sDw, SpPDQty=:nPd, "
                                    "SpSysQty=:nSys, SpQty=:nQty, SpNote=:sNote WHERE BillCode=:sCode AND SH=:iSH");
            insert = QStringLiteral(
                "INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty, "
                "SpNote) VALUES (:sCode, :iSH, :sSp, :sName, :sKg, :sDw, :nPd, :nSys, :nQty, :sNote)");
        } else {
            p << qMakePair(QStringLiteral(":nPrice"), d.moneyValue(l.price))
              << qMakePair(QStringLiteral(":nMoney"), d.moneyValue(l.amount));
            update =
                QStringLiteral("UPDATE CKDB_2 SET SpCode=:sSp, SpName=:sName, SpKg=:sKg, SpDw=:sDw, SpQty=:nQty, "
                               "SpPrice=:nPrice, SpMoney=:nMoney, SpNote=:sNote WHERE BillCode=:sCode AND SH=:iSH");
            insert = QStringLiteral(
                "INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, "
                "SpNote) VALUES (:sCode, :iSH, :sSp, :sName, :sKg, :sDw, :nQty, :nPrice, :nMoney, :sNote)");
        }
        if (upsert && m_dm.execCount(update, p) > 0)
            continue;
        m_dm.exec(insert, p);
    }
}

void StockBillStore::refreshTotals(const QString &code)
{
    // A transfer's header totals are the sums of its stored lines, exact to
    // four decimals.
    if (m_kind != BillTransfer)
        return;
    m_dm.exec(
        QStringLiteral(
            "UPDATE CKDB SET BillQty=COALESCE((SELECT SUM(SpQty) FROM CKDB_2 WHERE CKDB_2.BillCode=CKDB.BillCode),0), "
            "BillMoney=COALESCE((SELECT SUM(SpMoney) FROM CKDB_2 WHERE CKDB_2.BillCode=CKDB.BillCode),0) "
            "WHERE BillCode=:sCode"),
        {{QStringLiteral(":sCode"), code}});
}

QString StockBillStore::insertBill(const BillHeader &h, const QList<BillLine> &lines)
{
    check(h, lines);
    const QString table = StockBillTable(m_kind);
    for (int attempt = 0;; ++attempt) {
        const QString code = m_dm.GetBillCode(table, QStringLiteral("BillCode"), StockBillPrefix(m_kind)).trimmed();
        if (onNumberFetched)
            onNumberFetched(code);
        try {
            DbTransaction t(m_dm);
            writeHeader(h, code, true);
            writeLines(code, lines, false);
            refreshTotals(code);
            t.commit();
            return code;
        } catch (const DbError &e) {
            // Another workstation stored a bill under this number since it
            // was fetched: take the next one.
            if ((!e.uniqueViolation && !e.retryable) || attempt >= 20)
                throw;
        }
    }
}

void StockBillStore::updateBill(const QString &storedCode, const BillHeader &h, const QList<BillLine> &lines)
{
    check(h, lines);
    const QString code = storedCode.trimmed();
    const QString table = StockBillTable(m_kind);
    DbTransaction t(m_dm);
    // Locked and checked inside the transaction: the bill may have been
    // approved on another workstation since the editor opened it.
    const QVariant sh =
        m_dm.scalar(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode=:sCode").arg(table) + m_dm.dialect().forUpdate(),
                    {{QStringLiteral(":sCode"), code}});
    if (!sh.isValid())
        throw DbError(QStringLiteral("单据 %1 不存在或已被删除。").arg(code));
    if (sh.toBool())
        throw DbError(m_kind == BillTransfer ? QStringLiteral("已审核单据不能修改，请去审后再修改。")
                                             : QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
    writeHeader(h, code, false);
    writeLines(code, lines, true);
    refreshTotals(code);
    t.commit();
}

std::optional<TypedBill> StockBillStore::loadBill(const QString &billCode)
{
    return ReadStockBill(m_dm, m_kind, billCode);
}

void StockBillStore::deleteBill(const QString &billCode)
{
    const QString code = billCode.trimmed();
    const QString table = StockBillTable(m_kind);
    DbTransaction t(m_dm);
    // Checked inside the transaction: the bill may have been approved on
    // another workstation since the list was loaded.
    const QVariant sh =
        m_dm.scalar(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode=:sCode").arg(table) + m_dm.dialect().forUpdate(),
                    {{QStringLiteral(":sCode"), code}});
    if (sh.isValid() && sh.toBool())
        throw DbError(QStringLiteral("已审核的单据不能删除，请去审后再删除。"));
    m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode").arg(StockBillLineTable(m_kind)),
              {{QStringLiteral(":sCode"), code}});
    m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode").arg(table), {{QStringLiteral(":sCode"), code}});
    t.commit();
}

// --- lists ------------------------------------------------------------------------------------------

QList<SearchField> StockBillSearchFields(BillKind kind)
{
    return {
        {QStringLiteral("单据编号"), QStringLiteral("BillCode")},
        {QStringLiteral("经手人"), kind == BillTransfer ? QStringLiteral("DBMan") : QStringLiteral("PDMan")},
    };
}

QString StockBillListSql(const SqlDialect &d, BillKind kind, const TSearchObj &s)
{
    return QStringLiteral("SELECT * FROM ") + StockBillTable(kind) + SearchWhere(d, s)
           + QStringLiteral(" ORDER BY BillCode");
}

// --- stocktake product lookup ------------------------------------------------------------------------

bool StockBillStore::billExists(const QString &billCode)
{
    const QString code = billCode.trimmed();
    return !code.isEmpty()
           && m_dm.exists(QStringLiteral("SELECT BillCode FROM %1 WHERE BillCode=:sCode").arg(StockBillTable(m_kind)),
                          {{QStringLiteral(":sCode"), code}});
}

std::optional<QVariantMap> StockBillStore::listRow(const QString &billCode)
{
    const auto rows = m_dm.rows(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode").arg(StockBillTable(m_kind)),
                                {{QStringLiteral(":sCode"), billCode.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<StocktakeProduct> StocktakeLookup(Tdm &dm, const QString &code, int warehouseId)
{
    const auto r =
        dm.rows(QStringLiteral("SELECT a.SpCode, a.SpName, a.SpColor, a.Spkg, a.SpNote, a.SpDW, b.StockID, b.SpCount  "
                               "FROM ZlSpInfo a, StockInfo b WHERE a.SpCode=b.SpCode AND a.SpCode=:sCode AND "
                               "b.StockID=:iID"),
                {{QStringLiteral(":sCode"), code.trimmed()}, {QStringLiteral(":iID"), warehouseId}});
    if (r.isEmpty())
        return std::nullopt;
    const QVariantMap &x = r.first();
    StocktakeProduct p;
    p.code = x.value(QStringLiteral("spcode")).toString().trimmed();
    p.name = x.value(QStringLiteral("spname")).toString().trimmed();
    p.kg = x.value(QStringLiteral("spkg")).toString().trimmed();
    p.dw = x.value(QStringLiteral("spdw")).toString().trimmed();
    p.note = x.value(QStringLiteral("spnote")).toString().trimmed();
    p.count = Money::fromVariant(x.value(QStringLiteral("spcount")));
    return p;
}
