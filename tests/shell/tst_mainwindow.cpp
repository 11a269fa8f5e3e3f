// Start-up from the settings to the main window, and the main window itself:
// menus and rights, the page strip, the home launcher, closing with the
// question and the automatic backup, restart.
#include <QtTest>

#include "scriptedprompter.h"
#include "accountsets/accountsetregistry.h"
#include "guidriver.h"
#include "testdb.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/ui/registeraccountsets.h"
#include "foundation/accountsetstore.h"
#include "foundation/inifile.h"
#include "shell/operators.h"
#include "shell/startup.h"
#include "shell/ui/shellscreens.h"
#include "shell/ui/startupflow.h"
#include "shell/ui/tfrmhomepage.h"
#include "shell/ui/tfrmmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace {
// Section name for every SysSet.ini key these tests write or read, so setIni and the IniFile reads
// below use the same section.
const QString kSysSet = QStringLiteral("SysSet");

// A folder laid out like an installation: data/ with the registry, the
// default account set and the demonstration set (both registered); no
// SysSet.ini. Built once, copied for every test.
QString templateHome()
{
    // Both statics live until the test program exits, so every test copies from one tree; the flag
    // means the registry and the two sets are created only on the first call.
    static QTemporaryDir dir;
    static bool built = false;
    if (!built) {
        RuntimeVars v;
        // The trailing slash matters because the code below appends "data" straight onto AppPath.
        v.AppPath = dir.path() + QLatin1Char('/');
        QDir().mkpath(v.AppPath + QStringLiteral("data"));
        EnsureRegistry(v);
        // Each set is created empty and then registered under its own name as the display name,
        // with an empty last argument.
        for (const QString &name : {DefaultAccountSetName, QStringLiteral("qzSale")}) {
            CreateEmptyAccountSet(v, name);
            RegisterAccountSet(v, name, name, QString());
        }
        built = true;
    }
    // The same trailing-slash form is returned, matching how each test builds its own home path.
    return dir.path() + QLatin1Char('/');
}

// Copies only the plain files directly inside the template's data folder, and nothing at home
// level, so a copied home never has a SysSet.ini and starts as a first run unless the test calls
// setIni.
void copyTemplate(const QString &home)
{
    QDir().mkpath(home + QStringLiteral("data"));
    const QDir src(templateHome() + QStringLiteral("data"));
    for (const QString &f : src.entryList(QDir::Files))
        QFile::copy(src.filePath(f), home + QStringLiteral("data/") + f);
}

// Writes one key into the home's SysSet.ini. Calling it before RunStartup is how a test picks a
// start-up mode such as MultiDB.
void setIni(const QString &home, const QString &key, const QString &value)
{
    IniFile::writeValue(home + QStringLiteral("SysSet.ini"), kSysSet, key, value);
}

// Logs in as the preset operator (admin, empty password).
DialogScript::Step login()
{
    // Clicks btnLogin and hands back the dialog's own result, so the script reports acceptance
    // only if the login form accepted the preset operator itself.
    return [](QDialog *d) {
        QTest::mouseClick(child<QPushButton>(d, "btnLogin"), Qt::LeftButton);
        return d->result();
    };
}

// A page that may refuse to close.
class TestPage : public QWidget {
public:
    // The title is stored as the window title; the tab strip shows it as the page caption, which
    // tabTexts then compares.
    explicit TestPage(const QString &title, bool refuse = false) : m_refuse(refuse) { setWindowTitle(title); }
    bool m_refuse;

protected:
    // Ignoring the event keeps the page open when asked to close. closingPagesAndStrip relies on
    // this to keep one page on the strip after mmClose.
    void closeEvent(QCloseEvent *e) override
    {
        if (m_refuse)
            e->ignore();
        else
            e->accept();
    }
};

// Captions in strip order; index 0 is the home page in every test that opens it.
QStringList tabTexts(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Menu layout as "name" entries, "-" for separators, "(name)" for hidden ones.
QStringList menuLayout(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        // Object names, not captions, are used, so the expected layouts stay valid if menu texts
        // change.
        QString n = a->isSeparator() ? QStringLiteral("-") : a->objectName();
        // Hidden entries are wrapped rather than dropped, so the expected lists pin both order and
        // visibility; a hidden separator appears as "(-)".
        out << (a->isVisible() ? n : QLatin1Char('(') + n + QLatin1Char(')'));
    }
    return out;
}
} // namespace

// Qt Test runs initTestCase first and then each private slot in declaration order. A slot whose
// name ends in _data feeds the slot of the same name, which runs once per row.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void firstStartWithoutSysSet();
    void firstStartOnAnEmptyHome();
    void earlyEnds_data();
    void earlyEnds();
    void chooserCreatesAndEntersASet();
    void welcomeTipOnceAndNeverAgain();
    void networkServerUnreachable();
    void networkStartsWithChooser();

    void menusAndStatusBar();
    void operatorWithoutRights();
    void commandsOfTheMainWindow();

    void onePagePerKind();
    void closingPagesAndStrip();

    void closing_data();
    void closing();
    void autoBackupIntoMissingFolder();
    void restartAnsweredNo();
    void lockQuitEndsWithoutQuestion();

private:
    // One screen registry shared by every test. It is filled once in initTestCase and handed to
    // RunStartup and to every TfrmMain built here.
    ScreenRegistry m_screens;
};

void TestMainWindow::initTestCase()
{
    // Registers the shell and account-set screens. The two entries added below give mmCustom a
    // test page and make mmSysSet throw.
    RegisterShellAccountScreens(m_screens);
    RegisterAccountSetScreens(m_screens);
    // A page command for the page tests (operators page stays registered).
    m_screens.add(QStringLiteral("mmCustom"), [](ScreenHost &host) {
        // The padded title lets onePagePerKind and operatorWithoutRights check that the tab
        // caption comes out trimmed.
        host.showPage(QStringLiteral("mmCustom"), [] { return new TestPage(QStringLiteral("  提/供货方资料  ")); });
    });
    // The exception lets commandsOfTheMainWindow check that a failure escaping a screen is
    // reported as a plain message.
    m_screens.add(QStringLiteral("mmSysSet"), [](ScreenHost &) { throw std::runtime_error("dialog failed"); });
}

void TestMainWindow::firstStartWithoutSysSet()
{
    QTemporaryDir dir;
    const QString home = dir.path() + QLatin1Char('/');
    copyTemplate(home);
    // Guard: the defaults checked below must come from start-up itself, not from the template.
    QVERIFY(!QFile::exists(home + QStringLiteral("SysSet.ini")));

    // Neither object is passed to RunStartup. The test reads them afterwards to see which messages
    // and which dialogs start-up produced.
    ScriptedPrompter prompter;
    DialogScript script;
    script.on(QStringLiteral("frmLogin"), login());
    // The braced list builds StartupOptions with only the home folder set.
    StartupResult r = RunStartup({home}, m_screens);

    QVERIFY(r.running());
    // Only the login opened, so with no MultiDB key start-up skips the set chooser.
    QCOMPARE(script.opened, QStringList{QStringLiteral("frmLogin")}); // no chooser
    QVERIFY(prompter.messages.isEmpty());
    // Defaults written on the way.
    IniFile ini(home + QStringLiteral("SysSet.ini"));
    QVERIFY(ini.existed());
    // The fallback of 0 makes a missing key fail the comparison; both keys must have been written.
    QCOMPARE(ini.readInteger(kSysSet, QStringLiteral("MultiDB"), 0), 326);
    QCOMPARE(ini.readInteger(kSysSet, QStringLiteral("DBType"), 0), 326);
    // The default backup folder is Backup under home, and it is created as well as recorded.
    QCOMPARE(ini.readString(kSysSet, QStringLiteral("AutoDir")), home + QStringLiteral("Backup"));
    QVERIFY(QFileInfo(home + QStringLiteral("Backup")).isDir());

    Tdm &dm = *r.dm;
    QCOMPARE(dm.vars().CurDBName, QStringLiteral("默认账套"));
    QCOMPARE(dm.vars().CurUserCode, QStringLiteral("admin"));
    TfrmMain &w = *r.mainWindow;
    // The title joins the short program version and the company name in brackets.
    QCOMPARE(w.windowTitle(), QStringLiteral("禾序库存管理软件普及版 %1 - 【我的公司】").arg(ProgramVersionShort()));
    QCOMPARE(tabTexts(w.pageControl()), QStringList{QStringLiteral("软件首页")});
    QVERIFY(w.homePage());
    // The launcher opens on its 库存管理 tab and holds 30 tiles in all.
    QCOMPARE(w.homePage()->tilePages()->tabText(w.homePage()->tilePages()->currentIndex()), QStringLiteral("库存管理"));
    QCOMPARE(w.homePage()->tiles().size(), 30);
}

// Nothing but an empty folder: the program makes data/, the registry,
// 默认账套 and the demonstration set itself and starts into the login.
void TestMainWindow::firstStartOnAnEmptyHome()
{
    QTemporaryDir dir;
    // The home is a non-ASCII subfolder that does not exist yet, so start-up has to create the
    // whole path.
    const QString home = dir.path() + QStringLiteral("/新家/");
    ScriptedPrompter prompter;
    DialogScript script;
    script.on(QStringLiteral("frmLogin"), login());
    QStringList demos;
    // The second member is called for each demonstration set. Here it records the set name and
    // creates an empty account set under that name.
    StartupOptions options{home, [&demos](const RuntimeVars &vars) {
                               demos << vars.CurDBName;
                               CreateEmptyAccountSet(vars, vars.CurDBName);
                           }};
    StartupResult r = RunStartup(options, m_screens);
    // On failure, QVERIFY2 prints every message text joined by "|".
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
    QVERIFY(r.running());
    QCOMPARE(script.opened, QStringList{QStringLiteral("frmLogin")});
    QCOMPARE(r.dm->vars().CurDBName, QStringLiteral("默认账套"));
    QVERIFY(QFileInfo(home + QStringLiteral("data/默认账套.db")).isFile());
    AccountSetRegistry registry(r.dm->vars());
    registry.open();
    QVERIFY(registry.contains(QStringLiteral("默认账套")));
    // The demonstration set is made and registered, to be chosen once
    // 启用多账套 is on.
    QCOMPARE(demos, QStringList{QStringLiteral("qzSale")});
    QVERIFY(registry.contains(QStringLiteral("qzSale")));
    QVERIFY(QFileInfo(home + QStringLiteral("data/qzSale.db")).isFile());
    registry.close();
    // The window is released before the data module it was built on.
    r.mainWindow.reset();
    r.dm.reset();

    // The second start finds the sets and creates nothing more.
    const QDateTime made = QFileInfo(home + QStringLiteral("data/默认账套.db")).lastModified();
    // Only the end state matters here. The second start stops at the login as LoginCancelled, the
    // hook is not called again, and the default set's file time stays the same.
    StartupResult again = RunStartup(options, m_screens);
    QCOMPARE(int(again.outcome), int(StartupResult::Outcome::LoginCancelled));
    QCOMPARE(QFileInfo(home + QStringLiteral("data/默认账套.db")).lastModified(), made);
    QCOMPARE(demos.size(), 1);
    QVERIFY(prompter.messages.isEmpty());
}

void TestMainWindow::earlyEnds_data()
{
    QTest::addColumn<QString>("multiDB");
    QTest::addColumn<bool>("removeDefaultSet");
    // "cancel" installs no login step, so the login dialog is left without a scripted action.
    QTest::addColumn<QString>("loginAction"); // "login", "cancel"
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QString>("error");

    using O = StartupResult::Outcome;
    // Each row gives the MultiDB value, whether to delete the default set, the login action, the
    // expected outcome, the dialogs opened in order, and the one expected message (empty for
    // none).
    QTest::newRow("login cancelled") << "326" << false << "cancel" << int(O::LoginCancelled) << QStringList{"frmLogin"}
                                     << QString();
    QTest::newRow("MultiDB 0 means no chooser")
        << "0" << false << "login" << int(O::Running) << QStringList{"frmLogin"} << QString();
    // This MultiDB value opens the chooser in place of the login. With no chooser step scripted it
    // closes, the login never appears, and the outcome is ChooserClosed.
    QTest::newRow("chooser left") << "929" << false << "login" << int(O::ChooserClosed) << QStringList{"frmSelectDB"}
                                  << QString();
    // With the default set's file gone, start-up fails before any dialog and shows one error
    // message ending with the vendor web address.
    QTest::newRow("account set file missing")
        << "326" << true << "login" << int(O::ConnectFailed) << QStringList{}
        << QStringLiteral("账套文件不存在，不能启动应用程序！请您与软件开发商联系 ") + VendorWebAddress
               + QStringLiteral("。");
}

void TestMainWindow::earlyEnds()
{
    QFETCH(QString, multiDB);
    QFETCH(bool, removeDefaultSet);
    QFETCH(QString, loginAction);
    QFETCH(int, outcome);
    QFETCH(QStringList, dialogs);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString home = dir.path() + QLatin1Char('/');
    copyTemplate(home);
    // MultiDB is written on every row, so each row decides the chooser itself rather than relying
    // on the default.
    setIni(home, QStringLiteral("MultiDB"), multiDB);
    if (removeDefaultSet)
        QFile::remove(home + QStringLiteral("data/默认账套.db"));

    ScriptedPrompter prompter;
    DialogScript script;
    if (loginAction == QLatin1String("login"))
        script.on(QStringLiteral("frmLogin"), login());
    StartupResult r = RunStartup({home}, m_screens);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(script.opened, dialogs);
    // A main window exists exactly when the outcome is Running.
    QCOMPARE(bool(r.mainWindow), r.running());
    if (error.isEmpty()) {
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
    } else {
        // An error row expects exactly one message, under the caption 错误提示.
        QCOMPARE(prompter.texts(), QStringList{error});
        QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
    }
}

void TestMainWindow::chooserCreatesAndEntersASet()
{
    QTemporaryDir dir;
    const QString home = dir.path() + QLatin1Char('/');
    copyTemplate(home);
    setIni(home, QStringLiteral("MultiDB"), QStringLiteral("929"));

    ScriptedPrompter prompter;
    DialogScript script;
    QStringList listed;
    QString header;
    // The chooser step records the listing and its header first. It then clicks btnNew, which runs
    // the scripted frmAddDB inside this step, and reads the names again to find the new set.
    script.on(QStringLiteral("frmSelectDB"), [&](QDialog *d) -> int {
        auto *list = child<QTableView>(d, "DBGridMain");
        auto names = [list] {
            QStringList out;
            for (int i = 0; i < list->model()->rowCount(); ++i)
                out << list->model()->index(i, 0).data().toString();
            return out;
        };
        listed = names();
        header = list->model()->headerData(0, Qt::Horizontal).toString();
        QTest::mouseClick(child<QPushButton>(d, "btnNew"), Qt::LeftButton);
        const int row = names().indexOf(QStringLiteral("分公司"));
        // Rejecting when the new set is not listed makes a failed creation end the start, instead
        // of logging into some other set.
        if (row < 0)
            return int(QDialog::Rejected);
        list->selectRow(row);
        QTest::mouseClick(child<QPushButton>(d, "btnLogin"), Qt::LeftButton);
        return d->result();
    });
    // Fills in the name and a note. The success message checked below comes from this dialog's OK.
    script.on(QStringLiteral("frmAddDB"), [](QDialog *d) {
        typeInto(child<QLineEdit>(d, "edtName"), QStringLiteral("分公司"));
        child<QPlainTextEdit>(d, "mmNote")->setPlainText(QStringLiteral("杭州分公司"));
        QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
        return d->result();
    });
    script.on(QStringLiteral("frmLogin"), login());
    StartupResult r = RunStartup({home}, m_screens);

    // Before the new set is added, the listing shows the two template sets in registration order.
    QCOMPARE(listed, (QStringList{QStringLiteral("默认账套"), QStringLiteral("qzSale")}));
    QCOMPARE(header, QStringLiteral("账套名称"));
    QCOMPARE(script.opened, (QStringList{"frmSelectDB", "frmAddDB", "frmLogin"}));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("建立账套成功。")});
    QVERIFY(r.running());
    QCOMPARE(r.dm->vars().CurDBName, QStringLiteral("分公司"));
    QVERIFY(QFile::exists(home + QStringLiteral("data/分公司.db")));
    QCOMPARE(r.mainWindow->statusPanel(0)->text(), QStringLiteral("当前帐套：分公司"));
}

void TestMainWindow::welcomeTipOnceAndNeverAgain()
{
    TestAccountSet ts(false);
    // An empty help/index.html under home is enough for ResolveHelpFile to find a manual.
    QDir().mkpath(ts.home() + QStringLiteral("help"));
    QFile help(ts.home() + QStringLiteral("help/index.html"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    ts.dm().vars().HelpFile = ResolveHelpFile(ts.home());

    ScriptedPrompter prompter;
    DialogScript script;
    // Ticks chkNoTip and then presses btnHelp; the step returns whatever result btnHelp leaves on
    // the dialog.
    script.on(QStringLiteral("frmWelcomeTip"), [](QDialog *d) {
        QTest::mouseClick(child<QCheckBox>(d, "chkNoTip"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "btnHelp"), Qt::LeftButton);
        return d->result();
    });
    TfrmMain w(ts.dm(), m_screens);
    QList<QUrl> opened;
    // Replacing showHelp records the URLs the window would open, instead of handing them to the
    // desktop.
    w.showHelp = [&](const QUrl &u) { opened << u; };
    w.OpenHomePage();
    w.show();
    // QTRY_COMPARE keeps processing events until the comparison holds, because the tip appears
    // only after the window is shown.
    QTRY_COMPARE(script.opened, QStringList{QStringLiteral("frmWelcomeTip")});
    // The welcome tip opens the manual at its first chapter.
    QUrl start = QUrl::fromLocalFile(ts.home() + QStringLiteral("help/index.html"));
    start.setFragment(QStringLiteral("start"));
    QCOMPARE(opened, QList<QUrl>{start});
    IniFile ini(ts.dm().vars().SysSetPath());
    // The ticked box is stored as FirstRun=1, which is why the other tests set FirstRun to keep
    // the tip from opening.
    QCOMPARE(ini.readInteger(kSysSet, QStringLiteral("FirstRun"), 0), 1);
    // Shown at most once per run.
    w.hide();
    w.show();
    QCoreApplication::processEvents();
    QCOMPARE(script.opened.size(), 1);
    // With OutIfTip set, the window's close at the end of scope asks no question; the closing row
    // "OutIfTip closes at once" shows this.
    ts.dm().vars().OutIfTip = true;
}

void TestMainWindow::networkServerUnreachable()
{
    // Network mode always starts with the chooser; a server that cannot be
    // reached ends the start after the message and the server settings.
    QTemporaryDir dir;
    const QString home = dir.path() + QLatin1Char('/');
    copyTemplate(home);
    setIni(home, QStringLiteral("DBType"), QStringLiteral("929"));
    // The loopback address with port 1 gives a server that cannot be reached.
    IniFile::writeValue(home + QStringLiteral("SysSet.ini"), QStringLiteral("Servercfg"), QStringLiteral("ServerIP"),
                        QStringLiteral("127.0.0.1"));
    IniFile::writeValue(home + QStringLiteral("SysSet.ini"), QStringLiteral("Servercfg"), QStringLiteral("ServerPort"),
                        QStringLiteral("1"));
    ScriptedPrompter prompter;
    DialogScript script;
    // No steps are scripted, so frmServerCfg opens and is left unaccepted, and start-up ends as
    // ChooserClosed.
    StartupResult r = RunStartup({home}, m_screens);
    QCOMPARE(int(r.outcome), int(StartupResult::Outcome::ChooserClosed));
    QCOMPARE(prompter.messages.size(), 1);
    // Only the beginning of the message is fixed; more text may follow it.
    QVERIFY(prompter.messages[0].text.startsWith(
        QStringLiteral("连接到远程服务器失败，请点击【确定】按钮，配置服务器信息。")));
    QCOMPARE(prompter.messages[0].caption, QStringLiteral("系统警告"));
    QCOMPARE(script.opened, QStringList{QStringLiteral("frmServerCfg")});
}

void TestMainWindow::networkStartsWithChooser()
{
    TestAccountSet ts(true);
    TESTDB_REQUIRE(ts);
    RuntimeVars v = ts.vars();
    EnsureRegistry(v);
    // Registers the test set with the display name 测试 so that the chooser lists it.
    RegisterAccountSet(v, ts.name(), QStringLiteral("测试"), QString());

    ScriptedPrompter prompter;
    DialogScript script;
    QStringList visibleButtons;
    script.on(QStringLiteral("frmSelectDB"), [&](QDialog *d) -> int {
        // Records which buttons the chooser shows. In this mode only btnLogin may be visible.
        for (auto *b : d->findChildren<QPushButton *>())
            if (b->isVisible())
                visibleButtons << b->objectName();
        auto *list = child<QTableView>(d, "DBGridMain");
        for (int i = 0; i < list->model()->rowCount(); ++i)
            if (list->model()->index(i, 0).data().toString() == ts.name())
                list->selectRow(i);
        QTest::mouseClick(child<QPushButton>(d, "btnLogin"), Qt::LeftButton);
        return d->result();
    });
    script.on(QStringLiteral("frmLogin"), login());
    StartupResult r = RunStartup({ts.home()}, m_screens);
    QVERIFY(r.running());
    QCOMPARE(visibleButtons, QStringList{QStringLiteral("btnLogin")});
    QCOMPARE(r.dm->vars().CurDBName, ts.name());
    // Panel 5 names the mode; single mode shows 单机版 there.
    QCOMPARE(r.mainWindow->statusPanel(5)->text(), QStringLiteral("网络版"));
    r.dm->vars().OutIfTip = true;
    prompter.clear();
    // In this mode the backup command only shows the hint to ask the administrator; it writes
    // nothing.
    r.mainWindow->menuItem(QStringLiteral("mmBackup"))->trigger();
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("提示：网络版请联系管理员在服务器端的帐套管理程序中备份帐套信息。")});
    r.mainWindow.reset();
    r.dm.reset();
}

void TestMainWindow::menusAndStatusBar()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    // FirstRun keeps the welcome tip from opening while the menus are inspected.
    ts.dm().vars().FirstRun = true;
    TfrmMain w(ts.dm(), m_screens);
    const QList<QAction *> tops = w.menuBar()->actions();
    QStringList captions;
    for (QAction *a : tops)
        captions << a->text();
    QCOMPARE(captions, (QStringList{"系统管理", "资料管理", "库存管理", "报表中心", "系统帮助"}));
    // N9, mmLock and mmOut, at the end of the system menu, are the restart, lock and quit commands
    // used by the last tests.
    QCOMPARE(menuLayout(tops[0]->menu()),
             (QStringList{"mmSysSet", "mmNetConne", "mmOperMan", "mmModWenTi", "mmModPas", "-", "mmBackup", "mmRest",
                          "mmReBuildData", "mmCheckData", "mmSQL", "-", "mmClean", "mmClose", "-", "N9", "mmLock",
                          "mmOut"}));
    QCOMPARE(menuLayout(tops[1]->menu()),
             (QStringList{"mmCustom", "mmEmp", "-", "mmDW", "mmSpKG", "mmCls", "mmSpInfo", "-", "mmZlCkInfo"}));
    QCOMPARE(menuLayout(tops[2]->menu()), (QStringList{"mmInOutType", "-", "mmSXTH", "mmSXCH", "-", "mmKCPD", "mmKCDB",
                                                       "-", "mmviewstock", "mmInOut", "N20"}));
    // The last three entries of the report menu, including their separator, are present but
    // hidden.
    QCOMPARE(menuLayout(tops[3]->menu()),
             (QStringList{"mmDaySaleReport", "mmMonthSaleReport", "mmYearSaleReport", "-", "mmSXCHDetail",
                          "mmSXTHDetail", "mmKCPDDetail", "mmCKDBDetail", "-", "mmkhsum", "mmempsum", "mmspsum", "(-)",
                          "(mmYSSum)", "(mmYs)"}));
    // N3 and N13 are hidden, yet commandsOfTheMainWindow still triggers them directly through
    // menuItem.
    QCOMPARE(menuLayout(tops[4]->menu()), (QStringList{"N5", "(N3)", "(N13)", "N65"}));
    QCOMPARE(w.menuItem(QStringLiteral("mmKCDB"))->text(), QStringLiteral("库存调拨单管理"));
    QCOMPARE(w.menuItem(QStringLiteral("N65"))->text(), QStringLiteral("关于..."));

    QStringList panels;
    QList<int> widths;
    // Six status panels are read. Only panels 0, 1, 4 and 5 have their text checked, but all six
    // widths are pinned.
    for (int i = 0; i < 6; ++i) {
        panels << w.statusPanel(i)->text();
        widths << w.statusPanel(i)->width();
    }
    QCOMPARE(panels[0], QStringLiteral("当前帐套：") + ts.name());
    QCOMPARE(panels[1], QStringLiteral("操作员：[admin]超级管理员"));
    QCOMPARE(panels[4], QStringLiteral("程序版本号：") + ProgramVersion());
    QCOMPARE(panels[5], QStringLiteral("单机版"));
    QCOMPARE(widths, (QList<int>{200, 200, 180, 180, 200, 100}));
    // The full version string has four dot-separated parts.
    QCOMPARE(ProgramVersion().count(QLatin1Char('.')), 3);
    ts.dm().vars().OutIfTip = true;
}

void TestMainWindow::operatorWithoutRights()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    // OperatorInput is filled positionally. The new operator is active and, as the checks below
    // show, starts without any module rights.
    OperatorInput in{QStringLiteral("u01"),
                     QStringLiteral("新员工"),
                     QString(),
                     QString(),
                     UserStateActive,
                     QStringLiteral("我的家乡在那里"),
                     QStringLiteral("杭州"),
                     QString()};
    QVERIFY(AddOperator(ts.dm(), in).ok());
    // The current operator is switched before the window is built, so the rights that are read
    // belong to u01.
    ts.dm().vars().CurUserCode = QStringLiteral("u01");
    ts.dm().vars().CurUserName = QStringLiteral("新员工");
    ts.dm().vars().FirstRun = true;
    ts.dm().vars().OutIfTip = true;

    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    // Every form module under a parent entry must have a menu item, and each one must be disabled.
    // The count of at least 40 keeps the loop from passing on an empty result.
    const auto modules =
        ts.dm().rows(QStringLiteral("SELECT ModuleEnName FROM ZlFunModule WHERE IfForm=1 AND UpKey<>0"));
    QVERIFY(modules.size() >= 40);
    for (const auto &m : modules) {
        // Row keys come back in lower case, whatever case the query used.
        const QString name = m.value(QStringLiteral("moduleenname")).toString();
        QAction *a = w.menuItem(name);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(!a->isEnabled(), qPrintable(name));
    }
    // Every tile answers with the rights tip and opens nothing.
    for (const QString &tile : {QStringLiteral("mmCustom"), QStringLiteral("mmOperMan"), QStringLiteral("mmBackup")}) {
        prompter.clear();
        QTest::mouseClick(w.homePage()->tile(tile), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("对不起，您没有查看该应用的权限，请与管理员联系。")});
        QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));
    }
    QCOMPARE(w.pageControl()->count(), 1);

    // Granting one right enables that item at the next main window.
    ts.dm().execCount(
        QStringLiteral("UPDATE ZlUserModule SET CanPop=1 WHERE UserCode='u01' AND ModuleEnName='mmCustom'"));
    TfrmMain w2(ts.dm(), m_screens);
    w2.OpenHomePage();
    QVERIFY(w2.menuItem(QStringLiteral("mmCustom"))->isEnabled());
    QVERIFY(!w2.menuItem(QStringLiteral("mmEmp"))->isEnabled());
    prompter.clear();
    QTest::mouseClick(w2.homePage()->tile(QStringLiteral("mmCustom")), Qt::LeftButton);
    QVERIFY(prompter.messages.isEmpty());
    // The granted tile opens its page with the padded title trimmed.
    QCOMPARE(tabTexts(w2.pageControl()), (QStringList{"软件首页", "提/供货方资料"}));
}

void TestMainWindow::commandsOfTheMainWindow()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    ts.dm().vars().FirstRun = true;
    ts.dm().vars().OutIfTip = true;
    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    QList<QUrl> opened;
    w.showHelp = [&](const QUrl &u) { opened << u; };

    // An item without a screen yet, through the menu and through its tile.
    w.menuItem(QStringLiteral("mmSXCH"))->trigger();
    QTest::mouseClick(w.homePage()->tile(QStringLiteral("mmSXCH")), Qt::LeftButton);
    QCOMPARE(prompter.texts(), (QStringList{"该功能正在建设中。", "该功能正在建设中。"}));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));

    prompter.clear();
    // In single mode the server-connection command only warns.
    w.menuItem(QStringLiteral("mmNetConne"))->trigger();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("单机版不需设置服务器连接信息。")});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));

    // A failure escaping the settings dialog.
    prompter.clear();
    w.menuItem(QStringLiteral("mmSysSet"))->trigger();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("打开窗体失败。")});
    // The escaped exception becomes one message of the plain kind.
    QCOMPARE(prompter.messages.last().kind, Prompter::Kind::Plain);

    // Mode switch: No writes nothing, Yes writes DBType.
    prompter.clear();
    // Answers are used in order: No for the first N3, Yes for the second.
    prompter.answers << false << true;
    w.menuItem(QStringLiteral("N3"))->trigger();
    // After No, DBType still holds the value start-up wrote by default.
    QCOMPARE(IniFile(ts.dm().vars().SysSetPath()).readInteger(kSysSet, QStringLiteral("DBType"), 0), 326);
    w.menuItem(QStringLiteral("N3"))->trigger();
    QCOMPARE(IniFile(ts.dm().vars().SysSetPath()).readInteger(kSysSet, QStringLiteral("DBType"), 0), 929);
    QCOMPARE(prompter.texts().last(), QStringLiteral("已成功升级到网络版，请重新启动软件。"));
    // One more Yes, for N13, which writes the default value back.
    prompter.answers << true;
    w.menuItem(QStringLiteral("N13"))->trigger();
    QCOMPARE(IniFile(ts.dm().vars().SysSetPath()).readInteger(kSysSet, QStringLiteral("DBType"), 0), 326);
    QCOMPARE(prompter.texts().last(), QStringLiteral("已成功转换为单机版，请重新启动软件。"));

    // About box and manual.
    DialogScript script;
    QString aboutText;
    // The about step reads the program and version labels, then reports acceptance without
    // clicking anything.
    script.on(QStringLiteral("frmAbout"), [&](QDialog *d) {
        aboutText = child<QLabel>(d, "lblProgram")->text() + QLatin1Char(' ') + child<QLabel>(d, "lblVersion")->text();
        return int(QDialog::Accepted);
    });
    w.menuItem(QStringLiteral("N65"))->trigger();
    QCOMPARE(aboutText, QStringLiteral("禾序库存管理软件普及版 版本：") + ProgramVersion());
    prompter.clear();
    // A manual path that does not exist yields one message and no URL.
    ts.dm().vars().HelpFile = ts.home() + QStringLiteral("nohelp/index.html");
    w.menuItem(QStringLiteral("N5"))->trigger();
    QVERIFY(opened.isEmpty());
    QCOMPARE(prompter.messages.size(), 1);
    // QFINDTESTDATA finds the manual that ships in the resources; the URL built from it must use
    // the absolute path.
    const QString manual = QFINDTESTDATA("../../resources/help/index.html");
    QVERIFY(!manual.isEmpty());
    ts.dm().vars().HelpFile = manual;
    w.menuItem(QStringLiteral("N5"))->trigger();
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath())});
}

void TestMainWindow::onePagePerKind()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    ts.dm().vars().FirstRun = true;
    ts.dm().vars().OutIfTip = true;
    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();

    int created = 0;
    // The counter shows whether the factory runs again for a kind that is already open.
    auto make = [&] {
        ++created;
        return new TestPage(QStringLiteral("甲"));
    };
    QWidget *a = w.showPage(QStringLiteral("kindA"), make);
    w.showPage(QStringLiteral("kindB"), [] { return new TestPage(QStringLiteral("乙")); });
    // Index 2 is kindB: the home page is 0 and kindA is 1.
    QCOMPARE(w.pageControl()->currentIndex(), 2);
    // The lookup ignores case, returns the existing page without calling the factory, and brings
    // that page forward.
    QCOMPARE(w.showPage(QStringLiteral("KINDA"), make), a); // kinds match without regard to case
    QCOMPARE(created, 1);
    QCOMPARE(w.pageControl()->currentWidget(), a);

    // The same menu item twice: one page, brought forward; caption trimmed.
    w.menuItem(QStringLiteral("mmCustom"))->trigger();
    // Moving to the home page first means the second trigger has to bring the existing page
    // forward, to index 3.
    w.pageControl()->setCurrentIndex(0);
    w.menuItem(QStringLiteral("mmCustom"))->trigger();
    QCOMPARE(tabTexts(w.pageControl()), (QStringList{"软件首页", "甲", "乙", "提/供货方资料"}));
    QCOMPARE(w.pageControl()->currentIndex(), 3);

    // A page that closed is created anew by the next command.
    QWidget *partners = w.pageControl()->currentWidget();
    // closePage takes the page off the strip, and the test then deletes the widget itself.
    w.closePage(partners);
    delete partners;
    w.menuItem(QStringLiteral("mmCustom"))->trigger();
    // The next trigger creates a new page in the freed slot, bringing the count back to 4.
    QCOMPARE(w.pageControl()->count(), 4);
    QVERIFY(w.pageControl()->currentWidget() != nullptr);
    QCOMPARE(w.pageControl()->tabText(3), QStringLiteral("提/供货方资料"));
}

void TestMainWindow::closingPagesAndStrip()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    ts.dm().vars().FirstRun = true;
    ts.dm().vars().OutIfTip = true;
    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    w.show();
    QPointer<QWidget> a = w.showPage(QStringLiteral("a"), [] { return new TestPage(QStringLiteral("甲")); });
    QPointer<QWidget> b = w.showPage(QStringLiteral("b"), [] { return new TestPage(QStringLiteral("乙")); });
    QPointer<QWidget> c = w.showPage(QStringLiteral("c"), [] { return new TestPage(QStringLiteral("丙")); });

    // Closing the third of four tabs activates the second.
    w.pageControl()->setCurrentWidget(c);
    w.closePage(b);
    QCOMPARE(tabTexts(w.pageControl()), (QStringList{"软件首页", "甲", "丙"}));
    QCOMPARE(w.pageControl()->currentWidget(), a.data());
    // Deleting b leaves the QPointer null, so nothing dangles later.
    delete b;

    // Double click on the strip closes the active page, but never the home page.
    QTabBar *bar = w.pageControl()->tabBar();
    w.pageControl()->setCurrentIndex(0);
    // A double click on the home tab leaves all three tabs in place.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(w.pageControl()->count(), 3);
    w.pageControl()->setCurrentWidget(c);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(tabTexts(w.pageControl()), (QStringList{"软件首页", "甲"}));
    // The strip's close frees the page later through the event loop, so QTRY waits for the pointer
    // to become null.
    QTRY_VERIFY(c.isNull()); // released

    // 关闭打开的所有页面 leaves the home page and pages that refuse.
    w.showPage(QStringLiteral("d"), [] { return new TestPage(QStringLiteral("丁"), true); });
    w.showPage(QStringLiteral("e"), [] { return new TestPage(QStringLiteral("戊")); });
    w.menuItem(QStringLiteral("mmClose"))->trigger();
    QCOMPARE(tabTexts(w.pageControl()), (QStringList{"软件首页", "丁"}));
    QTRY_VERIFY(a.isNull());
}

void TestMainWindow::closing_data()
{
    QTest::addColumn<bool>("outIfTip");
    QTest::addColumn<bool>("autoBackup");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("backupMade");

    // Each row gives OutIfTip, AutoBackup, the queued answers, whether the window closes, and
    // whether one backup file appears.
    QTest::newRow("No keeps everything") << false << true << QList<bool>{false} << false << false;
    QTest::newRow("Yes with AutoBackup") << false << true << QList<bool>{true} << true << true;
    QTest::newRow("Yes without AutoBackup") << false << false << QList<bool>{true} << true << false;
    // OutIfTip skips the question but still makes the backup.
    QTest::newRow("OutIfTip closes at once") << true << true << QList<bool>{} << true << true;
}

void TestMainWindow::closing()
{
    QFETCH(bool, outIfTip);
    QFETCH(bool, autoBackup);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, backupMade);

    TestAccountSet ts(false);
    QTemporaryDir backups;
    ScriptedPrompter prompter;
    for (bool a : answers)
        prompter.answers << a;
    RuntimeVars &v = ts.dm().vars();
    v.FirstRun = true;
    v.OutIfTip = outIfTip;
    v.AutoBackup = autoBackup;
    // Backups go to a fresh temporary folder, so any file found there was written by this close.
    v.AutoDir = backups.path();
    // The inserted row lets the backup be checked as a full copy of the data.
    ts.dm().execCount(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('打')"));

    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    w.show();
    // programEnded is counted so that an ended program can be told apart from a window that was
    // merely hidden.
    QSignalSpy ended(&w, &TfrmMain::programEnded);
    w.menuItem(QStringLiteral("mmOut"))->trigger();

    QCOMPARE(prompter.texts(), outIfTip ? QStringList{} : QStringList{QStringLiteral("退出软件吗？")});
    QCOMPARE(w.isVisible(), !closes);
    QCOMPARE(ended.size(), closes ? 1 : 0);
    const QStringList files = QDir(backups.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), backupMade ? 1 : 0);
    if (backupMade) {
        // The file name is the date, then the time with underscores in place of colons, then
        // ".db".
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d_\\d\\d_\\d\\d\\.db$"))
                    .match(files[0])
                    .hasMatch());
        // The backup is a complete copy of the account set.
        RuntimeVars bv = v;
        bv.AppPath = backups.path() + QStringLiteral("/restore/");
        QDir().mkpath(bv.AppPath + QStringLiteral("data"));
        QFile::copy(backups.path() + QLatin1Char('/') + files[0], bv.AppPath + QStringLiteral("data/copy.db"));
        bv.CurDBName = QStringLiteral("copy");
        Tdm copy(bv);
        copy.ConnToAccess();
        QCOMPARE(copy.scalar(QStringLiteral("SELECT count(*) FROM ZlDW WHERE DWName='打'")).toInt(), 1);
    }
    if (!closes) {
        // Nothing changed: the connection is still usable.
        QCOMPARE(ts.dm().scalar(QStringLiteral("SELECT count(*) FROM ZlDW WHERE DWName='打'")).toInt(), 1);
        // When the window stays open, these are reset so that its close at the end of the test
        // neither asks nor backs up.
        v.OutIfTip = true;
        v.AutoBackup = false;
    }
}

void TestMainWindow::autoBackupIntoMissingFolder()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    RuntimeVars &v = ts.dm().vars();
    v.FirstRun = true;
    v.OutIfTip = true;
    v.AutoBackup = true;
    v.AutoDir = ts.home() + QStringLiteral("no/such/folder");
    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    w.show();
    // The close still succeeds when the backup folder is missing; only the warning under 友情提示 is
    // shown.
    QVERIFY(w.close());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral(
                 "指定的自动备份目录不存在，本次备份不成功，请在系统管理-系统全局参数设置处重新指定目录。")});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));

    // A file of the same name already there: the warning, nothing overwritten.
    QTemporaryDir backups;
    v.AutoDir = backups.path();
    // The connection is reopened before each direct call to MakeAutoBackup.
    ts.dm().reopen();
    const QDateTime now = QDateTime::currentDateTime();
    QString target;
    // Using the same timestamp twice gives the same target name, so the second call meets an
    // existing file and returns a Warning.
    const Outcome written = MakeAutoBackup(ts.dm(), now, &target);
    QVERIFY(written.ok() && !written.hasMessage());
    QVERIFY(QFileInfo::exists(target));
    ts.dm().reopen();
    const Outcome taken = MakeAutoBackup(ts.dm(), now, &target);
    QCOMPARE(taken.kind, Outcome::Kind::Warning);
    QCOMPARE(taken.text(), QStringLiteral("本次自动备份不成功，请手工备份。"));
    // Network mode never backs up automatically.
    RuntimeVars nv = v;
    nv.DBType = DBTypeNetwork;
    Tdm network(nv);
    QString none;
    const Outcome skipped = MakeAutoBackup(network, now, &none);
    QVERIFY(skipped.ok() && !skipped.hasMessage());
    QVERIFY(none.isEmpty());
}

void TestMainWindow::restartAnsweredNo()
{
    TestAccountSet ts(false);
    QTemporaryDir backups;
    ScriptedPrompter prompter;
    // The single question asked is answered No. Even so, the program restarts and ends, the
    // connection is closed, and no backup is written despite AutoBackup.
    prompter.answers << false;
    RuntimeVars &v = ts.dm().vars();
    v.FirstRun = true;
    v.AutoBackup = true;
    v.AutoDir = backups.path();
    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    w.show();
    QStringList started;
    // Replacing startProgram records the command line instead of launching a new process.
    w.startProgram = [&](const QString &program, const QStringList &args) {
        started << program << args;
        return true;
    };
    QSignalSpy ended(&w, &TfrmMain::programEnded);
    w.menuItem(QStringLiteral("N9"))->trigger();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("退出软件吗？")});
    QCOMPARE(started.value(0), QCoreApplication::applicationFilePath());
    QCOMPARE(ended.size(), 1);
    QVERIFY(!w.isVisible());
    QVERIFY(!ts.dm().ADOCon().isOpen());
    QVERIFY(QDir(backups.path()).entryList(QDir::Files).isEmpty());
}

void TestMainWindow::lockQuitEndsWithoutQuestion()
{
    TestAccountSet ts(false);
    QTemporaryDir backups;
    ScriptedPrompter prompter;
    // This Yes answers the lock form's own exit question, not the main window's quit question.
    prompter.answers << true; // 退出系统吗？
    RuntimeVars &v = ts.dm().vars();
    v.FirstRun = true;
    v.AutoBackup = true;
    v.AutoDir = backups.path();
    TfrmMain w(ts.dm(), m_screens);
    w.OpenHomePage();
    w.show();
    DialogScript script;
    script.on(QStringLiteral("frmLock"), [](QDialog *d) {
        // btnExit on the lock form ends the program. The checks below confirm that the quit
        // question is skipped and no backup is written.
        QTest::mouseClick(child<QPushButton>(d, "btnExit"), Qt::LeftButton);
        return d->result();
    });
    QSignalSpy ended(&w, &TfrmMain::programEnded);
    w.menuItem(QStringLiteral("mmLock"))->trigger();
    QCOMPARE(script.opened, QStringList{QStringLiteral("frmLock")});
    QCOMPARE(ended.size(), 1);
    QVERIFY(!w.isVisible());
    QVERIFY(!prompter.texts().contains(QStringLiteral("退出软件吗？")));
    QVERIFY(QDir(backups.path()).entryList(QDir::Files).isEmpty());
}

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
