#pragma once
// Adds the menu commands of the report centre to the screen registry and
// creates the report screens (also for the drill-down from a statistic).
class ScreenRegistry;
#include "reports/reportqueries.h"

#include <QString>

class ScreenHost;
class Tdm;
class TfrmReportBase;

void RegisterReportScreens(ScreenRegistry &registry);

// Main-menu item of a report ("mmDaySaleReport", …); also its page kind.
QString ReportMenuName(ReportId id);
// A new screen of the report (not shown).
TfrmReportBase *CreateReportScreen(ReportId id, Tdm &dm, ScreenHost *host);
