/*
 * Registers the receipt and issue bill list screens; each command opens its page through the host,
 * which creates the page on request.
 */
#include "registerdocuments.h"
#include "tfrmsxch.h"
#include "tfrmsxth.h"

#include "foundation/ui/screenhost.h"

void RegisterDocumentsScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmSXTH"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmSXTH"), [&h]() -> QWidget * { return new TfrmSXTH(h.dm(), &h); });
    });
    r.add(QStringLiteral("mmSXCH"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmSXCH"), [&h]() -> QWidget * { return new TfrmSXCH(h.dm(), &h); });
    });
}
