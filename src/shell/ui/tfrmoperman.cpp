/*
 * Builds the operator-rights page: a table of operators and, beside it, a checkable tree of the
 * chosen operator's rights. RefreshList fills the table from LoadOperators and then calls
 * BuildTree for the current row. Moving the current row also rebuilds the tree, and m_treeCode
 * records which operator the tree was built for. Each toolbar action runs one command slot, and
 * each context-menu item forwards to its toolbar action only while that action is enabled, so
 * whatever enables or disables the toolbar governs both menus. The commands stop as soon as
 * ShowOutcome returns false for their check, and changes to operators end in RefreshList so the
 * table and the tree reload.
 */
#include "tfrmoperman.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"
#include "tfrmedituser.h"

#include "accountsets/ui/tfrmprogress.h"

#include "foundation/tdm.h"
#include "foundation/ui/rights.h"
#include "foundation/ui/screenhost.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
// Item data role under which each tree item keeps its right's mainKey; SaveRights reads it back to
// build the list of grants.
constexpr int MainKeyRole = Qt::UserRole;

// The action is parented to owner, so Qt deletes it with the form, and it gets the object name
// passed, which matches the member it is stored in.
QAction *makeAction(QObject *owner, const char *name, const QString &text)
{
    auto *a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Shows the waiting cursor for a scope.
struct WaitCursor {
    // The constructor pushes an override cursor and the destructor pops it, so the cursor is
    // restored when the scope ends, including when the guarded call throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// Builds the toolbar, the splitter and both menus, wires the signals, then applies ModuleIfTrue
// for "mmOperMan" and loads the list. If ModuleIfTrue throws DbError, the error is shown and the
// page still opens with its list loaded.
TfrmOperMan::TfrmOperMan(ScreenHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmOperMan"));
    setWindowTitle(QStringLiteral("操作员权限管理"));

    ttBar = new QToolBar(this);
    ttBar->setObjectName(QStringLiteral("ttBar"));
    ttBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnAdd = makeAction(this, "btnAdd", QStringLiteral("新建"));
    btnMod = makeAction(this, "btnMod", QStringLiteral("修改"));
    btnDel = makeAction(this, "btnDel", QStringLiteral("删除"));
    btnSave = makeAction(this, "btnSave", QStringLiteral("保存权限"));
    btnAll = makeAction(this, "btnAll", QStringLiteral("全选"));
    btnClear = makeAction(this, "btnClear", QStringLiteral("全清"));
    btnClose = makeAction(this, "btnClose", QStringLiteral("退出"));
    for (QAction *a : {btnAdd, btnMod, btnDel, btnSave, btnAll, btnClear})
        ttBar->addAction(a);
    // The close command sits after a separator, apart from the six editing commands.
    ttBar->addSeparator();
    ttBar->addAction(btnClose);

    tvModule = new QTreeWidget(this);
    tvModule->setObjectName(QStringLiteral("tvModule"));
    tvModule->setHeaderHidden(true);
    tvModule->setColumnCount(1);
    // CustomContextMenu makes the tree emit customContextMenuRequested, which showTreeMenu
    // handles; the table below does the same for showListMenu.
    tvModule->setContextMenuPolicy(Qt::CustomContextMenu);

    DBGrid = new QTableWidget(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setColumnCount(4);
    DBGrid->setHorizontalHeaderLabels({QStringLiteral("操作员编码"), QStringLiteral("操作员名称"),
                                       QStringLiteral("使用状态"), QStringLiteral("操作员描述")});
    // The table is read-only and selects one whole row at a time, so the current row is the single
    // operator that chosenCode and chosenName read.
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tvModule);
    split->addWidget(DBGrid);
    // Factors 1 and 2 give the table twice the tree's share of any extra width.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ttBar);
    layout->addWidget(split);

    pmUser = new QMenu(this);
    pmUser->setObjectName(QStringLiteral("pmUser"));
    mnAdd = pmUser->addAction(QStringLiteral("新建用户"));
    mnMod = pmUser->addAction(QStringLiteral("修改用户"));
    mnDel = pmUser->addAction(QStringLiteral("删除用户"));
    pmTree = new QMenu(this);
    pmTree->setObjectName(QStringLiteral("pmTree"));
    mnAll = pmTree->addAction(QStringLiteral("全选"));
    mnClear = pmTree->addAction(QStringLiteral("全清"));
    mnSave = pmTree->addAction(QStringLiteral("保存权限"));
    mnAdd->setObjectName(QStringLiteral("mnAdd"));
    mnMod->setObjectName(QStringLiteral("mnMod"));
    mnDel->setObjectName(QStringLiteral("mnDel"));
    mnAll->setObjectName(QStringLiteral("mnAll"));
    mnClear->setObjectName(QStringLiteral("mnClear"));
    mnSave->setObjectName(QStringLiteral("mnSave"));

    connect(btnAdd, &QAction::triggered, this, &TfrmOperMan::AddUser);
    connect(btnMod, &QAction::triggered, this, &TfrmOperMan::ModUser);
    connect(btnDel, &QAction::triggered, this, &TfrmOperMan::DelUser);
    connect(btnSave, &QAction::triggered, this, &TfrmOperMan::SaveRights);
    connect(btnAll, &QAction::triggered, this, &TfrmOperMan::SelectAll);
    connect(btnClear, &QAction::triggered, this, &TfrmOperMan::ClearAll);
    connect(btnClose, &QAction::triggered, this, &TfrmOperMan::CloseForm);
    // A context-menu item acts only while its toolbar command is enabled.
    const QList<QPair<QAction *, QAction *>> mirrors{{mnAdd, btnAdd}, {mnMod, btnMod},     {mnDel, btnDel},
                                                     {mnAll, btnAll}, {mnClear, btnClear}, {mnSave, btnSave}};
    for (const auto &m : mirrors) {
        QAction *button = m.second;
        // The lambda captures the toolbar action by value. trigger() runs the same slot the
        // toolbar button would, and the isEnabled test means a menu item cannot run a command
        // whose toolbar action is disabled.
        connect(m.first, &QAction::triggered, this, [button] {
            if (button->isEnabled())
                button->trigger();
        });
    }
    connect(DBGrid, &QWidget::customContextMenuRequested, this, &TfrmOperMan::showListMenu);
    connect(tvModule, &QWidget::customContextMenuRequested, this, &TfrmOperMan::showTreeMenu);
    // The tree is rebuilt only when the row really changes and is valid. RefreshList blocks the
    // table's signals while refilling, so this does not fire once per row; RefreshList calls
    // BuildTree itself once at the end.
    connect(DBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int prevRow, int) {
        if (row != prevRow && row >= 0)
            BuildTree(chosenCode());
    });
    // A double-click goes through ModUser, so it passes the same check as the modify command.
    connect(DBGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { ModUser(); });

    try {
        ModuleIfTrue(m_host.dm(), QStringLiteral("mmOperMan"), this);
    } catch (const DbError &e) {
        ShowError(e.message());
    }
    RefreshList();
}

QString TfrmOperMan::chosenCode() const
{
    const int row = DBGrid->currentRow();
    // Gives an empty code when there is no current row or its cell is missing; otherwise the
    // trimmed text of column 0.
    if (row < 0 || !DBGrid->item(row, 0))
        return QString();
    return DBGrid->item(row, 0)->text().trimmed();
}

QString TfrmOperMan::chosenName() const
{
    const int row = DBGrid->currentRow();
    if (row < 0 || !DBGrid->item(row, 1))
        return QString();
    return DBGrid->item(row, 1)->text().trimmed();
}

// If loading fails the error is shown and rows stays empty, so the table is cleared and the tree
// emptied. The current row is chosen as follows: with code " u02" and "U02" at index 3, the
// trimmed, case-insensitive compare picks 3; with no match, row 0; with no rows, -1.
void TfrmOperMan::RefreshList(const QString &code)
{
    QList<OperatorRow> rows;
    try {
        rows = LoadOperators(m_host.dm());
    } catch (const DbError &e) {
        ShowError(e.message());
    }
    {
        // Blocking the table's signals stops currentCellChanged during the refill, so the tree is
        // built only once, for the final current row.
        const QSignalBlocker block(DBGrid);
        DBGrid->clearContents();
        DBGrid->setRowCount(int(rows.size()));
        int current = rows.isEmpty() ? -1 : 0;
        for (int i = 0; i < rows.size(); ++i) {
            const OperatorRow &r = rows[i];
            // A useState of 1 shows the active text; any other value shows the disabled text.
            const QStringList cells{r.code, r.name, r.useState == 1 ? UserStateActive : UserStateDisabled, r.note};
            for (int c = 0; c < cells.size(); ++c)
                DBGrid->setItem(i, c, new QTableWidgetItem(cells[c]));
            if (!code.isEmpty() && r.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
                current = i;
        }
        // With an empty list this sets current row -1, leaving no current row, so chosenCode is
        // empty and BuildTree just clears the tree.
        DBGrid->setCurrentCell(current, 0);
    }
    DBGrid->resizeColumnsToContents();
    BuildTree(chosenCode());
}

// The tree is cleared and m_treeCode set before anything can fail, so m_treeCode always names the
// operator the tree was last built for, even when the tree stays empty after an empty code or a
// load error.
void TfrmOperMan::BuildTree(const QString &code)
{
    tvModule->clear();
    m_treeCode = code;
    if (code.isEmpty())
        return;
    TfrmProgress progress(QStringLiteral("正在获取数据，请稍后....."));
    QList<RightRow> rows;
    try {
        rows = LoadRights(m_host.dm(), code);
    } catch (const DbError &e) {
        ShowError(e.message());
        return;
    }
    // Maps mainKey to its item. A row finds its parent only if the parent was built earlier in
    // rows. For rows (1, up 0), (5, up 1) and (9, up 7) with no key 7 built, item 1 is top-level,
    // 5 sits under 1, and 9 is placed at the top.
    QHash<int, QTreeWidgetItem *> built;
    for (const RightRow &r : rows) {
        QTreeWidgetItem *parent = r.upKey == 0 ? nullptr : built.value(r.upKey);
        // A row whose parent is missing is shown at the top rather than lost.
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvModule);
        item->setText(0, r.chName);
        item->setData(0, MainKeyRole, r.mainKey);
        // Checkable but not auto-tristate, so each item keeps its own state: checking a parent
        // does not change its children, and SaveRights reads every item on its own.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        item->setCheckState(0, r.canPop ? Qt::Checked : Qt::Unchecked);
        built.insert(r.mainKey, item);
    }
    tvModule->expandAll();
}

void TfrmOperMan::AddUser()
{
    // The editor runs modally here. After a successful add the list reloads with the current row
    // on the new operator's code.
    TfrmEditUser editor(m_host.dm(), m_host.window());
    if (editor.AddRecord())
        RefreshList(editor.code());
}

void TfrmOperMan::ModUser()
{
    const QString code = chosenCode();
    // The check receives whether the list is empty and the chosen code; the editor opens only when
    // the check passes. After a successful edit, the list reloads with the current row kept on the
    // same code.
    if (!ShowOutcome(CheckModifyOperator(m_host.dm(), DBGrid->rowCount() == 0, code), this))
        return;
    TfrmEditUser editor(m_host.dm(), m_host.window());
    if (editor.EditRecord(code))
        RefreshList(code);
}

void TfrmOperMan::DelUser()
{
    const QString code = chosenCode();
    // The operator is deleted only after the check passes and the user confirms. After a
    // successful delete the list reloads with the first row current.
    if (!ShowOutcome(CheckDeleteOperator(m_host.dm(), DBGrid->rowCount() == 0, code), this))
        return;
    if (!AskYesNo(QStringLiteral("确定要从系统中删除操作员：") + chosenName() + QStringLiteral(" 吗？")))
        return;
    const bool ok = ShowOutcome(DeleteOperator(m_host.dm(), code), this);
    if (ok)
        RefreshList();
}

void TfrmOperMan::SaveRights()
{
    const QString code = chosenCode();
    if (!ShowOutcome(CheckSaveRights(m_host.dm(), code), this))
        return;
    if (!AskYesNo(QStringLiteral("确定要更改用户：") + chosenName() + QStringLiteral(" 的权限吗？")))
        return;
    // When the tree was built for another code than the current row, it is rebuilt from the stored
    // rights before reading, so the grants sent belong to the chosen operator.
    if (m_treeCode != code)
        BuildTree(code);
    QList<QPair<int, bool>> grants;
    // The iterator visits every item, parents and children alike, giving one (mainKey, checked)
    // pair per item. For example, a checked item with key 12 gives (12, true).
    for (QTreeWidgetItemIterator it(tvModule); *it; ++it)
        grants << qMakePair((*it)->data(0, MainKeyRole).toInt(), (*it)->checkState(0) == Qt::Checked);
    Outcome result;
    {
        WaitCursor wait;
        // The leading :: calls the free function and not this member of the same name. The wait
        // cursor covers only this call and is restored before the result is shown.
        result = ::SaveRights(m_host.dm(), code, grants);
    }
    ShowOutcome(result, this);
}

void TfrmOperMan::SelectAll()
{
    // Only the tree's check marks change here; nothing is stored until SaveRights runs. ClearAll
    // below works the same way.
    if (ShowOutcome(CheckSelectAllRights(m_host.dm(), chosenCode()), this))
        setAllChecked(true);
}

void TfrmOperMan::ClearAll()
{
    if (ShowOutcome(CheckClearAllRights(m_host.dm(), chosenCode()), this))
        setAllChecked(false);
}

void TfrmOperMan::CloseForm()
{
    // Asks the host to close this page.
    m_host.closePage(this);
}

void TfrmOperMan::setAllChecked(bool checked)
{
    for (QTreeWidgetItemIterator it(tvModule); *it; ++it)
        (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmOperMan::showListMenu(const QPoint &pos)
{
    // At popup time each menu item takes the enabled state of its toolbar action. For these
    // scroll-area widgets, the request position is in viewport coordinates, so it is mapped from
    // the viewport.
    mnAdd->setEnabled(btnAdd->isEnabled());
    mnMod->setEnabled(btnMod->isEnabled());
    mnDel->setEnabled(btnDel->isEnabled());
    pmUser->popup(DBGrid->viewport()->mapToGlobal(pos));
}

void TfrmOperMan::showTreeMenu(const QPoint &pos)
{
    mnAll->setEnabled(btnAll->isEnabled());
    mnClear->setEnabled(btnClear->isEnabled());
    mnSave->setEnabled(btnSave->isEnabled());
    pmTree->popup(tvModule->viewport()->mapToGlobal(pos));
}
