#include "registerreportscreens.h"
#include "tfrmckdbdetail.h"
#include "tfrmdaysale.h"
#include "tfrmempsum.h"
#include "tfrmkcpddetail.h"
#include "tfrmkhsum.h"
#include "tfrmmonthsale.h"
#include "tfrmspsum.h"
#include "tfrmsxchdetail.h"
#include "tfrmsxthdetail.h"
#include "tfrmyearsale.h"
#include "tfrmysgetcount.h"
#include "tfrmyssum.h"

#include "foundation/ui/screenhost.h"

QString ReportMenuName(ReportId id)
{
    switch (id) {
    case ReportId::Daily: return QStringLiteral("mmDaySaleReport");
    case ReportId::Monthly: return QStringLiteral("mmMonthSaleReport");
    case ReportId::Yearly: return QStringLiteral("mmYearSaleReport");
    case ReportId::IssueDetail: return QStringLiteral("mmSXCHDetail");
    case ReportId::ReceiptDetail: return QStringLiteral("mmSXTHDetail");
    case ReportId::StocktakeDetail: return QStringLiteral("mmKCPDDetail");
    case ReportId::TransferDetail: return QStringLiteral("mmCKDBDetail");
    case ReportId::ByPartner: return QStringLiteral("mmkhsum");
    case ReportId::ByHandler: return QStringLiteral("mmempsum");
    case ReportId::ByProduct: return QStringLiteral("mmspsum");
    case ReportId::Receivables: return QStringLiteral("mmYSSum");
    case ReportId::Statement: return QStringLiteral("mmYs");
    }
    return QString();
}

TfrmReportBase *CreateReportScreen(ReportId id, Tdm &dm, ScreenHost *host)
{
    switch (id) {
    case ReportId::Daily: return new TfrmDaySale(dm, host);
    case ReportId::Monthly: return new TfrmMonthSale(dm, host);
    case ReportId::Yearly: return new TfrmYearSale(dm, host);
    case ReportId::IssueDetail: return new TfrmSXCHDetail(dm, host);
    case ReportId::ReceiptDetail: return new TfrmSXTHDETAIL(dm, host);
    case ReportId::StocktakeDetail: return new TfrmKCPDDetail(dm, host);
    case ReportId::TransferDetail: return new TfrmCKDBDetail(dm, host);
    case ReportId::ByPartner: return new TfrmKhSum(dm, host);
    case ReportId::ByHandler: return new TfrmEmpSum(dm, host);
    case ReportId::ByProduct: return new TfrmSpSum(dm, host);
    case ReportId::Receivables: return new TfrmYsSum(dm, host);
    case ReportId::Statement: return new TfrmYsGetCount(dm, host);
    }
    return nullptr;
}

void RegisterReportScreens(ScreenRegistry &r)
{
    for (ReportId id : AllReports()) {
        const QString menu = ReportMenuName(id);
        r.add(menu, [id, menu](ScreenHost &h) {
            h.showPage(menu, [&h, id]() -> QWidget * { return CreateReportScreen(id, h.dm(), &h); });
        });
    }
}
