#include "tfrmshthbill.h"
#include "billprinting.h"

TfrmSHTHBill::TfrmSHTHBill(Tdm &dm, QWidget *parent) : TfrmSxchBillBase(dm, 2, parent)
{
    setObjectName(QStringLiteral("frmSHTHBill"));
    setWindowTitle(QStringLiteral("入库单"));
}

void TfrmSHTHBill::printStoredBill(const QString &billCode)
{
    PrintReceiptBill(dm(), this, billCode);
}
