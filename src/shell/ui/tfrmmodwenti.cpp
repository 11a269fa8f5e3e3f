#include "tfrmmodwenti.h"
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
    edtUser = new QLineEdit(code.isEmpty() ? QString() : code + QStringLiteral(")") + dm.vars().CurUserName, this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtUser->setReadOnly(true);
    edtUser->setFocusPolicy(Qt::NoFocus);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    edtPassWord->setMaxLength(MaxPasswordLength);
    edtOldWenTi = new QLineEdit(this);
    edtOldWenTi->setObjectName(QStringLiteral("edtOldWenTi"));
    edtOldDaan = new QLineEdit(this);
    edtOldDaan->setObjectName(QStringLiteral("edtOldDaan"));
    cbbNewWenTi = new QComboBox(this);
    cbbNewWenTi->setObjectName(QStringLiteral("cbbNewWenTi"));
    cbbNewWenTi->setEditable(true);
    cbbNewWenTi->setInsertPolicy(QComboBox::NoInsert);
    cbbNewWenTi->addItems(RecoveryQuestions());
    cbbNewWenTi->setCurrentIndex(-1);
    cbbNewWenTi->setEditText(QString());
    cbbNewWenTi->lineEdit()->setMaxLength(50);
    edtNewDaan = new QLineEdit(this);
    edtNewDaan->setObjectName(QStringLiteral("edtNewDaan"));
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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    try {
        edtOldWenTi->setText(UserQuestion(dm, TextBefore(edtUser->text(), QStringLiteral(")"))));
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
    if (ShowOutcome(ChangeRecoveryQuestion(m_dm, edtUser->text(), edtPassWord->text(), edtOldWenTi->text(),
                                           edtOldDaan->text(), cbbNewWenTi->currentText(), edtNewDaan->text()),
                    this))
        accept();
}
