/*
 * Gives statistic screens a chart and a drill-down. The constructor adds a checkable "图表" button
 * tied to setChartVisible and places the chart after the grid in the splitter. It also routes the
 * grid's context menu and row activation to DrillDown. After every open, AfterOpen calls the
 * derived FillChart, which uses FillTimeSeries or FillBars to turn the open result set into chart
 * data. DrillDown asks the free ::DrillDown for the detail report and its criteria, then shows it
 * through the host or in a window of its own.
 */
#include "tfrmstatisticbase.h"
#include "reportscreens.h"
#include "treportchart.h"

#include "foundation/prompter.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tdbgrideh.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

TfrmStatisticBase::TfrmStatisticBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent)
    : TfrmReportBase(dm, host, id, parent)
{
    // The view button is hidden; opening a row goes through DrillDown instead.
    setToolVisible(btnView, false);

    btnChart = new QToolButton(ttBar);
    btnChart->setObjectName(QStringLiteral("btnChart"));
    btnChart->setText(QStringLiteral("图表"));
    btnChart->setToolTip(QStringLiteral("显示或隐藏图表"));
    btnChart->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    btnChart->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnChart->setAutoRaise(true);
    btnChart->setCheckable(true);
    // Starts checked to match the chart, which is visible from creation.
    btnChart->setChecked(true);
    btnChart->setMinimumWidth(52);
    ttBar->addWidget(btnChart);

    chtReport = new TReportChart(gridArea());
    gridArea()->addWidget(chtReport);
    // Index 0 is the grid already in gridArea and index 1 is the chart just added, so the space is
    // split 3:2.
    gridArea()->setStretchFactor(0, 3);
    gridArea()->setStretchFactor(1, 2);
    connect(btnChart, &QToolButton::toggled, this, &TfrmStatisticBase::setChartVisible);
    // The chart's "隐藏图表" goes through setChartVisible so that the button unchecks as well.
    connect(chtReport, &TReportChart::hideRequested, this, [this] { setChartVisible(false); });

    PopupMenu = new QMenu(this);
    actDrill = PopupMenu->addAction(QStringLiteral("查看明细"), this, [this] { DrillDown(); });
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBGrid->viewport()->mapToGlobal(p)); });
    connect(DBGrid, &TDBGridEh::rowActivated, this, [this] { DrillDown(); });
}

void TfrmStatisticBase::setChartVisible(bool visible)
{
    chtReport->setVisible(visible);
    // When called from the chart's menu, unchecking the button emits toggled, which re-enters once
    // and stops here because the states then agree.
    if (btnChart->isChecked() != visible)
        btnChart->setChecked(visible);
}

bool TfrmStatisticBase::chartVisible() const
{
    // Uses isHidden rather than isVisible, so the result reflects the chart's own flag even while
    // the screen is not shown.
    return !chtReport->isHidden();
}

TfrmReportBase *TfrmStatisticBase::DrillDown()
{
    const int row = currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("没有数据可查看。"), CaptionWarning);
        return nullptr;
    }
    ReportId detailId;
    ReportCriteria dc;
    // When ::DrillDown returns false, nothing opens and null is returned without a warning.
    if (!::DrillDown(reportId(), Criteria(), dataSet()->record(row), &detailId, &dc))
        return nullptr;
    TfrmReportBase *detail = nullptr;
    if (host()) {
        bool created = false;
        // created tells whether the factory ran. A new screen gets the criteria inside the
        // factory; a page that already exists gets them below and is refreshed.
        QWidget *page = host()->showPage(ReportMenuName(detailId), [&]() -> QWidget * {
            created = true;
            TfrmReportBase *s = CreateDetailScreen(detailId, host()->dm(), host());
            s->ApplyCriteria(dc);
            return s;
        });
        // qobject_cast yields null if the page is not a TfrmReportBase; then no criteria are
        // applied and null is emitted.
        detail = qobject_cast<TfrmReportBase *>(page);
        if (detail && !created) {
            detail->ApplyCriteria(dc);
            detail->Refresh();
        }
    } else {
        detail = CreateDetailScreen(detailId, dm(), nullptr);
        // Without a host, the detail is a top-level window that deletes itself when closed.
        detail->setAttribute(Qt::WA_DeleteOnClose);
        detail->ApplyCriteria(dc);
        detail->show();
    }
    emit drilledDown(detail);
    return detail;
}

void TfrmStatisticBase::AfterOpen()
{
    FillChart();
}

void TfrmStatisticBase::FillTimeSeries(const QString &valueField, TReportChart::TimeUnit unit)
{
    TGridDataSet *ds = dataSet();
    QMap<QString, double> sums;
    if (ds->isOpen()) {
        // The first column of the report info holds the period. Its trimmed text must equal the
        // chart's unit keys ("yyyy-MM-dd", "yyyy-MM" or the year) for a sum to land, and rows with
        // the same text add up.
        const QString unitField = GetReportInfo(reportId()).columns.first().field;
        for (int r = 0; r < ds->recordCount(); ++r)
            sums[ds->text(r, unitField).trimmed()] += Money::fromVariant(ds->value(r, valueField)).toDouble();
    }
    // The x range comes from the panel's criteria, not from the rows. A three-month period
    // therefore gives three points, with zero for any month without rows.
    const ReportCriteria c = Criteria();
    chtReport->setTimeSeries(windowTitle() + QStringLiteral("（") + valueField + QStringLiteral("）"), unit, c.from,
                             c.to, sums);
}

void TfrmStatisticBase::FillBars(const QStringList &labelFields, const QString &valueField, int count)
{
    TGridDataSet *ds = dataSet();
    QList<QPair<double, QString>> groups;
    if (ds->isOpen()) {
        for (int r = 0; r < ds->recordCount(); ++r) {
            QStringList parts;
            for (const QString &f : labelFields) {
                const QString t = ds->text(r, f).trimmed();
                if (!t.isEmpty())
                    parts << t;
            }
            // Empty label parts are dropped before joining, so a row with only a name has no
            // trailing space; a row with every part empty gets "" and is shown as "（无）".
            groups.append({Money::fromVariant(ds->value(r, valueField)).toDouble(), parts.join(QLatin1Char(' '))});
        }
    }
    // stable_sort, descending, keeps rows with equal amounts in result-set order; only the first
    // count rows (10 by default) are drawn.
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList labels;
    QList<double> values;
    for (int i = 0; i < groups.size() && i < count; ++i) {
        labels << (groups[i].second.isEmpty() ? QStringLiteral("（无）") : groups[i].second);
        values << groups[i].first;
    }
    // The number in the title is the number of bars drawn; for example, 4 rows give "金额最大的4项".
    chtReport->setBars(windowTitle() + QStringLiteral("：金额最大的%1项").arg(labels.size()), labels, values);
}
