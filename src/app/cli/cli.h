#pragma once
// Shared pieces of the kucunctl commands.
#include "foundation/settings.h"
#include "foundation/tdm.h"
#include <QStringList>
#include <QTextStream>
#include <memory>

struct CliContext {
    QString home;         // --home
    QString db;           // --db, default 默认账套
    QString user;         // --user, default admin
    QString warehouse;    // --warehouse
    QString pdf;          // --pdf
    QString templ;        // --template
    QStringList args;     // positional arguments after the command
};

QTextStream &out();
QTextStream &err();

// Runtime values of the home folder (SysSet.ini read, mode from DBType).
RuntimeVars CliVars(const CliContext &ctx);
// Opens the account set of --db; throws DbError with the message to show.
std::unique_ptr<Tdm> CliOpen(const CliContext &ctx);
// Text of a database value as kucunctl prints it on both engines.
QString CliValueText(const QVariant &v);

using CliCommand = int (*)(const CliContext &);
struct CliCommandInfo {
    const char *name;
    CliCommand run;
    const char *usage;
};
// Commands register themselves with a static KUCUN_CLI_COMMAND.
bool RegisterCliCommand(const CliCommandInfo &info);
const QList<CliCommandInfo> &CliCommands();
#define KUCUN_CLI_COMMAND(id, name, fn, usage) \
    static const bool kucun_cli_reg_##id = RegisterCliCommand({name, fn, usage})

// Approves a demonstration bill through the posting of receipts and issues.
#include <functional>
std::function<void(const QString &billCode)> DemoApprover(Tdm &dm);
