/*
 * Runs the ledger check, then adds findings from the month and year totals check and from bills
 * whose stored date text differs from the program's form. Each differing totals figure becomes its
 * own finding marked totals, so HasTotalsFindings can offer RepairMoveTotals, which rebuilds the
 * totals table.
 */
#include "stockledgercheck.h"
#include "monthtotals.h"

#include "foundation/helpers.h"
#include "foundation/tdm.h"

#include <QHash>
#include <QSqlQuery>

LedgerCheckResult RunStockLedgerCheck(Tdm &dm, const std::function<void(const QString &)> &progress, int totalsLimit)
{
    LedgerCheckResult result = RunLedgerCheck(dm, progress);
    if (progress)
        progress(QStringLiteral("正在核对库存变动月度合计..."));

    QHash<int, QString> warehouses;
    // Warehouse texts by ID; a totals row whose CKID is not among them falls back to the bare
    // number.
    for (const WarehouseEntry &w : dm.GetWarehouses())
        warehouses.insert(w.id, w.text());
    const MoveTotalsCheckResult totals = CheckMoveTotals(dm, totalsLimit);
    for (const MoveTotalsDifference &d : totals.differences) {
        for (const MoveTotalsFigureDiff &f : d.figures) {
            LedgerFinding x;
            x.stockId = d.ckid;
            x.warehouse = warehouses.value(d.ckid, QString::number(d.ckid));
            x.spCode = d.code;
            x.what = QStringLiteral("库存变动合计（%1）%2").arg(d.periodKey, f.title);
            x.expected = f.expected;
            x.found = f.found;
            x.totals = true;
            result.findings << x;
        }
    }
    // Bills whose date was stored in another form (by SQL or an older
    // program) are counted by the monthly totals under a wrong month, or
    // missed by reports of a period.
    for (const BillDateForm &b : FindBillDateForms(dm)) {
        LedgerFinding x;
        x.what = QStringLiteral("单据 %1 的日期格式不是 yyyy-mm-dd").arg(b.billCode);
        // The stored text is normalised before parsing: it is trimmed, a T becomes a space, only
        // the part before the first space is kept and slashes become dashes, so "Y/M/D hh:mm" is
        // read as Y-M-D. If that is still not a valid date, the expected value is the pattern
        // itself.
        QString text = b.stored.trimmed();
        text.replace(QLatin1Char('T'), QLatin1Char(' '));
        text = text.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char('/'), QLatin1Char('-'));
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
        x.expected = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("yyyy-mm-dd");
        x.found = b.stored;
        result.findings << x;
    }
    // differences holds at most totalsLimit rows; the rest are summed into one finding.
    if (totals.differenceCount > totals.differences.size()) {
        LedgerFinding x;
        x.what = QStringLiteral("库存变动合计另有差异未列出");
        x.expected = QStringLiteral("0");
        x.found = QStringLiteral("%1 行").arg(totals.differenceCount - totals.differences.size());
        x.totals = true;
        result.findings << x;
    }
    return result;
}

QList<BillDateForm> FindBillDateForms(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    QList<BillDateForm> out;
    // Only these three header tables are checked; each query is finished before the next one runs.
    for (const char *table : {"SXCH", "KCPD", "CKDB"}) {
        QSqlQuery q =
            dm.exec(QStringLiteral("SELECT BillCode, %1 FROM %2 WHERE dDate IS NOT NULL AND %3 ORDER BY BillCode")
                        .arg(d.storedDateText(QStringLiteral("dDate")), QString::fromLatin1(table),
                             d.dateFormDiffers(QStringLiteral("dDate"))));
        while (q.next())
            out << BillDateForm{QString::fromLatin1(table), q.value(0).toString().trimmed(), q.value(1).toString()};
        q.finish();
    }
    return out;
}

bool HasTotalsFindings(const LedgerCheckResult &r)
{
    for (const LedgerFinding &f : r.findings)
        if (f.totals)
            return true;
    return false;
}

void RepairMoveTotals(Tdm &dm)
{
    RebuildMoveTotals(dm);
}
