/*
 * Reads an operator's rows from ZlUserModule and reduces them to ModuleRight pairs of module name
 * and permission. Menu rows are the ones with IfForm = 1; screen rows are found through their
 * parent row's key.
 */
#include "userrights.h"

#include "tdm.h"

namespace {

// Only a CanPop of exactly 1 counts as allowed; 0, null or any other value denies. Module names
// are trimmed.
QList<ModuleRight> rights(const QList<QVariantMap> &rows)
{
    QList<ModuleRight> out;
    out.reserve(rows.size());
    for (const QVariantMap &r : rows)
        out.append({r.value(QStringLiteral("moduleenname")).toString().trimmed(),
                    r.value(QStringLiteral("canpop")).toInt() == 1});
    return out;
}

QList<QVariantMap> menuRows(Tdm &dm, const QString &userCode)
{
    return dm.rows(
        QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode=:sCode AND IfForm=:bForm"),
        {{QStringLiteral(":sCode"), userCode}, {QStringLiteral(":bForm"), 1}});
}

} // namespace

QList<ModuleRight> MenuRights(Tdm &dm, const QString &userCode)
{
    return rights(menuRows(dm, userCode));
}

bool MenuItemGranted(Tdm &dm, const QString &menuName)
{
    // With no matching row the item stays granted; when several rows match the name ignoring case,
    // the last one read decides.
    bool granted = true;
    for (const auto &r : menuRows(dm, dm.vars().CurUserCode))
        if (r.value(QStringLiteral("moduleenname")).toString().compare(menuName, Qt::CaseInsensitive) == 0)
            granted = r.value(QStringLiteral("canpop")).toInt() == 1;
    return granted;
}

QList<ModuleRight> ScreenRights(Tdm &dm, const QString &userCode, const QString &moduleName)
{
    // The subquery finds the MainKey of the module's own row for this operator; rows whose UpKey
    // equals it are that screen's controls. The user code is bound under two names, one for each
    // place it appears.
    return rights(dm.rows(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode=:sCode AND "
                                         "UpKey IN (SELECT MainKey FROM ZlUserModule WHERE UserCode=:sCode2 "
                                         "AND ModuleEnName=:sModule)"),
                          {{QStringLiteral(":sCode"), userCode},
                           {QStringLiteral(":sCode2"), userCode},
                           {QStringLiteral(":sModule"), moduleName}}));
}
