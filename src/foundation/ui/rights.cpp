/*
 * Applies the current operator's rights to the UI: MenuRights rows enable or disable menu items by
 * objectName, and ScreenRights rows disable the widgets and actions of a screen whose objectName
 * matches a denied module. Both take the user code from dm's vars.
 */
#include "rights.h"
#include "foundation/tdm.h"
#include "foundation/userrights.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

void MenuPop(Tdm &dm, QMenuBar *menuBar)
{
    const QList<ModuleRight> rows = MenuRights(dm, dm.vars().CurUserCode);
    for (QAction *top : menuBar->actions()) {
        QMenu *menu = top->menu();
        if (!menu)
            continue;
        // Only items directly under a top-level menu are visited; deeper submenus are not.
        for (QAction *item : menu->actions()) {
            const QString name = item->objectName();
            if (name.isEmpty())
                continue;
            // Every matching row is applied in turn, so with duplicate rows the last one decides.
            for (const ModuleRight &r : rows) {
                if (r.module.compare(name, Qt::CaseInsensitive) == 0)
                    item->setEnabled(r.allowed);
            }
        }
    }
}

void ModuleIfTrue(Tdm &dm, const QString &moduleName, QWidget *screen)
{
    const QList<ModuleRight> rows = ScreenRights(dm, dm.vars().CurUserCode, moduleName);
    // No rows leaves the screen as it is.
    if (rows.isEmpty())
        return;
    auto apply = [&](QObject *o) {
        const QString name = o->objectName();
        if (name.isEmpty())
            return;
        for (const ModuleRight &r : rows) {
            if (!r.allowed && r.module.compare(name, Qt::CaseInsensitive) == 0) {
                if (auto *w = qobject_cast<QWidget *>(o))
                    w->setEnabled(false);
                else if (auto *a = qobject_cast<QAction *>(o))
                    a->setEnabled(false);
            }
        }
    };
    // findChildren searches all descendants, so nested controls and actions under the screen are
    // checked too.
    const auto children = screen->findChildren<QObject *>();
    for (QObject *o : children)
        apply(o);
}
