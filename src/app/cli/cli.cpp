// The shared pieces of kucunctl: the command table, output streams, options
// and opening the account set. main.cpp parses the command line.
#include "cli.h"
#include "foundation/apppath.h"
#include "foundation/inifile.h"

#include <QDateTime>
#include <QDir>
#include <QSqlField>
#include <QSqlRecord>
#include <cstdio>
#include <memory>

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

static QList<CliCommandInfo> &commandList()
{
    static QList<CliCommandInfo> list;
    return list;
}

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

QString CliValueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        Money m = Money::fromVariant(v, &ok);
        return ok ? m.toString() : v.toString();
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    default: break;
    }
    QString s = v.toString();
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

const QStringList &CliFlagOptions()
{
    static const QStringList flags{QStringLiteral("dry-run"), QStringLiteral("rebuild-totals")};
    return flags;
}

QString CliContext::option(const QString &name) const
{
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
    QStringList u;
    for (const auto &o : options)
        if (!known.contains(o.first) && !u.contains(o.first))
            u << o.first;
    return u;
}
