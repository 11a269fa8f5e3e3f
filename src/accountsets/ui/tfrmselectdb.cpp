/*
 * Presents the account sets held in the registry and returns the one the user enters. Execute
 * builds the dialog, OpenRegistry opens the registry (with a progress window in network mode), and
 * LoadMultiDB fills a read-only single-row-selection table from the registry's list statement. The
 * buttons and a double click then call the four actions, which read the selected row through
 * currentName. Only EnterAccountSet sets CanLogin and CurDBName; done turns every other close into
 * a rejection and closes the registry. The destructor calls closeRegistry again, which deletes the
 * model at most once because it clears the pointer.
 */
#include "tfrmselectdb.h"
#include "tfrmadddb.h"
#include "tfrmprogress.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/showoutcome.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The picture strip above the list: the program's name on a blue band with
// a drawing of stacked goods boxes.
class SelectBanner : public QWidget {
public:
    explicit SelectBanner(QWidget *parent) : QWidget(parent) { setFixedHeight(86); }

protected:
    // Drawn on every paint from the current size: a diagonal blue gradient, three rounded squares
    // each with a short line down from the middle of its top edge, and two lines of text starting
    // at about x=104.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
        g.setColorAt(1, QColor(0x4a, 0x93, 0xd8));
        p.fillRect(rect(), g);
        // stacked boxes
        auto box = [&](qreal x, qreal y, qreal s, const QColor &c) {
            p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, y, s, s), 3, 3);
            p.drawLine(QPointF(x + s / 2, y), QPointF(x + s / 2, y + s * 0.35));
        };
        // The two lower boxes of side 30 sit at x 22 and 56, leaving a gap of 4; the top box at x
        // 39 has its centre at 39+15=54, over that gap.
        box(22, 40, 30, QColor(0xf0, 0xa8, 0x30));
        box(56, 40, 30, QColor(0xe0, 0x8a, 0x1e));
        box(39, 10, 30, QColor(0xf5, 0xc0, 0x50));
        p.setPen(Qt::white);
        QFont f = font();
        // The title is drawn at 1.7 times the widget font's point size, in bold; the subtitle uses
        // the plain widget font.
        f.setPointSizeF(f.pointSizeF() * 1.7);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(104, 12, width() - 110, 36), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("禾序库存管理软件"));
        QFont f2 = font();
        p.setFont(f2);
        p.setPen(QColor(235, 243, 252));
        p.drawText(QRect(106, 48, width() - 110, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("账套文件管理 —— 请选择要进入的账套"));
    }
};
} // namespace

// The window has a fixed size and offers minimize and close, but no maximize.
TfrmSelectDB::TfrmSelectDB(const RuntimeVars &vars, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_vars(vars), m_registry(vars)
{
    setObjectName(QStringLiteral("frmSelectDB"));
    setWindowTitle(QStringLiteral("账套文件管理"));

    // The model is a child of the dialog but is deleted early in closeRegistry, which also removes
    // it from the dialog's children.
    m_model = new QSqlQueryModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("DBGridMain"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setDefaultSectionSize(24);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setAlternatingRowColors(false);
    m_list->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d6dde6; }"
                                         "QTableView::item:selected { background: #e6f0fb; color: black; }"));
    // A double click on any row behaves like 登陆当前账套.
    connect(m_list, &QTableView::doubleClicked, this, [this] { EnterAccountSet(); });

    auto makeButton = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setMinimumHeight(32);
        b->setMinimumWidth(120);
        b->setAutoDefault(false);
        return b;
    };
    m_btnLogin = makeButton(QStringLiteral("btnLogin"), QStringLiteral("登陆当前账套"));
    // Only the login button is default, so Enter in the dialog enters the selected account set;
    // every button here has autoDefault off.
    m_btnLogin->setDefault(true);
    m_btnNew = makeButton(QStringLiteral("btnNew"), QStringLiteral("建立新的账套"));
    m_btnDelete = makeButton(QStringLiteral("btnDelete"), QStringLiteral("删除选中账套"));
    m_btnPassword = makeButton(QStringLiteral("btnPassword"), QStringLiteral("修改账套密码"));
    m_btnExit = makeButton(QStringLiteral("btnExit"), QStringLiteral("退出系统"));
    connect(m_btnLogin, &QPushButton::clicked, this, [this] { EnterAccountSet(); });
    connect(m_btnNew, &QPushButton::clicked, this, [this] { AddAccountSet(); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { DeleteAccountSet(); });
    connect(m_btnPassword, &QPushButton::clicked, this, [this] { ChangePassword(); });
    connect(m_btnExit, &QPushButton::clicked, this, [this] { reject(); });

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_btnLogin);
    buttons->addSpacing(8);
    buttons->addWidget(m_btnNew);
    buttons->addWidget(m_btnDelete);
    buttons->addWidget(m_btnPassword);
    buttons->addStretch();
    buttons->addWidget(m_btnExit);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    body->addWidget(m_list, 1);
    body->addLayout(buttons);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(new SelectBanner(this));
    lay->addLayout(body);

    // In network mode only the login button stays visible; the create, delete and password actions
    // also return at once in that mode, so hiding them is not their only guard.
    if (m_vars.IsNetworkMode()) {
        m_btnNew->hide();
        m_btnDelete->hide();
        m_btnPassword->hide();
        m_btnExit->hide();
    }
    setFixedSize(620, 400);
}

TfrmSelectDB::~TfrmSelectDB()
{
    closeRegistry();
}

void TfrmSelectDB::closeRegistry()
{
    // The list's query goes before its connection.
    if (m_model) {
        // The view is detached first so it keeps no pointer to the model that is deleted next.
        m_list->setModel(nullptr);
        delete m_model;
        m_model = nullptr;
    }
    m_registry.close();
}

bool TfrmSelectDB::Execute(RuntimeVars &vars, QWidget *parent, const std::function<void(QWidget *)> &serverDialog)
{
    // The dialog is local; only CurDBName is copied back into vars, and only when CanLogin was
    // set.
    TfrmSelectDB dlg(vars, parent);
    // When the registry will not open, Execute returns false before the dialog is ever shown.
    if (!dlg.OpenRegistry(serverDialog))
        return false;
    ExecDialog(&dlg);
    if (!dlg.CanLogin)
        return false;
    vars.CurDBName = dlg.CurDBName;
    return true;
}

bool TfrmSelectDB::OpenRegistry(const std::function<void(QWidget *)> &serverDialog)
{
    // CanLogin is reset so that a failed open leaves no earlier login choice standing.
    CanLogin = false;
    try {
        if (m_vars.IsNetworkMode()) {
            // The progress window lives only in this branch and closes before any error message
            // appears.
            TfrmProgress progress(QStringLiteral("正在联接到远程服务器..."));
            m_registry.open([&progress](const QString &t) { progress.setText(t); });
        } else {
            m_registry.open();
        }
    } catch (const DbError &e) {
        // A lookupMessage, when present, is shown as an error before the exception's own message,
        // which is shown as a warning. In network mode serverDialog then runs with this dialog as
        // parent.
        if (!e.lookupMessage.isEmpty())
            ShowError(e.lookupMessage);
        ShowWarning(e.message());
        if (m_vars.IsNetworkMode() && serverDialog)
            serverDialog(this);
        return false;
    }
    LoadMultiDB();
    return true;
}

void TfrmSelectDB::LoadMultiDB()
{
    // Nothing happens after closeRegistry or before a successful open, so the actions can call
    // this without checking first.
    if (!m_model || !m_registry.isOpen())
        return;
    m_model->setQuery(AccountSetRegistry::listStatement(), m_registry.database());
    if (m_model->lastError().isValid()) {
        ShowError(QStringLiteral("读取账套管理文件失败。") + m_model->lastError().text());
        return;
    }
    // All rows are fetched now, so rowCount below gives the full count and not just the first
    // batch.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    m_list->setColumnWidth(0, 80);
    // The creation time must stay readable with the screen font.
    const int timeWidth = m_list->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16;
    m_list->setColumnWidth(1, qMax(110, timeWidth));
    m_list->setColumnWidth(2, 235);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The first row is selected so that Enter or 登陆 works without a click; with no rows, nothing
    // is selected.
    if (m_model->rowCount() > 0)
        m_list->selectRow(0);
}

QString TfrmSelectDB::currentName(bool *hasRows) const
{
    *hasRows = m_model && m_model->rowCount() > 0;
    const QModelIndex cur = m_list->currentIndex();
    if (!*hasRows || !cur.isValid())
        return QString();
    // The name always comes from column 0 of the current row, whatever column holds the focus.
    return m_model->index(cur.row(), 0).data().toString().trimmed();
}

void TfrmSelectDB::EnterAccountSet()
{
    bool hasRows = false;
    const QString name = currentName(&hasRows);
    if (!hasRows) {
        ShowError(QStringLiteral("当前没有账套信息，不能进入系统。"));
        return;
    }
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请选择一个账套。"));
        return;
    }
    // The name becomes a file name: one with folder or reserved characters
    // would reach a file outside the data folder.
    if (!IsValidAccountSetName(name)) {
        ShowWarning(QStringLiteral("账套名称“%1”不能作为账套文件名，不能进入系统。").arg(name));
        return;
    }
    // CanLogin is set before accept, because done turns any close into a rejection while it is
    // false.
    CurDBName = name;
    CanLogin = true;
    accept();
}

void TfrmSelectDB::AddAccountSet()
{
    if (m_vars.IsNetworkMode())
        return;
    TfrmAddDB dlg(m_registry, this);
    ExecDialog(&dlg);
    // The list is reloaded after the dialog closes, whether a set was created or not.
    LoadMultiDB();
}

void TfrmSelectDB::DeleteAccountSet()
{
    if (m_vars.IsNetworkMode())
        return;
    bool hasRows = false;
    const QString name = currentName(&hasRows);
    if (!hasRows) {
        ShowWarning(QStringLiteral("当前没有账套信息。"));
        return;
    }
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请在列表中选择一个账套。"));
        return;
    }
    const QString file = Tdm::accountSetFile(m_vars.AppPath, name);
    // The name check runs first, so an invalid name is reported as a missing file, the same as a
    // file that is not there.
    if (!IsValidAccountSetName(name) || !QFileInfo::exists(file)) {
        ShowError(QStringLiteral("当前选中的账套文件不存在，删除失败。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的账套文件：[ ") + name + QStringLiteral(" ]")))
        return;
    bool ok = false;
    // A cancelled prompt sends an empty password instead of aborting; DeleteAccountSet decides
    // with it, and ShowOutcome reports the result.
    QString password = Prompter::current().inputText(
        QStringLiteral("账套密码"),
        QStringLiteral("输入账套密码:(默认为 %1)").arg(DefaultAccountSetPassword(m_registry.vars())), QString(), true,
        &ok);
    if (!ok)
        password.clear();
    ShowOutcome(::DeleteAccountSet(m_registry, name, password));
    LoadMultiDB();
}

void TfrmSelectDB::ChangePassword()
{
    if (m_vars.IsNetworkMode())
        return;
    bool hasRows = false;
    const QString name = currentName(&hasRows);
    if (!hasRows) {
        ShowWarning(QStringLiteral("当前没有账套信息。"));
        return;
    }
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请选择一个账套。"));
        return;
    }
    if (!IsValidAccountSetName(name) || !QFileInfo::exists(Tdm::accountSetFile(m_vars.AppPath, name))) {
        ShowError(QStringLiteral("当前选中的账套文件不存在。"));
        return;
    }
    // A cancelled prompt yields an empty string, so cancelling cannot be told apart from an empty
    // entry.
    auto ask = [](const QString &label) {
        bool ok = false;
        QString v = Prompter::current().inputText(QStringLiteral("账套密码"), label, QString(), true, &ok);
        return ok ? v : QString();
    };
    const QString oldPwd =
        ask(QStringLiteral("请输入旧密码：(默认为 %1)").arg(DefaultAccountSetPassword(m_registry.vars())));
    const QString newPwd = ask(QStringLiteral("请输入新密码："));
    const QString again = ask(QStringLiteral("请再次输入新密码："));
    // The comparison is trimmed, so "abc " and "abc" count as equal, yet newPwd is passed to
    // setPassword untrimmed.
    if (newPwd.trimmed() != again.trimmed()) {
        ShowWarning(QStringLiteral("两次输入的新密码不一致，请重新输入。"));
        return;
    }
    try {
        // The old password is checked against the registry before the new one is written; a
        // DbError from either step is reported as a failed change.
        if (m_registry.passwordMatches(name, oldPwd)) {
            m_registry.setPassword(name, newPwd);
            ShowTip(QStringLiteral("该账套的新密码修改成功，请记住新密码。"));
        } else {
            ShowWarning(QStringLiteral("输入的账套旧密码不正确，请重试。"));
        }
    } catch (const DbError &e) {
        ShowError(QStringLiteral("修改失败：") + e.message());
    }
}

void TfrmSelectDB::done(int r)
{
    // Any close without CanLogin, an accept included, ends as Rejected; the registry is closed on
    // every exit before the base class finishes.
    if (!CanLogin)
        r = QDialog::Rejected;
    closeRegistry();
    QDialog::done(r);
}
