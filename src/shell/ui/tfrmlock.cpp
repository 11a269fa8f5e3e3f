/*
 * A modal lock dialog. unlock checks the typed password with VerifyCurrentUserPassword and closes
 * with Accepted only on a match, setting m_unlocked. quit asks for confirmation, then closes with
 * Rejected and sets m_quit. reject is overridden to only warn, so Esc and other close attempts
 * leave the dialog open; the caller reads unlocked() and quitChosen() once it closes.
 */
#include "tfrmlock.h"
#include "entermovesfocus.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"

#include "foundation/tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLock::TfrmLock(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmLock"));
    setWindowTitle(QStringLiteral("系统锁定"));
    // CustomizeWindowHint with only a title hint leaves the window without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *label = new QLabel(QStringLiteral("系统已锁定，请输入密码："), this);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    label->setBuddy(edtPassWord);
    btnUnLock = new QPushButton(QStringLiteral("解锁"), this);
    btnUnLock->setObjectName(QStringLiteral("btnUnLock"));
    btnExit = new QPushButton(QStringLiteral("退出系统"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUnLock);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtPassWord);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    // Enter in the password unlocks; elsewhere it moves to the next control.
    EnterMovesFocus::install(this, {edtPassWord});
    // Enter in the field and the unlock button both run the same check.
    connect(edtPassWord, &QLineEdit::returnPressed, this, &TfrmLock::unlock);
    connect(btnUnLock, &QPushButton::clicked, this, &TfrmLock::unlock);
    connect(btnExit, &QPushButton::clicked, this, &TfrmLock::quit);
    edtPassWord->setFocus();
}

void TfrmLock::reject()
{
    ShowWarning(QStringLiteral("请输入正确的密码解锁。"));
}

void TfrmLock::unlock()
{
    bool ok = false;
    try {
        // The entry is compared as typed: a trailing space is a different password.
        ok = VerifyCurrentUserPassword(m_dm, edtPassWord->text());
    } catch (const DbError &e) {
        ShowError(e.message());
        FocusField(this, edtPassWord->objectName());
        return;
    }
    if (!ok) {
        ShowWarning(QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！"));
        FocusField(this, edtPassWord->objectName());
        return;
    }
    m_unlocked = true;
    // done() is called directly because reject() is overridden and would only warn.
    done(QDialog::Accepted);
}

void TfrmLock::quit()
{
    if (!AskYesNo(QStringLiteral("退出系统吗？")))
        return;
    m_quit = true;
    // m_quit tells the caller that this Rejected result means quit rather than a failed unlock.
    done(QDialog::Rejected);
}
