#include "ledgercheckcommand.h"
#include "tfrmprogress.h"

#include "documents/ledgercheck.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tfrmrowsview.h"

int RunLedgerCheckOn(Tdm &dm, QWidget *parent)
{
    LedgerCheckResult r;
    try {
        TfrmProgress busy(QStringLiteral("正在检查数据一致性，请稍后....."), QStringLiteral("数据一致性检查"), parent);
        r = RunLedgerCheck(dm, [&busy](const QString &step) { busy.setText(step); });
    } catch (const DbError &e) {
        ShowError(QStringLiteral("数据一致性检查失败：") + e.message(), CaptionError);
        return -1;
    }
    if (r.findings.isEmpty()) {
        ShowTip(LedgerSummary(r), CaptionTip);
        return 0;
    }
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
    return r.faults();
}

void RunLedgerCheckCommand(ScreenHost &host)
{
    RunLedgerCheckOn(host.dm(), host.window());
}
