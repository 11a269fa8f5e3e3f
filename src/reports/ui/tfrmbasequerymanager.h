#pragma once
// Query-screen base of every report and stock view: the toolbar ("查看",
// "刷新", "导出", "打印", "退出", "设置"), one read-only grid DBGrid over one
// result set with footer sums and title sort, export, column settings and
// the layout memory. A report supplies its statement (RefreshRecord), its
// printout (PrintRecord) and, where it has one, the opening of the row
// (ViewRecord).
#include "screens/ui/tfrmbasemanager.h"
#include "foundation/datachanges.h"

#include "foundation/griddataset.h"
#include "printing/reportdataset.h"
#include "printing/tbilltype.h"
#include "reports/reportqueries.h"

class QSplitter;
class QToolBar;
class QToolButton;
class QVBoxLayout;

class TfrmBaseQueryManager : public TfrmBaseManager {
    Q_OBJECT
public:
    TfrmBaseQueryManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseQueryManager() override;

    // --- operations of a report (empty in the base) ---------------------------------------
    virtual void ViewRecord() {}
    virtual void RefreshRecord() {}
    virtual void PrintRecord() {}

    // --- what the toolbar does -------------------------------------------------------------
    // "查看" and a double click: ViewRecord, or "没有数据可查看。".
    void View();
    // "刷新": RefreshRecord (a database error escaping it is shown).
    void Refresh();
    // "导出": the grid to a workbook named after the caption, or "没有数据可导出。".
    void Export();
    // "打印": PrintRecord, or "没有数据可打印。".
    void Print();
    // "设置": the column dialog.
    void Settings();

    // The result set and its current row (-1 when none).
    TGridDataSet *dataSet() const { return m_ds; }
    int currentRow() const;
    bool hasRows() const { return m_ds->isOpen() && !m_ds->isEmpty(); }

    // Shows or hides a toolbar button (buttons live in the toolbar as actions).
    void setToolVisible(QToolButton *button, bool visible);
    bool isToolVisible(QToolButton *button) const;

    // The rows the grid shows, in its order, with the shown columns in their
    // order: what is printed.
    ReportDataset GridDataset() const;

    // --- controls (objectName = member name) ---------------------------------------------------
    QToolBar *ttBar;
    QToolButton *btnView, *btnRefresh, *btnExcel, *btnPrint, *btnClose, *ToolButton1;
    TDBGridEh *DBGrid;

protected:
    // Main-menu item whose rights gate the screen's controls (empty: none).
    virtual QString moduleName() const { return QString(); }
    // Stock, bills and master data changed elsewhere concern every report.
    QStringList changeTables() const override { return StockTables(); }
    // First show: rights, then InitReport.
    void FormShow() override;
    // Builds once and restores the grid layout; an error shows
    // "初始化失败。" + message and the screen still opens.
    virtual void InitReport();

    // One build of the result set: busy notice; the set is closed before the
    // statement runs, so a failure leaves the grid empty; columns with the
    // masks of FloatSet; footer sums of the titles in footer (comma list).
    // A database error shows errorText + the engine's text (ShowError, or
    // ShowWarning with warning set). True when the set is open.
    bool OpenQuery(const QString &sql, const SqlParams &params, const QList<ReportColumn> &columns,
                   const QString &footer, const QString &errorText, bool warning = false);
    bool OpenReport(ReportId id, const ReportCriteria &criteria, bool warning = false);
    // Grid columns of report columns, with the masks of the settings.
    QList<TGridColumn> GridColumns(const QList<ReportColumn> &columns) const;

    // Prints the grid's rows with a report kind and the reported period.
    void PrintGrid(TBillType type, const QDate &begin, const QDate &end, const QString &inOutType = QString());

    QVBoxLayout *mainLayout() const { return m_layout; }
    // Left panel (added by a variant at index 0) and the grid area.
    QSplitter *body() const { return m_body; }
    // Horizontal splitter holding DBGrid; a chart may go beside it.
    QSplitter *gridArea() const { return m_gridArea; }

    // Called after every build that opened the result set (charts follow it).
    virtual void AfterOpen() {}

private:
    TGridDataSet *m_ds;
    QVBoxLayout *m_layout;
    QSplitter *m_body;
    QSplitter *m_gridArea;
};
