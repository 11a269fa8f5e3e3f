/*
 * A dialog for adding an operator or changing one. AddRecord or EditRecord resets or fills the
 * fields, sets m_add and runs the dialog through ExecDialog; after it closes, each returns
 * m_saved. save copies every field into an OperatorInput and passes it to AddOperator or
 * UpdateOperator, chosen by m_add; the dialog closes only when ShowOutcome reports success. The
 * code field and both password fields are filtered on each key press and each input-method commit,
 * and characters that IsUserCodeChar or IsUserPasswordChar reject are refused.
 */
#include "tfrmedituser.h"
#include "foundation/ui/formhelpers.h"
#include "dialogparts.h"
#include "entermovesfocus.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"

#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditUser::TfrmEditUser(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmEditUser"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord2 = new QLineEdit(this);
    edtPassWord2->setObjectName(QStringLiteral("edtPassWord2"));
    MakePasswordBoxes({edtPassWord, edtPassWord2});
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    // Order matters: index 0 means active and index 1 disabled, which is how EditRecord maps the
    // stored useState.
    cbbState->addItems({UserStateActive, UserStateDisabled});
    cbbWenTi = new QComboBox(this);
    cbbWenTi->setObjectName(QStringLiteral("cbbWenTi"));
    // Editable with NoInsert: a question of the user's own can be typed without being added to the
    // list, and save takes currentText either way.
    cbbWenTi->setEditable(true);
    cbbWenTi->setInsertPolicy(QComboBox::NoInsert);
    cbbWenTi->addItems(RecoveryQuestions());
    edtDaan = new QLineEdit(this);
    edtDaan->setObjectName(QStringLiteral("edtDaan"));
    edtDaan->setMaxLength(50);
    edtNote = new QLineEdit(this);
    edtNote->setObjectName(QStringLiteral("edtNote"));

    LimitToColumns(QStringLiteral("ZlUserInfo"), {{edtCode, QStringLiteral("UserCode")},
                                                  {edtName, QStringLiteral("UserName")},
                                                  {cbbWenTi, QStringLiteral("UserWenTi")},
                                                  {edtNote, QStringLiteral("UserNote")}});
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("退出(&E)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户编码"), edtCode);
    form->addRow(QStringLiteral("用户名称"), edtName);
    form->addRow(QStringLiteral("登陆密码"), edtPassWord);
    form->addRow(QStringLiteral("验证密码"), edtPassWord2);
    form->addRow(QStringLiteral("使用状态"), cbbState);
    form->addRow(QStringLiteral("提示问题"), cbbWenTi);
    form->addRow(QStringLiteral("问题答案"), edtDaan);
    form->addRow(QStringLiteral("用户描述"), edtNote);
    auto *hint = new QLabel(QStringLiteral("提示：提示问题、问题答案用于找回密码"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    EnterMovesFocus::install(this);
    // Only these three fields get the character check in eventFilter.
    for (QLineEdit *e : {edtCode, edtPassWord, edtPassWord2})
        e->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmEditUser::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmEditUser::AddRecord()
{
    // Set before the dialog runs so that save calls AddOperator rather than UpdateOperator.
    m_add = true;
    setWindowTitle(QStringLiteral("新增用户"));
    for (QLineEdit *e : {edtCode, edtName, edtPassWord, edtPassWord2, edtDaan, edtNote})
        e->clear();
    // The code can only be typed in add mode; EditRecord makes it read-only.
    edtCode->setReadOnly(false);
    cbbState->setCurrentIndex(0);
    // Index -1 and an empty edit text start with no question, whether or not the list has items.
    cbbWenTi->setCurrentIndex(-1);
    cbbWenTi->setEditText(QString());
    edtCode->setFocus();
    ExecDialog(this);
    return m_saved;
}

bool TfrmEditUser::EditRecord(const QString &code)
{
    // On a database error or an unknown code, the method returns false without showing the dialog.
    std::optional<OperatorRow> row;
    try {
        row = LoadOperator(m_dm, code);
    } catch (const DbError &e) {
        ShowError(e.message());
        return false;
    }
    if (!row) {
        ShowWarning(QStringLiteral("没有此用户信息。"));
        return false;
    }
    m_add = false;
    setWindowTitle(QStringLiteral("修改用户"));
    edtCode->setText(row->code);
    edtCode->setReadOnly(true);
    edtName->setText(row->name);
    // Only a hash of the password is stored: the fields start empty and an
    // empty entry keeps the stored password.
    edtPassWord->clear();
    edtPassWord2->clear();
    edtPassWord->setPlaceholderText(QStringLiteral("不修改请留空"));
    edtNote->setText(row->note);
    // A stored useState of 1 selects "active" (index 0); any other value, e.g. 0 or 2, selects
    // index 1, "disabled".
    cbbState->setCurrentIndex(row->useState == 1 ? 0 : 1);
    // The recovery question and answer are never loaded into the form, so both start empty in edit
    // mode too.
    cbbWenTi->setCurrentIndex(-1);
    cbbWenTi->setEditText(QString());
    edtDaan->clear();
    edtName->setFocus();
    ExecDialog(this);
    return m_saved;
}

QString TfrmEditUser::code() const
{
    return edtCode->text().trimmed();
}

void TfrmEditUser::save()
{
    // Texts are passed as typed, untrimmed, and AddOperator or UpdateOperator decides what is
    // valid.
    OperatorInput in;
    in.code = edtCode->text();
    in.name = edtName->text();
    in.password = edtPassWord->text();
    in.password2 = edtPassWord2->text();
    // The state goes as the combo's text, not its index.
    in.state = cbbState->currentText();
    in.question = cbbWenTi->currentText();
    in.answer = edtDaan->text();
    in.note = edtNote->text();
    // On failure the dialog stays open with every entry kept, so the user can correct it.
    if (!ShowOutcome(m_add ? AddOperator(m_dm, in) : UpdateOperator(m_dm, in), this))
        return;
    m_saved = true;
    accept();
}

bool TfrmEditUser::refuseTyping(QObject *field, const QString &text)
{
    // The code field uses the code rule; both password fields use the password rule.
    const bool code = field == edtCode;
    // Each character is checked, so an input-method commit of several characters is refused as a
    // whole if any one of them fails.
    for (QChar c : text) {
        // Backspace, tab, Enter and the control shortcuts are keys, not text.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        if (code ? !IsUserCodeChar(c) : !IsUserPasswordChar(c)) {
            ShowWarning(code ? BadUserCodeText : BadPasswordCharText);
            // Only one warning is shown, at the first bad character.
            return true;
        }
    }
    return false;
}

bool TfrmEditUser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCode || watched == edtPassWord || watched == edtPassWord2) {
        if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // Presses with Ctrl or Alt skip the check so shortcuts still work; returning true
            // swallows the key, and the character never reaches the field.
            if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && refuseTyping(watched, ke->text()))
                return true;
        } else if (event->type() == QEvent::InputMethod) {
            auto *ie = static_cast<QInputMethodEvent *>(event);
            // For a refused commit, an empty input-method event is sent first to clear any text
            // still being composed, and then the original event is dropped.
            if (!ie->commitString().isEmpty() && refuseTyping(watched, ie->commitString())) {
                QInputMethodEvent cleared;
                QCoreApplication::sendEvent(watched, &cleared);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
