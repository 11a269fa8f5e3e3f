/*
 * Builds the query screen's toolbar and grid, sends each toolbar button to an operation, and loads
 * report statements into the one result set m_ds. A build goes from OpenReport through
 * BuildReportQuery to OpenQuery. OpenQuery closes the set, gives it columns masked by GridColumns,
 * opens it, sums the footer and then calls AfterOpen. View, Export and Print first check hasRows.
 * View, Refresh and Print run inside RunShowingDbError, so a database error is shown rather than
 * escaping. GridDataset copies the shown grid for PrintGrid.
 */
#include "tfrmbasequerymanager.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/listtoolbar.h"
#include "foundation/ui/tdbgrideh.h"
#include "screens/ui/tfrmprocess.h"
#include "printing/ui/printbill.h"

#include <QAction>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// m_ds is parented to the screen, so Qt deletes it along with the screen; the destructor only
// closes it.
TfrmBaseQueryManager::TfrmBaseQueryManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseManager(dm, host, parent), m_ds(new TGridDataSet(this))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // tools is a local builder; only the bar and the buttons it returns are kept in members.
    TListToolBar tools(this, m_layout);
    ttBar = tools.bar();
    btnView =
        tools.add("btnView", QStringLiteral("查看"), QStringLiteral("查看当前记录"), QStyle::SP_FileDialogContentsView);
    btnRefresh =
        tools.add("btnRefresh", QStringLiteral("刷新"), QStringLiteral("重新生成报表"), QStyle::SP_BrowserReload);
    btnExcel = tools.add("btnExcel", QStringLiteral("导出"), QStringLiteral("把报表中的所有记录导出到EXCEL文件"),
                         QStyle::SP_DialogSaveButton);
    btnPrint = tools.add("btnPrint", QStringLiteral("打印"), QStringLiteral("打印报表"), QStyle::SP_FileDialogStart);
    btnClose =
        tools.add("btnClose", QStringLiteral("退出"), QStringLiteral("退出当前窗体"), QStyle::SP_DialogCloseButton);
    ToolButton1 =
        tools.add("ToolButton1", QStringLiteral("设置"), QStringLiteral("设置显示的列"), QStyle::SP_FileDialogListView);

    // m_body is the outer splitter, where a left-panel variant puts its panel at index 0.
    // m_gridArea is nested inside it so a chart can sit beside DBGrid. Panes of m_gridArea may
    // collapse; panes of m_body may not.
    m_body = new QSplitter(Qt::Horizontal, this);
    m_body->setObjectName(QStringLiteral("spBody"));
    m_body->setChildrenCollapsible(false);
    m_gridArea = new QSplitter(Qt::Horizontal, m_body);
    m_gridArea->setObjectName(QStringLiteral("spGrid"));
    m_gridArea->setChildrenCollapsible(true);
    DBGrid = new TDBGridEh(m_gridArea);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSet(m_ds);
    DBGrid->setFooterVisible(true);
    m_gridArea->addWidget(DBGrid);
    m_body->addWidget(m_gridArea);
    // Stretch factor 1 on the grid area lets it take any extra width, while a panel added before
    // it keeps its size.
    m_body->setStretchFactor(m_body->indexOf(m_gridArea), 1);
    m_layout->addWidget(m_body, 1);
    applyGridFont(DBGrid);
    setLayoutGrid(DBGrid);

    connect(btnView, &QToolButton::clicked, this, &TfrmBaseQueryManager::View);
    connect(btnRefresh, &QToolButton::clicked, this, &TfrmBaseQueryManager::Refresh);
    connect(btnExcel, &QToolButton::clicked, this, &TfrmBaseQueryManager::Export);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmBaseQueryManager::Print);
    connect(btnClose, &QToolButton::clicked, this, &TfrmBaseQueryManager::CloseScreen);
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmBaseQueryManager::Settings);
    // Activating a row runs View only while "查看" is enabled and visible, so a report that hides
    // the button also gets no double-click view.
    connect(DBGrid, &TDBGridEh::rowActivated, this, [this] {
        if (btnView->isEnabled() && isToolVisible(btnView))
            View();
    });
}

// The grid layout is saved first, while DBGrid is still the layout grid; only then is the grid
// detached and the set closed.
TfrmBaseQueryManager::~TfrmBaseQueryManager()
{
    // The layout is saved by the list-page base; the result set goes with
    // the page.
    SaveGridLayout();
    setLayoutGrid(nullptr);
    m_ds->close();
}

int TfrmBaseQueryManager::currentRow() const
{
    // Returns -1 when the set is closed or empty, so ViewRecord overrides can test row < 0 instead
    // of trusting the grid's index.
    return hasRows() ? DBGrid->currentRow() : -1;
}

void TfrmBaseQueryManager::setToolVisible(QToolButton *button, bool visible)
{
    // A widget placed in a QToolBar is shown or hidden through its QAction, so the action is
    // searched first. Setting the button's own visibility is the fallback for a button that is not
    // in ttBar.
    for (QAction *a : ttBar->actions()) {
        if (ttBar->widgetForAction(a) == button) {
            a->setVisible(visible);
            return;
        }
    }
    button->setVisible(visible);
}

bool TfrmBaseQueryManager::isToolVisible(QToolButton *button) const
{
    // Mirrors setToolVisible. For a button outside the toolbar, isHidden is tested, so the button
    // counts as visible even while its parent is hidden.
    for (QAction *a : ttBar->actions()) {
        if (ttBar->widgetForAction(a) == button)
            return a->isVisible();
    }
    return !button->isHidden();
}

void TfrmBaseQueryManager::View()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可查看。"), CaptionWarning);
        return;
    }
    RunShowingDbError([this] { ViewRecord(); });
}

void TfrmBaseQueryManager::Refresh()
{
    RunShowingDbError([this] { RefreshRecord(); });
}

void TfrmBaseQueryManager::Export()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可导出。"), CaptionWarning);
        return;
    }
    ToExcel(DBGrid, windowTitle());
}

void TfrmBaseQueryManager::Print()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    RunShowingDbError([this] { PrintRecord(); });
}

void TfrmBaseQueryManager::Settings()
{
    SetColumns(DBGrid);
}

void TfrmBaseQueryManager::FormShow()
{
    // Rights are applied before the first build; an empty module name skips the gating.
    if (!moduleName().isEmpty())
        GateModuleRights(dm(), moduleName(), this);
    InitReport();
}

void TfrmBaseQueryManager::InitReport()
{
    // Both steps share one try, so when RefreshRecord throws, the saved layout is not restored.
    // The error is still shown and the screen stays open.
    try {
        RefreshRecord();
        RestoreGridLayout();
    } catch (const std::exception &e) {
        // For a DbError the engine's message is shown; any other std::exception shows what()
        // decoded as UTF-8.
        const auto *db = dynamic_cast<const DbError *>(&e);
        ShowError(QStringLiteral("初始化失败。") + (db ? db->message() : QString::fromUtf8(e.what())), CaptionError);
    }
}

QList<TGridColumn> TfrmBaseQueryManager::GridColumns(const QList<ReportColumn> &columns) const
{
    const RuntimeVars &v = dm().vars();
    QList<TGridColumn> list;
    for (const auto &c : columns) {
        TGridColumn g;
        g.field = c.field;
        g.title = c.title;
        g.visible = c.visible;
        // Quantity, Price and Money take the mask from the matching runtime setting (CountSet,
        // PriceSet, MoneySet). Check makes a check-box column with no mask, and Plain keeps the
        // column's defaults.
        switch (c.format) {
        case ReportFormat::Quantity: g.mask = v.CountSet; break;
        case ReportFormat::Price: g.mask = v.PriceSet; break;
        case ReportFormat::Money: g.mask = v.MoneySet; break;
        case ReportFormat::Check: g.check = true; break;
        case ReportFormat::Plain: break;
        }
        list << g;
    }
    return list;
}

bool TfrmBaseQueryManager::OpenQuery(const QString &sql, const SqlParams &params, const QList<ReportColumn> &columns,
                                     const QString &footer, const QString &errorText, bool warning)
{
    // The busy notice lasts for the whole call, including the error message boxes.
    BusyScope busy(window(), QStringLiteral("正在获取数据，请稍后....."));
    // The set is closed before the columns change and the statement runs, so a failure leaves an
    // empty grid rather than the previous report's rows.
    m_ds->close();
    try {
        m_ds->setColumns(GridColumns(columns));
        m_ds->open(dm(), sql, params);
    } catch (const DbError &e) {
        m_ds->close();
        if (warning)
            ShowWarning(errorText + e.message(), CaptionWarning);
        else
            ShowError(errorText + e.message(), CaptionError);
        // AfterOpen also runs after a failure, with the set closed, so whatever follows the set
        // sees it empty.
        AfterOpen();
        return false;
    }
    // Footer sums are computed only after a successful open.
    DBGridEhSum(DBGrid, footer, FooterKind::Sum);
    AfterOpen();
    return true;
}

bool TfrmBaseQueryManager::OpenReport(ReportId id, const ReportCriteria &criteria, bool warning)
{
    const ReportInfo &info = GetReportInfo(id);
    // The statement is built for the connected database's dialect; the columns, footer titles and
    // error text come from the report's registered info.
    const ReportQuery q = BuildReportQuery(dm().dialect(), id, criteria);
    return OpenQuery(q.sql, q.params, info.columns, info.footer, info.errorText, warning);
}

ReportDataset TfrmBaseQueryManager::GridDataset() const
{
    ReportDataset ds;
    const QList<int> cols = DBGrid->visibleColumnsInOrder();
    for (int c : cols) {
        ReportDataset::Kind kind = ReportDataset::Kind::Text;
        // A numeric column counts as Decimal unless it is a check column, which is printed as
        // text.
        if (m_ds->isNumericColumn(c) && !m_ds->columns().value(c).check)
            kind = ReportDataset::Kind::Decimal;
        ds.addColumn(m_ds->columnTitle(c), kind);
    }
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        QVariantList row;
        for (int c : cols) {
            const TGridColumn col = m_ds->columns().value(c);
            // Text and check columns carry the grid's display text, and numeric columns carry the
            // raw field value. For example, a check column storing 1 is printed as its display
            // text, not as 1.
            if (col.check || !m_ds->isNumericColumn(c))
                row << m_ds->displayText(r, c);
            else
                row << m_ds->value(r, col.field);
        }
        ds.addRow(row);
    }
    // With no current row (-1), row 0 is passed as current.
    ds.setCurrent(qMax(0, currentRow()));
    return ds;
}

void TfrmBaseQueryManager::PrintGrid(TBillType type, const QDate &begin, const QDate &end, const QString &inOutType)
{
    ReportPeriod period;
    // Both dates are converted with startOfDay, so the end date is midnight at the start of the
    // end day.
    period.beginDate = begin.startOfDay();
    period.endDate = end.startOfDay();
    period.inOutType = inOutType;
    PrintReport(dm(), this, type, GridDataset(), period);
}
