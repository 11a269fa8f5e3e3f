#pragma once
// What the report screens call to print. Bills print through the bill
// subsystem (documents/ui/billprinting.h), which reads them as stored.
#include "printing/billreport.h"
#include "printing/reportdataset.h"
#include "printing/tbilltype.h"

class QWidget;
class Tdm;

// The print button of a report screen: the report output screen for the
// report kind, printing the dataset the screen shows (as "主表" and
// "从表") with the reported period and in/out type.
void PrintReport(Tdm &dm, QWidget *parent, TBillType type, const ReportDataset &data,
                 const ReportPeriod &period = ReportPeriod());
