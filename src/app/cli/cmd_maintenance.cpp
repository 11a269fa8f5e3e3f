// kucunctl backup, restore, compact: the maintenance commands of the system
// menu for the local account set of --db, so that they can be scheduled.
// They run the same checks and maintenance functions as the program and
// print its messages (errors on standard error, exit code 1).
#include "cli.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/accountsetregistry.h"
#include "stock/stockledgercheck.h"

#include <QFileInfo>

namespace {
int fail(const QString &message)
{
    err() << message << "\n";
    return 1;
}

void done(const QString &what, const QString &file)
{
    out() << "Result\tFile\n" << what << "\t" << file << "\n";
}

// The program checks the data after a restore or a compaction; so does the
// command. The maintenance itself succeeded, so differences are reported on
// standard error without changing the exit code.
void warnIfInconsistent(Tdm &dm)
{
    try {
        const LedgerCheckResult r = RunStockLedgerCheck(dm);
        if (r.faults() > 0)
            err() << QStringLiteral("数据一致性检查：") << LedgerSummary(r)
                  << QStringLiteral("请运行 kucunctl check 查看。") << "\n";
    } catch (const DbError &e) {
        err() << QStringLiteral("数据一致性检查失败：") << e.message() << "\n";
    }
}

// The checks every maintenance command makes before touching a file: a
// usable account-set name and local mode. Empty text when they pass.
QString refusal(const CliContext &ctx, const RuntimeVars &vars, const QString &networkText)
{
    if (!IsValidAccountSetName(ctx.db))
        return QStringLiteral("账套名称不正确：") + ctx.db;
    if (vars.IsNetworkMode())
        return networkText;
    return QString();
}

int cmdBackup(const CliContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args.first().trimmed().isEmpty()) {
        err() << "用法: kucunctl [--db NAME] backup FILE\n";
        return 2;
    }
    const RuntimeVars vars = CliVars(ctx);
    const QString refused =
        refusal(ctx, vars, QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中备份帐套信息。"));
    if (!refused.isEmpty())
        return fail(refused);
    if (!QFileInfo::exists(CurrentAccountSetFile(vars)))
        return fail(QStringLiteral("源数据文件已经不存在，备份数据失败，请您与开发商联系。") + VendorWebAddress);
    const QString target = QFileInfo(WithAccountSetExtension(ctx.args.first().trimmed())).absoluteFilePath();
    if (QFileInfo::exists(target))
        return fail(QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
    auto dm = CliOpen(ctx);
    const Outcome o = BackupCurrentAccountSet(*dm, target);
    if (!o.ok())
        return fail(o.line());
    done(o.line(), target);
    return 0;
}

int cmdRestore(const CliContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args.first().trimmed().isEmpty()) {
        err() << "用法: kucunctl [--db NAME] restore FILE\n";
        return 2;
    }
    const RuntimeVars vars = CliVars(ctx);
    const QString refused =
        refusal(ctx, vars, QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中恢复帐套信息。"));
    if (!refused.isEmpty())
        return fail(refused);
    const QString source = QFileInfo(ctx.args.first().trimmed()).absoluteFilePath();
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("源文件不存在。"));
    auto dm = CliOpen(ctx);
    const Outcome o = RestoreCurrentAccountSet(*dm, source);
    if (!o.ok())
        return fail(o.line());
    done(o.line(), CurrentAccountSetFile(vars));
    warnIfInconsistent(*dm);
    return 0;
}

int cmdCompact(const CliContext &ctx)
{
    if (!ctx.args.isEmpty()) {
        err() << "用法: kucunctl [--db NAME] compact\n";
        return 2;
    }
    const RuntimeVars vars = CliVars(ctx);
    const QString refused = refusal(ctx, vars, QStringLiteral("提示：网络版请在服务器端优化帐套信息。"));
    if (!refused.isEmpty())
        return fail(refused);
    auto dm = CliOpen(ctx);
    const Outcome o = CompressDB(*dm, CurrentAccountSetFile(vars));
    if (!o.ok())
        return fail(o.line());
    done(o.line(), CurrentAccountSetFile(vars));
    warnIfInconsistent(*dm);
    return 0;
}
} // namespace

KUCUN_CLI_COMMAND(backup, "backup", cmdBackup, "backup FILE          备份 --db 指定的单机版账套（不覆盖已有文件）");
KUCUN_CLI_COMMAND(restore, "restore", cmdRestore, "restore FILE         用备份文件恢复 --db 指定的单机版账套");
KUCUN_CLI_COMMAND(compact, "compact", cmdCompact, "compact              压缩整理 --db 指定的单机版账套");
