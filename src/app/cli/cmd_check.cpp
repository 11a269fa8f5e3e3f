// kucunctl check: the ledger check of the account set. One line per
// difference (warehouse, product, what differs, expected, found); exit code 1
// when there is any, 0 when the data agree.
#include "cli.h"
#include "documents/ledgercheck.h"

namespace {

int cmdCheck(const CliContext &ctx)
{
    if (!ctx.args.isEmpty()) {
        err() << "用法: kucunctl check\n";
        return 2;
    }
    auto dm = CliOpen(ctx);
    const LedgerCheckResult r = RunLedgerCheck(*dm);
    if (!r.findings.isEmpty()) {
        out() << LedgerFindingTitles().join(QLatin1Char('\t')) << "\n";
        for (const LedgerFinding &f : r.findings)
            out() << LedgerFindingRow(f).join(QLatin1Char('\t')) << "\n";
    }
    out() << LedgerSummary(r) << "\n";
    return r.faults() == 0 ? 0 : 1;
}

} // namespace

KUCUN_CLI_COMMAND(check, "check", cmdCheck,
                  "check                数据一致性检查：重放成本变动记录并与库存表、已审核单据核对");
