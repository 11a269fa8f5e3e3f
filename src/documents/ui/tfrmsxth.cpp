#include "tfrmsxth.h"
#include "tfrmshthbill.h"

TfrmSXTH::TfrmSXTH(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmSxchListBase(dm, host, 2, parent) {}

TfrmBaseBillInput *TfrmSXTH::createEditor()
{
    return new TfrmSHTHBill(dm(), this);
}
