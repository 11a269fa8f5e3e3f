/*
 * Binds the two system-menu commands to their dialogs; each runs modally on the host's data module
 * and window.
 */
#include "settingsscreens.h"
#include "startupflow.h"
#include "tfrmsysset.h"

#include "foundation/prompter.h"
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
    r.add(QStringLiteral("mmNetConne"), [](ScreenHost &host) {
        // Outside network mode there is no server to configure, so only a warning is shown.
        if (!host.dm().IsNetworkMode())
            ShowWarning(QStringLiteral("单机版不需设置服务器连接信息。"), CaptionWarning);
        else
            ShowServerConnectionDialog(host.dm().vars(), host.window());
    });
}
