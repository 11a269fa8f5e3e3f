#include "shellscreens.h"
#include "settingsscreens.h"
#include "tfrmlock.h"
#include "tfrmlogin.h"
#include "tfrmmodpassword.h"
#include "tfrmmodwenti.h"
#include "tfrmoperman.h"

#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

bool RunLogin(Tdm &dm, QWidget *parent)
{
    TfrmLogin dlg(dm, parent);
    ExecDialog(&dlg);
    return dlg.CanLogin();
}

namespace {
// While the program is locked the pages of the main window (and its menus)
// are out of sight, so that nobody reads the data around the lock box.
class ContentHidden {
public:
    explicit ContentHidden(QWidget *window)
    {
        auto *main = qobject_cast<QMainWindow *>(window);
        if (!main)
            return;
        for (QWidget *w : {main->centralWidget(), static_cast<QWidget *>(main->menuBar())}) {
            if (w && w->isVisibleTo(main)) {
                m_hidden << w;
                w->hide();
            }
        }
    }
    ~ContentHidden()
    {
        for (const QPointer<QWidget> &w : m_hidden)
            if (w)
                w->show();
    }
    ContentHidden(const ContentHidden &) = delete;
    ContentHidden &operator=(const ContentHidden &) = delete;

private:
    QList<QPointer<QWidget>> m_hidden;
};
} // namespace

bool RunLock(Tdm &dm, QWidget *parent)
{
    const ContentHidden hidden(parent);
    TfrmLock dlg(dm, parent);
    ExecDialog(&dlg);
    // Only the right password unlocks; anything else ends the program.
    return dlg.unlocked();
}

void RunModPassword(Tdm &dm, QWidget *parent)
{
    TfrmModPassWord dlg(dm, parent);
    ExecDialog(&dlg);
}

void RunModQuestion(Tdm &dm, QWidget *parent)
{
    TfrmModWenTi dlg(dm, parent);
    ExecDialog(&dlg);
}

QWidget *CreateOperatorsPage(ScreenHost &host)
{
    return new TfrmOperMan(host);
}

void RegisterShellAccountScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmOperMan"), [](ScreenHost &host) {
        host.showPage(QStringLiteral("mmOperMan"), [&host] { return CreateOperatorsPage(host); });
    });
    r.add(QStringLiteral("mmModPas"), [](ScreenHost &host) { RunModPassword(host.dm(), host.window()); });
    r.add(QStringLiteral("mmModWenTi"), [](ScreenHost &host) { RunModQuestion(host.dm(), host.window()); });
    RegisterSettingsScreens(r);
    r.add(QStringLiteral("mmLock"), [](ScreenHost &host) {
        if (RunLock(host.dm(), host.window()))
            return;
        // Quitting from the lock screen ends the program at once: the event
        // loop stops without the main window's close question or backup.
        host.dm().close();
        QCoreApplication::exit(0);
    });
}
