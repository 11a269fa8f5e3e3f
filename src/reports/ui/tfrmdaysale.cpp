/*
 * Daily report: the shared period-sale screen with ReportId::Daily, the handler label "经  手 人" and
 * its own module rights.
 */
#include "tfrmdaysale.h"

TfrmDaySale::TfrmDaySale(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmPeriodSaleBase(dm, host, ReportId::Daily, QStringLiteral("经  手 人"), parent)
{
    setModuleName(QStringLiteral("mmDaySaleReport"));
}
