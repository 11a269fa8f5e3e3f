/*
 * A login dialog. The operator is picked by name from a combo box that reloads the active names
 * each time it drops down. Choosing a name looks up the operator and puts its code into the hidden
 * edtCode; login sends that code, the shown name and the password to Login. initUser fills the
 * starting code and name during construction, and an event filter turns clicks and typing on the
 * name box into opening the list. On success m_canLogin is set and the dialog is accepted; the
 * recovery link opens TfrmGetPassWord.
 */
#include "tfrmlogin.h"
#include "foundation/ui/showoutcome.h"
#include "shell/operators.h"
#include "tfrmgetpassword.h"

#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {
// Every message of the login dialog bears this caption.
const QString LoginCaption = QStringLiteral("提示");

// The name list, reloaded every time it drops down.
class NameBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // An empty hook leaves a plain popup.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};
} // namespace

TfrmLogin::TfrmLogin(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("系统登陆"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // A name can only be chosen: the box is editable only so that it can
    // show a name that is not in the list (a disabled operator), its text
    // is read-only and typing opens the list.
    auto *box = new NameBox(this);
    box->beforePopup = [this] {
        try {
            reloadNames();
        } catch (const DbError &e) {
            // After a reload error the list still opens, with the items it already had.
            ShowWarning(e.message(), LoginCaption);
        }
    };
    cbbName = box;
    cbbName->setObjectName(QStringLiteral("cbbName"));
    cbbName->setEditable(true);
    cbbName->setInsertPolicy(QComboBox::NoInsert);
    cbbName->lineEdit()->setReadOnly(true);
    // Without a completer, typing cannot complete or select a name.
    cbbName->setCompleter(nullptr);
    cbbName->lineEdit()->installEventFilter(this);
    // Filters on both the box and its line edit catch clicks and keys on either.
    cbbName->installEventFilter(this);
    cbbName->setMinimumWidth(200);

    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setMaxLength(20);
    edtPassWord->setEchoMode(QLineEdit::Password);

    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtCode->setMaxLength(20);
    // Hidden, but it holds the code that login sends.
    edtCode->hide();

    btnLogin = new QPushButton(QStringLiteral("登 陆(&L)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnClose = new QPushButton(QStringLiteral("退 出(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With no default button, Enter does not click Login through the dialog; Enter in the password
    // logs in through returnPressed instead.
    for (QPushButton *b : {btnLogin, btnClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    lblGetPwd = new QLabel(QStringLiteral("<a href=\"#\">找回密码</a>"), this);
    lblGetPwd->setObjectName(QStringLiteral("lblGetPwd"));
    lblGetPwd->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    auto *tip = new QLabel(QStringLiteral("友情提示：默认密码为空，直接点击登陆即可！"), this);
    tip->setObjectName(QStringLiteral("lblTip"));

    // Banner with the program's name and the account set being opened.
    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    // The account-set name is HTML-escaped because the banner is rendered as rich text.
    banner->setText(QStringLiteral("<div style='font-size:18pt; font-weight:bold; color:white;'>禾序库存管理软件</div>"
                                   "<div style='font-size:10pt; color:#dce9f7; margin-top:6px;'>当前帐套：%1</div>")
                        .arg(m_dm.vars().CurDBName.toHtmlEscaped()));
    banner->setStyleSheet(QStringLiteral("QLabel#lblBanner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 #1f5fa8, stop:1 #4b93d8); padding: 18px 24px; }"));
    banner->setMinimumHeight(84);
    tip->setStyleSheet(QStringLiteral("color: #5a6b7d;"));
    cbbName->setMinimumHeight(28);
    edtPassWord->setMinimumHeight(28);
    for (QPushButton *b : {btnLogin, btnClose})
        b->setMinimumSize(88, 30);

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(12);
    form->addRow(QStringLiteral("登陆用户"), cbbName);
    form->addRow(QStringLiteral("验证密码"), edtPassWord);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblGetPwd);
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnClose);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(28, 20, 28, 18);
    body->setSpacing(12);
    body->addLayout(form);
    body->addWidget(tip);
    body->addSpacing(4);
    body->addLayout(buttons);
    body->addWidget(edtCode);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(body);
    setMinimumWidth(400);

    connect(cbbName, qOverload<int>(&QComboBox::activated), this, &TfrmLogin::nameChosen);
    connect(edtPassWord, &QLineEdit::returnPressed, this, &TfrmLogin::login);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::login);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lblGetPwd, &QLabel::linkActivated, this, &TfrmLogin::getPassword);

    initUser();
    edtPassWord->setFocus();
}

QString TfrmLogin::code() const
{
    return edtCode->text();
}

QString TfrmLogin::shownName() const
{
    return cbbName->currentText();
}

void TfrmLogin::initUser()
{
    try {
        // When IfLogin is set, the list is not preloaded and is first filled when it drops down.
        if (!m_dm.vars().IfLogin)
            reloadNames();
        edtCode->setText(InitialLoginCode(m_dm));
        // The name is cleared first, so a code with no matching operator leaves the code set and
        // the name empty.
        cbbName->setCurrentIndex(-1);
        cbbName->setEditText(QString());
        if (const auto u = FindUserByCode(m_dm, edtCode->text())) {
            // The stored form of the code replaces the initial one.
            edtCode->setText(u->code);
            cbbName->setEditText(u->name);
        }
    } catch (const DbError &e) {
        ShowWarning(e.message(), LoginCaption);
    }
}

void TfrmLogin::reloadNames()
{
    const QString shown = cbbName->currentText();
    const QStringList names = ActiveUserNames(m_dm);
    // The blocker keeps clear() and the re-adding from emitting the box's signals while the list
    // is rebuilt.
    const QSignalBlocker block(cbbName);
    cbbName->clear();
    cbbName->addItems(names);
    // findText gives -1 when the shown name is not among the active names, e.g. for a disabled
    // operator; the index becomes -1 and the text is put back, so the shown name survives the
    // reload.
    const int at = cbbName->findText(shown);
    cbbName->setCurrentIndex(at);
    cbbName->setEditText(shown);
}

void TfrmLogin::nameChosen(int index)
{
    // Index -1 means no item, so nothing is looked up.
    if (index < 0)
        return;
    try {
        // If no operator has that name, the code and the shown name stay as they were.
        if (const auto u = FindUserByName(m_dm, cbbName->itemText(index))) {
            edtCode->setText(u->code);
            cbbName->setEditText(u->name);
            edtPassWord->setFocus();
        }
    } catch (const DbError &e) {
        ShowWarning(e.message(), LoginCaption);
    }
}

void TfrmLogin::login()
{
    // A failed login keeps the dialog open with its entries.
    if (!ShowOutcome(Login(m_dm, edtCode->text(), cbbName->currentText(), edtPassWord->text()), this))
        return;
    m_canLogin = true;
    accept();
}

void TfrmLogin::getPassword()
{
    TfrmGetPassWord dlg(m_dm, this);
    ExecDialog(&dlg);
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    const bool onBox = watched == cbbName || watched == cbbName->lineEdit();
    if (!onBox)
        return QDialog::eventFilter(watched, event);
    // A click on the read-only text opens the list, and the press is consumed.
    if (event->type() == QEvent::MouseButtonPress && watched == cbbName->lineEdit()) {
        cbbName->showPopup();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool arrows = ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up || ke->key() == Qt::Key_F4;
        // Down, Up, F4 or any printable key, such as typing "a", opens the list instead of editing
        // the text; other keys such as Tab pass through.
        if (arrows || (!ke->text().isEmpty() && ke->text().at(0).isPrint())) {
            cbbName->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
