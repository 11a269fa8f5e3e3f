#include "cli.h"
#include "accountsets/demodata.h"
#include "documents/posting.h"
#include "foundation/accountsetstore.h"

// Approves a demonstration bill the way the bill lists do.
std::function<void(const QString &)> DemoApprover(Tdm &dm)
{
    return [&dm](const QString &billCode) {
        Posting posting(dm);
        const QString code = billCode.trimmed();
        if (code.startsWith(QStringLiteral("PD.")) || code.startsWith(QStringLiteral("DB."))) {
            const BillKind kind = code.startsWith(QStringLiteral("PD.")) ? BillStocktake : BillTransfer;
            const Outcome o = posting.ConfirStockBill(kind, code);
            if (!o.ok())
                throw DbError(o.text());
            return;
        }
        const QVariant t = dm.scalar(QStringLiteral("SELECT BillType FROM SXCH WHERE BillCode=:sCode"),
                                     {{QStringLiteral(":sCode"), billCode.trimmed()}});
        const int kind = t.toInt() == BillIssue ? BillIssue : BillReceipt;
        const Outcome o = posting.ConfirRecord(kind, billCode);
        if (!o.ok())
            throw DbError(o.text());
    };
}

void CreateDemoAccountSet(const RuntimeVars &vars, const QString &name)
{
    CreateEmptyAccountSet(vars, name);
    try {
        RuntimeVars dv = vars;
        dv.CurDBName = name;
        dv.CurUserCode = QStringLiteral("admin");
        dv.CurUserName = QStringLiteral("超级管理员");
        Tdm dm(dv);
        dm.DataModuleCreate();
        dm.vars().CurUserCode = dv.CurUserCode;
        dm.vars().CurUserName = dv.CurUserName;
        BuildDemoData(dm, QDate::currentDate(), DemoApprover(dm));
    } catch (...) {
        DropAccountSet(vars, name);
        throw;
    }
}
