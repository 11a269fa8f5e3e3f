// kucunctl approve, unapprove and stock: the list road of the posting of
// receipts, issues, stocktakes and transfers, and the stock table as text.
#include "cli.h"
#include "cliresult.h"
#include "documents/billstore.h"
#include "documents/posting.h"

#include <QSqlQuery>

namespace {

// Name of the operator with login code `code` (the built-in "admin" matches
// without regard to case); empty when there is none.
QString operatorName(Tdm &dm, const QString &code, bool *found)
{
    const QString c = code.trimmed();
    QList<QVariantMap> r = dm.rows(QStringLiteral("SELECT UserName FROM ZlUserInfo WHERE UserCode=:sCode"),
                                   {{QStringLiteral(":sCode"), c}});
    if (r.isEmpty() && c.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0)
        r = dm.rows(QStringLiteral("SELECT UserName FROM ZlUserInfo WHERE lower(UserCode)='admin'"));
    *found = !r.isEmpty();
    return *found ? r.first().value(QStringLiteral("username")).toString().trimmed() : QString();
}

int postBill(const CliContext &ctx, bool approve)
{
    if (ctx.args.size() != 1 || ctx.args.first().trimmed().isEmpty()) {
        err() << (approve ? "用法: kucunctl approve BILLCODE\n" : "用法: kucunctl unapprove BILLCODE\n");
        return 2;
    }
    auto dm = CliOpen(ctx);
    bool found = false;
    const QString name = operatorName(*dm, ctx.user, &found);
    if (!found) {
        err() << "操作员不存在：" << ctx.user << "\n";
        return 1;
    }
    dm->vars().CurUserCode = ctx.user.trimmed();
    dm->vars().CurUserName = name;

    const QString code = ctx.args.first().trimmed();
    Posting posting(*dm);
    // The kind as stored; the number's prefix decides when the bill is not
    // there (so that the refusal names the right list).
    const BillKind kind = BillKindOfNumber(*dm, code);
    const Outcome o = approve ? posting.ConfirRecord(kind, code) : posting.CancelRecord(kind, code);
    if (o.ok()) {
        out() << o.line() << "\n";
        return 0;
    }
    err() << o.line() << "\n";
    return 1;
}

int cmdApprove(const CliContext &ctx)
{
    return postBill(ctx, true);
}

int cmdUnapprove(const CliContext &ctx)
{
    return postBill(ctx, false);
}

int cmdStock(const CliContext &ctx)
{
    if (!ctx.args.isEmpty()) {
        err() << "用法: kucunctl stock [--warehouse ID]\n";
        return 2;
    }
    SqlParams params;
    QString where;
    if (!ctx.warehouse.isEmpty()) {
        bool ok = false;
        const int id = ctx.warehouse.trimmed().toInt(&ok);
        if (!ok) {
            err() << "仓库编号必须是整数：" << ctx.warehouse << "\n";
            return 2;
        }
        where = QStringLiteral(" WHERE StockID=:iID");
        params << qMakePair(QStringLiteral(":iID"), QVariant(id));
    }
    auto dm = CliOpen(ctx);
    QSqlQuery q = dm->exec(QStringLiteral("SELECT StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney "
                                          "FROM StockInfo%1 ORDER BY StockID, SpCode")
                               .arg(where),
                           params);
    const QStringList fields{QStringLiteral("StockID"), QStringLiteral("SpCode"), QStringLiteral("SpName"),
                             QStringLiteral("SpKg"),    QStringLiteral("SpDW"),   QStringLiteral("SpCount"),
                             QStringLiteral("SpMoney")};
    // The warehouse always as a number, quantity and amount always with four
    // decimals, also when the row holds none.
    const QList<CliColumn> columns{{0, CliCell::Int32},       {1, CliCell::Value}, {2, CliCell::Value},
                                   {3, CliCell::Value},       {4, CliCell::Value}, {5, CliCell::AmountOrZero},
                                   {6, CliCell::AmountOrZero}};
    CliWriteResult(q, fields, columns, dm->dialect());
    return 0;
}

} // namespace

KUCUN_CLI_COMMAND(approve, "approve", cmdApprove,
                  "approve BILLCODE     审核入库单、出库单、盘点单或调拨单（--user 操作员编码）");
KUCUN_CLI_COMMAND(unapprove, "unapprove", cmdUnapprove,
                  "unapprove BILLCODE   去审入库单、出库单、盘点单或调拨单（--user 操作员编码）");
KUCUN_CLI_COMMAND(stock, "stock", cmdStock, "stock [--warehouse ID] 库存表");
