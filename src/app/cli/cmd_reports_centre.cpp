// kucunctl report NAME for the reports of the report centre: the period
// statistics, the detail reports, the grouped statistics and the two
// receivables reports. Output: the grid's column titles in grid order, then
// the rows, tab-separated; amounts with four decimals, dates yyyy-mm-dd.
#include "cli.h"
#include "cliresult.h"

#include "reports/reportqueries.h"

namespace {

// An absent --state leaves *state as the caller set it, which is the report's defaultState. A
// present but empty value matches no word and is refused.
bool readState(const CliContext &ctx, BillStateFilter *state)
{
    if (!ctx.has(QStringLiteral("state")))
        return true;
    const QString s = ctx.option(QStringLiteral("state")).trimmed();
    if (s == QLatin1String("approved"))
        *state = BillStateFilter::Approved;
    else if (s == QLatin1String("draft"))
        *state = BillStateFilter::Draft;
    else if (s == QLatin1String("all"))
        *state = BillStateFilter::All;
    else {
        err() << "kucunctl: --state 只能是 approved、draft 或 all\n";
        return false;
    }
    return true;
}

// issue becomes bill type 1 and receipt becomes 2. Without --kind, *billType keeps the value
// ReportCriteria starts with.
bool readKind(const CliContext &ctx, int *billType)
{
    if (!ctx.has(QStringLiteral("kind")))
        return true;
    const QString k = ctx.option(QStringLiteral("kind")).trimmed();
    if (k == QLatin1String("issue"))
        *billType = 1;
    else if (k == QLatin1String("receipt"))
        *billType = 2;
    else {
        err() << "kucunctl: --kind 只能是 issue 或 receipt\n";
        return false;
    }
    return true;
}

// Blank text leaves *id unchanged and succeeds. Surrounding spaces are trimmed, so " 12 " gives
// 12. "-1" and "abc" both print a message and fail.
bool readId(const QString &text, const char *name, int *id)
{
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0) {
        err() << "kucunctl: --" << name << " 须为非负整数: " << text << "\n";
        return false;
    }
    *id = v;
    return true;
}

// The criteria are filled from the options in order, and any bad value returns 2 before the
// database is opened. Next, the visible grid columns are taken from the report's info. The SQL is
// then built for the database's dialect, run, and written out. A database error returns 1.
int runCentreReport(const CliContext &ctx, ReportId id, bool takesWarehouse)
{
    const ReportInfo &info = GetReportInfo(id);
    ReportCriteria c;
    if (!CliDateRange(ctx, &c.from, &c.to))
        return 2;
    // The default is set before readState runs, so an omitted --state keeps the per-report default
    // instead of the criteria's own.
    c.state = info.defaultState;
    if (!readState(ctx, &c.state) || !readKind(ctx, &c.billType))
        return 2;
    if (ctx.has(QStringLiteral("partner"))) {
        c.unitCode = ctx.option(QStringLiteral("partner")).trimmed();
        // --partner given with an empty value leaves unitGiven false, so the partner filter stays
        // off.
        c.unitGiven = !c.unitCode.isEmpty();
    }
    c.man = ctx.option(QStringLiteral("handler")).trimmed();
    c.spCode = ctx.option(QStringLiteral("code")).trimmed();
    c.spName = ctx.option(QStringLiteral("name")).trimmed();
    c.spKg = ctx.option(QStringLiteral("spec")).trimmed();
    c.inOutType = ctx.option(QStringLiteral("type")).trimmed();
    if (!readId(ctx.option(QStringLiteral("category")), "category", &c.classId))
        return 2;
    // The warehouse comes from the global --warehouse that main parses into ctx.warehouse, not
    // from ctx.options. Reports registered without the warehouse flag refuse it with a message.
    if (!ctx.warehouse.trimmed().isEmpty()) {
        if (!takesWarehouse) {
            err() << "kucunctl: 报表 " << info.cliName << " 没有仓库条件 (--warehouse)\n";
            return 2;
        }
        if (!readId(ctx.warehouse, "warehouse", &c.warehouseId))
            return 2;
    }
    // The three lists are filled in step from the visible columns only, so index i names the same
    // column in each. Hidden columns are neither read from the query nor written.
    QStringList titles;
    QList<ReportFormat> formats;
    QStringList fields;
    for (const ReportColumn &column : info.columns) {
        if (column.visible) {
            titles << column.title;
            fields << column.field;
            formats << column.format;
        }
    }
    try {
        auto dm = CliOpen(ctx);
        const ReportQuery q = BuildReportQuery(dm->dialect(), id, c);
        QSqlQuery query = dm->exec(q.sql, q.params);
        QList<CliColumn> columns = CliColumnsOf(query, fields, CliCell::Value);
        // formats is indexed by column position, so columns must line up one to one with fields.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // A Check format becomes a check cell. Every format other than Plain becomes an
            // amount, written with four decimals.
            if (formats[i] == ReportFormat::Check)
                columns[i].cell = CliCell::Check;
            else if (formats[i] != ReportFormat::Plain)
                columns[i].cell = CliCell::Amount;
        }
        CliWriteResult(query, titles, columns, dm->dialect());
    } catch (const DbError &e) {
        // The report's own error text comes before the database message. The exit code 1 keeps
        // database failures apart from 2, which is used for bad arguments.
        err() << info.errorText << e.message() << "\n";
        return 1;
    }
    return 0;
}

// Gives each registration a function of CliContext alone. The report id and the warehouse flag are
// fixed at compile time, and Warehouse defaults to false.
template <ReportId Id, bool Warehouse = false>
int run(const CliContext &ctx)
{
    return runCentreReport(ctx, Id, Warehouse);
}

} // namespace

// The last string is the option list runReport accepts. Any option not named there is refused
// before the report runs.
KUCUN_CLI_REPORT(daily, "daily", (run<ReportId::Daily>),
                 "daily --from D --to D [--kind issue|receipt] [--partner CODE] [--handler NAME] [--name 货品名称] "
                 "[--spec 规格] [--state approved|draft|all]  每日出入库统计",
                 "from to kind partner handler name spec state");
// Monthly and yearly take exactly daily's options.
KUCUN_CLI_REPORT(monthly, "monthly", (run<ReportId::Monthly>), "monthly --from D --to D [同 daily]  每月出入库统计",
                 "from to kind partner handler name spec state");
KUCUN_CLI_REPORT(yearly, "yearly", (run<ReportId::Yearly>), "yearly --from D --to D [同 daily]  年终出入库统计",
                 "from to kind partner handler name spec state");
// The true flag allows --warehouse. It is not in the option list because main stores it in
// ctx.warehouse rather than in ctx.options.
KUCUN_CLI_REPORT(issuedetail, "issue-detail", (run<ReportId::IssueDetail, true>),
                 "issue-detail --from D --to D [--partner CODE] [--handler NAME] [--code CODE] [--name N] [--spec S] "
                 "[--category ID] [--warehouse ID] [--type 出库类型] [--state approved|draft|all]  货品出库明细",
                 "from to partner handler code name spec category type state");
KUCUN_CLI_REPORT(receiptdetail, "receipt-detail", (run<ReportId::ReceiptDetail, true>),
                 "receipt-detail --from D --to D [同 issue-detail]  入库明细",
                 "from to partner handler code name spec category type state");
KUCUN_CLI_REPORT(stocktakedetail, "stocktake-detail", (run<ReportId::StocktakeDetail, true>),
                 "stocktake-detail --from D --to D [--handler NAME] [--code CODE] [--name N] [--spec S] "
                 "[--category ID] [--warehouse ID] [--state approved|draft|all]  库存盘点明细",
                 "from to handler code name spec category state");
// Without the warehouse flag, --warehouse is refused for transfer-detail.
KUCUN_CLI_REPORT(transferdetail, "transfer-detail", (run<ReportId::TransferDetail>),
                 "transfer-detail --from D --to D [--handler NAME] [--code CODE] [--name N] [--spec S] "
                 "[--state approved|draft|all]  仓库调拨明细",
                 "from to handler code name spec state");
KUCUN_CLI_REPORT(bypartner, "by-partner", (run<ReportId::ByPartner>),
                 "by-partner --from D --to D [--kind issue|receipt] [--partner CODE] [--type 出入类型] "
                 "[--state approved|draft|all]  按提/供货方统计",
                 "from to kind partner type state");
KUCUN_CLI_REPORT(byhandler, "by-handler", (run<ReportId::ByHandler>),
                 "by-handler --from D --to D [--kind issue|receipt] [--handler NAME] [--type 出入类型] "
                 "[--state approved|draft|all]  按经手人统计",
                 "from to kind handler type state");
KUCUN_CLI_REPORT(byproduct, "by-product", (run<ReportId::ByProduct>),
                 "by-product --from D --to D [--kind issue|receipt] [--code CODE] [--name N] [--spec S] "
                 "[--state approved|draft|all]  按货品统计",
                 "from to kind code name spec state");
// Only the date range is accepted here, so every other option is refused.
KUCUN_CLI_REPORT(receivables, "receivables", (run<ReportId::Receivables>),
                 "receivables --from D --to D  应收客户账款总帐", "from to");
KUCUN_CLI_REPORT(statement, "statement", (run<ReportId::Statement>),
                 "statement --from D --to D [--partner CODE] [--handler NAME]  应收客户账款对账单",
                 "from to partner handler");
