/*
 * Lets the user tick tables from InitSysEntries and empties them through RunInitSys, showing each
 * table's result in the 状态 column. Rows are built in the order of InitSysEntries, and start passes
 * RunInitSys a list of checked flags in the same row order, so row i and entry i must stay
 * aligned. Before any data is touched, start asks for confirmation and requires at least one
 * ticked row. Outside network mode it also requires a successful backup, whose path then stays
 * shown on the dialog.
 */
#include "tfrminitsys.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/datainit.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmInitSys::TfrmInitSys(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmInitSys"));
    setWindowTitle(QStringLiteral("系统初始化\\清除所有系统数据"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    lvTable = new QTreeWidget(this);
    lvTable->setObjectName(QStringLiteral("lvTable"));
    lvTable->setRootIsDecorated(false);
    lvTable->setHeaderLabels({QStringLiteral("表名"), QStringLiteral("表名描述"), QStringLiteral("状态")});
    const QList<InitEntry> &entries = InitSysEntries();
    for (const InitEntry &e : entries) {
        // The third column starts empty and is filled only by start's callbacks; rows are made
        // checkable, not editable.
        auto *item = new QTreeWidgetItem(lvTable, {e.table, e.description, QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    lvTable->header()->resizeSection(0, 120);
    lvTable->header()->resizeSection(1, 180);

    rbAll = new QRadioButton(QStringLiteral("全选"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbNone = new QRadioButton(QStringLiteral("全不选"), this);
    rbNone->setObjectName(QStringLiteral("rbNone"));
    lblBackup = new QLabel(this);
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    lblBackup->setWordWrap(true);
    lblBackup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnStart = new QPushButton(QStringLiteral("开始清除(&Y)"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *choices = new QHBoxLayout;
    choices->addWidget(rbAll);
    choices->addWidget(rbNone);
    choices->addStretch();
    choices->addWidget(btnStart);
    choices->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvTable);
    layout->addWidget(lblBackup);
    layout->addLayout(choices);

    // The radio buttons act as commands on each click, ticking or clearing every row at once.
    connect(rbAll, &QRadioButton::clicked, this, [this] { checkAll(true); });
    connect(rbNone, &QRadioButton::clicked, this, [this] { checkAll(false); });
    connect(btnStart, &QPushButton::clicked, this, &TfrmInitSys::start);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 380);
}

void TfrmInitSys::checkAll(bool on)
{
    // Only the check box in column 0 changes; nothing is emptied until start runs.
    for (int i = 0; i < lvTable->topLevelItemCount(); ++i)
        lvTable->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void TfrmInitSys::start()
{
    // Confirmation comes before the selection check, so with nothing ticked the user is first
    // asked and then warned.
    if (!AskYesNo(
            QStringLiteral("是否真的要执行系统初始化\\清除所有系统数据操作，系统初始化后，数据将不能再恢复，继续吗？")))
        return;
    // checked[i] mirrors row i, which mirrors InitSysEntries()[i]; RunInitSys receives the whole
    // list, ticked or not.
    QList<bool> checked;
    for (int i = 0; i < lvTable->topLevelItemCount(); ++i)
        checked << (lvTable->topLevelItem(i)->checkState(0) == Qt::Checked);
    if (!checked.contains(true)) {
        ShowWarning(QStringLiteral("至少要选中列表中的一个项目。"));
        return;
    }

    // A local account set is backed up first, so that an initialization
    // chosen by mistake can be undone with 恢复旧的账套数据.
    if (!m_dm.IsNetworkMode()) {
        // The backup file name is derived from the runtime variables and the current date and
        // time.
        const QString target = InitBackupFile(m_dm.vars(), QDateTime::currentDateTime());
        bool backedUp = false;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // A thrown DbError counts the same as a false return: the initialization stops before
            // any table is emptied.
            try {
                backedUp = BackupAccountSet(m_dm, target);
            } catch (const DbError &) {
                backedUp = false;
            }
            // The cursor is restored before any message box, so the error or the tip shows with
            // the normal cursor.
            QApplication::restoreOverrideCursor();
        }
        if (!backedUp) {
            ShowError(QStringLiteral("清除数据前备份当前账套失败，没有清除任何数据。\n备份文件：")
                      + QDir::toNativeSeparators(target));
            return;
        }
        lblBackup->setText(QStringLiteral("清除前的账套备份：") + QDir::toNativeSeparators(target));
        ShowTip(QStringLiteral("清除数据前已将当前账套备份到：\n") + QDir::toNativeSeparators(target));
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The first callback clears row i's state text and processes pending paint events without user
    // input, so the list updates during the run while clicks and keys are held back. The second
    // callback writes row i's outcome message and puts its detail in the tooltip.
    RunInitSys(
        m_dm, checked,
        [this](int i) {
            lvTable->topLevelItem(i)->setText(StateColumn, QString());
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](int i, const Outcome &o) {
            QTreeWidgetItem *item = lvTable->topLevelItem(i);
            item->setText(StateColumn, o.message);
            item->setToolTip(StateColumn, o.detail);
        });
    QApplication::restoreOverrideCursor();
}
