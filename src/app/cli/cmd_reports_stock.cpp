// kucunctl report movement and kucunctl report summary: the stock movement
// detail and the in/out/stock summary as tab-separated text.
#include "cli.h"
#include "stock/inoutreports.h"

#include <QSqlQuery>

namespace {

// --warehouse ID and --code CODE into the filter; false (after a message)
// when the warehouse is not a number.
bool readFilter(const CliContext &ctx, InOutFilter *f)
{
    if (!CliDateRange(ctx, &f->from, &f->to))
        return false;
    const QString w =
        ctx.warehouse.trimmed().isEmpty() ? ctx.option(QStringLiteral("warehouse")).trimmed() : ctx.warehouse.trimmed();
    if (!w.isEmpty()) {
        bool ok = false;
        const int id = w.toInt(&ok);
        if (!ok || id < 0) {
            err() << "kucunctl: 仓库ID无效 --warehouse " << w << "\n";
            return false;
        }
        f->warehouse = id;
    }
    f->code = ctx.option(QStringLiteral("code")).trimmed();
    return true;
}

// Rows of the statement with the titles' fields in order: numbers with four
// decimals, dates yyyy-mm-dd, ids as integers.
QList<QVariantList> fetch(Tdm &dm, const StockQuery &s, const QStringList &titles, const QStringList &numbers,
                          const QString &dateTitle, const QString &idTitle)
{
    QList<QVariantList> rows;
    QSqlQuery q = dm.exec(s.sql, s.params);
    while (q.next()) {
        QVariantList row;
        row.reserve(titles.size());
        for (const QString &t : titles) {
            const QVariant v = q.value(t);
            if (v.isNull())
                row << QVariant();
            else if (numbers.contains(t))
                row << Money::fromVariant(v).toString();
            else if (t == dateTitle)
                row << VariantDate(v).toString(QStringLiteral("yyyy-MM-dd"));
            else if (t == idTitle)
                row << v.toLongLong();
            else
                row << v.toString();
        }
        rows << row;
    }
    return rows;
}

int reportMovement(const CliContext &ctx)
{
    InOutFilter f;
    if (!readFilter(ctx, &f))
        return 2;
    const QString stateText = ctx.option(QStringLiteral("state")).trimmed();
    InOutState state = InOutState::Approved;
    if (stateText.isEmpty() || stateText == QLatin1String("approved"))
        state = InOutState::Approved;
    else if (stateText == QLatin1String("draft"))
        state = InOutState::Draft;
    else if (stateText == QLatin1String("all"))
        state = InOutState::All;
    else {
        err() << "kucunctl: --state 只能是 approved、draft 或 all\n";
        return 2;
    }
    auto dm = CliOpen(ctx);
    const QStringList titles = InOutDetailTitles();
    const auto rows = fetch(*dm, InOutDetailStatement(dm->dialect(), f, state), titles, {QStringLiteral("库存变动")},
                            QStringLiteral("业务日期"), QStringLiteral("仓库ID"));
    CliPrintTable(titles, rows);
    return 0;
}

int reportSummary(const CliContext &ctx)
{
    InOutFilter f;
    if (!readFilter(ctx, &f))
        return 2;
    auto dm = CliOpen(ctx);
    const QStringList titles = InOutSumTitles();
    const auto rows = fetch(*dm, InOutSumStatement(dm->dialect(), f), titles,
                            InOutSumQtyTitles() + InOutSumMoneyTitles(), QString(), QStringLiteral("仓库ID"));
    CliPrintTable(titles, rows);
    return 0;
}

} // namespace

KUCUN_CLI_REPORT(
    movement, "movement", reportMovement,
    "movement --from D --to D [--state approved|draft|all] [--warehouse ID] [--code CODE]  货品出入库明细表",
    "from to state warehouse code");
KUCUN_CLI_REPORT(summary, "summary", reportSummary,
                 "summary --from D --to D [--warehouse ID] [--code CODE]  商品进出存汇总表（只含已审核单据）",
                 "from to warehouse code");
