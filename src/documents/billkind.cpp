/*
 * Builds the four bill-kind descriptors once and answers lookups on them. sxch builds both receipt
 * and issue from one template: they share their tables and columns, and the receipt flag chooses
 * the texts, number prefix, stock effect and print type. stocktake and transfer are written out as
 * aggregates. kinds() holds the descriptors in a function-local static list, in the order receipt,
 * issue, stocktake, transfer, built on first use. BillKindOf, AllBillKinds and BillKindOfLineTable
 * hand out references or pointers into that list, which is never changed after it is built.
 */
#include "billkind.h"

namespace {
using H = BillHeader;
using L = BillLine;

// Man is both the caption of the handler's box and the label of the handler search field in every
// kind.
const QString Man = QStringLiteral("经手人");
const QString Remark = QStringLiteral("摘要说明");

// Receipts and issues share SXCH / SXCH_2 and differ in BillType.
BillKindDesc sxch(BillKind kind)
{
    // Every text that differs between the two kinds is chosen from this flag. Any kind other than
    // BillReceipt gets the issue texts.
    const bool receipt = kind == BillReceipt;
    const QString partner = receipt ? QStringLiteral("供货方") : QStringLiteral("提货方");
    const QString noRecord = receipt ? QStringLiteral("当前没有入库单记录。") : QStringLiteral("当前没有出库单记录。");
    // This is aggregate initialisation, so the entries must follow BillKindDesc's declaration
    // order. Adding a field there shifts every entry below. Receipts and issues store totals
    // (true) and keep the stored operator on a re-save (false). Their order-number and carrier
    // columns and their discount columns are read but never written. Partner captions are built
    // up, for example "供货方" + "地址". The same noRecord text is used for edit, view and delete.
    BillKindDesc k{kind,
                   receipt ? QStringLiteral("入库单") : QStringLiteral("出库单"),
                   QStringLiteral("SXCH"),
                   QStringLiteral("SXCH_2"),
                   receipt ? QStringLiteral("RK.") : QStringLiteral("CK."),
                   QStringLiteral("BillType"),
                   QStringLiteral("SXMan"),
                   {
                       {QStringLiteral("SXMan"), &H::man, Man},
                       {QStringLiteral("InOutType"), &H::inOutType,
                        receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型")},
                       {QStringLiteral("UnitCode"), &H::unitCode, partner},
                       {QStringLiteral("TheUnit"), &H::theUnit, partner},
                       {QStringLiteral("UnitAddr"), &H::unitAddr, partner + QStringLiteral("地址")},
                       {QStringLiteral("UnitPhone"), &H::unitPhone, partner + QStringLiteral("电话")},
                       {QStringLiteral("UnitMan"), &H::unitMan, partner + QStringLiteral("联系人")},
                       {QStringLiteral("CKID"), &H::ckId, QString()},
                       {QStringLiteral("SxNote"), &H::note, Remark},
                       {QStringLiteral("DBillCode"), &H::orderCode, QString(), false},
                       {QStringLiteral("WLUnit"), &H::wlUnit, QString(), false},
                       {QStringLiteral("WLMan"), &H::wlMan, QString(), false},
                       {QStringLiteral("WLPhone"), &H::wlPhone, QString(), false},
                       {QStringLiteral("WLBillCode"), &H::wlBillCode, QString(), false},
                       {QStringLiteral("WLMoney"), &H::wlMoney, QString(), false},
                   },
                   {
                       {QStringLiteral("SpQty"), &L::qty, QStringLiteral("数量")},
                       {QStringLiteral("SpPrice"), &L::price, QStringLiteral("单价")},
                       {QStringLiteral("SpMoney"), &L::amount, QStringLiteral("金额")},
                       {QStringLiteral("JK"), &L::discount, QString(), false},
                       {QStringLiteral("JKPrice"), &L::discountPrice, QString(), false},
                   },
                   true,
                   false,
                   {{&H::ckId, receipt ? StockEffect::Receive : StockEffect::Remove,
                     receipt ? QStringLiteral("收货仓") : QStringLiteral("发货仓")}},
                   QStringLiteral("已审核的单据不能修改，请去审后再修改。"),
                   QStringLiteral("单据已审核不能删除，请去审后再删除。"),
                   {
                       receipt ? QStringLiteral("当前没有入库单据。") : QStringLiteral("当前没有出库单。"),
                       QStringLiteral("单据已经处于审核状态，不需执行此操作。"),
                       receipt ? QStringLiteral("单据已经处于去审状态，不需执行此操作。")
                               : QStringLiteral("单据已经处于去审核状态，不需执行此操作。"),
                       QStringLiteral("单据去审核成功。"),
                       QStringLiteral("单据去审核失败。"),
                       QStringLiteral("单据尚未保存，不能执行审核操作。"),
                       QStringLiteral("提示："),
                       Outcome::Kind::Warning,
                   },
                   {
                       receipt ? QStringLiteral("frmSXTH") : QStringLiteral("frmSXCH"),
                       receipt ? QStringLiteral("货品入库单据管理") : QStringLiteral("货品出库单据管理"),
                       receipt ? QStringLiteral("mmSXTH") : QStringLiteral("mmSXCH"),
                       noRecord,
                       noRecord,
                       noRecord,
                       receipt ? QStringLiteral("是否真的要删除当前选中的入库单？")
                               : QStringLiteral("是否真的要删除当前选中的出库单？"),
                       QStringLiteral("单据删除失败。错误信息："),
                   },
                   {
                       {QStringLiteral("单据编号"), QStringLiteral("BillCode")},
                       {Man, QStringLiteral("SxMan")},
                       {partner + QStringLiteral("名称"), QStringLiteral("TheUnit")},
                       {partner + QStringLiteral("编码"), QStringLiteral("UnitCode")},
                       {receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型"), QStringLiteral("InOutType")},
                   },
                   receipt ? btSXTH : btSXCH};
    // Returns a copy; kinds() calls this once for each of the two kinds.
    return k;
}

// A stocktake has its own tables, so it has no type column. It stores no totals, but a re-save
// records the operator again. Its single Add move adds each line's difference, kept in SpQty, to
// the warehouse in ckId. Unlike the other kinds, its posting failures are reported as errors.
BillKindDesc stocktake()
{
    return {BillStocktake,
            QStringLiteral("盘点单"),
            QStringLiteral("KCPD"),
            QStringLiteral("KCPD_2"),
            QStringLiteral("PD."),
            QString(),
            QStringLiteral("PDMan"),
            {
                {QStringLiteral("PDMan"), &H::man, Man},
                {QStringLiteral("PDNote"), &H::note, QStringLiteral("其它备注")},
                {QStringLiteral("PDRemark"), &H::remark, Remark},
                {QStringLiteral("CKid"), &H::ckId, QString()},
            },
            {
                // SpQty holds the difference: counted − on record
                {QStringLiteral("SpPDQty"), &L::countedQty, QStringLiteral("实际库存")},
                {QStringLiteral("SpSysQty"), &L::systemQty, QStringLiteral("系统库存")},
                {QStringLiteral("SpQty"), &L::qty, QStringLiteral("损溢数量")},
            },
            false,
            true,
            {{&H::ckId, StockEffect::Add, QStringLiteral("盘点仓库")}},
            QStringLiteral("已审核的单据不能修改，请去审后再修改。"),
            QStringLiteral("已审核的单据不能删除，请去审后再删除。"),
            {
                QStringLiteral("当前没有商品库存盘点单据。"),
                QStringLiteral("单据已经处于审核状态，不需再执行此操作。"),
                QStringLiteral("单据已经处于未审核状态，不需执行此操作。"),
                QStringLiteral("单据去审成功。"),
                QStringLiteral("单据审核失败。"),
                QStringLiteral("本单据尚未保存，不能执行审核操作。"),
                QStringLiteral("错误："),
                Outcome::Kind::Error,
            },
            {
                QStringLiteral("frmKCPD"),
                QStringLiteral("商品库存盘点单管理"),
                QStringLiteral("mmKCPD"),
                QStringLiteral("当前没有库存盘点单记录。"),
                QStringLiteral("当前没有商品库存盘点单记录。"),
                QStringLiteral("当前没有商品库存盘点单记录。"),
                QStringLiteral("是否真的要删除当前选中的商品库存盘点单？"),
                QStringLiteral("单据删除失败。错误信息："),
            },
            {{QStringLiteral("单据编号"), QStringLiteral("BillCode")}, {Man, QStringLiteral("PDMan")}},
            btKCPD};
}

// A transfer stores totals and records the operator again on a re-save. Both warehouses are kept
// as IDs, used by the moves, and as names, which are printed. Each line receives into inCk before
// it removes from outCk, because that is the order of the moves.
BillKindDesc transfer()
{
    return {BillTransfer,
            QStringLiteral("调拨单"),
            QStringLiteral("CKDB"),
            QStringLiteral("CKDB_2"),
            QStringLiteral("DB."),
            QString(),
            QStringLiteral("DBMan"),
            {
                {QStringLiteral("DBMan"), &H::man, Man},
                {QStringLiteral("DBNote"), &H::note, Remark},
                {QStringLiteral("InCK"), &H::inCk, QString()},
                {QStringLiteral("OutCK"), &H::outCk, QString()},
                {QStringLiteral("InCKName"), &H::inCkName, QStringLiteral("调入仓库")},
                {QStringLiteral("OutCKName"), &H::outCkName, QStringLiteral("调出仓库")},
            },
            {
                {QStringLiteral("SpQty"), &L::qty, QStringLiteral("数量")},
                {QStringLiteral("SpPrice"), &L::price, QStringLiteral("单价")},
                {QStringLiteral("SpMoney"), &L::amount, QStringLiteral("金额")},
            },
            true,
            true,
            // the target before the source
            {{&H::inCk, StockEffect::Receive, QStringLiteral("调入仓库")},
             {&H::outCk, StockEffect::Remove, QStringLiteral("调出仓库")}},
            QStringLiteral("已审核单据不能修改，请去审后再修改。"),
            QStringLiteral("已审核的单据不能删除，请去审后再删除。"),
            {
                QStringLiteral("当前没有仓库调拨单据。"),
                QStringLiteral("单据已经处于审核状态，不需再执行此操作。"),
                QStringLiteral("单据已经处于去核状态，不需再执行此操作。"),
                QStringLiteral("单据去核成功。"),
                QStringLiteral("单据去核失败。"),
                QStringLiteral("单据尚未保存，不能执行审核操作。"),
                QStringLiteral("提示："),
                Outcome::Kind::Warning,
            },
            {
                QStringLiteral("frmCKDB"),
                QStringLiteral("仓库调拨单据管理"),
                QStringLiteral("mmCKDB"),
                QStringLiteral("当前没有仓库调拨单记录。"),
                QStringLiteral("当前没有仓库调拨单记录。"),
                QStringLiteral("当前没有仓库调拨记录。"),
                QStringLiteral("是否真的要删除当前选中的仓库调拨？"),
                QStringLiteral("删除失败。错误信息："),
            },
            {{QStringLiteral("单据编号"), QStringLiteral("BillCode")}, {Man, QStringLiteral("DBMan")}},
            btCKDB};
}

// The function-local static is built once on the first call, and C++ makes that first build
// thread-safe. The order matters: AllBillKinds lists receipt first, and BillKindOf falls back on
// index 1, which is the issue descriptor.
const QList<BillKindDesc> &kinds()
{
    static const QList<BillKindDesc> all{sxch(BillReceipt), sxch(BillIssue), stocktake(), transfer()};
    return all;
}
} // namespace

// A linear search over the four descriptors. A value such as 0 or 7 matches none and gets the
// issue descriptor.
const BillKindDesc &BillKindOf(int kind)
{
    for (const BillKindDesc &k : kinds())
        if (k.kind == kind)
            return k;
    return kinds().at(1);
}

// The pointers point into the static list, so they stay valid for the rest of the program.
QList<const BillKindDesc *> AllBillKinds()
{
    QList<const BillKindDesc *> out;
    for (const BillKindDesc &k : kinds())
        out << &k;
    return out;
}

// Only the argument is trimmed, and the match ignores case. Receipt and issue both use SXCH_2, and
// receipt comes first, so " sxch_2" always gives the receipt descriptor.
const BillKindDesc *BillKindOfLineTable(const QString &lineTable)
{
    for (const BillKindDesc &k : kinds())
        if (k.lineTable.compare(lineTable.trimmed(), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}
