/*
 * Maps each report id to its screen class and adds one menu command per report to the registry,
 * named by ReportMenuName. Each command asks the host to show a page of that name and hands it a
 * factory that builds the screen only when it is called.
 */
#include "registerreportscreens.h"
#include "reportscreens.h"
#include "tfrmdaysale.h"
#include "tfrmempsum.h"
#include "tfrmkhsum.h"
#include "tfrmmonthsale.h"
#include "tfrmspsum.h"
#include "tfrmyearsale.h"
#include "tfrmysgetcount.h"
#include "tfrmyssum.h"

#include "foundation/ui/screenhost.h"

TfrmReportBase *CreateReportScreen(ReportId id, Tdm &dm, ScreenHost *host)
{
    switch (id) {
    case ReportId::Daily: return new TfrmDaySale(dm, host);
    case ReportId::Monthly: return new TfrmMonthSale(dm, host);
    case ReportId::Yearly: return new TfrmYearSale(dm, host);
    case ReportId::IssueDetail:
    case ReportId::ReceiptDetail:
    case ReportId::StocktakeDetail:
    // The four detail reports come from CreateDetailScreen, the same factory a statistic's
    // drill-down uses.
    case ReportId::TransferDetail: return CreateDetailScreen(id, dm, host);
    case ReportId::ByPartner: return new TfrmKhSum(dm, host);
    case ReportId::ByHandler: return new TfrmEmpSum(dm, host);
    case ReportId::ByProduct: return new TfrmSpSum(dm, host);
    case ReportId::Receivables: return new TfrmYsSum(dm, host);
    case ReportId::Statement: return new TfrmYsGetCount(dm, host);
    }
    // Reached only for a value outside the enum; the caller then gets null.
    return nullptr;
}

void RegisterReportScreens(ScreenRegistry &r)
{
    for (ReportId id : AllReports()) {
        const QString menu = ReportMenuName(id);
        // id and menu are captured by value because the command outlives this loop.
        r.add(menu, [id, menu](ScreenHost &h) {
            h.showPage(menu, [&h, id]() -> QWidget * { return CreateReportScreen(id, h.dm(), &h); });
        });
    }
}
