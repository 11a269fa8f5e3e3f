#pragma once
// Rights gating: which menu items and which controls of a guarded screen the
// logged-in operator may use (ZlUserModule).
#include <QString>
class QMenuBar;
class QWidget;
class Tdm;

// Enables or disables the items directly under each top-level menu by the
// operator's IfForm=1 rows; items without a row stay enabled.
void MenuPop(Tdm &dm, QMenuBar *menuBar);
// Disables the controls of the screen (found by objectName, without regard to
// case) whose right the operator lacks under the screen's module. Never enables.
void ModuleIfTrue(Tdm &dm, const QString &moduleName, QWidget *screen);
