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
