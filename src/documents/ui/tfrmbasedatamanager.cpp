/*
 * Provides the base bill-list screen: a toolbar, a headers grid DBGridMain fed by the dataset
 * m_master, and a context menu mirroring the toolbar. Every toolbar button calls a virtual
 * operation that is empty here and filled in by a bill kind. The body is a horizontal splitter
 * whose vertical splitter holds the grids, so derived screens can insert a side panel at index 0
 * and a second grid below DBGridMain. Changes of the grid's current row are re-emitted as
 * currentBillChanged.
 */
#include "tfrmbasedatamanager.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/listtoolbar.h"
#include "foundation/ui/tdbgrideh.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBaseDataManager::TfrmBaseDataManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseManager(dm, host, parent), m_master(new TGridDataSet(this))
{
    // The layout must exist before buildToolbar, which adds the toolbar to it; that order keeps
    // the toolbar above the body.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    buildToolbar();

    m_body = new QSplitter(Qt::Horizontal, this);
    m_body->setObjectName(QStringLiteral("spBody"));
    m_body->setChildrenCollapsible(false);
    m_grids = new QSplitter(Qt::Vertical, m_body);
    m_grids->setObjectName(QStringLiteral("spGrids"));
    m_grids->setChildrenCollapsible(false);
    DBGridMain = new TDBGridEh(m_grids);
    DBGridMain->setObjectName(QStringLiteral("DBGridMain"));
    DBGridMain->setDataSet(m_master);
    DBGridMain->setFooterVisible(true);
    m_grids->addWidget(DBGridMain);
    m_body->addWidget(m_grids);
    // Only the grids splitter stretches, so a panel a variant inserts later keeps its width.
    m_body->setStretchFactor(m_body->indexOf(m_grids), 1);
    m_layout->addWidget(m_body, 1);
    applyGridFont(DBGridMain);
    setLayoutGrid(DBGridMain);

    // Must follow buildToolbar, because each menu entry refers to a toolbar button that would
    // otherwise still be unset.
    buildPopup();
    DBGridMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBGridMain->viewport()->mapToGlobal(p)); });
    connect(DBGridMain, &TDBGridEh::rowActivated, this, [this] {
        // Activating a row opens the viewer only when the View button is enabled, so a
        // double-click obeys the same gating as the toolbar.
        if (btnView->isEnabled())
            ViewRecord();
    });
    connect(DBGridMain, &TDBGridEh::currentRowChanged, this, &TfrmBaseDataManager::currentBillChanged);
}

TfrmBaseDataManager::~TfrmBaseDataManager() = default;

void TfrmBaseDataManager::buildToolbar()
{
    TListToolBar tools(this, m_layout);
    ttBar = tools.bar();
    btnAdd =
        tools.add("btnAdd", QStringLiteral("   新开单   "), QStringLiteral("打开新增记录窗体"), QStyle::SP_FileIcon);
    btnMod = tools.add("btnMod", QStringLiteral("修改"), QStringLiteral("打开修改当前记录的窗体"),
                       QStyle::SP_FileDialogDetailedView);
    btnDel = tools.add("btnDel", QStringLiteral("删除"), QStringLiteral("删除记录选中的记录"), QStyle::SP_TrashIcon);
    btnView = tools.add("btnView", QStringLiteral("查看"), QStringLiteral("打开查看当前记录的窗体"),
                        QStyle::SP_FileDialogContentsView);
    btnRefresh =
        tools.add("btnRefresh", QStringLiteral("刷新"), QStringLiteral("刷新当前数据列表"), QStyle::SP_BrowserReload);
    btnExcel = tools.add("btnExcel", QStringLiteral("导出"),
                         QStringLiteral("把当前数据列表中的所有记录导出到EXCEL文件"), QStyle::SP_DialogSaveButton);
    btnPrint = tools.add("btnPrint", QStringLiteral("打印"), QStringLiteral("打印当前数据列表中的所有记录"),
                         QStyle::SP_FileDialogStart);
    btnSh =
        tools.add("btnSh", QStringLiteral("审核"), QStringLiteral("过帐(审核)当前记录"), QStyle::SP_DialogApplyButton);
    btnNoSh = tools.add("btnNoSh", QStringLiteral("去审"), QStringLiteral("出帐(去审)当前记录"),
                        QStyle::SP_DialogCancelButton);
    btnClose =
        tools.add("btnClose", QStringLiteral("退出"), QStringLiteral("退出当前窗体"), QStyle::SP_DialogCloseButton);
    ToolButton2 = tools.add("ToolButton2", QStringLiteral("设置"), QString(), QStyle::SP_FileDialogListView);
    ttBar->addSeparator();
    btnFirst =
        tools.add("btnFirst", QStringLiteral("首笔"), QStringLiteral("定位到第一条记录"), QStyle::SP_MediaSkipBackward);
    btnUp = tools.add("btnUp", QStringLiteral("上笔"), QStringLiteral("当前记录的上一条记录"), QStyle::SP_ArrowUp);
    btnNext =
        tools.add("btnNext", QStringLiteral("下笔"), QStringLiteral("当前记录的下一条记录"), QStyle::SP_ArrowDown);
    btnLast =
        tools.add("btnLast", QStringLiteral("尾笔"), QStringLiteral("定位到最后一条记录"), QStyle::SP_MediaSkipForward);

    connect(btnAdd, &QToolButton::clicked, this, [this] { AddRecord(); });
    connect(btnMod, &QToolButton::clicked, this, [this] { EditRecord(); });
    connect(btnDel, &QToolButton::clicked, this, [this] { DelRecord(); });
    connect(btnView, &QToolButton::clicked, this, [this] { ViewRecord(); });
    // Refresh runs inside RunShowingDbError, so a database failure during reload is reported
    // rather than escaping the slot.
    connect(btnRefresh, &QToolButton::clicked, this, [this] { RunShowingDbError([this] { RefreshRecord(); }); });
    // The export is named after the trimmed window title.
    connect(btnExcel, &QToolButton::clicked, this, [this] { ToExcel(DBGridMain, windowTitle().trimmed()); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { PrintRecord(); });
    connect(btnSh, &QToolButton::clicked, this, [this] { ConfirRecord(); });
    connect(btnNoSh, &QToolButton::clicked, this, [this] { CancelRecord(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { CloseScreen(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { SetColumns(DBGridMain); });
    connect(btnFirst, &QToolButton::clicked, this, &TfrmBaseDataManager::First);
    connect(btnUp, &QToolButton::clicked, this, &TfrmBaseDataManager::Prior);
    connect(btnNext, &QToolButton::clicked, this, &TfrmBaseDataManager::Next);
    connect(btnLast, &QToolButton::clicked, this, &TfrmBaseDataManager::Last);
}

void TfrmBaseDataManager::buildPopup()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Each entry routes through popupRun to its toolbar button, so the menu and toolbar share one
    // handler and one enabled state.
    auto item = [this](const char *name, const QString &text, QToolButton *button, const QKeySequence &key = {}) {
        QAction *a = AddPopupItem(this, PopupMenu, text, key, [this, button] { popupRun(button); });
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // Ctrl+A, Ctrl+M, Ctrl+D, Ctrl+S and Ctrl+O are the only shortcuts; the other entries have
    // none.
    N1 = item("N1", QStringLiteral("新增单据"), btnAdd, QKeySequence(Qt::CTRL | Qt::Key_A));
    N2 = item("N2", QStringLiteral("修改单据"), btnMod, QKeySequence(Qt::CTRL | Qt::Key_M));
    N3 = item("N3", QStringLiteral("删除单据"), btnDel, QKeySequence(Qt::CTRL | Qt::Key_D));
    N4 = item("N4", QStringLiteral("查看单据"), btnView);
    N5 = item("N5", QStringLiteral("刷新单据"), btnRefresh);
    PopupMenu->addSeparator();
    N7 = item("N7", QStringLiteral("导出EXCEL文件"), btnExcel);
    N8 = item("N8", QStringLiteral("打印报表"), btnPrint);
    PopupMenu->addSeparator();
    N10 = item("N10", QStringLiteral("定位到首笔单据"), btnFirst);
    N11 = item("N11", QStringLiteral("定位到上笔单据"), btnUp);
    N12 = item("N12", QStringLiteral("定位到下笔单据"), btnNext);
    N13 = item("N13", QStringLiteral("定位到尾笔单据"), btnLast);
    PopupMenu->addSeparator();
    N15 = item("N15", QStringLiteral("审核当前单据"), btnSh, QKeySequence(Qt::CTRL | Qt::Key_S));
    N16 = item("N16", QStringLiteral("去审当前单据"), btnNoSh, QKeySequence(Qt::CTRL | Qt::Key_O));
    PopupMenu->addSeparator();
    N18 = item("N18", QStringLiteral("关闭当前窗口"), btnClose);
}

void TfrmBaseDataManager::popupRun(QToolButton *button)
{
    // A menu entry acts only while its toolbar button is enabled (a button
    // the toolbar moved into its overflow menu still counts).
    if (button->isEnabled())
        button->click();
}

int TfrmBaseDataManager::currentRow() const
{
    // A closed or empty dataset reports -1 even if the grid still holds a row index.
    if (!m_master->isOpen() || m_master->isEmpty())
        return -1;
    return DBGridMain->currentRow();
}

void TfrmBaseDataManager::First()
{
    // The row passed is -1 on a closed or empty list, as for the other three moves.
    MoveGridRow(DBGridMain, m_master, currentRow(), TGridMove::First);
}

void TfrmBaseDataManager::Prior()
{
    MoveGridRow(DBGridMain, m_master, currentRow(), TGridMove::Prior);
}

void TfrmBaseDataManager::Next()
{
    MoveGridRow(DBGridMain, m_master, currentRow(), TGridMove::Next);
}

void TfrmBaseDataManager::Last()
{
    MoveGridRow(DBGridMain, m_master, currentRow(), TGridMove::Last);
}

void TfrmBaseDataManager::FormShow()
{
    // Rights are applied before the stored column layout is restored.
    GateModuleRights(dm(), moduleName(), this);
    RestoreGridLayout();
}
