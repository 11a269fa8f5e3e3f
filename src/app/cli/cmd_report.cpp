// kucunctl report NAME: the reports of the report centre and the stock
// movement reports as tab-separated text. Each report registers itself with
// KUCUN_CLI_REPORT; this file only dispatches and holds the shared output.
#include "cli.h"

namespace {

// Built on the first call rather than at load time, so a registration that runs before main still
// finds the list constructed, whatever order the files are initialized in.
QList<CliReportInfo> &reportList()
{
    static QList<CliReportInfo> list;
    return list;
}

void reportUsage()
{
    // The lines go to standard error, one per registered report, in registration order.
    err() << "用法: kucunctl report NAME --from YYYY-MM-DD --to YYYY-MM-DD [选项]\n";
    for (const auto &r : CliReports())
        err() << "  " << r.usage << "\n";
    err().flush();
}

// The first positional argument picks the report by exact name. The first match wins, so a later
// report with the same name is never reached. Every usage error returns 2; otherwise the report's
// own exit code is returned.
int runReport(const CliContext &ctx)
{
    if (ctx.args.isEmpty()) {
        reportUsage();
        return 2;
    }
    const QString name = ctx.args.first();
    for (const auto &r : CliReports()) {
        if (name != QLatin1String(r.name))
            continue;
        // The command is registered with "*", so main leaves option checking to this function.
        // Each report's space-separated option list is split here, and any option outside it is
        // refused. For example, --kind given to statement fails, because statement's list is "from
        // to partner handler".
        const QStringList unknown =
            ctx.unknownOptions(QString::fromUtf8(r.options).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!unknown.isEmpty()) {
            err() << "kucunctl: 未知选项 --" << unknown.first() << "\n";
            return 2;
        }
        return r.run(ctx);
    }
    err() << "kucunctl: 未知报表 " << name << "\n";
    reportUsage();
    return 2;
}

} // namespace

// Always returns true. Duplicate names are appended as well.
bool RegisterCliReport(const CliReportInfo &info)
{
    reportList().append(info);
    return true;
}

const QList<CliReportInfo> &CliReports()
{
    return reportList();
}

// Both dates are required and are checked in the order from, then to. When both are missing, only
// --from is reported. *from is already written when a bad --to makes the call fail.
bool CliDateRange(const CliContext &ctx, QDate *from, QDate *to)
{
    const struct {
        const char *name;
        QDate *target;
    } dates[] = {{"from", from}, {"to", to}};
    for (const auto &d : dates) {
        const QString text = ctx.option(QString::fromLatin1(d.name)).trimmed();
        if (text.isEmpty()) {
            err() << "kucunctl: 缺少 --" << d.name << " YYYY-MM-DD\n";
            return false;
        }
        // Only the yyyy-MM-dd form is accepted. For example, "2024-13-01" is invalid and fails.
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            err() << "kucunctl: 日期无效 --" << d.name << " " << text << "\n";
            return false;
        }
        *d.target = date;
    }
    return true;
}

// The "*" option list makes main skip its option check, because runReport checks options against
// the chosen report instead.
KUCUN_CLI_COMMAND_OPTS(report, "report", runReport,
                       "report NAME --from D --to D [选项]  报表（kucunctl report 列出报表）", "*");
