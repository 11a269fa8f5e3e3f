/*
 * Sets up the transfer-detail report with handler, product code, name and specification filters
 * and the state choice, starting at approved bills. ViewRecord opens the current row's transfer
 * bill read-only, found by its BillCode.
 */
#include "tfrmckdbdetail.h"
#include "billviewers.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>

TfrmCKDBDetail::TfrmCKDBDetail(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmReportBase(dm, host, ReportId::TransferDetail, parent)
{
    setModuleName(QStringLiteral("mmCKDBDetail"));
    m_warnOnError = true;
    cbbMan = addHandlerFilter(QStringLiteral("经手人"), &chkMan);
    cbbSpCode =
        addProductFilter(FilterRole::ProductCode, "chkSpCode", QStringLiteral("商品编码"), "cbbSpCode", &chkSpCode);
    cbbSpName =
        addProductFilter(FilterRole::ProductName, "chkSpName", QStringLiteral("商品名称"), "cbbSpName", &chkSpName);
    cbbkg = addProductFilter(FilterRole::ProductSpec, "chkKg", QStringLiteral("商品规格"), "cbbkg", &chkKg);
    addStateChoice(BillStateFilter::Approved);
}

void TfrmCKDBDetail::ViewRecord()
{
    const int row = currentRow();
    // row is -1 when the set is closed or empty, so the warning appears instead of a lookup with
    // no row.
    if (row < 0) {
        ShowWarning(QStringLiteral("当前没有调拨单据明细报表。"), CaptionWarning);
        return;
    }
    // The code is trimmed so that spaces around the stored BillCode do not reach the bill lookup.
    OpenBillReadOnly(BillTransfer, dm(), this, dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}
