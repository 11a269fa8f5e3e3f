#include "billstore.h"
#include "foundation/columnwidths.h"
#include "foundation/textsearch.h"
#include "foundation/moneyops.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"
#include "foundation/tdm.h"

#include <QDateTime>

namespace {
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

const QString TextApprovedNoEdit = QStringLiteral("已审核的单据不能修改，请去审后再修改。");
const QString TextApprovedNoDelete = QStringLiteral("单据已审核不能删除，请去审后再删除。");
} // namespace

QString SxchPrefix(int billType)
{
    return billType == BillReceipt ? QStringLiteral("RK.") : QStringLiteral("CK.");
}

QList<BillLine> ReadSxchLines(Tdm &dm, const QString &billCode)
{
    QList<BillLine> out;
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM SXCH_2 WHERE BillCode=:sCode ORDER BY SH ASC"),
                              {{QStringLiteral(":sCode"), billCode.trimmed()}});
    for (const auto &l : rows) {
        BillLine b;
        b.sh = l.value(QStringLiteral("sh")).toInt();
        b.code = l.value(QStringLiteral("spcode")).toString().trimmed();
        b.name = l.value(QStringLiteral("spname")).toString().trimmed();
        b.kg = l.value(QStringLiteral("spkg")).toString().trimmed();
        b.dw = l.value(QStringLiteral("spdw")).toString().trimmed();
        b.qty = Money::fromVariant(l.value(QStringLiteral("spqty")));
        b.price = Money::fromVariant(l.value(QStringLiteral("spprice")));
        b.amount = Money::fromVariant(l.value(QStringLiteral("spmoney")));
        b.note = l.value(QStringLiteral("spnote")).toString().trimmed();
        b.color = l.value(QStringLiteral("spcolor")).toString().trimmed();
        b.discount = l.value(QStringLiteral("jk")).toInt();
        b.discountPrice = Money::fromVariant(l.value(QStringLiteral("jkprice")));
        out << b;
    }
    return out;
}

std::optional<ProductInfo> FindProduct(Tdm &dm, const QString &code, bool caseInsensitive)
{
    auto r = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode=:sCode"),
                     {{QStringLiteral(":sCode"), code.trimmed()}});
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
    q.sql = QStringLiteral("SELECT * FROM ZLSpInfo WHERE ")
            + ContainsCondition(d, QStringLiteral("IMCode"), QStringLiteral(":sKey1")) + QStringLiteral(" OR ")
            + ContainsCondition(d, QStringLiteral("SpName"), QStringLiteral(":sKey2")) + QStringLiteral(" OR ")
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
    const auto r = dm.rows(QStringLiteral("SELECT * FROM ZLSpInfo WHERE SpSn=:sSN"),
                           {{QStringLiteral(":sSN"), barcode.trimmed()}});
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

QString NotAProductText(const QString &sh, const QString &code)
{
    return QStringLiteral("第%1行的货品编码“%2”在货品资料中不存在，不能保存。请重新选择该行的货品。")
        .arg(sh.trimmed(), code.trimmed());
}

QString NotAWarehouseText(const QString &field, const QString &shown)
{
    return QStringLiteral("“%1”中的仓库“%2”在仓库资料中不存在，不能保存。请重新选择仓库。")
        .arg(field.trimmed(), shown.trimmed());
}

QSet<QString> CodesWithoutProduct(Tdm &dm, const QStringList &codes)
{
    QSet<QString> missing;
    QSet<QString> seen;
    for (const QString &c : codes) {
        const QString code = c.trimmed();
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        if (!dm.exists(QStringLiteral("SELECT SpCode FROM ZlSpInfo WHERE SpCode=:sCode"),
                       {{QStringLiteral(":sCode"), code}}))
            missing.insert(code);
    }
    return missing;
}

bool WarehouseExists(Tdm &dm, int id)
{
    return dm.exists(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
}

QString WarehouseFieldName(BillKind kind, bool source)
{
    switch (kind) {
    case BillReceipt: return QStringLiteral("收货仓");
    case BillIssue: return QStringLiteral("发货仓");
    case BillStocktake: return QStringLiteral("盘点仓库");
    case BillTransfer: break;
    }
    return source ? QStringLiteral("调出仓库") : QStringLiteral("调入仓库");
}

void CheckBillMasters(Tdm &dm, const BillHeader &h, const QList<BillLine> &lines)
{
    QList<QPair<int, QString>> warehouses;
    if (h.kind == BillTransfer)
        warehouses = {{h.inCk, WarehouseFieldName(h.kind)}, {h.outCk, WarehouseFieldName(h.kind, true)}};
    else
        warehouses = {{h.ckId, WarehouseFieldName(h.kind)}};
    for (const auto &w : warehouses) {
        if (!WarehouseExists(dm, w.first))
            throw DbError(NotAWarehouseText(w.second, QString::number(w.first)));
    }
    QStringList codes;
    for (const BillLine &l : lines)
        if (l.isLine())
            codes << l.code;
    const QSet<QString> missing = CodesWithoutProduct(dm, codes);
    for (const BillLine &l : lines) {
        if (l.isLine() && missing.contains(l.code.trimmed()))
            throw DbError(NotAProductText(QString::number(l.sh), l.code));
    }
}

void CheckBillTextWidths(const BillHeader &h, const QList<BillLine> &lines)
{
    QString table, lineTable;
    QList<TextFieldValue> head{{QStringLiteral("BillCode"), h.billCode.trimmed(), QStringLiteral("单据编号")}};
    const QString man = QStringLiteral("经手人");
    const QString remark = QStringLiteral("摘要说明");
    switch (h.kind) {
    case BillReceipt:
    case BillIssue: {
        const bool receipt = h.kind == BillReceipt;
        const QString partner = receipt ? QStringLiteral("供货方") : QStringLiteral("提货方");
        table = QStringLiteral("SXCH");
        head << TextFieldValue{QStringLiteral("SXMan"), h.man.trimmed(), man}
             << TextFieldValue{QStringLiteral("InOutType"), h.inOutType.trimmed(),
                               receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型")}
             << TextFieldValue{QStringLiteral("UnitCode"), h.unitCode.trimmed(), partner}
             << TextFieldValue{QStringLiteral("TheUnit"), h.theUnit.trimmed(), partner}
             << TextFieldValue{QStringLiteral("UnitAddr"), h.unitAddr.trimmed(), partner + QStringLiteral("地址")}
             << TextFieldValue{QStringLiteral("UnitPhone"), h.unitPhone.trimmed(), partner + QStringLiteral("电话")}
             << TextFieldValue{QStringLiteral("UnitMan"), h.unitMan.trimmed(), partner + QStringLiteral("联系人")}
             << TextFieldValue{QStringLiteral("SxNote"), h.note.trimmed(), remark};
        break;
    }
    case BillStocktake:
        table = QStringLiteral("KCPD");
        head << TextFieldValue{QStringLiteral("PDMan"), h.man.trimmed(), man}
             << TextFieldValue{QStringLiteral("PDNote"), h.note.trimmed(), QStringLiteral("其它备注")}
             << TextFieldValue{QStringLiteral("PDRemark"), h.remark.trimmed(), remark};
        break;
    case BillTransfer:
        table = QStringLiteral("CKDB");
        head << TextFieldValue{QStringLiteral("DBMan"), h.man.trimmed(), man}
             << TextFieldValue{QStringLiteral("DBNote"), h.note.trimmed(), remark}
             << TextFieldValue{QStringLiteral("InCKName"), h.inCkName.trimmed(), WarehouseFieldName(h.kind)}
             << TextFieldValue{QStringLiteral("OutCKName"), h.outCkName.trimmed(), WarehouseFieldName(h.kind, true)};
        break;
    }
    CheckFieldWidths(table, head);
    lineTable = table + QStringLiteral("_2");
    for (const BillLine &l : lines) {
        if (!l.isLine())
            continue;
        const QString message =
            TooLongFieldMessage(lineTable, {{QStringLiteral("SpCode"), l.code.trimmed(), QStringLiteral("货品编码")},
                                            {QStringLiteral("SpName"), l.name.trimmed(), QStringLiteral("货品名称")},
                                            {QStringLiteral("SpKg"), l.kg.trimmed(), QStringLiteral("规格型号")},
                                            {QStringLiteral("SpDw"), l.dw.trimmed(), QStringLiteral("单位")},
                                            {QStringLiteral("SpNote"), l.note.trimmed(), QStringLiteral("备注")}});
        if (!message.isEmpty())
            throw DbError(QStringLiteral("第%1行").arg(l.sh) + message);
    }
}

SxchStore::SxchStore(Tdm &dm) : m_dm(dm) {}

void SxchStore::writeHeader(const BillHeader &h, const QString &code, bool insert)
{
    const auto &d = m_dm.dialect();
    const QVariant now = d.dateTimeValue(QDateTime::currentDateTime());
    SqlParams p = {
        {QStringLiteral(":sCode"), code},
        {QStringLiteral(":iType"), h.kind == BillIssue ? int(BillIssue) : int(BillReceipt)},
        {QStringLiteral(":dDate"), d.dateValue(h.date)},
        {QStringLiteral(":sMan"), h.man.trimmed()},
        {QStringLiteral(":sInOut"), h.inOutType.trimmed()},
        {QStringLiteral(":sUnitCode"), h.unitCode.trimmed()},
        {QStringLiteral(":sUnit"), h.theUnit.trimmed()},
        {QStringLiteral(":sAddr"), h.unitAddr.trimmed()},
        {QStringLiteral(":sPhone"), h.unitPhone.trimmed()},
        {QStringLiteral(":sLink"), h.unitMan.trimmed()},
        {QStringLiteral(":iCK"), h.ckId},
        {QStringLiteral(":sNote"), h.note.trimmed()},
        {QStringLiteral(":dLast"), now},
    };
    if (insert) {
        p << qMakePair(QStringLiteral(":sOper"), QVariant(m_dm.vars().CurUserName.trimmed()))
          << qMakePair(QStringLiteral(":dInput"), now) << qMakePair(QStringLiteral(":bSH"), d.boolValue(false));
        m_dm.exec(
            QStringLiteral(
                "INSERT INTO SXCH (BillCode, BillType, dDate, SXMan, InOutType, UnitCode, TheUnit, UnitAddr, "
                "UnitPhone, "
                "UnitMan, CKID, SxNote, LastDate, OperMan, InputDate, IsSH, BillMoney, BillQty) VALUES (:sCode, "
                ":iType, "
                ":dDate, :sMan, :sInOut, :sUnitCode, :sUnit, :sAddr, :sPhone, :sLink, :iCK, :sNote, :dLast, :sOper, "
                ":dInput, :bSH, 0, 0)"),
            p);
    } else {
        const int n = m_dm.execCount(
            QStringLiteral("UPDATE SXCH SET BillType=:iType, dDate=:dDate, SXMan=:sMan, InOutType=:sInOut, "
                           "UnitCode=:sUnitCode, TheUnit=:sUnit, UnitAddr=:sAddr, UnitPhone=:sPhone, UnitMan=:sLink, "
                           "CKID=:iCK, SxNote=:sNote, LastDate=:dLast WHERE BillCode=:sCode"),
            p);
        if (n == 0)
            throw DbError(QStringLiteral("单据 %1 不存在或已被删除。").arg(code));
    }
}

void SxchStore::writeLines(const QString &code, const QList<BillLine> &lines, bool upsert)
{
    const auto &d = m_dm.dialect();
    for (const BillLine &l : lines) {
        if (!l.isLine())
            continue;
        const SqlParams p = {
            {QStringLiteral(":sCode"), code},
            {QStringLiteral(":iSH"), l.sh},
            {QStringLiteral(":sSp"), l.code.trimmed()},
            {QStringLiteral(":sName"), l.name.trimmed()},
            {QStringLiteral(":sKg"), l.kg.trimmed()},
            {QStringLiteral(":sDw"), l.dw.trimmed()},
            {QStringLiteral(":nQty"), d.moneyValue(l.qty)},
            {QStringLiteral(":nPrice"), d.moneyValue(l.price)},
            {QStringLiteral(":nMoney"), d.moneyValue(l.amount)},
            {QStringLiteral(":sNote"), l.note.trimmed()},
        };
        if (upsert) {
            const int n = m_dm.execCount(
                QStringLiteral("UPDATE SXCH_2 SET SpCode=:sSp, SpName=:sName, SpKg=:sKg, SpDw=:sDw, SpQty=:nQty, "
                               "SpPrice=:nPrice, SpMoney=:nMoney, SpNote=:sNote WHERE BillCode=:sCode AND SH=:iSH"),
                p);
            if (n > 0)
                continue;
        }
        m_dm.exec(
            QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, "
                           "SpNote) VALUES (:sCode, :iSH, :sSp, :sName, :sKg, :sDw, :nQty, :nPrice, :nMoney, :sNote)"),
            p);
    }
}

namespace {
// Header totals from the stored lines, summed exactly; a sum beyond the
// range of the money type fails the save instead of storing a wrapped value.
void refreshTotals(Tdm &dm, const QString &code)
{
    Money qty, money;
    try {
        for (const BillLine &l : ReadSxchLines(dm, code)) {
            qty = MoneyAdd(qty, l.qty);
            money = MoneyAdd(money, l.amount);
        }
    } catch (const MoneyOverflow &) {
        throw DbError(QStringLiteral("单据的合计数量或合计金额超出了系统能保存的范围。"));
    }
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("UPDATE SXCH SET BillQty=:nQty, BillMoney=:nMoney WHERE BillCode=:sCode"),
            {{QStringLiteral(":nQty"), d.moneyValue(qty)},
             {QStringLiteral(":nMoney"), d.moneyValue(money)},
             {QStringLiteral(":sCode"), code}});
}
} // namespace

bool SxchStore::lockedApproved(const QString &code)
{
    // The same row lock posting takes on the header: an approval on another
    // workstation waits for this transaction, or this one for it.
    const auto r = m_dm.rows(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode=:sCode") + m_dm.dialect().forUpdate(),
                             {{QStringLiteral(":sCode"), code}});
    if (r.isEmpty())
        throw DbError(QStringLiteral("单据 %1 不存在或已被删除。").arg(code));
    return r.first().value(QStringLiteral("issh")).toBool();
}

QString SxchStore::insertBill(const BillHeader &h, const QList<BillLine> &lines)
{
    CheckBillTextWidths(h, lines);
    CheckBillMasters(m_dm, h, lines);
    const QString prefix = SxchPrefix(h.kind);
    for (int attempt = 0;; ++attempt) {
        const QString code = m_dm.GetBillCode(QStringLiteral("SXCH"), QStringLiteral("BillCode"), prefix).trimmed();
        if (onNumberFetched)
            onNumberFetched(code);
        try {
            DbTransaction t(m_dm);
            writeHeader(h, code, true);
            writeLines(code, lines, false);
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

void SxchStore::updateBill(const QString &storedCode, const BillHeader &h, const QList<BillLine> &lines)
{
    const QString code = storedCode.trimmed();
    CheckBillTextWidths(h, lines);
    CheckBillMasters(m_dm, h, lines);
    DbTransaction t(m_dm);
    if (lockedApproved(code))
        throw DbError(TextApprovedNoEdit);
    writeHeader(h, code, false);
    writeLines(code, lines, true);
    refreshTotals(m_dm, code);
    t.commit();
}

std::optional<TypedBill> SxchStore::loadBill(const QString &billCode)
{
    const auto head = m_dm.rows(QStringLiteral("SELECT * FROM SXCH WHERE BillCode=:sCode"),
                                {{QStringLiteral(":sCode"), billCode.trimmed()}});
    if (head.isEmpty())
        return std::nullopt;
    const QVariantMap &r = head.first();
    TypedBill b;
    BillHeader &h = b.header;
    h.billCode = r.value(QStringLiteral("billcode")).toString().trimmed();
    h.kind = r.value(QStringLiteral("billtype")).toInt() == BillIssue ? BillIssue : BillReceipt;
    h.date = VariantDate(r.value(QStringLiteral("ddate")));
    h.man = r.value(QStringLiteral("sxman")).toString().trimmed();
    h.note = r.value(QStringLiteral("sxnote")).toString().trimmed();
    h.ckId = r.value(QStringLiteral("ckid")).toInt();
    h.inOutType = r.value(QStringLiteral("inouttype")).toString().trimmed();
    h.unitCode = r.value(QStringLiteral("unitcode")).toString().trimmed();
    h.theUnit = r.value(QStringLiteral("theunit")).toString().trimmed();
    h.unitAddr = r.value(QStringLiteral("unitaddr")).toString().trimmed();
    h.unitPhone = r.value(QStringLiteral("unitphone")).toString().trimmed();
    h.unitMan = r.value(QStringLiteral("unitman")).toString().trimmed();
    h.billQty = Money::fromVariant(r.value(QStringLiteral("billqty")));
    h.billMoney = Money::fromVariant(r.value(QStringLiteral("billmoney")));
    h.approved = r.value(QStringLiteral("issh")).toBool();
    h.shMan = r.value(QStringLiteral("shman")).toString().trimmed();
    h.operMan = r.value(QStringLiteral("operman")).toString().trimmed();
    h.orderCode = r.value(QStringLiteral("dbillcode")).toString().trimmed();
    h.wlUnit = r.value(QStringLiteral("wlunit")).toString().trimmed();
    h.wlMan = r.value(QStringLiteral("wlman")).toString().trimmed();
    h.wlPhone = r.value(QStringLiteral("wlphone")).toString().trimmed();
    h.wlBillCode = r.value(QStringLiteral("wlbillcode")).toString().trimmed();
    h.wlMoney = Money::fromVariant(r.value(QStringLiteral("wlmoney")));
    b.lines = ReadSxchLines(m_dm, h.billCode);
    return b;
}

std::optional<TypedBill> ReadStockBill(Tdm &dm, BillKind kind, const QString &billCode)
{
    const bool stocktake = kind == BillStocktake;
    if (!stocktake && kind != BillTransfer)
        throw DbError(QStringLiteral("不是库存盘点单或库存调拨单。"));
    const QString code = billCode.trimmed();
    const SqlParams p{{QStringLiteral(":sCode"), code}};
    const auto head = dm.rows(stocktake ? QStringLiteral("SELECT * FROM KCPD WHERE BillCode=:sCode")
                                        : QStringLiteral("SELECT * FROM CKDB WHERE BillCode=:sCode"),
                              p);
    if (head.isEmpty())
        return std::nullopt;
    const QVariantMap &r = head.first();
    TypedBill b;
    BillHeader &h = b.header;
    h.kind = kind;
    h.billCode = r.value(QStringLiteral("billcode")).toString().trimmed();
    h.date = VariantDate(r.value(QStringLiteral("ddate")));
    h.approved = r.value(QStringLiteral("issh")).toBool();
    h.shMan = r.value(QStringLiteral("shman")).toString().trimmed();
    h.operMan = r.value(QStringLiteral("operman")).toString().trimmed();
    if (stocktake) {
        h.man = r.value(QStringLiteral("pdman")).toString().trimmed();
        h.note = r.value(QStringLiteral("pdnote")).toString().trimmed();
        h.remark = r.value(QStringLiteral("pdremark")).toString().trimmed();
        h.ckId = r.value(QStringLiteral("ckid")).toInt();
    } else {
        h.man = r.value(QStringLiteral("dbman")).toString().trimmed();
        h.note = r.value(QStringLiteral("dbnote")).toString().trimmed();
        h.inCk = r.value(QStringLiteral("inck")).toInt();
        h.outCk = r.value(QStringLiteral("outck")).toInt();
        h.inCkName = r.value(QStringLiteral("inckname")).toString().trimmed();
        h.outCkName = r.value(QStringLiteral("outckname")).toString().trimmed();
        h.billQty = Money::fromVariant(r.value(QStringLiteral("billqty")));
        h.billMoney = Money::fromVariant(r.value(QStringLiteral("billmoney")));
    }
    const auto lines = dm.rows(stocktake ? QStringLiteral("SELECT * FROM KCPD_2 WHERE BillCode=:sCode ORDER BY SH ASC")
                                         : QStringLiteral("SELECT * FROM CKDB_2 WHERE BillCode=:sCode ORDER BY SH ASC"),
                               p);
    for (const QVariantMap &l : lines) {
        BillLine x;
        x.sh = l.value(QStringLiteral("sh")).toInt();
        x.code = l.value(QStringLiteral("spcode")).toString().trimmed();
        x.name = l.value(QStringLiteral("spname")).toString().trimmed();
        x.kg = l.value(QStringLiteral("spkg")).toString().trimmed();
        x.dw = l.value(QStringLiteral("spdw")).toString().trimmed();
        x.note = l.value(QStringLiteral("spnote")).toString().trimmed();
        x.color = l.value(QStringLiteral("spcolor")).toString().trimmed();
        x.qty = Money::fromVariant(l.value(QStringLiteral("spqty")));
        if (stocktake) {
            x.countedQty = Money::fromVariant(l.value(QStringLiteral("sppdqty")));
            x.systemQty = Money::fromVariant(l.value(QStringLiteral("spsysqty")));
        } else {
            x.price = Money::fromVariant(l.value(QStringLiteral("spprice")));
            x.amount = Money::fromVariant(l.value(QStringLiteral("spmoney")));
        }
        b.lines << x;
    }
    return b;
}

std::optional<TypedBill> ReadStoredBill(Tdm &dm, const QString &billCode)
{
    if (auto b = SxchStore(dm).loadBill(billCode))
        return b;
    if (auto b = ReadStockBill(dm, BillStocktake, billCode))
        return b;
    return ReadStockBill(dm, BillTransfer, billCode);
}

void SxchStore::deleteBill(const QString &billCode)
{
    const QString code = billCode.trimmed();
    DbTransaction t(m_dm);
    // Checked under the header's lock inside the transaction: the bill may
    // have been approved on another workstation since the list was loaded.
    const auto r = m_dm.rows(QStringLiteral("SELECT IsSH FROM SXCH WHERE BillCode=:sCode") + m_dm.dialect().forUpdate(),
                             {{QStringLiteral(":sCode"), code}});
    if (!r.isEmpty() && r.first().value(QStringLiteral("issh")).toBool())
        throw DbError(TextApprovedNoDelete);
    m_dm.exec(QStringLiteral("DELETE FROM SXCH_2 WHERE BillCode=:sCode"), {{QStringLiteral(":sCode"), code}});
    m_dm.exec(QStringLiteral("DELETE FROM SXCH WHERE BillCode=:sCode"), {{QStringLiteral(":sCode"), code}});
    t.commit();
}

void SxchStore::deleteLine(const QString &table, const QString &billCode, int sh)
{
    static const QStringList lineTables = {QStringLiteral("SXCH_2"), QStringLiteral("KCPD_2"),
                                           QStringLiteral("CKDB_2")};
    QString t;
    for (const QString &name : lineTables)
        if (name.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            t = name;
    if (t.isEmpty())
        throw DbError(QStringLiteral("未知的明细表：") + table);
    const QString code = billCode.trimmed();
    const QString header = t.left(t.size() - 2); // SXCH, KCPD, CKDB
    // The lines of an approved bill (posted to stock) stay as they are; the
    // approval state is read under the header's lock. A stored receipt,
    // issue or transfer keeps its totals equal to its lines.
    DbTransaction tr(m_dm);
    const auto r =
        m_dm.rows(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode=:sCode").arg(header) + m_dm.dialect().forUpdate(),
                  {{QStringLiteral(":sCode"), code}});
    if (!r.isEmpty() && r.first().value(QStringLiteral("issh")).toBool())
        throw DbError(TextApprovedNoEdit);
    m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode AND SH=:iSH").arg(t),
              {{QStringLiteral(":sCode"), code}, {QStringLiteral(":iSH"), sh}});
    if (!r.isEmpty()) {
        if (header == QLatin1String("SXCH"))
            refreshTotals(m_dm, code);
        else if (header == QLatin1String("CKDB"))
            m_dm.exec(QStringLiteral(
                          "UPDATE CKDB SET BillQty=COALESCE((SELECT SUM(SpQty) FROM CKDB_2 WHERE "
                          "CKDB_2.BillCode=CKDB.BillCode),0), "
                          "BillMoney=COALESCE((SELECT SUM(SpMoney) FROM CKDB_2 WHERE CKDB_2.BillCode=CKDB.BillCode),0) "
                          "WHERE BillCode=:sCode"),
                      {{QStringLiteral(":sCode"), code}});
    }
    tr.commit();
}

BillQuery ProductsByBarcodeQuery(const QString &barcode)
{
    return {QStringLiteral("SELECT * FROM ZLSpInfo WHERE SpSn=:sSN"), {{QStringLiteral(":sSN"), barcode}}};
}

std::optional<QVariantMap> SxchListRow(Tdm &dm, const QString &billCode, int billType)
{
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM SXCH WHERE BillCode=:sCode AND BillType=:iType"),
                              {{QStringLiteral(":sCode"), billCode.trimmed()}, {QStringLiteral(":iType"), billType}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool SxchBillPrintable(Tdm &dm, const QString &billCode)
{
    return !dm.rows(QStringLiteral("SELECT a.BillCode FROM SXCH a, ZLCkInfo b WHERE a.CKID=b.ID AND a.BillCode=:sCode"),
                    {{QStringLiteral(":sCode"), billCode.trimmed()}})
                .isEmpty();
}
