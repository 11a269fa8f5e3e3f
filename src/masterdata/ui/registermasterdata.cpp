/*
 * Registers two menu commands: mmSpInfo shows the products list as a hosted page through a factory
 * lambda given to showPage, and mmCls runs the category dialog modally on the stack.
 */
#include "registermasterdata.h"
#include "tfrmeditspclass.h"
#include "tfrmzlsp.h"

#include "foundation/ui/screenhost.h"

void RegisterMasterDataScreens(ScreenRegistry &reg)
{
    reg.add(QStringLiteral("mmSpInfo"), [](ScreenHost &host) {
        host.showPage(QStringLiteral("mmSpInfo"), [&host]() -> QWidget * { return new TfrmZlSp(host.dm(), &host); });
    });
    reg.add(QStringLiteral("mmCls"), [](ScreenHost &host) {
        TfrmEditSpClass dlg(host.dm(), host.window());
        dlg.Execute();
    });
    // Partners, employees, warehouses and the lookup lists register in
    // RegisterMasterDataOtherScreens (registermasterdataother.h).
}
