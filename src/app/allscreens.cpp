/*
 * Fills the screen registry with every subsystem's menu commands by calling each module's
 * registration function in turn, from the shell account screens to the reports.
 */
#include "allscreens.h"

#include "accountsets/ui/registeraccountsets.h"
#include "documents/ui/registerdocuments.h"
#include "masterdata/ui/registermasterdata.h"
#include "masterdata/ui/registermasterdataother.h"
#include "reports/ui/registerreportscreens.h"
#include "shell/ui/shellscreens.h"
#include "stock/ui/registerstockscreens.h"

void RegisterAllScreens(ScreenRegistry &registry)
{
    RegisterShellAccountScreens(registry);
    RegisterAccountSetScreens(registry);
    RegisterMasterDataScreens(registry);
    RegisterMasterDataOtherScreens(registry);
    RegisterDocumentsScreens(registry);
    RegisterStockScreens(registry);
    RegisterReportScreens(registry);
}
