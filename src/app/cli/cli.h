#pragma once
// Shared pieces of the kucunctl commands.
#include "foundation/settings.h"
#include "foundation/tdm.h"
#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <memory>

struct CliContext {
    QString home;      // --home
    QString db;        // --db, default 默认账套
    QString user;      // --user, default admin
    QString warehouse; // --warehouse
    QString pdf;       // --pdf
    QString templ;     // --template
    QStringList args;  // positional arguments after the command
    // Every other option in the order given: "--from 2024-01-01" or
    // "--from=2024-01-01" gives ("from", "2024-01-01"); a flag of
    // CliFlagOptions() gives (name, ""). Commands check their own options.
    QList<QPair<QString, QString>> options;

    // Last value of an option (empty when absent).
    QString option(const QString &name) const;
    // Every value of a repeatable option, in order.
    QStringList optionAll(const QString &name) const;
    bool has(const QString &name) const;
    // Names of the options given that are not in `known`; commands refuse them.
    QStringList unknownOptions(const QStringList &known) const;
};

// Options that take no value (e.g. "dry-run").
const QStringList &CliFlagOptions();

QTextStream &out();
QTextStream &err();

// Runtime values of the home folder (SysSet.ini read, mode from DBType).
RuntimeVars CliVars(const CliContext &ctx);
// Opens the account set of --db; throws DbError with the message to show.
std::unique_ptr<Tdm> CliOpen(const CliContext &ctx);

using CliCommand = int (*)(const CliContext &);
struct CliCommandInfo {
    const char *name;
    CliCommand run;
    const char *usage;
    // The options of CliContext::options the command takes, separated by
    // spaces ("from to state"); any other is refused before it runs.
    const char *options = "";
};
// Commands register themselves with a static KUCUN_CLI_COMMAND.
bool RegisterCliCommand(const CliCommandInfo &info);
const QList<CliCommandInfo> &CliCommands();
#define KUCUN_CLI_COMMAND(id, name, fn, usage)                                                                         \
    static const bool kucun_cli_reg_##id = RegisterCliCommand({name, fn, usage})
#define KUCUN_CLI_COMMAND_OPTS(id, name, fn, usage, options)                                                           \
    static const bool kucun_cli_reg_##id = RegisterCliCommand({name, fn, usage, options})

// kucunctl report NAME [options]: every report registers itself under its
// name; ctx.args[0] is NAME. `options` as for commands.
struct CliReportInfo {
    const char *name;
    CliCommand run;
    const char *usage;
    const char *options = "";
};
bool RegisterCliReport(const CliReportInfo &info);
const QList<CliReportInfo> &CliReports();
#define KUCUN_CLI_REPORT(id, name, fn, usage, options)                                                                 \
    static const bool kucun_cli_report_##id = RegisterCliReport({name, fn, usage, options})

// --from and --to as yyyy-mm-dd. An absent or impossible date is reported on
// standard error and false returned.
bool CliDateRange(const CliContext &ctx, QDate *from, QDate *to);

// Approves a demonstration bill through the posting of receipts and issues.
#include <functional>
std::function<void(const QString &billCode)> DemoApprover(Tdm &dm);
// Creates the demonstration account set `name` (local file or server
// database) and fills it with the demonstration data of today, approved as
// the lists approve; it is not registered. A failure drops the half-made
// set and throws. The desktop program uses it too, on its first start.
void CreateDemoAccountSet(const RuntimeVars &vars, const QString &name);
