#include "tfrmsxchbill.h"
#include "billprinting.h"

TfrmSXCHBill::TfrmSXCHBill(Tdm &dm, QWidget *parent) : TfrmSxchBillBase(dm, 1, parent)
{
    setObjectName(QStringLiteral("frmSXCHBill"));
    setWindowTitle(QStringLiteral("出库单"));
}

void TfrmSXCHBill::printStoredBill(const QString &billCode)
{
    PrintIssueBill(dm(), this, billCode);
}
