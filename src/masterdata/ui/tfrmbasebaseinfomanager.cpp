/*
 * Builds the common frame of the master-data list pages: a toolbar, a horizontal splitter holding
 * the grid over a TGridDataSet owned by the page, and a context menu that mirrors the toolbar.
 * Toolbar buttons call the page's operations AddRecord, EditRecord, DelRecord, ViewRecord,
 * RefreshRecord and PrintRecord. Menu items click their button only when it is enabled and
 * visible, so gating a button also gates its menu entry and shortcut. Helpers give derived pages
 * shared steps: Requery for a filtered reopen, DeleteRecordAt for the in-use check, confirmation
 * and removal, and refreshOnRecordsAddedBy for reloading after a quick add elsewhere.
 */
#include "tfrmbasebaseinfomanager.h"
#include "screens/ui/tfrmprocess.h"

#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/listtoolbar.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/searchcondition.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBaseBaseInfoManager::TfrmBaseBaseInfoManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseManager(dm, host, parent), m_dataSet(new TGridDataSet(this))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    buildToolbar();
    m_body = new QSplitter(Qt::Horizontal, this);
    m_body->setObjectName(QStringLiteral("spBody"));
    m_body->setChildrenCollapsible(false);
    // The grid sits in a splitter so another panel can be added beside it. Stretch factor 1 gives
    // the grid the spare width, and collapsing is disabled so neither side can be dragged to zero.
    DBGrid = new TDBGridEh(m_body);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSet(m_dataSet);
    m_body->addWidget(DBGrid);
    m_body->setStretchFactor(0, 1);
    m_layout->addWidget(m_body, 1);
    applyGridFont(DBGrid);
    setLayoutGrid(DBGrid);
    buildPopup();
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the grid, the requested point is in viewport coordinates, hence
    // the mapping through viewport() rather than through the grid itself.
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBGrid->viewport()->mapToGlobal(p)); });
    // Row activation opens the view only when btnView is usable, so a page that hides or disables
    // viewing also stops this path.
    connect(DBGrid, &TDBGridEh::rowActivated, this, [this] {
        if (btnView->isEnabled() && btnView->isVisibleTo(this))
            ViewRecord();
    });
}

TfrmBaseBaseInfoManager::~TfrmBaseBaseInfoManager() = default;

void TfrmBaseBaseInfoManager::refreshOnRecordsAddedBy(const char *editorClass)
{
    const QString wanted = QString::fromLatin1(editorClass);
    connect(&MasterRecordEvents::instance(), &MasterRecordEvents::recordAdded, this, [this, wanted](const QString &by) {
        // The reload is ignored for other editor classes and before the list was first opened,
        // since then there is no statement to rerun.
        if (by != wanted || !m_dataSet->isOpen())
            return;
        // The current row is saved before the reopen and restored only if it still exists. For
        // example, row 7 is reselected when the list now has 8 rows, but not when it has shrunk to
        // 5.
        const int row = currentRow();
        try {
            // Reruns the last statement with its parameters, so a search filter in effect stays in
            // effect.
            m_dataSet->open(dm(), m_dataSet->commandText(), m_dataSet->commandParams());
            ApplyDisplayFormats();
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
            return;
        }
        if (row >= 0 && row < m_dataSet->recordCount())
            DBGrid->setCurrentRow(row);
    });
}

void TfrmBaseBaseInfoManager::buildToolbar()
{
    TListToolBar tools(this, m_layout);
    ttBar = tools.bar();
    btnAdd = tools.add("btnAdd", QStringLiteral("      新增      "), QStringLiteral("打开新增记录窗体"),
                       QStyle::SP_FileIcon);
    btnMod = tools.add("btnMod", QStringLiteral("修改"), QStringLiteral("打开修改当前记录的窗体"),
                       QStyle::SP_FileDialogDetailedView);
    btnDel = tools.add("btnDel", QStringLiteral("删除"), QStringLiteral("删除记录选中的记录"), QStyle::SP_TrashIcon);
    btnView = tools.add("btnView", QStringLiteral("查看"), QStringLiteral("打开查看当前记录的窗体"),
                        QStyle::SP_FileDialogContentsView);
    btnRefresh =
        tools.add("btnRefresh", QStringLiteral("刷新"), QStringLiteral("刷新当前数据列表"), QStyle::SP_BrowserReload);
    ttBar->addSeparator();
    btnExcel = tools.add("btnExcel", QStringLiteral("导出"),
                         QStringLiteral("把当前数据列表中的所有记录导出到EXCEL文件"), QStyle::SP_DialogSaveButton);
    btnPrint = tools.add("btnPrint", QStringLiteral("打印"), QStringLiteral("打印当前数据列表中的所有记录"),
                         QStyle::SP_DialogOpenButton);
    // A widget in a toolbar is hidden through its action. The action is taken now, while
    // btnPrint's is still the last one added.
    QAction *printAction = ttBar->actions().last();
    ttBar->addSeparator();
    btnFirst =
        tools.add("btnFirst", QStringLiteral("首笔"), QStringLiteral("定位到第一条记录"), QStyle::SP_MediaSkipBackward);
    btnUp = tools.add("btnUp", QStringLiteral("上笔"), QStringLiteral("当前记录的上一条记录"), QStyle::SP_ArrowUp);
    btnNext =
        tools.add("btnNext", QStringLiteral("下笔"), QStringLiteral("当前记录的下一条记录"), QStyle::SP_ArrowDown);
    btnLast =
        tools.add("btnLast", QStringLiteral("尾笔"), QStringLiteral("定位到最后一条记录"), QStyle::SP_MediaSkipForward);
    ttBar->addSeparator();
    ToolButton1 = tools.add("ToolButton1", QStringLiteral("设置"), QString(), QStyle::SP_FileDialogListView);
    btnClose =
        tools.add("btnClose", QStringLiteral("退出"), QStringLiteral("退出当前窗体"), QStyle::SP_DialogCloseButton);
    // The print button is hidden and disabled in the base; lists that use it
    // for their import show it again (setPrintButtonVisible).
    btnPrint->setEnabled(false);
    printAction->setVisible(false);
    // The action is stored as a dynamic property on the button so setPrintButtonVisible can find
    // it later.
    btnPrint->setProperty("kucunToolAction", QVariant::fromValue<QObject *>(printAction));

    connect(btnAdd, &QToolButton::clicked, this, [this] { AddRecord(); });
    connect(btnMod, &QToolButton::clicked, this, [this] { EditRecord(); });
    connect(btnDel, &QToolButton::clicked, this, [this] { DelRecord(); });
    connect(btnView, &QToolButton::clicked, this, [this] { ViewRecord(); });
    // Calls RefreshRecord with an empty condition; RunShowingDbError shows any database error
    // instead of letting it leave the slot.
    connect(btnRefresh, &QToolButton::clicked, this, [this] { RunShowingDbError([this] { RefreshRecord({}); }); });
    connect(btnExcel, &QToolButton::clicked, this, [this] { ToExcel(DBGrid, windowTitle().trimmed()); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { PrintRecord(); });
    connect(btnFirst, &QToolButton::clicked, this, &TfrmBaseBaseInfoManager::First);
    connect(btnUp, &QToolButton::clicked, this, &TfrmBaseBaseInfoManager::Prior);
    connect(btnNext, &QToolButton::clicked, this, &TfrmBaseBaseInfoManager::Next);
    connect(btnLast, &QToolButton::clicked, this, &TfrmBaseBaseInfoManager::Last);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { SetColumns(DBGrid); });
    connect(btnClose, &QToolButton::clicked, this, [this] { CloseScreen(); });
}

void TfrmBaseBaseInfoManager::setPrintButtonVisible(bool visible)
{
    // Visibility goes through the stored action and enablement through the button; popupRun
    // requires both before it clicks. A missing property leaves visibility unchanged.
    if (auto *a = qobject_cast<QAction *>(btnPrint->property("kucunToolAction").value<QObject *>()))
        a->setVisible(visible);
    btnPrint->setEnabled(visible);
}

void TfrmBaseBaseInfoManager::buildPopup()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Each item goes through popupRun with its button rather than calling the operation, so the
    // menu and its shortcuts follow the button's enabled and visible state.
    auto item = [this](const QString &text, QToolButton *button, const QKeySequence &key = {}) {
        return AddPopupItem(this, PopupMenu, text, key, [this, button] { popupRun(button); });
    };
    item(QStringLiteral("新增记录"), btnAdd, QKeySequence(Qt::CTRL | Qt::Key_A));
    item(QStringLiteral("修改记录"), btnMod, QKeySequence(Qt::CTRL | Qt::Key_M));
    item(QStringLiteral("删除记当"), btnDel, QKeySequence(Qt::CTRL | Qt::Key_D));
    item(QStringLiteral("查看记录"), btnView);
    item(QStringLiteral("刷新记录"), btnRefresh);
    PopupMenu->addSeparator();
    item(QStringLiteral("导出EXCEL文件"), btnExcel, QKeySequence(Qt::CTRL | Qt::Key_E));
    miPrint = item(QStringLiteral("打印报表"), btnPrint);
    miPrint->setVisible(false);
    PopupMenu->addSeparator();
    item(QStringLiteral("定位到首笔记录"), btnFirst);
    item(QStringLiteral("定位到上笔记录"), btnUp);
    item(QStringLiteral("定位到下笔记录"), btnNext);
    item(QStringLiteral("定位到尾笔记录"), btnLast);
    PopupMenu->addSeparator();
    item(QStringLiteral("关闭当前窗口"), btnClose);
}

void TfrmBaseBaseInfoManager::popupRun(QToolButton *button)
{
    // isVisibleTo(this) tests visibility up to the page only. An item therefore still works while
    // the page itself is hidden, but not while the button's toolbar action is hidden.
    if (button->isEnabled() && button->isVisibleTo(this))
        button->click();
}

int TfrmBaseBaseInfoManager::currentRow() const
{
    return DBGrid->currentRow();
}

void TfrmBaseBaseInfoManager::First()
{
    MoveGridRow(DBGrid, m_dataSet, currentRow(), TGridMove::First);
}

void TfrmBaseBaseInfoManager::Prior()
{
    MoveGridRow(DBGrid, m_dataSet, currentRow(), TGridMove::Prior);
}

void TfrmBaseBaseInfoManager::Next()
{
    MoveGridRow(DBGrid, m_dataSet, currentRow(), TGridMove::Next);
}

void TfrmBaseBaseInfoManager::Last()
{
    MoveGridRow(DBGrid, m_dataSet, currentRow(), TGridMove::Last);
}

void TfrmBaseBaseInfoManager::ShowOpenFailure(const std::exception &e)
{
    ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
}

bool TfrmBaseBaseInfoManager::HasCurrentRecord(const QString &emptyMessage)
{
    // A closed set, an empty set and no current row all count as no record. For example, an open
    // list with rows but no selection (row -1) still warns.
    if (!m_dataSet->isOpen() || m_dataSet->isEmpty() || currentRow() < 0) {
        ShowWarning(emptyMessage, CaptionWarning);
        return false;
    }
    return true;
}

void TfrmBaseBaseInfoManager::DeleteRecordAt(int row, const std::function<bool()> &inUse, const QString &inUseMessage,
                                             const QString &askMessage, const std::function<void()> &remove)
{
    try {
        // inUse runs inside the try, so a DbError from its database check is shown like a removal
        // failure.
        if (inUse()) {
            ShowWarning(inUseMessage, CaptionWarning);
            return;
        }
        if (!AskYesNo(askMessage, CaptionQuestion))
            return;
        // The database removal runs before the grid row is dropped, so if remove throws, the row
        // stays in the list and no success tip appears.
        remove();
        m_dataSet->removeRecord(row);
        ShowTip(QStringLiteral("删除成功。"), CaptionTip);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message(), CaptionError);
    }
}

void TfrmBaseBaseInfoManager::Requery(const SqlCondition &where, const QString &blankWhere, const QString &orderBy)
{
    // The statement is derived from the one of the current result set, and the condition's
    // parameters are bound when it is opened.
    const QString sql = ListRequeryStatement(m_dataSet->commandText(), where, blankWhere, orderBy);
    // BusyScope lasts until the function returns, including when open throws; Requery lets that
    // error through to its caller.
    BusyScope busy(this);
    m_dataSet->open(dm(), sql, where.params);
    ApplyDisplayFormats();
}

void TfrmBaseBaseInfoManager::FormShow()
{
    // Rights are applied before the data loads. RunShowingDbError catches and shows a load
    // failure, so the grid layout is restored even then.
    GateModuleRights(dm(), moduleName(), this);
    RunShowingDbError([this] { LoadData(); });
    RestoreGridLayout();
}
