/*
 * Holds two switches over ReportId. The first gives each report's menu command name, which is also
 * its page kind. The second builds the four detail screens on their own, so a statistic can open
 * one without the registrar.
 */
#include "reportscreens.h"
#include "tfrmckdbdetail.h"
#include "tfrmkcpddetail.h"
#include "tfrmsxchdetail.h"
#include "tfrmsxthdetail.h"

// RegisterReportScreens uses these names as registry keys and page names, so renaming one renames
// the menu command.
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
    // Empty only for a value outside the enum.
    return QString();
}

TfrmReportBase *CreateDetailScreen(ReportId id, Tdm &dm, ScreenHost *host)
{
    switch (id) {
    case ReportId::IssueDetail: return new TfrmSXCHDetail(dm, host);
    case ReportId::ReceiptDetail: return new TfrmSXTHDETAIL(dm, host);
    case ReportId::StocktakeDetail: return new TfrmKCPDDetail(dm, host);
    case ReportId::TransferDetail: return new TfrmCKDBDetail(dm, host);
    // Statistics and the receivables reports have no detail screen, so they get null.
    default: return nullptr;
    }
}
