#include "billprinting.h"

#include "printing/ui/printbill.h"

void PrintReceiptBill(Tdm &dm, QWidget *parent, const QString &billCode)
{
    PrintBill(dm, parent, btSXTH, billCode);
}

void PrintIssueBill(Tdm &dm, QWidget *parent, const QString &billCode)
{
    PrintBill(dm, parent, btSXCH, billCode);
}
