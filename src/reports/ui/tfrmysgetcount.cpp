/*
 * Builds the receivables statement screen, filtered by customer and handler. ViewRecord opens the
 * current row's bill read-only, choosing the receipt or issue editor from the row's BillType.
 */
#include "tfrmysgetcount.h"
#include "billviewers.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>

TfrmYsGetCount::TfrmYsGetCount(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmReportBase(dm, host, ReportId::Statement, parent)
{
    setModuleName(QStringLiteral("mmYs"));
    cbbUnit = addPartnerFilter(QStringLiteral("客户名称"), &chkUnit);
    cbbMan = addHandlerFilter(QStringLiteral("经手人"), &chkMan);
}

void TfrmYsGetCount::ViewRecord()
{
    const int row = currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("当前没有客户账款对账单。"), CaptionWarning);
        return;
    }
    // The bill's kind decides the editor (its number's prefix is RK. or CK.).
    const int type = dataSet()->value(row, QStringLiteral("BillType")).toInt();
    // BillType 2 opens the receipt editor; 1 or any other value opens the issue editor.
    OpenBillReadOnly(type == 2 ? BillReceipt : BillIssue, dm(), this,
                     dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}
