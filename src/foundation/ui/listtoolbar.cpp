/*
 * Builds the shared parts of list pages: a fixed toolbar of icon-over-text buttons added to the
 * page's layout, popup items whose shortcuts belong to the owning widget, row navigation that
 * moves only when the target differs, and two wrappers that show a DbError as an error box instead
 * of letting it propagate.
 */
#include "listtoolbar.h"

#include "rights.h"
#include "tdbgrideh.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

TListToolBar::TListToolBar(QWidget *owner, QBoxLayout *layout) : m_owner(owner), m_bar(new QToolBar(owner))
{
    m_bar->setObjectName(QStringLiteral("ttBar"));
    m_bar->setMovable(false);
    m_bar->setIconSize(QSize(24, 24));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar is added at the end of the layout as it stands, so it follows whatever the page
    // added before.
    layout->addWidget(m_bar);
}

QToolButton *TListToolBar::add(const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(m_bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // Icons come from the owner's style, so they follow its look.
    b->setIcon(m_owner->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(52);
    m_bar->addWidget(b);
    return b;
}

QAction *AddPopupItem(QWidget *owner, QMenu *menu, const QString &text, const QKeySequence &key,
                      const std::function<void()> &run)
{
    QAction *a = menu->addAction(text);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is also added to owner so its shortcut works while the menu is closed, and
        // only while the focus is inside owner.
        owner->addAction(a);
    }
    // run is copied into the slot, and the connection ends with owner.
    QObject::connect(a, &QAction::triggered, owner, [run] { run(); });
    return a;
}

void MoveGridRow(TDBGridEh *grid, const TGridDataSet *dataSet, int current, TGridMove move)
{
    if (!dataSet->isOpen() || dataSet->isEmpty())
        return;
    // last is at least 0 here, since empty lists returned above.
    const int last = dataSet->recordCount() - 1;
    switch (move) {
    case TGridMove::First:
        if (current != 0)
            grid->setCurrentRow(0);
        break;
    case TGridMove::Prior:
        // With no current row (-1), Prior does nothing, while First and Next go to row 0 and Last
        // to the last row.
        if (current > 0)
            grid->setCurrentRow(current - 1);
        break;
    case TGridMove::Next:
        if (current < last)
            grid->setCurrentRow(current + 1);
        break;
    case TGridMove::Last:
        if (current < last)
            grid->setCurrentRow(last);
        break;
    }
}

void GateModuleRights(Tdm &dm, const QString &moduleName, QWidget *screen)
{
    if (moduleName.isEmpty())
        return;
    try {
        ModuleIfTrue(dm, moduleName, screen);
    } catch (const DbError &e) {
        // Only DbError is caught; other exceptions pass on to the caller.
        ShowError(e.message(), CaptionError);
    }
}

void RunShowingDbError(const std::function<void()> &run)
{
    try {
        run();
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}
