/*
 * Provides the menu commands that back up, restore and compact the current account set, and
 * registers them by menu name together with the ledger check and the maintenance screens. Each
 * command refuses in network mode, asks for a file or a confirmation, lets the screen repaint, and
 * then shows the outcome of the maintenance call. Restore and compact run the ledger check
 * afterwards only when ShowOutcome returns true.
 */
#include "accountsetcommands.h"
#include "ledgercheckcommand.h"
#include "maintenancescreens.h"
#include "registeraccountsets.h"
#include "tfrmprogress.h"

#include "accountsets/accountsetmaintenance.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/showoutcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kFilter = QStringLiteral("禾序软件账套文件 (*.db)");

void letScreenRepaint()
{
    // Lets pending paint events run before a long blocking operation, while excluding user input
    // so that no clicks are handled in the middle of it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

void RunBackupCommand(ScreenHost &host)
{
    Tdm &dm = host.dm();
    if (dm.IsNetworkMode()) {
        ShowWarning(QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中备份帐套信息。"));
        return;
    }
    if (!QFileInfo::exists(CurrentAccountSetFile(dm.vars()))) {
        ShowError(QStringLiteral("源数据文件已经不存在，备份数据失败，请您与开发商联系。") + VendorWebAddress);
        return;
    }
    const QString folder = BackupFolder(dm.vars());
    // The folder is created so that the save dialog can start in it.
    QDir().mkpath(folder);
    QString target = Prompter::current().saveFileName(QStringLiteral("备份当前帐套"), folder, kFilter);
    if (target.isEmpty())
        return;
    target = WithAccountSetExtension(target);
    letScreenRepaint();
    ShowOutcome(BackupCurrentAccountSet(dm, target));
}

void RunRestoreCommand(ScreenHost &host)
{
    Tdm &dm = host.dm();
    if (dm.IsNetworkMode()) {
        ShowWarning(QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中恢复帐套信息。"));
        return;
    }
    const QString source =
        Prompter::current().openFileName(QStringLiteral("恢复当前帐套文件"), BackupFolder(dm.vars()), kFilter);
    if (source.isEmpty())
        return;
    if (!QFileInfo(source).isFile()) {
        ShowError(QStringLiteral("源文件不存在。"));
        return;
    }
    letScreenRepaint();
    // The restored data are checked at once, so that a damaged or
    // inconsistent backup is known before work goes on.
    if (ShowOutcome(RestoreCurrentAccountSet(dm, source)))
        RunLedgerCheckOn(dm, host.window());
}

void RunCompactCommand(ScreenHost &host)
{
    Tdm &dm = host.dm();
    if (dm.IsNetworkMode()) {
        ShowWarning(QStringLiteral("提示：网络版请在服务器端优化帐套信息。"));
        return;
    }
    // Answering No does not cancel: the backup command runs instead and the compact is skipped, so
    // compaction happens only after Yes.
    if (!AskYesNo(QStringLiteral("警告！在执行账套数据维护前，为了保证您的数据安全，推荐先备份一次数据后再执行此操作，"
                                 "点击【否】按钮执行数据备份，\n点击【是】按钮放弃备份数据立即执行账套数据维护。"))) {
        RunBackupCommand(host);
        return;
    }
    Outcome r;
    {
        TfrmProgress busy(QStringLiteral("正在获取数据，请稍后....."), QStringLiteral("提示"), host.window());
        r = CompressDB(dm, CurrentAccountSetFile(dm.vars()));
    }
    // The ledger check follows a successful compact so that problems in the rebuilt file show up
    // at once.
    if (ShowOutcome(r))
        RunLedgerCheckOn(dm, host.window());
}

void RegisterAccountSetScreens(ScreenRegistry &r)
{
    r.add(QStringLiteral("mmBackup"), &RunBackupCommand);
    r.add(QStringLiteral("mmRest"), &RunRestoreCommand);
    r.add(QStringLiteral("mmReBuildData"), &RunCompactCommand);
    r.add(QStringLiteral("mmCheckData"), &RunLedgerCheckCommand);
    RegisterMaintenanceScreens(r);
}
