// kucunctl init: creates what a first start needs and is missing, never
// overwriting anything.
#include "cli.h"
#include "foundation/accountsetstore.h"
#include "foundation/apppath.h"
#include "foundation/inifile.h"
#include "foundation/passwords.h"
#include "printing/reporttemplates.h"

#include <QDir>
#include <QFileInfo>

// Each step creates something only when it is absent, and each thing created adds one
// tab-separated line. The header is printed even when nothing was created.
static int cmdInit(const CliContext &ctx)
{
    const QString appPath = ResolveAppPath(ctx.home);
    QStringList created;
    // Holds only AppPath, which is enough to locate SysSet.ini before any settings can be read.
    // CliVars runs only after that, so it can read a file written just before.
    RuntimeVars probe;
    probe.AppPath = appPath;
    if (CreateDefaultSysSet(probe.SysSetPath(), appPath))
        created << QStringLiteral("SysSet.ini\t") + probe.SysSetPath();

    RuntimeVars vars = CliVars(ctx);
    // The data folder is made only in local mode.
    if (!vars.IsNetworkMode())
        QDir().mkpath(appPath + QStringLiteral("data"));
    if (EnsureRegistry(vars))
        created << QStringLiteral("registry\t")
                       + (vars.IsNetworkMode() ? QStringLiteral("MutilDB") : Tdm::registryFile(appPath));

    struct SetSpec {
        QString name;
        QString note;
        bool demo;
    };
    const QList<SetSpec> sets = {
        {QStringLiteral("默认账套"), QStringLiteral("默认账套"), false},
        {QStringLiteral("qzSale"), QStringLiteral("演示账套"), true},
    };
    for (const auto &s : sets) {
        // Creation and registration are separate steps, so a set that exists but is not registered
        // still gets registered; a true result from RegisterAccountSet adds a "registered" line.
        if (!AccountSetExists(vars, s.name)) {
            if (s.demo)
                CreateDemoAccountSet(vars, s.name);
            else
                CreateEmptyAccountSet(vars, s.name);
            created << QStringLiteral("account set\t") + s.name;
        }
        if (RegisterAccountSet(vars, s.name, s.note, QString()))
            created << QStringLiteral("registered\t") + s.name;
    }
    // Report templates beside the program, where the designer edits them.
    for (const QString &name : InstallReportTemplates(appPath))
        created << QStringLiteral("template\t") + UserTemplatePath(appPath, name);
    out() << "Created\tWhat\n";
    for (const auto &c : created)
        out() << c << "\n";
    return 0;
}

KUCUN_CLI_COMMAND(init, "init", cmdInit, "init                 准备 SysSet.ini、账套管理库、默认账套和演示账套");
