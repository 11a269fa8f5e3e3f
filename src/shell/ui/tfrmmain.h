#pragma once
// The main window: menus named like the rights catalogue, a strip of pages
// (one per screen kind) with the home launcher as first page, and a status
// bar with the account set, the operator, the version and the mode.
// Closing it may ask first and makes the automatic backup of a local
// account set.
#include "foundation/ui/screenhost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLabel;
class QMenu;
class QTabWidget;
class QUrl;
class TfrmHomePage;

// The tip of a menu item whose screen is not built yet.
void ShowUnderConstruction();

class TfrmMain : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    // The menu items run the commands of screens; the registry must outlive
    // the window.
    TfrmMain(Tdm &dm, const ScreenRegistry &screens, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ScreenHost
    Tdm &dm() override { return m_dm; }
    QWidget *showPage(const QString &kind, const std::function<QWidget *()> &create) override;
    void closePage(QWidget *page) override;
    QWidget *window() override { return this; }

    // The page operations under their customary names.
    QWidget *ShowMPIForm(const QString &kind, const std::function<QWidget *()> &create)
    {
        return showPage(kind, create);
    }
    void CloseMPISheet(QWidget *page) { closePage(page); }
    // Asks every page's screen to close, from the last tab to the first.
    void CloseAllPages();
    // Asks one page's screen to close; removes its tab when it agrees.
    bool RequestClosePage(QWidget *page);
    // Opens the home launcher page "软件首页".
    void OpenHomePage();

    QTabWidget *pageControl() const { return m_pages; }
    TfrmHomePage *homePage() const { return m_home; }
    // The menu item with that component name (without regard to case).
    QAction *menuItem(const QString &name) const;
    QLabel *statusPanel(int index) const { return m_panels.value(index); }

    // Performs the command of a menu item.
    void RunMenuItem(const QString &name);
    // A tile of the home page: the item's command when the item is enabled,
    // otherwise the tip about missing rights.
    void RunTile(const QString &menuName);
    // 重启软件: the close command, then a new process whatever the answer.
    void Restart();
    // Shows the welcome tip when FirstRun is 0 and it was not shown in this run.
    void ShowWelcomeTipIfDue();
    // Opens the manual at a chapter (see shell/helpchapters.h; empty for the
    // table of contents) in the help window.
    void OpenHelp(const QString &chapter = QString());

    // Seams for tests and other platforms.
    std::function<bool(const QUrl &)> openUrl;
    // Shows a page of the manual (the help window by default).
    std::function<void(const QUrl &)> showHelp;
    std::function<bool(const QString &program, const QStringList &args)> startProgram;

signals:
    // The program ends now (lock screen's exit, restart): nothing more is
    // asked or backed up.
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createStatusBar();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);
    // Step 1 of closing: true when the window may close.
    bool ConfirmClose();
    // Step 2 of closing: the automatic backup of a local account set.
    void AutoBackupOnClose();
    // Ends the program at once, without question or backup.
    void EndProgram();
    void LockSystem();
    void SwitchMode(int dbType);
    void ShowAbout();
    void forgetPage(QWidget *page);

    Tdm &m_dm;
    const ScreenRegistry &m_screens;
    QTabWidget *m_pages;
    TfrmHomePage *m_home = nullptr;
    QHash<QString, QPointer<QWidget>> m_kinds; // screen kind (lower case) -> its page
    QList<QAction *> m_items;
    QList<QLabel *> m_panels;
    bool m_forceClose = false;
    bool m_tipDue = true;
};
