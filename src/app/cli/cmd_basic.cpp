// kucunctl sql, pinyin, capital.
#include "cli.h"
#include "cliresult.h"
#include "foundation/helpers.h"
#include "foundation/pinyin.h"
#include "foundation/sqlheaders.h"

#include <QSqlRecord>
#include <cmath>

// Takes exactly one argument, so a statement with blanks must be quoted as one word; a wrong count
// exits with 2.
static int cmdSql(const CliContext &ctx)
{
    if (ctx.args.size() != 1) {
        err() << "用法: kucunctl sql STATEMENT\n";
        return 2;
    }
    auto dm = CliOpen(ctx);
    QSqlQuery q = dm->exec(ctx.args.first());
    // A SELECT prints a table with every field written as CliCell::Value. Any other statement
    // prints QSqlQuery::numRowsAffected, which is -1 when the engine cannot tell.
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        QStringList head;
        for (int i = 0; i < rec.count(); ++i)
            head << rec.fieldName(i);
        // The same header on both engines: the names the local engine gives.
        head = ResultColumnNames(dm->dialect(), ctx.args.first(), head);
        QList<CliColumn> columns;
        for (int i = 0; i < rec.count(); ++i)
            columns.append({i, CliCell::Value});
        CliWriteResult(q, head, columns, dm->dialect());
    } else {
        out() << q.numRowsAffected() << "\n";
    }
    return 0;
}

static int cmdPinyin(const CliContext &ctx)
{
    if (ctx.args.isEmpty()) {
        err() << "用法: kucunctl pinyin TEXT\n";
        return 2;
    }
    // All arguments are joined with blanks, so text with blanks works even without quotes.
    out() << GetPYCode(ctx.args.join(QLatin1Char(' '))) << "\n";
    return 0;
}

static int cmdCapital(const CliContext &ctx)
{
    bool ok = false;
    // More or fewer than one argument leaves ok false; the text is trimmed first, and the isfinite
    // check below also turns away inf and nan.
    const double v = ctx.args.size() == 1 ? ctx.args.first().trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(v)) {
        err() << "用法: kucunctl capital AMOUNT（负数写在 -- 之后）\n";
        return 2;
    }
    // Also an amount that reaches the limit only when rounded to cents.
    const QString text = std::fabs(v) >= 1e12 ? QString() : SmallToBig(v);
    // The empty text covers both the 1e12 check and an empty result from SmallToBig. The exit code
    // is 1 rather than 2, because the usage itself was right.
    if (text.isEmpty()) {
        err() << "金额必须小于 1,000,000,000,000。\n";
        return 1;
    }
    out() << text << "\n";
    return 0;
}

KUCUN_CLI_COMMAND(sql, "sql", cmdSql, "sql STATEMENT        在账套上执行一条语句");
KUCUN_CLI_COMMAND(pinyin, "pinyin", cmdPinyin, "pinyin TEXT          拼音简码");
KUCUN_CLI_COMMAND(capital, "capital", cmdCapital, "capital AMOUNT       金额大写");
