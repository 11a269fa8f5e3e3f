/*
 * Edits the server connection for network mode: a LAN or WAN choice, each with its own panel of
 * boxes, plus a hidden extra panel for the port, the database user and its password. load fills
 * the boxes from LoadServerDialogValues, and linkChanged shows the panel for the chosen link.
 * collect reads every box back into one ServerDialogValues, which both save and testConnection
 * use. When a check refuses, the Outcome's field is matched against the line edits' object names,
 * and focusBox moves the focus to that box.
 */
#include "tfrmservercfg.h"
#include "entermovesfocus.h"

#include "foundation/inifile.h"
#include "foundation/prompter.h"
#include "foundation/ui/showoutcome.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// With password true the box uses Password echo mode, so typed text is masked.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool password = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

TfrmServerCfg::TfrmServerCfg(const RuntimeVars &vars, QWidget *parent) : QDialog(parent), m_vars(vars)
{
    setObjectName(QStringLiteral("frmServerCfg"));
    setWindowTitle(QStringLiteral("服务器配置程序"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *banner = new QLabel(QStringLiteral("配置网络版服务器的连接信息"), this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setStyleSheet(QStringLiteral("QLabel { background: #2f5f9f; color: white; font-weight: bold; "
                                         "padding: 10px; }"));

    btnLan = new QRadioButton(QStringLiteral("连接到局域网服务器"), this);
    btnLan->setObjectName(QStringLiteral("btnLan"));
    btnWan = new QRadioButton(QStringLiteral("连接到互联网服务器(禾序IP精灵)"), this);
    btnWan->setObjectName(QStringLiteral("btnWan"));

    pnlLan = new QWidget(this);
    pnlLan->setObjectName(QStringLiteral("pnlLan"));
    edtIP = lineEdit(pnlLan, "edtIP");
    auto *lan = new QFormLayout(pnlLan);
    lan->setContentsMargins(0, 0, 0, 0);
    lan->addRow(QStringLiteral("请输入服务器端电脑的IP地址"), edtIP);

    pnlWan = new QWidget(this);
    pnlWan->setObjectName(QStringLiteral("pnlWan"));
    edtWanUser = lineEdit(pnlWan, "edtWanUser");
    edtWanPSW = lineEdit(pnlWan, "edtWanPSW", true);
    auto *wan = new QFormLayout(pnlWan);
    wan->setContentsMargins(0, 0, 0, 0);
    wan->addRow(QStringLiteral("用户名"), edtWanUser);
    wan->addRow(QStringLiteral("验证密码"), edtWanPSW);

    pnlMore = new QWidget(this);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    edtPort = lineEdit(pnlMore, "edtPort");
    // Accepts zero to five digits, including an empty box; a value such as 99999 still passes this
    // validator.
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtPort));
    edtName = lineEdit(pnlMore, "edtName");
    edtPwd = lineEdit(pnlMore, "edtPwd", true);
    auto *more = new QFormLayout(pnlMore);
    more->setContentsMargins(0, 0, 0, 0);
    more->addRow(QStringLiteral("服务器端口号："), edtPort);
    more->addRow(QStringLiteral("数据库用户名："), edtName);
    more->addRow(QStringLiteral("SA用户密码："), edtPwd);

    btnTest = new QPushButton(QStringLiteral("测试连接"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnSave = new QPushButton(QStringLiteral("保存(&Y)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnMore = new QPushButton(QStringLiteral("更多(&M)..."), this);
    btnMore->setObjectName(QStringLiteral("btnMore"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnMore);
    buttons->addWidget(btnTest);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(btnLan);
    layout->addWidget(btnWan);
    layout->addWidget(pnlLan);
    layout->addWidget(pnlWan);
    layout->addWidget(pnlMore);
    layout->addStretch();
    layout->addLayout(buttons);
    // With SetFixedSize the dialog follows its contents, so showing or hiding a panel grows or
    // shrinks the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    EnterMovesFocus::install(this);
    // Only btnLan is connected. The two radio buttons share a parent and are auto-exclusive, so
    // any change of the choice also toggles btnLan.
    connect(btnLan, &QRadioButton::toggled, this, &TfrmServerCfg::linkChanged);
    connect(btnMore, &QPushButton::clicked, this, &TfrmServerCfg::toggleMore);
    connect(btnSave, &QPushButton::clicked, this, &TfrmServerCfg::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTest, &QPushButton::clicked, this, &TfrmServerCfg::testConnection);

    // The extra panel starts hidden; isLong reports whether it is shown.
    pnlMore->setVisible(false);
    setMinimumWidth(420);
    load();
}

bool TfrmServerCfg::isLong() const
{
    // isHidden is used instead of isVisible, so the answer is right even before the dialog is
    // shown.
    return !pnlMore->isHidden();
}

void TfrmServerCfg::load()
{
    const ServerDialogValues v = LoadServerDialogValues(m_vars);
    edtPort->setText(v.ServerPort);
    edtName->setText(v.LoginNetName);
    edtPwd->setText(v.PWD);
    // Only the boxes for the stored link are filled; the other link's boxes stay empty.
    if (v.LinkFlag == LinkWan) {
        btnWan->setChecked(true);
        edtWanUser->setText(v.WanUser);
        edtWanPSW->setText(v.WanPassword);
    } else {
        btnLan->setChecked(true);
        edtIP->setText(v.ServerIP);
    }
    // Called directly because the setChecked calls above may not toggle btnLan. Checking btnWan
    // while btnLan is already unchecked emits no toggled on btnLan, so the panels would not
    // switch.
    linkChanged();
}

void TfrmServerCfg::linkChanged()
{
    const bool lan = btnLan->isChecked();
    pnlLan->setVisible(lan);
    pnlWan->setVisible(!lan);
}

void TfrmServerCfg::toggleMore()
{
    pnlMore->setVisible(pnlMore->isHidden());
}

ServerDialogValues TfrmServerCfg::collect() const
{
    // All boxes are read whichever link is chosen, so both the IP and the WAN fields are always
    // passed on.
    ServerDialogValues v;
    v.LinkFlag = btnWan->isChecked() ? LinkWan : LinkLan;
    v.ServerIP = edtIP->text();
    v.WanUser = edtWanUser->text();
    v.WanPassword = edtWanPSW->text();
    v.ServerPort = edtPort->text();
    v.LoginNetName = edtName->text();
    v.PWD = edtPwd->text();
    return v;
}

void TfrmServerCfg::focusBox(const QString &field)
{
    // field is a line edit's object name, such as "edtPort". An empty name or a name with no
    // matching box leaves the focus where it is.
    if (field.isEmpty())
        return;
    if (auto *box = findChild<QLineEdit *>(field)) {
        // The port and user boxes sit in the longer window.
        if (box->parentWidget() == pnlMore && pnlMore->isHidden())
            pnlMore->setVisible(true);
        box->setFocus();
    }
}

void TfrmServerCfg::save()
{
    // On refusal the named box gets the focus and the dialog stays open; it closes with accept
    // only on success.
    const Outcome o = SaveServerDialogValues(m_vars, collect());
    if (!ShowOutcome(o)) {
        focusBox(o.field);
        return;
    }
    accept();
}

void TfrmServerCfg::testConnection()
{
    const ServerDialogValues v = collect();
    // The typed values pass the same kind of check as saving before any connection is tried;
    // nothing is saved by a test.
    const Outcome check = CheckServerDialogValues(v);
    if (!ShowOutcome(check)) {
        focusBox(check.field);
        return;
    }
    // The settings file is read fresh for WEBURL each time. The button is disabled and the wait
    // cursor shown during the call, so the test cannot be started twice at once.
    const ServerConfig cfg = LoadServerConfig(IniFile(m_vars.SysSetPath()));
    Outcome r;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        btnTest->setEnabled(false);
        r = TestServerConnection(v, cfg.WEBURL, m_vars.CurDBName);
        btnTest->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    ShowOutcome(r);
}
