/*
 * Collects a name, password and description for a new account set, checks the name and hands
 * creation to CreateAccountSet on the shared registry. The constructor builds the form and routes
 * Enter in the three boxes through eventFilter, which moves focus instead of pressing a button.
 * The OK button calls Save. After a failed name check Save returns to the form with the name box
 * focused; otherwise it shows the outcome and closes.
 */
#include "tfrmadddb.h"

#include "accountsets/accountsetregistry.h"
#include "foundation/accountsetstore.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/showoutcome.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddDB::TfrmAddDB(AccountSetRegistry &registry, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_registry(registry)
{
    setObjectName(QStringLiteral("frmAddDB"));
    setWindowTitle(QStringLiteral("新建账套"));

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    // Name and password are each capped at 50 characters by the edit boxes themselves.
    edtName->setMaxLength(50);
    edtPWD = new QLineEdit(this);
    edtPWD->setObjectName(QStringLiteral("edtPWD"));
    edtPWD->setMaxLength(50);
    mmNote = new QPlainTextEdit(this);
    mmNote->setObjectName(QStringLiteral("mmNote"));
    mmNote->setTabChangesFocus(true);
    mmNote->setFixedHeight(72);
    // The filter makes Enter in any of these boxes move focus on; since no button is default or
    // auto-default, Enter in a box does not press 确定.
    for (QWidget *w : {static_cast<QWidget *>(edtName), static_cast<QWidget *>(edtPWD), static_cast<QWidget *>(mmNote)})
        w->installEventFilter(this);

    // The hint shows the default password derived from the registry's runtime variables, so it
    // follows whatever those variables hold.
    auto *hint = new QLabel(QStringLiteral("(默认密码：%1)").arg(DefaultAccountSetPassword(registry.vars())), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setStyleSheet(QStringLiteral("color: #7a7a7a;"));
    auto *pwdRow = new QHBoxLayout;
    pwdRow->addWidget(edtPWD, 1);
    pwdRow->addWidget(hint);

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("账套名称："), edtName);
    form->addRow(QStringLiteral("账套密码："), pwdRow);
    form->addRow(QStringLiteral("账套说明："), mmNote);

    auto *btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    auto *btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddDB::Save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 18, 18, 14);
    lay->setSpacing(14);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setFixedWidth(420);
    edtName->setFocus();
}

bool TfrmAddDB::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on to the next box.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Returning true swallows the key, so the multi-line description box gets no new line
            // from Enter; Tab already leaves it because of setTabChangesFocus.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddDB::Save()
{
    const QString name = edtName->text().trimmed();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请输入账套名称！"));
        edtName->setFocus();
        return;
    }
    // Upper-casing makes the comparison case-insensitive, so any spelling of the two demonstration
    // file names is refused.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("QZSALE.MDB") || upper == QLatin1String("QZSALE.DB")) {
        ShowWarning(QStringLiteral("系统演示账套，不能建立，请重新输入。"));
        edtName->setFocus();
        edtName->selectAll();
        return;
    }
    // The name becomes a file name: no folder parts or characters a file
    // system refuses.
    if (!IsValidAccountSetName(name)) {
        ShowWarning(QStringLiteral("账套名称中不能含有以下字符：/ \\ : * ? \" < > |，也不能以“.”开头。"));
        edtName->setFocus();
        edtName->selectAll();
        return;
    }
    // The password is trimmed, so leading or trailing spaces are not part of it; the description
    // is passed untrimmed.
    const QString password = edtPWD->text().trimmed();
    const RuntimeVars &vars = m_registry.vars();
    // A DbError from the existence check closes the dialog after the error, unlike the other
    // checks, which return to the form.
    try {
        if (AccountSetExists(vars, name)) {
            ShowWarning(QStringLiteral("该账套文件已存在，请重新输入。"));
            edtName->setFocus();
            edtName->selectAll();
            return;
        }
    } catch (const DbError &e) {
        ShowError(QStringLiteral("建立账套失败。") + e.message());
        accept();
        return;
    }

    // The dialog closes whatever the outcome; a failed creation is reported only through
    // ShowOutcome.
    ShowOutcome(CreateAccountSet(m_registry, name, password, mmNote->toPlainText()));
    accept();
}
