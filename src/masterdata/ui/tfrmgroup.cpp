/*
 * Shows the names of one lookup list in a one-column grid and lets the user add, rename or delete
 * them, or choose one by activating a row. ShowME picks the list kind from a table-type number,
 * loads it, runs the dialog modally and closes the data set afterwards. Each edit goes through the
 * lookup-list functions and then reloads the grid, reselecting the affected row by its ID.
 * Database errors are caught and shown as messages, so the dialog stays open. PickLookupName wraps
 * the whole round trip and returns the chosen name, or an empty string when none was chosen.
 */
#include "tfrmgroup.h"
#include "pickers.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

// The data set is parented to the dialog, so it is destroyed with it.
TfrmGroup::TfrmGroup(Tdm &dm, QWidget *parent) : TfrmBase<QDialog>(parent), m_dm(dm), m_ds(new TGridDataSet(this))
{
    setObjectName(QStringLiteral("frmGroup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *outer = new QHBoxLayout(this);
    DBGrid = new TDBGridEh(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setFontSize(dm.vars().FontSize);
    DBGrid->setFooterVisible(false);
    DBGrid->setDataSet(m_ds);
    // The grid shows only the 名称 field, but reload and currentId also read an ID field from the
    // same rows, so each kind's query must return both.
    m_ds->setColumns({{QStringLiteral("名称"), QStringLiteral("名称")}});
    outer->addWidget(DBGrid, 1);
    auto *buttons = new QVBoxLayout;
    // Auto-default is switched off so that none of these buttons becomes the dialog's default
    // button when it takes focus.
    auto make = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    };
    make(btnAdd, "btnAdd", QStringLiteral("新增(&A)"));
    make(btnMod, "btnMod", QStringLiteral("修改(&M)"));
    make(btnDel, "btnDel", QStringLiteral("删除(&D)"));
    buttons->addStretch();
    make(btnClose, "btnClose", QStringLiteral("关闭(&C)"));
    outer->addLayout(buttons);
    resize(380, 360);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmGroup::AddName);
    connect(btnMod, &QPushButton::clicked, this, &TfrmGroup::ChangeName);
    connect(btnDel, &QPushButton::clicked, this, &TfrmGroup::DeleteName);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid, &TDBGridEh::rowActivated, this, &TfrmGroup::ChooseRow);
}

// Reopens the kind's query and selects the row whose ID equals selectId; with selectId 0 or no
// match the first row is selected, and nothing is selected when the list is empty. Example:
// selectId 7 with row IDs 3, 7, 9 selects row 1.
void TfrmGroup::reload(int selectId)
{
    m_ds->open(m_dm, m_kind.query());
    DBGrid->setColumnWidth(0, 225);
    int row = m_ds->isEmpty() ? -1 : 0;
    for (int r = 0; selectId && r < m_ds->recordCount(); ++r)
        if (m_ds->value(r, QStringLiteral("ID")).toInt() == selectId)
            row = r;
    if (row >= 0)
        DBGrid->setCurrentRow(row);
}

// Returns 0 when the data set is closed or no valid row is current; the edit actions treat 0 as
// nothing selected.
int TfrmGroup::currentId() const
{
    const int row = DBGrid->currentRow();
    if (!m_ds->isOpen() || row < 0 || row >= m_ds->recordCount())
        return 0;
    return m_ds->value(row, QStringLiteral("ID")).toInt();
}

void TfrmGroup::ShowME(int tableType)
{
    const auto kind = LookupKindOf(tableType);
    // An unknown table type returns before the result is cleared or the dialog is shown.
    if (!kind)
        return;
    FTableType = tableType;
    m_kind = *kind;
    FClassName.clear();
    setWindowTitle(m_kind.caption);
    try {
        // A load error is reported, but the dialog still opens, possibly with an empty grid.
        reload();
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
    ExecDialog(this);
    // The query stays open only while the modal loop runs.
    m_ds->close();
}

void TfrmGroup::AddName()
{
    bool ok = false;
    const QString name =
        Prompter::current().inputText(QStringLiteral("新增记录"), m_kind.addPrompt, QString(), false, &ok).trimmed();
    // Cancelling the prompt or entering only spaces adds nothing.
    if (!ok || name.isEmpty())
        return;
    try {
        // A false result is reported as a name that already exists.
        if (!AddLookupName(m_dm, m_kind, name)) {
            ShowError(QStringLiteral("已存在该名称，请重新输入。"), CaptionError);
            return;
        }
        // The new entry is taken to be the last item LoadLookupItems returns, and its ID selects
        // it after the reload; an empty list passes 0.
        const auto items = LoadLookupItems(m_dm, m_kind);
        reload(items.isEmpty() ? 0 : items.last().id);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmGroup::ChangeName()
{
    const int id = currentId();
    if (id == 0)
        return;
    // The prompt starts with the row's current name.
    const QString current = m_ds->text(DBGrid->currentRow(), QStringLiteral("名称"));
    bool ok = false;
    const QString name =
        Prompter::current().inputText(QStringLiteral("修改记录"), m_kind.changePrompt, current, false, &ok).trimmed();
    if (!ok || name.isEmpty())
        return;
    try {
        RenameLookupItem(m_dm, m_kind, id, name);
        // Reloading with the same ID keeps the renamed row selected.
        reload(id);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmGroup::DeleteName()
{
    const int id = currentId();
    if (id == 0)
        return;
    if (!AskYesNo(QStringLiteral("确定要删除选中的项目吗？"), CaptionQuestion))
        return;
    try {
        DeleteLookupItem(m_dm, m_kind, id);
        // After a delete no ID is passed, so the first remaining row is selected.
        reload();
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmGroup::ChooseRow(int row)
{
    if (row < 0 || row >= m_ds->recordCount())
        return;
    const QString name = m_ds->text(row, QStringLiteral("名称")).trimmed();
    // Blank names are ignored, so FClassName is never set to an empty choice.
    if (name.isEmpty())
        return;
    FClassName = name;
    accept();
}

// The dialog lives on the stack; the result is empty when the user closes without choosing or the
// table type is unknown.
QString PickLookupName(Tdm &dm, QWidget *parent, int tableType)
{
    TfrmGroup dlg(dm, parent);
    dlg.ShowME(tableType);
    return dlg.FClassName;
}
