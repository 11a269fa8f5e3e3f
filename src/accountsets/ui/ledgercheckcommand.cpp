/*
 * Runs the stock ledger check behind a progress window and reports the result. When nothing is
 * found it shows a tip. Otherwise it lists the findings in a row view, and when there are totals
 * findings it offers to recount the move totals and then check once more. The returned count comes
 * from the last check that ran, or is -1 when a check threw.
 */
#include "ledgercheckcommand.h"
#include "tfrmprogress.h"

#include "stock/stockledgercheck.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tfrmrowsview.h"

namespace {

int runCheck(Tdm &dm, QWidget *parent, bool offerRepair)
{
    LedgerCheckResult r;
    // The progress window lives only inside this try, so its window and wait cursor are gone
    // before any message box or the findings view appears.
    try {
        TfrmProgress busy(QStringLiteral("正在检查数据一致性，请稍后....."), QStringLiteral("数据一致性检查"), parent);
        r = RunStockLedgerCheck(dm, [&busy](const QString &step) { busy.setText(step); });
    } catch (const DbError &e) {
        ShowError(QStringLiteral("数据一致性检查失败：") + e.message(), CaptionError);
        return -1;
    }
    if (r.findings.isEmpty()) {
        ShowTip(LedgerSummary(r), CaptionTip);
        return 0;
    }
    // Each finding becomes one row of the view, its cells taken one by one from LedgerFindingRow
    // and stored as QVariants.
    QList<QVariantList> rows;
    for (const LedgerFinding &f : r.findings) {
        QVariantList row;
        for (const QString &t : LedgerFindingRow(f))
            row << t;
        rows << row;
    }
    TfrmRowsView view(QStringLiteral("数据一致性检查"), LedgerSummary(r), LedgerFindingTitles(), rows, {}, parent);
    view.setObjectName(QStringLiteral("frmLedgerCheck"));
    ExecDialog(&view);
    // Without a repair offer, or without totals findings, the count of this check is returned as
    // it stands.
    if (offerRepair && HasTotalsFindings(r)) {
        // The totals are derived from the approved bills; recounting them
        // changes no bill and no stock row.
        if (!AskYesNo(
                QStringLiteral("库存变动月度合计与已审核单据不符。合计由已审核单据得出，重新计算不会改动单据和库存。"
                               "\n是否立即按已审核单据重新计算库存变动合计？")))
            return r.faults();
        try {
            TfrmProgress busy(QStringLiteral("正在重新计算库存变动合计，请稍后....."), QStringLiteral("数据一致性检查"),
                              parent);
            RepairMoveTotals(dm);
        } catch (const DbError &e) {
            ShowError(QStringLiteral("重新计算库存变动合计失败：") + e.message(), CaptionError);
            return r.faults();
        }
        ShowTip(QStringLiteral("库存变动合计已按已审核单据重新计算。"), CaptionTip);
        // The second check passes false, so a repair is offered at most once; its count, or -1,
        // replaces this check's count.
        return runCheck(dm, parent, false);
    }
    return r.faults();
}

} // namespace

int RunLedgerCheckOn(Tdm &dm, QWidget *parent)
{
    return runCheck(dm, parent, true);
}

void RunLedgerCheckCommand(ScreenHost &host)
{
    RunLedgerCheckOn(host.dm(), host.window());
}
