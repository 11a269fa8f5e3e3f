#include "tfrmsxth.h"
#include "tfrmshthbill.h"

TfrmSXTH::TfrmSXTH(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmSxchListBase(dm, host, 2, parent) {}

TfrmSxchBillBase *TfrmSXTH::createEditor()
{
    return new TfrmSHTHBill(dm(), this);
}
