#include "settingsscreens.h"
#include "startupflow.h"
#include "tfrmsysset.h"

#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"

void RunSysSetDialog(Tdm &dm, QWidget *parent)
{
    TfrmSysSet dlg(dm, parent);
    ExecDialog(&dlg);
}

void RegisterSettingsScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmSysSet"), [](ScreenHost &host) { RunSysSetDialog(host.dm(), host.window()); });
    // Local mode answers before the registry is asked (the main window).
    r.add(QStringLiteral("mmNetConne"),
          [](ScreenHost &host) { ShowServerConnectionDialog(host.dm().vars(), host.window()); });
}
