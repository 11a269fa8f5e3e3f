/*
 * A dialog shown after a recovery answer was accepted; it asks twice for a new login password for
 * the given operator code. The code, question and answer given to the constructor are kept and
 * sent, together with both new entries, to RecoverPassword on save. The dialog closes only when
 * ShowOutcome reports success.
 */
#include "tfrmnewpassword.h"
#include "dialogparts.h"
#include "entermovesfocus.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNewPassWord::TfrmNewPassWord(Tdm &dm, const QString &code, const QString &question, const QString &answer,
                                 QWidget *parent)
    : QDialog(parent), m_dm(dm), m_code(code.trimmed()), m_question(question), m_answer(answer)
{
    setObjectName(QStringLiteral("frmNewPassWord"));
    setWindowTitle(QStringLiteral("设置新密码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *label = new QLabel(QStringLiteral("密码提示答案正确，请为用户 %1 设置新的登陆密码：").arg(m_code), this);
    label->setObjectName(QStringLiteral("lblTitle"));
    edtNewPwd = new QLineEdit(this);
    edtNewPwd->setObjectName(QStringLiteral("edtNewPwd"));
    edtNewPwd2 = new QLineEdit(this);
    edtNewPwd2->setObjectName(QStringLiteral("edtNewPwd2"));
    MakePasswordBoxes({edtNewPwd, edtNewPwd2});
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("新密码"), edtNewPwd);
    form->addRow(QStringLiteral("确认新密码"), edtNewPwd2);
    LayOutDialog(this, {label}, form, {btnSave, btnClose});

    EnterMovesFocus::install(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmNewPassWord::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    edtNewPwd->setFocus();
}

void TfrmNewPassWord::save()
{
    // Both entries are passed untrimmed, and their comparison is left to RecoverPassword. A failed
    // outcome keeps the dialog open so they can be typed again.
    if (ShowOutcome(RecoverPassword(m_dm, m_code, m_question, m_answer, edtNewPwd->text(), edtNewPwd2->text()), this))
        accept();
}
