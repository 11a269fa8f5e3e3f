// The shared pieces of kucunctl: the command table, output streams, options
// and opening the account set. main.cpp parses the command line.
#include "cli.h"
#include "foundation/apppath.h"
#include "foundation/inifile.h"

#include <QDir>
#include <cstdio>
#include <memory>

// Both streams are function-local statics, built on first use and shared by every command.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// A function-local static, so commands that register from static initializers in other files find
// the list constructed, whatever order those files initialize in.
static QList<CliCommandInfo> &commandList()
{
    static QList<CliCommandInfo> list;
    return list;
}

// Returns true only so the registration macros can keep the call in a static bool. Duplicates are
// not checked, and the list keeps registration order.
bool RegisterCliCommand(const CliCommandInfo &info)
{
    commandList().append(info);
    return true;
}

const QList<CliCommandInfo> &CliCommands()
{
    return commandList();
}

RuntimeVars CliVars(const CliContext &ctx)
{
    RuntimeVars v;
    v.AppPath = ResolveAppPath(ctx.home);
    IniFile ini(v.SysSetPath());
    v.DBType = ReadDBType(ini);
    // MultiDB falls back to DBTypeLocal when SysSet.ini lacks the key.
    v.MultiDB = ini.readInteger(QStringLiteral("SysSet"), QStringLiteral("MultiDB"), DBTypeLocal);
    v.CurDBName = ctx.db;
    return v;
}

std::unique_ptr<Tdm> CliOpen(const CliContext &ctx)
{
    auto dm = std::make_unique<Tdm>(CliVars(ctx));
    dm->DataModuleCreate();
    return dm;
}

const QStringList &CliFlagOptions()
{
    static const QStringList flags{QStringLiteral("dry-run"), QStringLiteral("rebuild-totals")};
    return flags;
}

QString CliContext::option(const QString &name) const
{
    // Scans every pair, so a repeated option yields its last value: --from a --from b gives b.
    QString v;
    for (const auto &o : options)
        if (o.first == name)
            v = o.second;
    return v;
}

QStringList CliContext::optionAll(const QString &name) const
{
    QStringList v;
    for (const auto &o : options)
        if (o.first == name)
            v << o.second;
    return v;
}

bool CliContext::has(const QString &name) const
{
    for (const auto &o : options)
        if (o.first == name)
            return true;
    return false;
}

QStringList CliContext::unknownOptions(const QStringList &known) const
{
    // Each unknown name is listed once, in the order it was first given.
    QStringList u;
    for (const auto &o : options)
        if (!known.contains(o.first) && !u.contains(o.first))
            u << o.first;
    return u;
}
