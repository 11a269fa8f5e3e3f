#include "userrights.h"

#include "tdm.h"

namespace {

QList<ModuleRight> rights(const QList<QVariantMap> &rows)
{
    QList<ModuleRight> out;
    out.reserve(rows.size());
    for (const QVariantMap &r : rows)
        out.append({r.value(QStringLiteral("moduleenname")).toString().trimmed(),
                    r.value(QStringLiteral("canpop")).toInt() == 1});
    return out;
}

} // namespace

QList<ModuleRight> MenuRights(Tdm &dm, const QString &userCode)
{
    return rights(dm.rows(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule "
                                         "WHERE UserCode=:sCode AND IfForm=:bForm"),
                          {{QStringLiteral(":sCode"), userCode}, {QStringLiteral(":bForm"), 1}}));
}

QList<ModuleRight> ScreenRights(Tdm &dm, const QString &userCode, const QString &moduleName)
{
    return rights(dm.rows(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode=:sCode AND "
                                         "UpKey IN (SELECT MainKey FROM ZlUserModule WHERE UserCode=:sCode2 "
                                         "AND ModuleEnName=:sModule)"),
                          {{QStringLiteral(":sCode"), userCode},
                           {QStringLiteral(":sCode2"), userCode},
                           {QStringLiteral(":sModule"), moduleName}}));
}
