#pragma once
// A statistic (per period or per group) with its chart beside the grid and
// the drill-down from a row to the detail report listing the lines behind
// it. The chart follows every build; the toolbar button "图表" and the
// chart's context menu hide and show it.
#include "tfrmreportbase.h"
#include "treportchart.h"

class QAction;
class QMenu;

class TfrmStatisticBase : public TfrmReportBase {
    Q_OBJECT
public:
    TfrmStatisticBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent = nullptr);

    // Opens the detail report of the current row for its period and group
    // (a page of the main window; without one, a window of its own). Returns
    // the detail screen, or null when there is no row.
    TfrmReportBase *DrillDown();

    void setChartVisible(bool visible);
    bool chartVisible() const;

    TReportChart *chtReport;
    QToolButton *btnChart;
    QMenu *PopupMenu;
    QAction *actDrill;

signals:
    void drilledDown(TfrmReportBase *detail);

protected:
    void AfterOpen() override;
    // Fills the chart from the rows of the result set.
    virtual void FillChart() = 0;
    // Time series over every day, month or year of the built period: the
    // column valueField summed over the rows of each (the first column names
    // the period), zero where there are none.
    void FillTimeSeries(const QString &valueField, TReportChart::TimeUnit unit);
    // Bars of the largest groups by valueField; label: the fields joined.
    void FillBars(const QStringList &labelFields, const QString &valueField, int count = 10);
};
