// kucunctl check: the ledger check of the account set. One line per
// difference (warehouse, product, what differs, expected, found); exit code 1
// when there is any, 0 when the data agree. Differences of the movement
// totals can be mended with --rebuild-totals, which recounts the totals from
// the approved bills and checks again.
#include "cli.h"
#include "stock/stockledgercheck.h"

namespace {

const QString RebuildOption = QStringLiteral("rebuild-totals");

void print(const LedgerCheckResult &r)
{
    if (!r.findings.isEmpty()) {
        out() << LedgerFindingTitles().join(QLatin1Char('\t')) << "\n";
        for (const LedgerFinding &f : r.findings)
            out() << LedgerFindingRow(f).join(QLatin1Char('\t')) << "\n";
    }
    out() << LedgerSummary(r) << "\n";
}

int cmdCheck(const CliContext &ctx)
{
    if (!ctx.args.isEmpty()) {
        err() << "用法: kucunctl check [--rebuild-totals]\n";
        return 2;
    }
    auto dm = CliOpen(ctx);
    LedgerCheckResult r = RunStockLedgerCheck(*dm);
    print(r);
    if (HasTotalsFindings(r)) {
        if (!ctx.has(RebuildOption)) {
            out() << "库存变动合计由已审核单据得出，可用 kucunctl check --rebuild-totals "
                     "重新计算（不改动单据和库存）。\n";
        } else {
            RepairMoveTotals(*dm);
            out() << "已按已审核单据重新计算库存变动合计，重新检查：\n";
            r = RunStockLedgerCheck(*dm);
            print(r);
        }
    }
    return r.faults() == 0 ? 0 : 1;
}

} // namespace

KUCUN_CLI_COMMAND_OPTS(
    check, "check", cmdCheck,
    "check [--rebuild-totals]  数据一致性检查：重放成本变动记录并与库存表、已审核单据、库存变动月度合计核对",
    "rebuild-totals");
