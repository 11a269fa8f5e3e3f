/*
 * Shared machinery of picker dialogs: the subclass builds widgets with addGrid, addButtonRow and
 * addButton, wires them with connectChoices and calls runPicker. Its LoadActive fills the owned
 * result set through openQuery, and Choose reads the row from chosenRow. Every way of closing ends
 * in done, which stores the column layout and closes the result set.
 */
#include "tfrmbasepicker.h"

#include "foundation/userrights.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBasePicker::TfrmBasePicker(Tdm &dm, const QString &layoutName, const QString &title, const QString &hint,
                               QWidget *parent)
    : TfrmBase<QDialog>(parent), m_dm(dm), m_ds(new TGridDataSet(this)), m_layoutName(layoutName)
{
    setObjectName(layoutName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setToolTip(hint);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(6, 6, 6, 6);
}

TfrmBasePicker::~TfrmBasePicker() = default;

void TfrmBasePicker::addGrid()
{
    gdGrid = new TDBGridEh(this);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    gdGrid->setFontSize(m_dm.vars().FontSize);
    gdGrid->setFooterVisible(false);
    // Enter stays with the grid, whose enterPressed signal chooses the row instead of moving the
    // focus.
    TfrmBaseKeepEnter(gdGrid);
    gdGrid->setDataSet(m_ds);
    // Stretch 1 gives the grid all extra height when the dialog is resized.
    m_outer->addWidget(gdGrid, 1);
}

QHBoxLayout *TfrmBasePicker::addButtonRow(const QString &hint)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(hint, this));
    buttons->addStretch();
    return buttons;
}

QPushButton *TfrmBasePicker::addButton(QHBoxLayout *row, const char *name, const QString &text, int minWidth)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(minWidth);
    row->addWidget(b);
    return b;
}

void TfrmBasePicker::connectChoices()
{
    // gdGrid and all three buttons must exist before this call; activating a row, Enter in the
    // grid and OK all lead to Choose.
    connect(gdGrid, &TDBGridEh::rowActivated, this, [this] { Choose(); });
    connect(gdGrid, &TDBGridEh::enterPressed, this, [this] { Choose(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { QuickAdd(); });
}

int TfrmBasePicker::runPicker(const QString &moduleName)
{
    // Without an open connection the dialog is never shown and the call returns Rejected.
    if (!m_dm.ADOCon().isOpen()) {
        ShowError(QStringLiteral("连接数据源失败，请重试。") + QStringLiteral("数据库连接未打开。"), CaptionError);
        return QDialog::Rejected;
    }
    try {
        // A database error while checking the rights disables quick add rather than stopping the
        // picker.
        btnAdd->setEnabled(MenuItemGranted(m_dm, moduleName));
    } catch (const DbError &) {
        btnAdd->setEnabled(false);
    }
    LoadActive();
    // The layout is applied only when LoadActive opened the result set, so the grid has columns to
    // lay out.
    if (m_ds->isOpen())
        GetDBGridCol(m_dm, m_layoutName, gdGrid);
    gdGrid->setFocus();
    return ExecDialog(this);
}

void TfrmBasePicker::openQuery(const QString &sql, const SqlParams &params, const QString &errorPrefix)
{
    try {
        m_ds->open(m_dm, sql, params);
    } catch (const DbError &e) {
        ShowError(errorPrefix + e.message(), CaptionError);
        return;
    }
    if (!m_ds->isEmpty())
        gdGrid->setCurrentRow(0);
}

int TfrmBasePicker::chosenRow(const QString &emptyMessage)
{
    const int row = gdGrid->currentRow();
    // Also -1 when rows exist but none is current.
    if (!m_ds->isOpen() || m_ds->isEmpty() || row < 0) {
        ShowWarning(emptyMessage, CaptionWarning);
        return -1;
    }
    return row;
}

void TfrmBasePicker::quickAddWith(const std::function<void()> &add)
{
    try {
        add();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
    // Reloads even after a failed editor, so anything it did add shows up.
    LoadActive();
}

void TfrmBasePicker::done(int result)
{
    // Skipped when nothing was loaded, so a failed load does not overwrite the stored layout.
    if (m_ds->isOpen())
        SaveDBGridCol(m_dm, m_layoutName, gdGrid);
    m_ds->close();
    TfrmBase<QDialog>::done(result);
}
