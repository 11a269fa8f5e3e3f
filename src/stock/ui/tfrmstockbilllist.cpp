/*
 * Stock bill list. The constructor narrows the kind to transfer or stocktake, sets that kind's
 * header columns, hides the lines grid and runs the first search, so the list is filled as soon as
 * it is built.
 */
#include "tfrmstockbilllist.h"

#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"

TfrmStockBillList::TfrmStockBillList(Tdm &dm, ScreenHost *host, BillKind kind, QWidget *parent)
    : TfrmBillList(dm, host, kind == BillTransfer ? BillTransfer : BillStocktake, parent)
{
    const RuntimeVars &v = dm.vars();
    // kind() is the narrowed kind, so any kind other than transfer takes the stocktake columns.
    // Those use the PD fields. Transfer columns use the DB fields plus both warehouses and the
    // bill totals, formatted by the money and count settings.
    if (this->kind() == BillStocktake) {
        dataSet()->setColumns({
            {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
            {QStringLiteral("dDate"), QStringLiteral("业务日期")},
            {QStringLiteral("PDMan"), QStringLiteral("经手人")},
            {QStringLiteral("PDNote"), QStringLiteral("盘点说明")},
            {QStringLiteral("PDRemark"), QStringLiteral("备注")},
            {QStringLiteral("IsSH"), QStringLiteral("审核状态"), true, QString(), true},
            {QStringLiteral("OperMan"), QStringLiteral("操作员")},
            {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
            {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
            {QStringLiteral("SHMan"), QStringLiteral("审核人")},
            {QStringLiteral("IsPrint"), QStringLiteral("IsPrint"), false},
        });
    } else {
        dataSet()->setColumns({
            {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
            {QStringLiteral("dDate"), QStringLiteral("业务日期")},
            {QStringLiteral("DBMan"), QStringLiteral("经手人")},
            {QStringLiteral("DBNote"), QStringLiteral("调拨说明")},
            {QStringLiteral("IsSH"), QStringLiteral("审核状态"), true, QString(), true},
            {QStringLiteral("OperMan"), QStringLiteral("操作员")},
            {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
            {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
            {QStringLiteral("SHMan"), QStringLiteral("审核人")},
            {QStringLiteral("InCKName"), QStringLiteral("调入仓库")},
            {QStringLiteral("OutCKName"), QStringLiteral("调出仓库")},
            {QStringLiteral("BillMoney"), QStringLiteral("单据金额"), true, v.MoneySet},
            {QStringLiteral("BillQty"), QStringLiteral("单据数量"), true, v.CountSet},
            {QStringLiteral("IsPrint"), QStringLiteral("IsPrint"), false},
            {QStringLiteral("OutCK"), QStringLiteral("OutCK"), false},
            {QStringLiteral("InCK"), QStringLiteral("InCK"), false},
        });
    }
    // These lists show the bill headers only.
    DBGridEh1->hide();

    // The search runs last, after the columns are set, so the first result is shown with them.
    RunSearch();
}

TfrmStockBillList::~TfrmStockBillList() = default;
