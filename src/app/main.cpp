// kucun: the desktop program.
#include "allscreens.h"
#include "cli/cli.h"
#include "foundation/memorysettings.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/qtprompter.h"
#include "shell/startup.h"
#include "shell/ui/startupflow.h"
#include "shell/ui/tapplication.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    KeepFreedMemoryForLists();
    UseChineseSystemLocaleForQt();
    // Shows any failure that reaches the event loop instead of ending.
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kucun"));
    SetupApplication(app);

    QString home;
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < args.size())
        home = args[i + 1];

    QtPrompter prompter(ProgramTitle);
    PrompterScope scope(&prompter);

    // Menu commands of every subsystem, asked by the main window.
    ScreenRegistry screens;
    RegisterAllScreens(screens);

    // The dialogs before the main window must not end the program when they
    // close; the main window's closing does.
    app.setQuitOnLastWindowClosed(false);
    // The first start also makes the demonstration set the manual uses.
    StartupOptions options{home, [](const RuntimeVars &vars) { CreateDemoAccountSet(vars, vars.CurDBName); }};
    StartupResult started = RunStartup(options, screens);
    if (!started.running())
        return started.outcome == StartupResult::Outcome::ConnectFailed ? 1 : 0;

    QObject::connect(started.mainWindow.get(), &TfrmMain::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The main window fills the screen (also where no window manager
    // maximizes it).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        started.mainWindow->setGeometry(screen->availableGeometry());
    started.mainWindow->showMaximized();
    return app.exec();
}
