/*
 * Creates a demonstration account set. An empty set is made first, then opened as the admin user
 * and filled with demo data dated today. Each demo bill is approved through Posting, and a failed
 * approval throws DbError. If anything throws while filling, the new set is dropped and the
 * exception is rethrown.
 */
#include "cli.h"
#include "accountsets/demodata.h"
#include "documents/billstore.h"
#include "documents/posting.h"
#include "foundation/accountsetstore.h"

// Approves a demonstration bill the way the bill lists do.
std::function<void(const QString &)> DemoApprover(Tdm &dm)
{
    // dm is captured by reference, so the Tdm must outlive every call of the returned function.
    return [&dm](const QString &billCode) {
        Posting posting(dm);
        const BillKind kind = BillKindOfNumber(dm, billCode);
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
