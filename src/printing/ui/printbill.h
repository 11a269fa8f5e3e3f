#pragma once
// What the bill and report screens call to print.
#include "printing/billreport.h"
#include "printing/reportdataset.h"
#include "printing/tbilltype.h"

class QWidget;
class Tdm;

// The print button of a bill editor or bill list: an issue bill (btSXCH)
// opens the delivery-note screen, the other bill kinds (btSXTH receipts,
// btKCPD stocktakes, btCKDB transfers) the report output screen.
void PrintBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode);

// Straight to the print preview of a bill with the template of its kind
// (issues: the first delivery-note template), without the choosing screen.
void PreviewBill(Tdm &dm, QWidget *parent, TBillType type, const QString &billCode);

// The print button of a report screen: the report output screen for the
// report kind, printing the dataset the screen shows (as "主表" and
// "从表") with the reported period and in/out type.
void PrintReport(Tdm &dm, QWidget *parent, TBillType type, const ReportDataset &data,
                 const ReportPeriod &period = ReportPeriod());
