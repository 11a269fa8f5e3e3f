/*
 * The stocktake bill list, whose editor is a new TfrmKCPDBill on the same data module.
 */
#include "tfrmkcpd.h"
#include "tfrmkcpdbill.h"

TfrmKCPD::TfrmKCPD(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmStockBillList(dm, host, BillStocktake, parent) {}

TfrmBaseBillInput *TfrmKCPD::createEditor()
{
    return new TfrmKCPDBill(dm(), this);
}
