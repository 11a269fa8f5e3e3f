/*
 * Sets up the stocktake-detail report with handler, product code, name and specification, category
 * and warehouse filters and the state choice, starting at approved bills. ViewRecord opens the
 * current row's stocktake bill read-only, found by its BillCode.
 */
#include "tfrmkcpddetail.h"
#include "billviewers.h"

#include "foundation/prompter.h"

TfrmKCPDDetail::TfrmKCPDDetail(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmReportBase(dm, host, ReportId::StocktakeDetail, parent)
{
    setModuleName(QStringLiteral("mmKCPDDetail"));
    m_warnOnError = true;
    cbbMan = addHandlerFilter(QStringLiteral("经手人"), &chkMan);
    cbbSpCode =
        addProductFilter(FilterRole::ProductCode, "chkSpCode", QStringLiteral("商品编码"), "cbbSpCode", &chkSpCode);
    cbbSpName =
        addProductFilter(FilterRole::ProductName, "chkSpName", QStringLiteral("商品名称"), "cbbSpName", &chkSpName);
    cbbkg = addProductFilter(FilterRole::ProductSpec, "chkKg", QStringLiteral("商品规格"), "cbbkg", &chkKg);
    cbbClass = addCategoryFilter(&chkClass);
    // The warehouse list is refilled each time the screen is shown, and the current choice is
    // kept.
    cbbCK = addWarehouseFilter(QStringLiteral("仓库"), &chkCK);
    addStateChoice(BillStateFilter::Approved);
}

void TfrmKCPDDetail::ViewRecord()
{
    const int row = currentRow();
    // currentRow is -1 when the set is closed or empty; then only the warning is shown.
    if (row < 0) {
        ShowWarning(QStringLiteral("当前没有库存盘点单据。"), CaptionWarning);
        return;
    }
    // The trimmed BillCode of the current row selects the stocktake bill to open.
    OpenBillReadOnly(BillStocktake, dm(), this, dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}
