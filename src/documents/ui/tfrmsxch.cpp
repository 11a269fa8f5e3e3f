/*
 * Issue bill list: the shared list with kind 1, opening issue bill editors.
 */
#include "tfrmsxch.h"
#include "tfrmsxchbill.h"

TfrmSXCH::TfrmSXCH(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmSxchListBase(dm, host, 1, parent) {}

TfrmBaseBillInput *TfrmSXCH::createEditor()
{
    return new TfrmSXCHBill(dm(), this);
}
