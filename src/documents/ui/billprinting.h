#pragma once
// Printing of stored bills from the editors and the lists. The bill is read
// as stored (documents/billprint.h) when the printout is made: issues go to
// the delivery-note screen, receipts, stocktakes and transfers to the report
// output screen with the template of their kind.
#include "printing/tbilltype.h"

#include <QString>

class QWidget;
class Tdm;

// The print button of a bill editor or bill list: an issue bill (btSXCH)
// opens the delivery-note screen, the other bill kinds (btSXTH receipts,
// btKCPD stocktakes, btCKDB transfers) the report output screen.
void PrintBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode);

// Straight to the print preview of a bill with the template of its kind
// (issues: the first delivery-note template), without the choosing screen.
void PreviewBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode);
