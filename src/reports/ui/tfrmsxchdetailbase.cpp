/*
 * Holds the code shared by the issue and receipt detail screens, which are told apart by report
 * id. ReceiptDetail selects the receipt module name, filter captions, warning text, bill editor
 * and print kind; every other id selects the issue ones. ViewRecord opens the current row's bill
 * by its BillCode, and PrintRecord prints the grid with the period but no in/out type.
 */
#include "tfrmsxchdetailbase.h"
#include "billviewers.h"

#include "foundation/prompter.h"
#include "foundation/ui/tdbgrideh.h"

TfrmSxchDetailBase::TfrmSxchDetailBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent)
    : TfrmReportBase(dm, host, id, parent)
{
    setModuleName(id == ReportId::ReceiptDetail ? QStringLiteral("mmSXTHDetail") : QStringLiteral("mmSXCHDetail"));
    cbbUnit = addPartnerFilter(isReceipt() ? QStringLiteral("供  货 方") : QStringLiteral("提  货 方"), &chkUnit);
    cbbMan = addHandlerFilter(QStringLiteral("经  手 人"), &chkMan);
    cbbSpCode =
        addProductFilter(FilterRole::ProductCode, "chkSpCode", QStringLiteral("货品编码"), "cbbSpCode", &chkSpCode);
    cbbSpName =
        addProductFilter(FilterRole::ProductName, "chkSpName", QStringLiteral("货品名称"), "cbbSpName", &chkSpName);
    cbbkg = addProductFilter(FilterRole::ProductSpec, "chkKg", QStringLiteral("货品规格"), "cbbkg", &chkKg);
    cbbClass = addCategoryFilter(&chkClass);
    cbbCK = addWarehouseFilter(QStringLiteral("仓库"), &chkCK);
    cbbInOutType = addInOutTypeFilter(isReceipt() ? QStringLiteral("入库类型") : QStringLiteral("出库类型"),
                                      "cbbInOutType", &chkType);
    // The bill-state choice starts at Approved.
    addStateChoice(BillStateFilter::Approved);
}

void TfrmSxchDetailBase::ViewRecord()
{
    const int row = currentRow();
    if (row < 0) {
        ShowWarning(isReceipt() ? QStringLiteral("当前没有入库单明细报表。") : QStringLiteral("当前没有出库明细报表。"),
                    CaptionWarning);
        return;
    }
    // The row's BillCode is trimmed before it is handed to the editor.
    OpenBillReadOnly(isReceipt() ? BillReceipt : BillIssue, dm(), this,
                     dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}

void TfrmSxchDetailBase::PrintRecord()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    const int row = currentRow();
    // If the current row has an empty BillCode, printing does nothing; with no current row (-1) it
    // still prints.
    if (row >= 0 && dataSet()->text(row, QStringLiteral("BillCode")).trimmed().isEmpty())
        return;
    // No in/out type is passed, unlike in TfrmReportBase::PrintRecord.
    PrintGrid(printKind(), beginDate(), endDate());
}
