/*
 * Opens the report output dialog modally for one report kind, passing the same dataset as master
 * and detail.
 */
#include "printbill.h"

#include "tfrmreport.h"

void PrintReport(Tdm &dm, QWidget *parent, TBillType type, const ReportDataset &data, const ReportPeriod &period)
{
    TfrmReport frm(dm, parent);
    frm.FBeginDate = period.beginDate;
    frm.FEndDate = period.endDate;
    frm.FInOutType = period.inOutType;
    frm.ShowReport(type, data, data);
}
