// kucunctl report movement and kucunctl report summary: the stock movement
// detail and the in/out/stock summary as tab-separated text.
#include "cli.h"
#include "cliresult.h"
#include "stock/inoutreports.h"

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

// Writes the rows of the statement under the titles, which are also its
// field names: numbers with four decimals, dates yyyy-mm-dd, ids as
// integers, everything else as text.
void write(Tdm &dm, const StockQuery &s, const QStringList &titles, const QStringList &numbers,
           const QString &dateTitle, const QString &idTitle)
{
    QSqlQuery q = dm.exec(s.sql, s.params);
    QList<CliColumn> columns = CliColumnsOf(q, titles, CliCell::Text);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (numbers.contains(titles[i]))
            columns[i].cell = CliCell::Amount;
        else if (titles[i] == dateTitle)
            columns[i].cell = CliCell::Date;
        else if (titles[i] == idTitle)
            columns[i].cell = CliCell::Integer;
    }
    CliWriteResult(q, titles, columns, dm.dialect());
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
    write(*dm, InOutDetailStatement(dm->dialect(), f, state), InOutDetailTitles(), {QStringLiteral("库存变动")},
          QStringLiteral("业务日期"), QStringLiteral("仓库ID"));
    return 0;
}

int reportSummary(const CliContext &ctx)
{
    InOutFilter f;
    if (!readFilter(ctx, &f))
        return 2;
    auto dm = CliOpen(ctx);
    write(*dm, InOutSumStatement(dm->dialect(), f), InOutSumTitles(), InOutSumQtyTitles() + InOutSumMoneyTitles(),
          QString(), QStringLiteral("仓库ID"));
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
