#pragma once
// The operator's rights as stored in ZlUserModule: which menu items and which
// controls of a guarded screen may be used. Read here; the screens apply them.
#include <QList>
#include <QString>

class Tdm;

struct ModuleRight {
    QString module;      // ModuleEnName: a menu item's or a control's object name
    bool allowed = true; // CanPop = 1
};

// The operator's rows for menu items (IfForm = 1). Throws DbError.
QList<ModuleRight> MenuRights(Tdm &dm, const QString &userCode);
// Whether the current operator may use a main-menu item (what MenuPop would
// show): granted, or no row for it. Throws DbError.
bool MenuItemGranted(Tdm &dm, const QString &menuName);
// The operator's rows for the controls under one screen's module (rows whose
// UpKey is the MainKey of the module's own row). Throws DbError.
QList<ModuleRight> ScreenRights(Tdm &dm, const QString &userCode, const QString &moduleName);
