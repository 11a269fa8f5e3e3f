#pragma once
// What the main window and start-up use of the login, lock, password and
// operator screens.
class QWidget;
class ScreenHost;
class ScreenRegistry;
class Tdm;

// The login dialog; true when an operator logged in (CurUserCode and
// CurUserName set, LastLoginUser written).
bool RunLogin(Tdm &dm, QWidget *parent);
// The lock screen; true when unlocked, false when the user chose to quit
// the program (the caller then closes the connection and ends the program
// at once: no exit question, no automatic backup). While it shows, the
// pages and menus of a main window given as parent are hidden.
bool RunLock(Tdm &dm, QWidget *parent);
// Changing the logged-in operator's own password.
void RunModPassword(Tdm &dm, QWidget *parent);
// Changing the logged-in operator's recovery question.
void RunModQuestion(Tdm &dm, QWidget *parent);
// The page "操作员权限管理" (its windowTitle); it asks host.closePage(page)
// when it closes through 退出.
QWidget *CreateOperatorsPage(ScreenHost &host);
// Registers mmOperMan, mmModPas, mmModWenTi, mmLock, and the settings
// dialogs mmSysSet and mmNetConne in the screen registry.
void RegisterShellAccountScreens(ScreenRegistry &registry);
