/*
 * Receipt bill editor: the shared editor set to kind 2 with receipt titles.
 */
#include "tfrmshthbill.h"

TfrmSHTHBill::TfrmSHTHBill(Tdm &dm, QWidget *parent) : TfrmSxchBillBase(dm, 2, parent)
{
    setObjectName(QStringLiteral("frmSHTHBill"));
    setWindowTitle(QStringLiteral("入库单"));
}
