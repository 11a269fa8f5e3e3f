#include "registerstockviews.h"
#include "tfrminoutdetail.h"
#include "tfrminoutsum.h"
#include "tfrmviewstock.h"

#include "foundation/ui/screenhost.h"

// Binds three menu commands to pages: each lambda passes showPage the command name as the page key
// and a factory building the screen on the host's data module, parented to the host.
void RegisterStockViewScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmviewstock"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmviewstock"), [&h]() -> QWidget * { return new TfrmViewStock(h.dm(), &h); });
    });
    r.add(QStringLiteral("mmInOut"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmInOut"), [&h]() -> QWidget * { return new TfrmInOutDetail(h.dm(), &h); });
    });
    r.add(QStringLiteral("N20"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("N20"), [&h]() -> QWidget * { return new TfrmInOutSum(h.dm(), &h); });
    });
}
