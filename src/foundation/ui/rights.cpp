#include "rights.h"
#include "foundation/helpers.h"
#include "foundation/tdm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

void MenuPop(Tdm &dm, QMenuBar *menuBar)
{
    const auto rows = dm.rows(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode=:sCode AND IfForm=:bForm"),
                              {{QStringLiteral(":sCode"), dm.vars().CurUserCode}, {QStringLiteral(":bForm"), 1}});
    for (QAction *top : menuBar->actions()) {
        QMenu *menu = top->menu();
        if (!menu)
            continue;
        for (QAction *item : menu->actions()) {
            const QString name = item->objectName();
            if (name.isEmpty())
                continue;
            for (const auto &r : rows) {
                if (r.value(QStringLiteral("moduleenname")).toString().compare(name, Qt::CaseInsensitive) == 0)
                    item->setEnabled(r.value(QStringLiteral("canpop")).toInt() == 1);
            }
        }
    }
}

void ModuleIfTrue(Tdm &dm, const QString &moduleName, QWidget *screen)
{
    const QString user = QuotedStr(dm.vars().CurUserCode);
    const auto rows = dm.rows(
        QStringLiteral("select ModuleEnName,CanPop from ZlUserModule where UserCode=%1 AND "
                       "UpKey IN (SELECT MainKey FROM ZlUserModule WHERE UserCode=%1 AND ModuleEnName=%2)")
            .arg(user, QuotedStr(moduleName)));
    if (rows.isEmpty())
        return;
    auto apply = [&](QObject *o) {
        const QString name = o->objectName();
        if (name.isEmpty())
            return;
        for (const auto &r : rows) {
            if (r.value(QStringLiteral("canpop")).toInt() == 0
                && r.value(QStringLiteral("moduleenname")).toString().compare(name, Qt::CaseInsensitive) == 0) {
                if (auto *w = qobject_cast<QWidget *>(o))
                    w->setEnabled(false);
                else if (auto *a = qobject_cast<QAction *>(o))
                    a->setEnabled(false);
            }
        }
    };
    const auto children = screen->findChildren<QObject *>();
    for (QObject *o : children)
        apply(o);
}
