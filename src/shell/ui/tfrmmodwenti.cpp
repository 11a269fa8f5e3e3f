/*
 * A dialog in which the logged-in operator replaces their password recovery question and answer.
 * The operator field shows "code)name", and the constructor pre-fills the old question using the
 * key parsed back out of that text. Saving passes the operator text, the password, the old
 * question and answer, the new question from the combo box and the new answer to
 * ChangeRecoveryQuestion. The dialog closes only when ShowOutcome reports success.
 */
#include "tfrmmodwenti.h"
#include "dialogparts.h"
#include "entermovesfocus.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"

#include "foundation/helpers.h"
#include "foundation/tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModWenTi::TfrmModWenTi(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmModWenTi"));
    setWindowTitle(QStringLiteral("修改当前操作员的密码提示问题"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const QString code = dm.vars().CurUserCode.trimmed();
    // For example, code "001" with name "A" shows as "001)A". With no logged-in code the field
    // stays empty, and that empty text is what the lookup below and the save receive.
    edtUser = new QLineEdit(code.isEmpty() ? QString() : code + QStringLiteral(")") + dm.vars().CurUserName, this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtUser->setReadOnly(true);
    edtUser->setFocusPolicy(Qt::NoFocus);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    MakePasswordBoxes({edtPassWord});
    edtOldWenTi = new QLineEdit(this);
    edtOldWenTi->setObjectName(QStringLiteral("edtOldWenTi"));
    edtOldDaan = new QLineEdit(this);
    edtOldDaan->setObjectName(QStringLiteral("edtOldDaan"));
    cbbNewWenTi = NewRecoveryQuestionBox(this, QStringLiteral("cbbNewWenTi"));
    edtNewDaan = new QLineEdit(this);
    edtNewDaan->setObjectName(QStringLiteral("edtNewDaan"));
    // The old question, the old answer and the new answer are limited to 50 characters in these
    // boxes.
    for (QLineEdit *e : {edtOldWenTi, edtOldDaan, edtNewDaan})
        e->setMaxLength(50);
    btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), edtUser);
    form->addRow(QStringLiteral("操作员密码"), edtPassWord);
    form->addRow(QStringLiteral("旧的密码问题"), edtOldWenTi);
    form->addRow(QStringLiteral("旧的密码答案"), edtOldDaan);
    form->addRow(QStringLiteral("新的密码问题"), cbbNewWenTi);
    form->addRow(QStringLiteral("新的密码答案"), edtNewDaan);
    LayOutDialog(this, {}, form, {btnOK, btnClose});
    setMinimumWidth(380);

    try {
        // The key parsed from the operator text is used to look up the stored question. If none is
        // stored, the field is left empty.
        edtOldWenTi->setText(UserQuestion(dm, ParseIdName(edtUser->text()).key).value_or(QString()));
    } catch (const DbError &) {
        // The old question is only a convenience; the operator may type it.
    }

    EnterMovesFocus::install(this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmModWenTi::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    edtPassWord->setFocus();
}

void TfrmModWenTi::save()
{
    // The combo box's current text is sent as the new question, and all checks are left to
    // ChangeRecoveryQuestion. A failure keeps the dialog open with everything as typed.
    if (ShowOutcome(ChangeRecoveryQuestion(m_dm, edtUser->text(), edtPassWord->text(), edtOldWenTi->text(),
                                           edtOldDaan->text(), cbbNewWenTi->currentText(), edtNewDaan->text()),
                    this))
        accept();
}
