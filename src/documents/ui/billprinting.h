#pragma once
// Printing of receipt and issue bills from the editors and the lists: the
// report output screen with the receipt printout, and the delivery-note
// screen for issues.
#include <QString>

class QWidget;
class Tdm;

void PrintReceiptBill(Tdm &dm, QWidget *parent, const QString &billCode);
void PrintIssueBill(Tdm &dm, QWidget *parent, const QString &billCode);
