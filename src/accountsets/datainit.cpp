#include "datainit.h"
#include "accountsetmaintenance.h"

#include "foundation/tdm.h"

#include <QDir>
#include <QFileInfo>

const QList<InitEntry> &InitSysEntries()
{
    static const QList<InitEntry> entries{
        {QStringLiteral("ZlEmployee"), QStringLiteral("清空职员资料"), {}},
        {QStringLiteral("ZlCustom"), QStringLiteral("清空往来单位资料"), {}},
        {QStringLiteral("ZlSpClass"), QStringLiteral("清空货品分类资料"), {}},
        {QStringLiteral("ZlSpInfo"), QStringLiteral("清空货品资料"), {}},
        // Lines never outlive their bill.
        {QStringLiteral("SXCH"), QStringLiteral("清空出入库单据"), {QStringLiteral("SXCH_2")}},
        {QStringLiteral("KCPD"), QStringLiteral("清空盘点单据"), {QStringLiteral("KCPD_2")}},
        {QStringLiteral("CKDB"), QStringLiteral("清空调拨单据"), {QStringLiteral("CKDB_2")}},
        {QStringLiteral("ZlCkInfo"), QStringLiteral("清空仓库资料"), {}},
        {QStringLiteral("StockInfo"), QStringLiteral("清空库存表"), {}},
    };
    return entries;
}

InitEntryOutcome EmptyInitEntry(Tdm &dm, const InitEntry &entry)
{
    InitEntryOutcome out;
    try {
        DbTransaction t(dm);
        // Table names come from the fixed list above, never from input.
        for (const QString &table : entry.alsoEmptied)
            dm.execCount(QStringLiteral("DELETE FROM ") + table);
        dm.execCount(QStringLiteral("DELETE FROM ") + entry.table);
        t.commit();
        out.ok = true;
    } catch (const DbError &e) {
        out.error = e.message();
    }
    return out;
}

void RunInitSys(Tdm &dm, const QList<bool> &checked, const std::function<void(int)> &before,
                const std::function<void(int, const InitEntryOutcome &)> &after)
{
    const QList<InitEntry> &entries = InitSysEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (before)
            before(i);
        if (i >= checked.size() || !checked[i])
            continue;
        const InitEntryOutcome o = EmptyInitEntry(dm, entries[i]);
        if (after)
            after(i, o);
    }
}

QString InitBackupFile(const RuntimeVars &vars, const QDateTime &now)
{
    const QString folder = BackupFolder(vars);
    QDir().mkpath(folder);
    const QString stem = QDir(folder).filePath(now.toString(QStringLiteral("yyyy-MM-dd hh_mm_ss")));
    QString file = stem + AccountSetExtension;
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = stem + QStringLiteral("-%1").arg(n) + AccountSetExtension;
    return file;
}
