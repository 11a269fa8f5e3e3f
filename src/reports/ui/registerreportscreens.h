#pragma once
// Adds the menu commands of the report centre to the screen registry and
// creates the report screens. The drill-down of a statistic makes its
// detail screen through reportscreens.h, below the statistics.
class ScreenRegistry;
#include "reports/reportqueries.h"
#include "reportscreens.h"

#include <QString>

class ScreenHost;
class Tdm;
class TfrmReportBase;

void RegisterReportScreens(ScreenRegistry &registry);

// A new screen of the report (not shown).
TfrmReportBase *CreateReportScreen(ReportId id, Tdm &dm, ScreenHost *host);
