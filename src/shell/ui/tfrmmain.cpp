/*
 * Builds the main window: a menu bar from a fixed table of component names and captions, a
 * document-mode tab strip with one page per screen kind, and a status bar of six fixed-width
 * panels. Every menu action goes by its name through RunMenuItem, which handles the shell's own
 * commands and hands any other name to the screen registry. Home-page tiles reach the same path
 * through RunTile, but only when the matching item is enabled. Pages open through showPage, which
 * reuses an open page of the same kind, and close through RequestClosePage or closePage, which
 * keep the kind table in step. Closing runs ConfirmClose and then AutoBackupOnClose, and
 * m_forceClose lets EndProgram skip both.
 */
#include "tfrmmain.h"
#include "startupflow.h"
#include "helpwindow.h"
#include "tfrmabout.h"
#include "tfrmhomepage.h"
#include "tfrmwelcometip.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/ui/tfrmprogress.h"
#include "foundation/inifile.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/rights.h"
#include "foundation/ui/showoutcome.h"
#include "shell/helpchapters.h"
#include "shell/startup.h"
#include "shell/ui/shellscreens.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

// The tip shown for any menu name that neither the shell nor the screen registry handles.
void ShowUnderConstruction()
{
    ShowTip(QStringLiteral("该功能正在建设中。"), CaptionTip);
}

namespace {
// One menu entry. Hidden entries are still created, so menuItem can find them, but they start
// invisible.
struct ItemSpec {
    const char *name; // component name; "-" for a separator
    const char *caption;
    bool hidden;
};
// One top-level menu: its component name, its shown caption and its entries in display order.
struct MenuSpec {
    const char *name;
    const char *caption;
    QList<ItemSpec> items;
};

// The table is rebuilt on each call and createMenus reads it once. RunMenuItem, menuItem and the
// screen registry all match against these component names, so renaming one here cuts it off from
// its command.
QList<MenuSpec> menuSpecs()
{
    return {
        {"mmSystem",
         "系统管理",
         {{"mmSysSet", "系统全局参数设置", false},
          {"mmNetConne", "服务器连接设置", false},
          {"mmOperMan", "系统操作员管理", false},
          {"mmModWenTi", "修改密码提示问题", false},
          {"mmModPas", "修改我的登陆密码", false},
          {"-", "", false},
          {"mmBackup", "备份当前账套数据", false},
          {"mmRest", "恢复旧的账套数据", false},
          {"mmReBuildData", "压缩整理当前账套", false},
          {"mmCheckData", "数据一致性检查", false},
          {"mmSQL", "SQL命令维护工具", false},
          {"-", "", false},
          {"mmClean", "系统状态初始化管理", false},
          {"mmClose", "关闭打开的所有页面", false},
          {"-", "", false},
          {"N9", "重启软件", false},
          {"mmLock", "锁定系统", false},
          {"mmOut", "退出系统", false}}},
        {"mmZiliao",
         "资料管理",
         {{"mmCustom", "提/供货方资料", false},
          {"mmEmp", "职员档案管理", false},
          {"-", "", false},
          {"mmDW", "计量单位管理", false},
          {"mmSpKG", "商品规格管理", false},
          {"mmCls", "货品分类管理", false},
          {"mmSpInfo", "货品资料管理", false},
          {"-", "", false},
          {"mmZlCkInfo", "存货仓库管理", false}}},
        {"mmKucun",
         "库存管理",
         {{"mmInOutType", "出入库类型设置", false},
          {"-", "", false},
          {"mmSXTH", "货品入库单管理", false},
          {"mmSXCH", "货品出库单管理", false},
          {"-", "", false},
          {"mmKCPD", "库存盘点单管理", false},
          {"mmKCDB", "库存调拨单管理", false},
          {"-", "", false},
          {"mmviewstock", "查看货品库存表", false},
          {"mmInOut", "货品出入明细表", false},
          {"N20", "商品进出存汇总表", false}}},
        {"mmReport",
         "报表中心",
         {{"mmDaySaleReport", "每日出入库统计报表", false},
          {"mmMonthSaleReport", "每月出入库统计报表", false},
          {"mmYearSaleReport", "年终出入库统计报表", false},
          {"-", "", false},
          {"mmSXCHDetail", "货品出库明细报表", false},
          {"mmSXTHDetail", "货品入库明细报表", false},
          {"mmKCPDDetail", "库存盘点单明细报表", false},
          {"mmCKDBDetail", "库存调拨单明细报表", false},
          {"-", "", false},
          {"mmkhsum", "按提/供货方统计出入报表", false},
          {"mmempsum", "按经手人统计出入库报表", false},
          {"mmspsum", "按货品统计出入库报表", false},
          {"-", "", true},
          {"mmYSSum", "应收客户账款总帐", true},
          {"mmYs", "应收客户账款明细对账单", true}}},
        {"mmHelp",
         "系统帮助",
         {{"N5", "操作手册", false},
          {"N3", "升级到网络版", true},
          {"N13", "转换为单机版", true},
          {"N65", "关于...", false}}},
    };
}

// Case-insensitive match of a component name, so "mmclose" and "mmClose" count as the same item.
bool is(const QString &name, const char *other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}
} // namespace

TfrmMain::TfrmMain(Tdm &dm, const ScreenRegistry &screens, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_screens(screens)
{
    setObjectName(QStringLiteral("frmMain"));
    const RuntimeVars &v = m_dm.vars();
    // The title is the program title, the short version, then the company name inside 【】 brackets.
    setWindowTitle(ProgramTitle + QLatin1Char(' ') + ProgramVersionShort() + QStringLiteral(" - 【") + v.CompanyName
                   + QStringLiteral("】"));

    // Default seams: URLs open through the desktop, help opens in HelpWindow, and programs start
    // as detached processes. Tests may replace any of them after construction.
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    showHelp = [this](const QUrl &url) { HelpWindow::open(this, url); };
    startProgram = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->setDocumentMode(true);
    m_pages->setMovable(false);
    // The window filters the tab bar's events so that a left double-click on it closes the current
    // page (see eventFilter).
    m_pages->tabBar()->installEventFilter(this);
    m_pages->setStyleSheet(
        QStringLiteral("QTabWidget#PageControl > QTabBar::tab { padding: 5px 16px; min-width: 60px; }"));
    setCentralWidget(m_pages);

    createMenus();
    createStatusBar();
    resize(1180, 760);
}

TfrmMain::~TfrmMain()
{
    // Pages may hold queries on the data module; they go first. The tab bar
    // stops reporting to this window before: while the tab widget is taken
    // apart it is no longer a whole QTabWidget to ask about its tab bar.
    m_pages->tabBar()->removeEventFilter(this);
    // m_pages is set to null after deletion; closePage and eventFilter both check it, so any call
    // that arrives during the rest of teardown does nothing.
    delete m_pages;
    m_pages = nullptr;
}

QAction *TfrmMain::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    // Each action carries its component name as its object name. The lambda captures the name by
    // value, so triggering the action runs RunMenuItem with exactly that name. Only real items go
    // into m_items; separators do not.
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, name] { RunMenuItem(name); });
    m_items << a;
    return a;
}

void TfrmMain::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    for (const MenuSpec &m : menuSpecs()) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromUtf8(m.name));
        menu->menuAction()->setObjectName(QString::fromUtf8(m.name));
        for (const ItemSpec &it : m.items) {
            QAction *a;
            // A "-" name makes a separator, and the hidden flag still applies to it; for example,
            // the report menu's separator before the receivables items is hidden together with
            // them.
            if (QLatin1String(it.name) == QLatin1String("-"))
                a = menu->addSeparator();
            else
                a = addItem(menu, QString::fromUtf8(it.name), QString::fromUtf8(it.caption));
            if (it.hidden)
                a->setVisible(false);
        }
    }
    try {
        // Only DbError is caught here; any other exception passes out of createMenus and out of
        // the constructor.
        MenuPop(m_dm, bar);
    } catch (const DbError &e) {
        // Without the operator's rights nothing guarded may be offered.
        for (QAction *a : m_items)
            a->setEnabled(false);
        ShowError(e.message());
    }
}

void TfrmMain::createStatusBar()
{
    const RuntimeVars &v = m_dm.vars();
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    // The panels, in order: account set, operator shown as [code]name, two support texts, program
    // version, and the mode. statusPanel(index) reads them by zero-based index in this same order.
    const QList<QPair<int, QString>> panels = {
        {200, QStringLiteral("当前帐套：") + v.CurDBName},
        {200, QStringLiteral("操作员：[") + v.CurUserCode + QStringLiteral("]") + v.CurUserName},
        {180, QStringLiteral("技术支持：禾序软件")},
        {180, QStringLiteral("网址：www.hexu-soft.com")},
        {200, QStringLiteral("程序版本号：") + ProgramVersion()},
        {100, v.IsNetworkMode() ? QStringLiteral("网络版") : QStringLiteral("单机版")},
    };
    int i = 0;
    for (const auto &p : panels) {
        auto *l = new QLabel(p.second, bar);
        // Object names count from 1 (StatusPanel1 to StatusPanel6), while statusPanel() counts
        // from 0.
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(++i));
        l->setFixedWidth(p.first);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        bar->addWidget(l);
        m_panels << l;
    }
}

QAction *TfrmMain::menuItem(const QString &name) const
{
    // A linear search over real items only. Separators and top-level menu actions are not in
    // m_items, so their names give nullptr.
    for (QAction *a : m_items) {
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    }
    return nullptr;
}

// --- pages ----------------------------------------------------------------

QWidget *TfrmMain::showPage(const QString &kind, const std::function<QWidget *()> &create)
{
    // Kinds are matched in lower case, so "Home" and "home" share one page.
    const QString key = kind.toLower();
    QPointer<QWidget> page = m_kinds.value(key);
    // A new page is built when none is recorded, when the recorded page was destroyed (its
    // QPointer is null), or when it is no longer in the tab widget. If create is null or returns
    // nullptr, showPage returns nullptr and leaves the tabs unchanged.
    if (!page || m_pages->indexOf(page) < 0) {
        QWidget *w = create ? create() : nullptr;
        if (!w)
            return nullptr;
        page = w;
        m_kinds.insert(key, page);
        // The tab caption is the page's trimmed window title at the moment it is added; later
        // title changes do not update it.
        m_pages->addTab(w, w->windowTitle().trimmed());
    }
    // An already open page of this kind is just made current, so opening the same kind twice gives
    // one tab.
    m_pages->setCurrentWidget(page);
    page->show();
    page->raise();
    return page;
}

void TfrmMain::closePage(QWidget *page)
{
    if (!page || !m_pages)
        return;
    // After removing tab i, the tab to its left becomes current; for example, closing index 3
    // selects index 2. For index 0, QTabWidget picks the new current tab itself. A page that is
    // not in the tabs is still forgotten and scheduled for deletion.
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        if (m_pages->widget(i) != page)
            continue;
        m_pages->removeTab(i);
        page->hide();
        if (i > 0) {
            m_pages->setCurrentIndex(i - 1);
            if (QWidget *w = m_pages->widget(i - 1))
                w->raise();
        }
        break;
    }
    forgetPage(page);
    // A closed page is released once control returns to the event loop.
    page->deleteLater();
}

void TfrmMain::forgetPage(QWidget *page)
{
    // Removes every entry that points at this page and, in the same pass, every entry whose page
    // was already destroyed.
    for (auto it = m_kinds.begin(); it != m_kinds.end();) {
        if (!it.value() || it.value() == page)
            it = m_kinds.erase(it);
        else
            ++it;
    }
}

bool TfrmMain::RequestClosePage(QWidget *page)
{
    if (!page)
        return false;
    // close() runs the page's own close handling, which may delete the page or call closePage. The
    // QPointer detects either case, so the steps below never touch a destroyed widget.
    QPointer<QWidget> guard(page);
    // If the page refuses to close, the tab and the kind table stay untouched and the method
    // returns false.
    if (!page->close())
        return false;
    // The tab is removed only if the page is still in the tab widget, because its close handling
    // may already have called closePage.
    if (guard && m_pages->indexOf(guard) >= 0)
        closePage(guard);
    forgetPage(guard);
    if (guard)
        guard->deleteLater();
    return true;
}

void TfrmMain::CloseAllPages()
{
    // Pages are first gathered into QPointers, because each RequestClosePage shifts the tab
    // indexes and may delete pages. Closing then runs from the last tab to the first, and a page
    // that refuses stays open without stopping the others.
    QList<QPointer<QWidget>> pages;
    for (int i = 0; i < m_pages->count(); ++i)
        pages << m_pages->widget(i);
    for (int i = pages.size() - 1; i >= 0; --i) {
        if (pages[i])
            RequestClosePage(pages[i]);
    }
}

void TfrmMain::OpenHomePage()
{
    const RuntimeVars &v = m_dm.vars();
    // The greeting is built on every call, but if the home page is already open it is only brought
    // forward and keeps its old greeting. Ideographic spaces separate the parts.
    const QString greeting = v.CompanyName + QStringLiteral("　　操作员：") + v.CurUserName
                             + QStringLiteral("　　当前帐套：") + v.CurDBName + QStringLiteral("　　")
                             + DateText(QDate::currentDate());
    // m_home is set only when the page is created. Tile clicks go to RunTile, so they are checked
    // against the menu item's enabled state.
    showPage(QStringLiteral("home"), [this, greeting] {
        m_home = new TfrmHomePage(greeting);
        connect(m_home, &TfrmHomePage::tileClicked, this, &TfrmMain::RunTile);
        return m_home;
    });
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left double-click on the tab bar is consumed; it closes the current page and stops
    // the event. m_pages is checked because the filter may still be called during teardown.
    if (event->type() == QEvent::MouseButtonDblClick && m_pages && watched == m_pages->tabBar()) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            RequestClosePage(m_pages->currentWidget());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- commands -------------------------------------------------------------

void TfrmMain::RunTile(const QString &menuName)
{
    // The tile name is looked up among the menu items, so a tile is refused both when no item has
    // that name and when that item is disabled.
    QAction *a = menuItem(menuName);
    if (!a || !a->isEnabled()) {
        ShowTip(QStringLiteral("对不起，您没有查看该应用的权限，请与管理员联系。"), CaptionTip);
        return;
    }
    // The action's own object name is passed on, not the tile's spelling of it.
    RunMenuItem(a->objectName());
}

void TfrmMain::RunMenuItem(const QString &name)
{
    try {
        // The shell's own commands are tested first, so a registry entry with one of these names
        // is never reached.
        if (is(name, "mmClose")) {
            CloseAllPages();
        } else if (is(name, "N9")) {
            Restart();
        } else if (is(name, "mmLock")) {
            LockSystem();
        } else if (is(name, "mmOut")) {
            close();
        } else if (is(name, "N5")) {
            OpenHelp();
        } else if (is(name, "N3")) {
            SwitchMode(DBTypeNetwork);
        } else if (is(name, "N13")) {
            SwitchMode(DBTypeLocal);
        } else if (is(name, "N65")) {
            ShowAbout();
        } else if (MenuCommand cmd = m_screens.find(name)) {
            cmd(*this);
        } else {
            ShowUnderConstruction();
        }
    } catch (const std::exception &e) {
        if (is(name, "mmSysSet")) {
            ShowPlain(QStringLiteral("打开窗体失败。"));
        } else {
            const auto *db = dynamic_cast<const DbError *>(&e);
            ShowError(db ? db->message() : QString::fromUtf8(e.what()));
        }
    }
}

void TfrmMain::LockSystem()
{
    // When RunLock returns false, the program ends at once through EndProgram, with no question
    // and no backup.
    if (!RunLock(m_dm, this))
        EndProgram();
}

void TfrmMain::SwitchMode(int dbType)
{
    const bool toNetwork = dbType == DBTypeNetwork;
    const QString question =
        toNetwork ? QStringLiteral(
            "提示：升级到网络版之前请您确认是否已经联系了禾序软件并获得了网络版服务器端管理程序,是否现在就升级？")
                  : QStringLiteral("提示：转换到单机版后数据不会自动同步，需重新录入，是否现在就转换？");
    // Nothing is written when the operator answers no.
    if (!AskYesNo(question, CaptionQuestion))
        return;
    // Only the DBType key in the settings file changes; the running program keeps its current mode
    // until restarted, as the tip says.
    IniFile::writeValue(m_dm.vars().SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("DBType"),
                        QString::number(dbType));
    ShowTip(toNetwork ? QStringLiteral("已成功升级到网络版，请重新启动软件。")
                      : QStringLiteral("已成功转换为单机版，请重新启动软件。"),
            CaptionTip);
}

void TfrmMain::ShowAbout()
{
    // The dialog lives on the stack and is destroyed when ExecDialog returns.
    TfrmAbout about(this);
    ExecDialog(&about);
}

void TfrmMain::OpenHelp(const QString &chapter)
{
    // If the manual file is missing, a warning shows its path with native separators and nothing
    // opens.
    const QString file = m_dm.vars().HelpFile;
    if (!QFileInfo(file).isFile()) {
        ShowWarning(QStringLiteral("没有找到操作手册：") + QDir::toNativeSeparators(file), CaptionWarning);
        return;
    }
    // An empty chapter opens the file itself; otherwise HelpChapterUrl builds the chapter's URL.
    // If showHelp is null, nothing is shown.
    if (showHelp)
        showHelp(chapter.isEmpty() ? QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())
                                   : HelpChapterUrl(file, chapter));
}

void TfrmMain::ShowWelcomeTipIfDue()
{
    RuntimeVars &v = m_dm.vars();
    // The tip appears at most once per run: m_tipDue is cleared before the dialog runs, and a set
    // FirstRun means it is not due at all.
    if (!m_tipDue || v.FirstRun)
        return;
    m_tipDue = false;
    TfrmWelcomeTip tip(this);
    const int choice = ExecDialog(&tip);
    // FirstRun=1 is written to the settings file only when "don't show again" is ticked. FirstRun
    // is set in memory either way, so the tip does not return in this run. Choosing help opens the
    // "start" chapter after the tip closes.
    if (tip.dontShowAgain())
        IniFile::writeValue(v.SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("FirstRun"), QStringLiteral("1"));
    v.FirstRun = true;
    if (choice == TfrmWelcomeTip::ChoseHelp)
        OpenHelp(QStringLiteral("start"));
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A zero timer defers the tip until after the window is actually shown, instead of opening it
    // inside showEvent.
    if (m_tipDue && !m_dm.vars().FirstRun)
        QTimer::singleShot(0, this, &TfrmMain::ShowWelcomeTipIfDue);
}

// --- closing --------------------------------------------------------------

bool TfrmMain::ConfirmClose()
{
    // With OutIfTip set, the window closes without asking.
    if (m_dm.vars().OutIfTip)
        return true;
    return AskYesNo(QStringLiteral("退出软件吗？"), CaptionQuestion);
}

void TfrmMain::AutoBackupOnClose()
{
    const RuntimeVars &v = m_dm.vars();
    // The backup runs only when it is enabled and the account set is local; network mode skips it.
    if (!v.AutoBackup || v.IsNetworkMode())
        return;
    Outcome outcome;
    {
        // The progress window lives only inside this block, so it is gone before ShowOutcome
        // reports the result.
        TfrmProgress progress(QStringLiteral("正在自动备份当前账套数据，请稍候..."), QStringLiteral("自动备份"), this);
        outcome = MakeAutoBackup(m_dm, QDateTime::currentDateTime());
    }
    ShowOutcome(outcome);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // EndProgram and a completed close both set this flag, so any later close event is accepted
    // without asking or backing up again.
    if (m_forceClose) {
        event->accept();
        return;
    }
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    AutoBackupOnClose();
    // The flag is set before the signal, so any close triggered from programEnded is accepted at
    // once.
    m_forceClose = true;
    event->accept();
    emit programEnded();
}

void TfrmMain::Restart()
{
    // The close command runs first; whatever its answer, a new process
    // starts and this one ends.
    if (ConfirmClose())
        AutoBackupOnClose();
    // The data module is closed before the new process starts. The new process gets the current
    // arguments without the program path (mid(1)).
    m_dm.close();
    if (startProgram)
        startProgram(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    EndProgram();
}

void TfrmMain::EndProgram()
{
    // The flag is set before close(), so closeEvent accepts at once and returns without emitting;
    // programEnded is therefore emitted once, from here.
    m_forceClose = true;
    m_dm.close();
    close();
    emit programEnded();
}
