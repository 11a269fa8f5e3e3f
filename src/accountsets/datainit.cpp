#include "datainit.h"
#include "accountsetmaintenance.h"

#include "documents/stockjournal.h"
#include "foundation/tdm.h"

#include <QDir>
#include <QFileInfo>

namespace {
std::function<void(Tdm &)> markBills(const QString &table)
{
    return [table](Tdm &dm) { MarkJournalBillsEmptied(dm, table); };
}
} // namespace

const QList<InitEntry> &InitSysEntries()
{
    static const QList<InitEntry> entries{
        {QStringLiteral("ZlEmployee"), QStringLiteral("清空职员资料"), {}},
        {QStringLiteral("ZlCustom"), QStringLiteral("清空往来单位资料"), {}},
        {QStringLiteral("ZlSpClass"), QStringLiteral("清空货品分类资料"), {}},
        {QStringLiteral("ZlSpInfo"), QStringLiteral("清空货品资料"), {}},
        // Lines never outlive their bill. The movement totals follow the
        // lines by the database's own triggers (they also hold the other
        // bill kinds, so they are not emptied here). The stock rows the
        // bills made stay; the journal notes that their bills are gone.
        {QStringLiteral("SXCH"),
         QStringLiteral("清空出入库单据"),
         {QStringLiteral("SXCH_2")},
         markBills(QStringLiteral("SXCH"))},
        {QStringLiteral("KCPD"),
         QStringLiteral("清空盘点单据"),
         {QStringLiteral("KCPD_2")},
         markBills(QStringLiteral("KCPD"))},
        {QStringLiteral("CKDB"),
         QStringLiteral("清空调拨单据"),
         {QStringLiteral("CKDB_2")},
         markBills(QStringLiteral("CKDB"))},
        {QStringLiteral("ZlCkInfo"), QStringLiteral("清空仓库资料"), {}},
        // The journal is the history of the stock rows and goes with them;
        // rows that approved bills still name are marked as emptied.
        {QStringLiteral("StockInfo"),
         QStringLiteral("清空库存表"),
         {QStringLiteral("StockJournal")},
         {},
         [](Tdm &dm) { MarkJournalStockEmptied(dm); }},
    };
    return entries;
}

Outcome EmptyInitEntry(Tdm &dm, const InitEntry &entry)
{
    try {
        DbTransaction t(dm);
        if (entry.before)
            entry.before(dm);
        // Table names come from the fixed list above, never from input.
        for (const QString &table : entry.alsoEmptied)
            dm.execCount(QStringLiteral("DELETE FROM ") + table);
        dm.execCount(QStringLiteral("DELETE FROM ") + entry.table);
        if (entry.after)
            entry.after(dm);
        t.commit();
    } catch (const DbError &e) {
        return Outcome::error(InitFailedText, e.message());
    }
    return Outcome::done(InitDoneText);
}

void RunInitSys(Tdm &dm, const QList<bool> &checked, const std::function<void(int)> &before,
                const std::function<void(int, const Outcome &)> &after)
{
    const QList<InitEntry> &entries = InitSysEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (before)
            before(i);
        if (i >= checked.size() || !checked[i])
            continue;
        const Outcome o = EmptyInitEntry(dm, entries[i]);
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
