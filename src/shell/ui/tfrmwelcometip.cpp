/*
 * Builds the modal, fixed-size, always-on-top welcome tip: a read-only text, a tick box and two
 * buttons that end the dialog with the Choice codes of the header. The caller reads exec()'s
 * result for the button and dontShowAgain() for the box; closing by the title bar's button rejects
 * the dialog, which gives 0, neither code.
 */
#include "tfrmwelcometip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

TfrmWelcomeTip::TfrmWelcomeTip(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmWelcomeTip"));
    setWindowTitle(QStringLiteral("提示"));
    setModal(true);

    auto *text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("mmTip"));
    text->setReadOnly(true);
    // With links not opened, clicking one leaves the tip's text on display instead of navigating
    // the browser away.
    text->setOpenLinks(false);
    text->setHtml(QStringLiteral("<p style='font-size:11pt'><b>您好，欢迎使用禾序库存管理软件！</b></p>"
                                 "<p>如果您是第一次使用本软件，建议先点击下面的【操作手册】按钮阅读使用说明，"
                                 "了解建立基础档案、录入出入库单据、审核过帐和查看报表的基本流程。</p>"
                                 "<p>勾选“以后不再提示这个窗口”后，软件启动时将不再显示本提示；"
                                 "您随时可以通过菜单【系统帮助】-【操作手册】打开使用说明。</p>"
                                 "<p style='color:#555'>禾序软件 技术支持<br>网址：www.hexu-soft.com</p>"));

    chkNoTip = new QCheckBox(QStringLiteral("以后不再提示这个窗口"), this);
    chkNoTip->setObjectName(QStringLiteral("chkNoTip"));
    auto *btnHelp = new QPushButton(QStringLiteral("操作手册"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    auto *btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    // exec() returns 2 for 操作手册; ChoseClose is 1, the same value as QDialog::Accepted.
    connect(btnHelp, &QPushButton::clicked, this, [this] { done(ChoseHelp); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(ChoseClose); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkNoTip);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnClose);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 14, 14, 12);
    lay->addWidget(text);
    lay->addLayout(buttons);
    setFixedSize(460, 300);
}

// Still readable after exec() returns, as long as the dialog itself has not been deleted.
bool TfrmWelcomeTip::dontShowAgain() const
{
    return chkNoTip->isChecked();
}
