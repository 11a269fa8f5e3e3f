#include "maintenancescreens.h"
#include "tfrminitsys.h"
#include "tfrmsql.h"

#include "accountsets/sqlconsole.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"

namespace {
// The menu item is disabled without the right; this keeps any other way in
// (a tile, a script) shut as well.
bool allowed(ScreenHost &host, const QString &menuName)
{
    if (MayOpenModule(host.dm(), menuName))
        return true;
    ShowTip(NoModuleRightText);
    return false;
}
} // namespace

void RunInitSysCommand(ScreenHost &host)
{
    if (!allowed(host, QStringLiteral("mmClean")))
        return;
    TfrmInitSys dlg(host.dm(), host.window());
    ExecDialog(&dlg);
}

void RunSqlConsoleCommand(ScreenHost &host)
{
    if (!allowed(host, QStringLiteral("mmSQL")))
        return;
    TfrmSQL dlg(host.dm(), host.window());
    ExecDialog(&dlg);
}

void RegisterMaintenanceScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmClean"), &RunInitSysCommand);
    r.add(QStringLiteral("mmSQL"), &RunSqlConsoleCommand);
}
