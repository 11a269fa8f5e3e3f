/*
 * Issue bill editor: the shared editor set to kind 1 with issue titles.
 */
#include "tfrmsxchbill.h"

TfrmSXCHBill::TfrmSXCHBill(Tdm &dm, QWidget *parent) : TfrmSxchBillBase(dm, 1, parent)
{
    setObjectName(QStringLiteral("frmSXCHBill"));
    setWindowTitle(QStringLiteral("出库单"));
}
