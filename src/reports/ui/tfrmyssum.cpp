/*
 * Builds the receivables summary screen: it sets its statement, module name and print kind, and
 * hides the view button.
 */
#include "tfrmyssum.h"

TfrmYsSum::TfrmYsSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmReportBase(dm, host, ReportId::Receivables, parent)
{
    setModuleName(QStringLiteral("mmYSSum"));
    setToolVisible(btnView, false);
}
