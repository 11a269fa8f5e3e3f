/*
 * Registers the partners, employees and warehouses lists as hosted pages made by factory lambdas.
 * It also registers one modal TfrmGroup command for each entry of a table of menu names and lookup
 * kinds.
 */
#include "registermasterdataother.h"
#include "tfrmgroup.h"
#include "tfrmzlckinfo.h"
#include "tfrmzlcustom.h"
#include "tfrmzlemployee.h"

#include "masterdata/lookuplists.h"

#include "foundation/ui/screenhost.h"

void RegisterMasterDataOtherScreens(ScreenRegistry &reg)
{
    reg.add(QStringLiteral("mmCustom"), [](ScreenHost &host) {
        host.showPage(QStringLiteral("mmCustom"),
                      [&host]() -> QWidget * { return new TfrmZlCustom(host.dm(), &host); });
    });
    reg.add(QStringLiteral("mmEmp"), [](ScreenHost &host) {
        host.showPage(QStringLiteral("mmEmp"), [&host]() -> QWidget * { return new TfrmZlEmployee(host.dm(), &host); });
    });
    reg.add(QStringLiteral("mmZlCkInfo"), [](ScreenHost &host) {
        host.showPage(QStringLiteral("mmZlCkInfo"),
                      [&host]() -> QWidget * { return new TfrmZlCKInfo(host.dm(), &host); });
    });
    // A new lookup command needs only a new pair here. Each lambda captures kind by value because
    // the list and the loop variable are gone before any command runs.
    const QList<QPair<QString, int>> lookups{{QStringLiteral("mmDW"), LookupUnits},
                                             {QStringLiteral("mmSpKG"), LookupSpecs},
                                             {QStringLiteral("mmInOutType"), LookupInOutTypes}};
    for (const auto &l : lookups) {
        const int kind = l.second;
        reg.add(l.first, [kind](ScreenHost &host) {
            TfrmGroup dlg(host.dm(), host.window());
            dlg.ShowME(kind);
        });
    }
}
