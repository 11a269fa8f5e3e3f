#pragma once
// The start of the desktop program, from the settings to the main window
// with its home page. Every early end (chooser closed, connection failed,
// login cancelled) is an outcome, so the whole sequence runs in tests.
#include "foundation/scopedoverride.h"
#include "foundation/tdm.h"
#include "shell/ui/tfrmmain.h"

#include <functional>
#include <memory>

class QApplication;

struct StartupOptions {
    QString home; // --home DIR; empty: the program folder or the user's data folder
    // Fills a new demonstration account set (named in vars.CurDBName) on the
    // first start of a home; none: the first start makes the default set
    // only. Throws DbError.
    std::function<void(const RuntimeVars &vars)> createDemo;
};

struct StartupResult {
    enum class Outcome {
        Running,        // main window created with the home page (not yet shown)
        ChooserClosed,  // the account-set chooser was left without entering a set
        ConnectFailed,  // the data module could not connect (messages shown)
        LoginCancelled, // the login was closed or 退出 chosen
    };
    Outcome outcome = Outcome::ChooserClosed;
    // Declared in this order so the window goes before the data module.
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmMain> mainWindow;
    bool running() const { return outcome == Outcome::Running; }
};

// Process-wide look of the program: style, the CJK screen font and the
// text formats.
void SetupApplication(QApplication &app);
// Before the application object exists: the dates Qt's own dialogs show
// (the file dialog's 修改日期) follow the system locale, which Qt reads once;
// when the environment's is not Chinese, Qt reads it as Chinese. The C
// library and child processes keep the environment as it is.
void UseChineseSystemLocaleForQt();

// The main window runs the menu commands of screens, which must outlive it.
StartupResult RunStartup(const StartupOptions &options, const ScreenRegistry &screens);

// The server connection dialog ("服务器配置程序") on the settings of vars,
// shown from the menu and after the server cannot be reached at start; its
// 测试连接 opens the account set vars.CurDBName.
void ShowServerConnectionDialog(const RuntimeVars &vars, QWidget *parent);
// While it lives, another dialog stands in for the server connection dialog
// (tests).
using ServerDialogFn = std::function<void(const RuntimeVars &vars, QWidget *parent)>;
class ServerConnectionDialogScope : ScopedOverride<ServerDialogFn> {
public:
    explicit ServerConnectionDialogScope(ServerDialogFn dialog);
};
