#include "registerstockscreens.h"
#include "registerstockviews.h"
#include "tfrmckdb.h"
#include "tfrmkcpd.h"

#include "foundation/ui/screenhost.h"

void RegisterStockScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmKCPD"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmKCPD"), [&h]() -> QWidget * { return new TfrmKCPD(h.dm(), &h); });
    });
    // The transfer list's menu item is mmKCDB; its rights are those of mmCKDB.
    r.add(QStringLiteral("mmKCDB"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmKCDB"), [&h]() -> QWidget * { return new TfrmCKDB(h.dm(), &h); });
    });
    RegisterStockViewScreens(r);
}
