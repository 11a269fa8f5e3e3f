#include "tfrmckdb.h"
#include "tfrmckdbbill.h"

// The transfer list; createEditor supplies the transfer editor, parented to the list.
TfrmCKDB::TfrmCKDB(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmStockBillList(dm, host, BillTransfer, parent) {}

TfrmBaseBillInput *TfrmCKDB::createEditor()
{
    return new TfrmCKDBBill(dm(), this);
}
