#include "billstore.h"
#include "foundation/textsearch.h"
#include "foundation/helpers.h"
#include "foundation/tdm.h"

#include <QDateTime>

namespace {
Money cellMoney(const QString &text)
{
    bool ok = false;
    Money m = Money::fromString(text.trimmed(), &ok);
    return ok ? m : Money();
}

bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

ProductInfo productFrom(const QVariantMap &r)
{
    ProductInfo p;
    p.code = r.value(QStringLiteral("spcode")).toString().trimmed();
    p.name = r.value(QStringLiteral("spname")).toString().trimmed();
    p.kg = r.value(QStringLiteral("spkg")).toString().trimmed();
    p.dw = r.value(QStringLiteral("spdw")).toString().trimmed();
    p.note = r.value(QStringLiteral("spnote")).toString().trimmed();
    p.barcode = r.value(QStringLiteral("spsn")).toString().trimmed();
    p.price = Money::fromVariant(r.value(QStringLiteral("spprice")));
    p.outPrice = Money::fromVariant(r.value(QStringLiteral("spoutprice")));
    return p;
}
} // namespace

QString SxchPrefix(int billType)
{
    return billType == 2 ? QStringLiteral("RK.") : QStringLiteral("CK.");
}

QString LineAmountText(const QString &qty, const QString &price, const QString &priceMask)
{
    return (cellMoney(qty) * cellMoney(price)).format(priceMask);
}

void RecalcAmounts(QList<BillRow> &rows, const QString &priceMask)
{
    for (BillRow &r : rows) {
        if (!blank(r.code) && !blank(r.qty) && !blank(r.price))
            r.amount = LineAmountText(r.qty, r.price, priceMask);
    }
}

BillTotals SumRows(const QList<BillRow> &rows)
{
    BillTotals t;
    for (const BillRow &r : rows) {
        if (blank(r.code) || blank(r.qty) || blank(r.price) || blank(r.amount))
            continue;
        t.qty += cellMoney(r.qty);
        t.money += cellMoney(r.amount);
    }
    return t;
}

bool LinesComplete(const QList<BillRow> &rows)
{
    bool any = false;
    for (const BillRow &r : rows) {
        if (blank(r.code))
            continue;
        any = true;
        if (blank(r.name) || blank(r.qty) || blank(r.price) || blank(r.amount))
            return false;
    }
    return any;
}

BillCheck CheckSxchBill(int billType, const QString &code, const QString &emp, const QString &partnerText,
                        const QString &type, const QString &warehouseText, const QList<BillRow> &rows)
{
    const bool receipt = billType == 2;
    auto fail = [](const QString &msg, const QString &focus) { return BillCheck{false, msg, focus}; };
    if (blank(code))
        return fail(QStringLiteral("单据编号不能为空。"), QStringLiteral("edtCode"));
    if (blank(emp))
        return fail(QStringLiteral("请选择经手人。"), QStringLiteral("edtEmp"));
    if (receipt) {
        if (blank(partnerText))
            return fail(QStringLiteral("请选择供货方。"), QStringLiteral("edtCustomName"));
        if (blank(type))
            return fail(QStringLiteral("请选择入库类型。"), QStringLiteral("cbbType"));
    } else {
        if (blank(type))
            return fail(QStringLiteral("请选择出库类型。"), QStringLiteral("cbbType"));
        if (blank(partnerText))
            return fail(QStringLiteral("请选择提货方。"), QStringLiteral("edtCustomName"));
    }
    if (blank(warehouseText))
        return fail(receipt ? QStringLiteral("请选择收货仓。") : QStringLiteral("请选择发货仓。"), QStringLiteral("cbbStock"));
    if (!LinesComplete(rows))
        return fail(QStringLiteral("表格中的货品资料填写不完整。如：数量、单价等货品信息"), QStringLiteral("strGrid"));
    return {};
}

std::optional<ProductInfo> FindProduct(Tdm &dm, const QString &code, bool caseInsensitive)
{
    auto r = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode=:sCode"), {{QStringLiteral(":sCode"), code.trimmed()}});
    if (r.isEmpty() && caseInsensitive)
        r = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo WHERE UPPER(SpCode)=UPPER(:sCode) ORDER BY SpCode"),
                    {{QStringLiteral(":sCode"), code.trimmed()}});
    if (r.isEmpty())
        return std::nullopt;
    return productFrom(r.first());
}

BillQuery ProductGridSearchQuery(const SqlDialect &d, const QString &text)
{
    const QString t = text.trimmed();
    BillQuery q;
    // Any case and the text taken literally on both engines; the code
    // matches whatever its case.
    q.sql = QStringLiteral("SELECT * FROM ZLSpInfo WHERE ") + ContainsCondition(d, QStringLiteral("IMCode"), QStringLiteral(":sKey1"))
        + QStringLiteral(" OR ") + ContainsCondition(d, QStringLiteral("SpName"), QStringLiteral(":sKey2")) + QStringLiteral(" OR ")
        + ContainsCondition(d, QStringLiteral("SpKg"), QStringLiteral(":sKey3"))
        + QStringLiteral(" OR UPPER(SpCode) = UPPER(:sCode)");
    const QString pattern = ContainsPattern(t);
    q.params = {{QStringLiteral(":sKey1"), pattern},
                {QStringLiteral(":sKey2"), pattern},
                {QStringLiteral(":sKey3"), pattern},
                {QStringLiteral(":sCode"), t}};
    return q;
}

QList<ProductInfo> FindProductsByBarcode(Tdm &dm, const QString &barcode)
{
    QList<ProductInfo> out;
    const auto r = dm.rows(QStringLiteral("SELECT * FROM ZLSpInfo WHERE SpSn=:sSN"), {{QStringLiteral(":sSN"), barcode.trimmed()}});
    for (const auto &row : r)
        out << productFrom(row);
    return out;
}

std::optional<Money> ModePrice(Tdm &dm, const ProductInfo &p, const QString &mode, int warehouseId)
{
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("ST") || m == QLatin1String("DB"))
        return dm.vars().IfCosPrice ? dm.GetCosPrice(p.code, warehouseId) : p.price;
    if (m == QLatin1String("SX"))
        return dm.vars().OutPrice ? dm.GetCosPrice(p.code, warehouseId) : p.outPrice;
    return std::nullopt;
}

SxchStore::SxchStore(Tdm &dm) : m_dm(dm) {}

void SxchStore::writeHeader(const SxchHeader &h, const QString &code, bool insert)
{
    const auto &d = m_dm.dialect();
    const QVariant now = d.dateTimeValue(QDateTime::currentDateTime());
    SqlParams p = {
        {QStringLiteral(":sCode"), code},
        {QStringLiteral(":iType"), h.billType},
        {QStringLiteral(":dDate"), d.dateValue(h.date)},
        {QStringLiteral(":sMan"), h.sxMan.trimmed()},
        {QStringLiteral(":sInOut"), h.inOutType.trimmed()},
        {QStringLiteral(":sUnitCode"), h.unitCode.trimmed()},
        {QStringLiteral(":sUnit"), h.theUnit.trimmed()},
        {QStringLiteral(":sAddr"), h.unitAddr.trimmed()},
        {QStringLiteral(":sPhone"), h.unitPhone.trimmed()},
        {QStringLiteral(":sLink"), h.unitMan.trimmed()},
        {QStringLiteral(":iCK"), h.ckId},
        {QStringLiteral(":sNote"), h.sxNote.trimmed()},
        {QStringLiteral(":dLast"), now},
    };
    if (insert) {
        p << qMakePair(QStringLiteral(":sOper"), QVariant(m_dm.vars().CurUserName.trimmed()))
          << qMakePair(QStringLiteral(":dInput"), now) << qMakePair(QStringLiteral(":bSH"), d.boolValue(false));
        m_dm.exec(QStringLiteral(
                      "INSERT INTO SXCH (BillCode, BillType, dDate, SXMan, InOutType, UnitCode, TheUnit, UnitAddr, UnitPhone, "
                      "UnitMan, CKID, SxNote, LastDate, OperMan, InputDate, IsSH, BillMoney, BillQty) VALUES (:sCode, :iType, "
                      ":dDate, :sMan, :sInOut, :sUnitCode, :sUnit, :sAddr, :sPhone, :sLink, :iCK, :sNote, :dLast, :sOper, "
                      ":dInput, :bSH, 0, 0)"),
                  p);
    } else {
        p << qMakePair(QStringLiteral(":sOld"), QVariant(h.billCode.trimmed()));
        const int n = m_dm.execCount(
            QStringLiteral("UPDATE SXCH SET BillCode=:sCode, BillType=:iType, dDate=:dDate, SXMan=:sMan, InOutType=:sInOut, "
                           "UnitCode=:sUnitCode, TheUnit=:sUnit, UnitAddr=:sAddr, UnitPhone=:sPhone, UnitMan=:sLink, "
                           "CKID=:iCK, SxNote=:sNote, LastDate=:dLast WHERE BillCode=:sOld"),
            p);
        if (n == 0)
            throw DbError(QStringLiteral("单据 %1 不存在或已被删除。").arg(h.billCode.trimmed()));
    }
}

void SxchStore::writeLines(const QString &code, const QList<BillRow> &rows, bool upsert)
{
    const auto &d = m_dm.dialect();
    for (const BillRow &r : rows) {
        if (blank(r.code) || blank(r.amount))
            continue;
        bool okSh = false;
        const int sh = r.sh.trimmed().toInt(&okSh);
        if (!okSh)
            throw DbError(QStringLiteral("序号不是整数：") + r.sh);
        const auto money = [](const QString &t, const char *what) {
            bool ok = false;
            Money m = Money::fromString(t.trimmed(), &ok);
            if (!ok)
                throw DbError(QStringLiteral("%1不是有效的数字：%2").arg(QString::fromUtf8(what), t.trimmed()));
            return m;
        };
        const SqlParams p = {
            {QStringLiteral(":sCode"), code},
            {QStringLiteral(":iSH"), sh},
            {QStringLiteral(":sSp"), r.code.trimmed()},
            {QStringLiteral(":sName"), r.name.trimmed()},
            {QStringLiteral(":sKg"), r.kg.trimmed()},
            {QStringLiteral(":sDw"), r.dw.trimmed()},
            {QStringLiteral(":nQty"), d.moneyValue(money(r.qty, "数量"))},
            {QStringLiteral(":nPrice"), d.moneyValue(money(r.price, "单价"))},
            {QStringLiteral(":nMoney"), d.moneyValue(money(r.amount, "金额"))},
            {QStringLiteral(":sNote"), r.note.trimmed()},
        };
        if (upsert) {
            const int n = m_dm.execCount(
                QStringLiteral("UPDATE SXCH_2 SET SpCode=:sSp, SpName=:sName, SpKg=:sKg, SpDw=:sDw, SpQty=:nQty, "
                               "SpPrice=:nPrice, SpMoney=:nMoney, SpNote=:sNote WHERE BillCode=:sCode AND SH=:iSH"),
                p);
            if (n > 0)
                continue;
        }
        m_dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, "
                                 "SpNote) VALUES (:sCode, :iSH, :sSp, :sName, :sKg, :sDw, :nQty, :nPrice, :nMoney, :sNote)"),
                  p);
    }
}

namespace {
// Header totals from the stored lines, exact to four decimals.
void refreshTotals(Tdm &dm, const QString &code)
{
    dm.exec(QStringLiteral("UPDATE SXCH SET BillQty=COALESCE((SELECT SUM(SpQty) FROM SXCH_2 WHERE SXCH_2.BillCode=SXCH.BillCode),0), "
                           "BillMoney=COALESCE((SELECT SUM(SpMoney) FROM SXCH_2 WHERE SXCH_2.BillCode=SXCH.BillCode),0) "
                           "WHERE BillCode=:sCode"),
            {{QStringLiteral(":sCode"), code}});
}
} // namespace

QString SxchStore::insertBill(const SxchHeader &h, const QList<BillRow> &rows)
{
    const QString prefix = SxchPrefix(h.billType);
    for (int attempt = 0;; ++attempt) {
        const QString code = m_dm.GetBillCode(QStringLiteral("SXCH"), QStringLiteral("BillCode"), prefix).trimmed();
        if (onNumberFetched)
            onNumberFetched(code);
        try {
            DbTransaction t(m_dm);
            writeHeader(h, code, true);
            writeLines(code, rows, false);
            refreshTotals(m_dm, code);
            t.commit();
            return code;
        } catch (const DbError &e) {
            // Another workstation stored a bill with this number since it was
            // fetched: take the next one.
            if ((!e.uniqueViolation && !e.retryable) || attempt >= 20)
                throw;
        }
    }
}

void SxchStore::updateBill(const QString &storedCode, const SxchHeader &h, const QList<BillRow> &rows)
{
    SxchHeader copy = h;
    copy.billCode = storedCode;
    const QString code = storedCode.trimmed();
    DbTransaction t(m_dm);
    const QVariant sh = m_dm.scalar(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode=:sCode"), {{QStringLiteral(":sCode"), code}});
    if (sh.isValid() && sh.toBool())
        throw DbError(QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
    writeHeader(copy, code, false);
    writeLines(code, rows, true);
    refreshTotals(m_dm, code);
    t.commit();
}

std::optional<LoadedBill> SxchStore::loadBill(const QString &billCode)
{
    const auto head = m_dm.rows(QStringLiteral("SELECT * FROM SXCH WHERE BillCode=:sCode"),
                                {{QStringLiteral(":sCode"), billCode.trimmed()}});
    if (head.isEmpty())
        return std::nullopt;
    LoadedBill b;
    b.header = head.first();
    const auto lines = m_dm.rows(QStringLiteral("SELECT * FROM SXCH_2 WHERE BillCode=:sCode ORDER BY SH ASC"),
                                 {{QStringLiteral(":sCode"), billCode.trimmed()}});
    const RuntimeVars &v = m_dm.vars();
    for (const auto &l : lines) {
        BillRow r;
        r.sh = QString::number(l.value(QStringLiteral("sh")).toInt());
        r.code = l.value(QStringLiteral("spcode")).toString().trimmed();
        r.name = l.value(QStringLiteral("spname")).toString().trimmed();
        r.kg = l.value(QStringLiteral("spkg")).toString().trimmed();
        r.dw = l.value(QStringLiteral("spdw")).toString().trimmed();
        r.qty = Money::fromVariant(l.value(QStringLiteral("spqty"))).format(v.CountSet);
        r.price = Money::fromVariant(l.value(QStringLiteral("spprice"))).format(v.PriceSet);
        r.amount = Money::fromVariant(l.value(QStringLiteral("spmoney"))).format(v.MoneySet);
        r.note = l.value(QStringLiteral("spnote")).toString().trimmed();
        b.lines << r;
    }
    return b;
}

namespace {
bool billApproved(Tdm &dm, const QString &code)
{
    const QVariant sh = dm.scalar(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode=:sCode"), {{QStringLiteral(":sCode"), code}});
    return sh.isValid() && sh.toBool();
}
} // namespace

void SxchStore::deleteBill(const QString &billCode)
{
    DbTransaction t(m_dm);
    // Checked inside the transaction: the bill may have been approved on
    // another workstation since the list was loaded.
    if (billApproved(m_dm, billCode.trimmed()))
        throw DbError(QStringLiteral("单据已审核不能删除，请去审后再删除。"));
    m_dm.exec(QStringLiteral("DELETE FROM SXCH_2 WHERE BillCode=:sCode"), {{QStringLiteral(":sCode"), billCode.trimmed()}});
    m_dm.exec(QStringLiteral("DELETE FROM SXCH WHERE BillCode=:sCode"), {{QStringLiteral(":sCode"), billCode.trimmed()}});
    t.commit();
}

void SxchStore::deleteLine(const QString &table, const QString &billCode, int sh)
{
    static const QStringList lineTables = {QStringLiteral("SXCH_2"), QStringLiteral("KCPD_2"), QStringLiteral("CKDB_2")};
    QString t;
    for (const QString &name : lineTables)
        if (name.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            t = name;
    if (t.isEmpty())
        throw DbError(QStringLiteral("未知的明细表：") + table);
    const QString code = billCode.trimmed();
    if (t != QLatin1String("SXCH_2")) {
        m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode AND SH=:iSH").arg(t),
                  {{QStringLiteral(":sCode"), code}, {QStringLiteral(":iSH"), sh}});
        return;
    }
    // A stored receipt or issue keeps its totals equal to its lines, and the
    // lines of an approved bill (posted to stock) stay as they are.
    DbTransaction tr(m_dm);
    if (billApproved(m_dm, code))
        throw DbError(QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
    m_dm.exec(QStringLiteral("DELETE FROM SXCH_2 WHERE BillCode=:sCode AND SH=:iSH"),
              {{QStringLiteral(":sCode"), code}, {QStringLiteral(":iSH"), sh}});
    refreshTotals(m_dm, code);
    tr.commit();
}
