#include "cli.h"
#include "documents/posting.h"

// Approves a demonstration bill the way the bill lists do.
std::function<void(const QString &)> DemoApprover(Tdm &dm)
{
    return [&dm](const QString &billCode) {
        const QVariant t = dm.scalar(QStringLiteral("SELECT BillType FROM SXCH WHERE BillCode=:sCode"),
                                     {{QStringLiteral(":sCode"), billCode.trimmed()}});
        const int kind = t.toInt() == BillIssue ? BillIssue : BillReceipt;
        Posting posting(dm);
        const PostOutcome o = posting.ConfirRecord(kind, billCode);
        if (!o.ok)
            throw DbError(o.text);
    };
}
