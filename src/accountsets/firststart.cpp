/*
 * Detects a home with neither a registry nor a default account set file and, in local mode only,
 * creates the data folder, the registry and the default account set in that order, registering it
 * with an empty password.
 */
#include "firststart.h"

#include "foundation/accountsetstore.h"
#include "foundation/tdm.h"

#include <QDir>
#include <QFileInfo>

bool IsFreshHome(const RuntimeVars &vars)
{
    if (vars.IsNetworkMode())
        return false;
    return !QFileInfo::exists(Tdm::registryFile(vars.AppPath))
           && !QFileInfo::exists(Tdm::accountSetFile(vars.AppPath, vars.CurDBName));
}

bool PrepareFirstStart(const RuntimeVars &vars, const QString &defaultName)
{
    // A copy with CurDBName set to defaultName, so that the freshness check looks for that set's
    // file.
    RuntimeVars v = vars;
    v.CurDBName = defaultName;
    if (!IsFreshHome(v))
        return false;
    const QString data = v.AppPath + QStringLiteral("data");
    if (!QDir().mkpath(data))
        throw DbError(
            QStringLiteral("不能建立账套文件夹“%1”，请检查该位置是否可写。").arg(QDir::toNativeSeparators(data)));
    try {
        EnsureRegistry(v);
        CreateEmptyAccountSet(v, defaultName);
        RegisterAccountSet(v, defaultName, defaultName, QString());
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("建立默认账套失败：") + e.message());
    }
    return true;
}
