/*
 * A password-recovery dialog. When the code field loses focus, or Enter is pressed in it,
 * fillQuestion looks up that operator's stored question and shows it in the question box. submit
 * passes the code, question and answer to CheckRecovery; when ShowOutcome reports success, it
 * opens TfrmNewPassWord with the same three values. Both steps are driven by the event filter on
 * the code and answer fields.
 */
#include "tfrmgetpassword.h"
#include "dialogparts.h"
#include "entermovesfocus.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"
#include "tfrmnewpassword.h"

#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGetPassWord::TfrmGetPassWord(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmGetPassWord"));
    setWindowTitle(QStringLiteral("找回密码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    edtUserCode = new QLineEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    // The code is capped at 10 characters and the answer at 50.
    edtUserCode->setMaxLength(10);
    edtWen = NewRecoveryQuestionBox(this, QStringLiteral("edtWen"));
    edtWen->setMinimumWidth(220);
    edtTi = new QLineEdit(this);
    edtTi->setObjectName(QStringLiteral("edtTi"));
    edtTi->setMaxLength(50);

    btnOK = new QPushButton(QStringLiteral("提交(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户编码"), edtUserCode);
    form->addRow(QStringLiteral("密码提示问题"), edtWen);
    form->addRow(QStringLiteral("密码提示答案"), edtTi);
    LayOutDialog(this, {}, form, {btnOK, btnClose});

    // Enter in the code goes to the answer, Enter in the answer submits;
    // elsewhere Enter moves to the next control.
    EnterMovesFocus::install(this, {edtUserCode, edtTi});
    // These filters run fillQuestion and submit from focus changes and the Enter key.
    edtUserCode->installEventFilter(this);
    edtTi->installEventFilter(this);

    connect(btnOK, &QPushButton::clicked, this, &TfrmGetPassWord::submit);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    edtUserCode->setFocus();
}

void TfrmGetPassWord::fillQuestion()
{
    const QString code = edtUserCode->text().trimmed();
    // With an empty code nothing is looked up, and the question box keeps what it shows.
    if (code.isEmpty())
        return;
    try {
        // The code is found whatever its case, as submitting finds it.
        if (const auto question = UserQuestion(m_dm, code))
            edtWen->setEditText(*question);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmGetPassWord::submit()
{
    // The code goes to CheckRecovery untrimmed, as typed.
    const QString code = edtUserCode->text();
    const QString question = edtWen->currentText();
    const QString answer = edtTi->text();
    if (!ShowOutcome(CheckRecovery(m_dm, code, question, answer), this))
        return;
    // The answer is right: the operator chooses a new password.
    TfrmNewPassWord dlg(m_dm, code, question, answer, this);
    // The recovery dialog stays open after the new-password dialog closes.
    ExecDialog(&dlg);
}

bool TfrmGetPassWord::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtUserCode && event->type() == QEvent::FocusOut) {
        fillQuestion();
        // Returning false lets the line edit still handle its own focus-out.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only a plain Enter counts; the keypad Enter carries KeypadModifier and is still
        // accepted, while Shift+Enter or Ctrl+Enter is not.
        const bool enter =
            (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & ~Qt::KeypadModifier);
        if (enter && watched == edtUserCode) {
            fillQuestion();
            // Tab focus reason makes the move behave like tabbing into the answer field.
            edtTi->setFocus(Qt::TabFocusReason);
            // The Enter key is consumed so it goes no further.
            return true;
        }
        if (enter && watched == edtTi) {
            submit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
