/*
 * A dialog in which the logged-in operator changes their own password. The operator's code and
 * name come from the runtime variables and are shown read-only. The old password and the new one,
 * entered twice, are typed into password boxes. Saving passes the three texts to
 * ChangeOwnPassword, and the dialog closes only when ShowOutcome reports success. Enter moves
 * focus between the fields.
 */
#include "tfrmmodpassword.h"
#include "dialogparts.h"
#include "entermovesfocus.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"

#include "foundation/tdm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModPassWord::TfrmModPassWord(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmModPassWord"));
    setWindowTitle(QStringLiteral("修改当前用户密码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    edtCode = new QLineEdit(dm.vars().CurUserCode, this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtName = new QLineEdit(dm.vars().CurUserName, this);
    edtName->setObjectName(QStringLiteral("edtName"));
    // These two fields only display the current operator; NoFocus keeps Enter and Tab from
    // stopping on them.
    for (QLineEdit *e : {edtCode, edtName}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtOldPwd = new QLineEdit(this);
    edtOldPwd->setObjectName(QStringLiteral("edtOldPwd"));
    edtNewPwd = new QLineEdit(this);
    edtNewPwd->setObjectName(QStringLiteral("edtNewPwd"));
    edtNewPwd2 = new QLineEdit(this);
    edtNewPwd2->setObjectName(QStringLiteral("edtNewPwd2"));
    MakePasswordBoxes({edtOldPwd, edtNewPwd, edtNewPwd2});
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *user = new QHBoxLayout;
    user->addWidget(edtCode);
    user->addWidget(edtName);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前用户"), user);
    form->addRow(QStringLiteral("旧密码"), edtOldPwd);
    form->addRow(QStringLiteral("新密码"), edtNewPwd);
    form->addRow(QStringLiteral("确认新密码"), edtNewPwd2);
    LayOutDialog(this, {}, form, {btnSave, btnClose});

    EnterMovesFocus::install(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmModPassWord::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    edtOldPwd->setFocus();
}

void TfrmModPassWord::save()
{
    // A blank code means no operator is logged in, and the dialog refuses before passing any
    // password on.
    if (edtCode->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("当前用户不能为空。"));
        return;
    }
    // The texts are passed as typed, without trimming, and all password checks are left to
    // ChangeOwnPassword. A failed outcome keeps the dialog open for another try.
    if (ShowOutcome(ChangeOwnPassword(m_dm, edtOldPwd->text(), edtNewPwd->text(), edtNewPwd2->text()), this))
        accept();
}
