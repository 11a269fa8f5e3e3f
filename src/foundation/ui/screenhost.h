#pragma once
// What a screen sees of the main window that hosts it, and the table of menu
// commands that the screens of each subsystem register.
#include <QHash>
#include <QString>
#include <functional>

class QWidget;
class Tdm;

class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    virtual Tdm &dm() = 0;
    // Opens the page of a screen kind, creating it with create() when it is
    // not open, and brings it forward (one page per kind).
    virtual QWidget *showPage(const QString &kind, const std::function<QWidget *()> &create) = 0;
    // Removes the page of a screen that closes.
    virtual void closePage(QWidget *page) = 0;
    // The main window, as the parent of modal dialogs.
    virtual QWidget *window() = 0;
};

using MenuCommand = std::function<void(ScreenHost &)>;

// Menu item component name (mmSXCH, ...) -> command. The program creates
// one at start-up and hands it to each subsystem's Register…Screens function
// and then to the main window, which asks it when a menu item or tile is
// chosen and shows "该功能正在建设中。" when nothing is registered. Tests
// create their own with just the screens they drive.
class ScreenRegistry {
public:
    void add(const QString &menuName, MenuCommand command);
    MenuCommand find(const QString &menuName) const;
    bool has(const QString &menuName) const { return bool(find(menuName)); }

private:
    QHash<QString, MenuCommand> m_commands; // keys lower-case
};
