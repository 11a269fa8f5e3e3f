#pragma once
// The menu names of the report screens and the detail screens that a
// statistic opens when a row is drilled into. The statistics themselves are
// made by the registrar (registerreportscreens.h), which stands above them.
#include "reports/reportqueries.h"

#include <QString>

class ScreenHost;
class Tdm;
class TfrmReportBase;

// Main-menu item of a report ("mmDaySaleReport", …); also its page kind.
QString ReportMenuName(ReportId id);
// A new detail screen (issue, receipt, stocktake or transfer lines; not
// shown), or null when the report is not a detail report.
TfrmReportBase *CreateDetailScreen(ReportId id, Tdm &dm, ScreenHost *host);
