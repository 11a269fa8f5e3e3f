/*
 * Registers the stocktake and transfer list pages under their menu commands and hooks the two bill
 * editors into the report viewers; the stock table and the movement reports are added through
 * RegisterStockViewScreens.
 */
#include "registerstockscreens.h"
#include "registerstockviews.h"
#include "tfrmckdb.h"
#include "tfrmckdbbill.h"
#include "tfrmkcpd.h"
#include "tfrmkcpdbill.h"

#include "foundation/ui/screenhost.h"
#include "reports/ui/billviewers.h"

void RegisterStockBillViewers()
{
    // Each viewer builds its editor on the stack and opens the bill read-only with ViewRecord; the
    // transfer editor's ViewRecord ends in ShowModal, so the editor lives until the dialog closes.
    RegisterBillViewer(BillStocktake, [](Tdm &dm, QWidget *parent, const QString &code) {
        TfrmKCPDBill editor(dm, parent);
        editor.ViewRecord(code);
    });
    RegisterBillViewer(BillTransfer, [](Tdm &dm, QWidget *parent, const QString &code) {
        TfrmCKDBBill editor(dm, parent);
        editor.ViewRecord(code);
    });
}

void RegisterStockScreens(ScreenRegistry &r)
{
    RegisterStockBillViewers();
    // showPage gets the page key and a factory that builds the list on the host's data module with
    // the host as parent.
    r.add(QStringLiteral("mmKCPD"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmKCPD"), [&h]() -> QWidget * { return new TfrmKCPD(h.dm(), &h); });
    });
    // The transfer list's menu item is mmKCDB; its rights are those of mmCKDB.
    r.add(QStringLiteral("mmKCDB"), [](ScreenHost &h) {
        h.showPage(QStringLiteral("mmKCDB"), [&h]() -> QWidget * { return new TfrmCKDB(h.dm(), &h); });
    });
    RegisterStockViewScreens(r);
}
