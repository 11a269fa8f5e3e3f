// Login, lock, own password, recovery question and password recovery,
// driven through the real dialogs with scripted message boxes.
#include <QtTest>

#include "scriptedprompter.h"
#include "guidriver.h"
#include "testdb.h"

#include "foundation/inifile.h"
#include "foundation/passwords.h"
#include "shell/operators.h"
#include "shell/ui/shellscreens.h"
#include "shell/ui/tfrmgetpassword.h"
#include "shell/ui/tfrmlock.h"
#include "shell/ui/tfrmmodpassword.h"
#include "shell/ui/tfrmmain.h"
#include "shell/ui/tfrmmodwenti.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Adds an operator through the editor's logic; checks that it was added.
void addOperator(Tdm &dm, const QString &code, const QString &name, const QString &password,
                 const QString &state = UserStateActive, const QString &question = QStringLiteral("我的家乡在那里"),
                 const QString &answer = QStringLiteral("杭州"))
{
    // The password goes in twice, as entered and as confirmed, so the editor's check that the two
    // agree passes; the trailing field is left empty.
    OperatorInput in{code, name, password, password, state, question, answer, QString()};
    const Outcome o = AddOperator(dm, in);
    // A failing QVERIFY2 returns only from this helper, so the calling test goes on, but Qt Test
    // has already recorded the failure.
    QVERIFY2(o.ok(), qPrintable(o.text()));
}

QString storedPassword(Tdm &dm, const QString &code)
{
    // The column holds a salted hash, so callers check the result with VerifyPassword or
    // IsPasswordHash, not against the typed text.
    return dm
        .scalar(QStringLiteral("SELECT UserPassWord FROM ZlUserInfo WHERE UserCode=:c"), {{QStringLiteral(":c"), code}})
        .toString();
}

QStringList nameItems(QComboBox *box)
{
    // The items are collected in combo order, so the caller can compare them with an exact ordered
    // list.
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

// A slot with an addEngines _data companion runs once per engine row and reads that row's
// "network" flag. The other slots build a local account set with network false, or use the shared
// set.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Dropping the shared set after the last slot releases its database.
    void cleanupTestCase() { m_shared.reset(); }
    // addEngines supplies the bool "network" column that the test body reads with QFETCH.
    void adminLogsInWithEmptyPassword_data() { testdb::addEngines(); }
    void adminLogsInWithEmptyPassword();
    void refusals_data();
    void refusals();
    void disabledOperatorIsNotListedAndRefused();
    void choosingANameSetsTheCode();
    void lastLoginUserDeletedLeavesNameEmpty();
    void passwordChangeOnTheDialog_data() { testdb::addEngines(); }
    void passwordChangeOnTheDialog();
    void passwordChangeLimits_data() { testdb::addEngines(); }
    void passwordChangeLimits();
    void lockWantsTheNewPasswordExactly_data() { testdb::addEngines(); }
    void lockWantsTheNewPasswordExactly();
    void lockCannotBeClosedAndQuitAsks();
    void lockHidesTheMainWindowsContent();
    void lockWorksWithoutTheDatabase_data() { testdb::addEngines(); }
    void lockWorksWithoutTheDatabase();
    void enterOnAButtonMovesOn_data();
    void enterOnAButtonMovesOn();
    void recoverySetsANewPassword_data() { testdb::addEngines(); }
    void recoverySetsANewPassword();
    void recoveryIgnoresUseState();
    void recoveryFindsTheQuestionInAnyCase();
    void recoveryQuestionChange();

private:
    // One account set with the operator u1 (password pw1) for the checks
    // that change nothing.
    std::unique_ptr<TestAccountSet> m_shared;
};

void TestLogin::initTestCase()
{
    // Only the refusals slot reads this set. Its last row logs u1 in, which changes the shared
    // current-user fields.
    m_shared = std::make_unique<TestAccountSet>(false);
    QVERIFY(m_shared->ok());
    addOperator(m_shared->dm(), QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
}

void TestLogin::adminLogsInWithEmptyPassword()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    ScriptedPrompter prompter;
    Tdm &dm = ts.dm();
    // The current user is cleared first, so the checks below can pass only if the login itself set
    // these fields.
    dm.vars().CurUserCode.clear();
    dm.vars().CurUserName.clear();
    // LastLoginUser names no operator here. The script still sees the admin name preselected, so
    // the dialog falls back to it.
    IniFile::writeValue(dm.vars().SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("LastLoginUser"),
                        QStringLiteral("nobody"));

    DialogScript script;
    // The dialog is driven only when its title and preselected name are as expected. Otherwise the
    // step rejects at once and the RunLogin check fails.
    script.on(QStringLiteral("frmLogin"), [](QDialog *d) {
        auto *name = child<QComboBox>(d, "cbbName");
        auto *pwd = child<QLineEdit>(d, "edtPassWord");
        if (d->windowTitle() != QStringLiteral("系统登陆") || name->currentText() != AdminUserName)
            return int(QDialog::Rejected);
        // Return in the empty password box submits the login. RunLogin still reports success
        // although this step returns Rejected, so its result is not this return value alone.
        QTest::keyClick(pwd, Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    QVERIFY(RunLogin(dm, nullptr));
    // The admin's empty password is accepted without any message.
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join('\n')));
    QCOMPARE(dm.vars().CurUserCode, QStringLiteral("admin"));
    QCOMPARE(dm.vars().CurUserName, AdminUserName);
    // Only a salted hash of the login password is held, for the lock screen.
    QVERIFY(IsPasswordHash(dm.vars().CurUserPwd));
    QVERIFY(VerifyPassword(dm.vars().CurUserPwd, QString()));
    IniFile ini(dm.vars().SysSetPath());
    // A successful login rewrites LastLoginUser, replacing the "nobody" written before.
    QCOMPARE(ini.readString(QStringLiteral("SysSet"), QStringLiteral("LastLoginUser")), QStringLiteral("admin"));
    // The stored password is a hash, not the typed text.
    QVERIFY(IsPasswordHash(storedPassword(dm, QStringLiteral("admin"))));
}

void TestLogin::refusals_data()
{
    // An empty expected message marks the one row that must log in.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // Wrong password, wrong case and empty password all share this one text.
    const QString failed = QStringLiteral("登陆失败，用户名或密码错误，请重新输入您的密码。");
    QTest::newRow("empty code") << ""
                                << "张三"
                                << "pw1" << QStringLiteral("请键入用户编码。");
    QTest::newRow("empty name") << "u1"
                                << "  "
                                << "pw1" << QStringLiteral("用户名称不能为空。");
    QTest::newRow("unknown code") << "zz"
                                  << "张三"
                                  << "pw1" << QStringLiteral("此用户编码不存在。");
    QTest::newRow("wrong password") << "u1"
                                    << "张三"
                                    << "pw2" << failed;
    // PW1 differs from pw1 only in case and is refused, so the comparison is case-sensitive.
    QTest::newRow("case differs") << "u1"
                                  << "张三"
                                  << "PW1" << failed;
    // An empty password is refused for u1, whose stored password is pw1.
    QTest::newRow("password is checked against the hash only") << "u1"
                                                               << "张三"
                                                               << "" << failed;
    // Blanks around the password are trimmed before checking, so " pw1 " logs u1 in.
    QTest::newRow("trimmed password") << "u1"
                                      << "张三"
                                      << " pw1 " << QString();
}

void TestLogin::refusals()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    Tdm &dm = m_shared->dm();
    // Login is called directly, with no dialog, against the shared account set.
    const Outcome o = Login(dm, code, name, password);
    // Only the trimmed-password row reaches this branch. It makes u1 the current user of the
    // shared set.
    if (message.isEmpty()) {
        QVERIFY2(o.ok(), qPrintable(o.text()));
        QCOMPARE(dm.vars().CurUserCode, QStringLiteral("u1"));
        return;
    }
    // Every refusal row must yield a Warning outcome with the plain tip caption.
    QVERIFY(!o.ok());
    QCOMPARE(o.text(), message);
    QCOMPARE(o.shownCaption(), QStringLiteral("提示"));
    QCOMPARE(o.kind, Outcome::Kind::Warning);
}

void TestLogin::disabledOperatorIsNotListedAndRefused()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    addOperator(dm, QStringLiteral("u2"), QStringLiteral("李四"), QStringLiteral("pw2"), UserStateDisabled);
    ScriptedPrompter prompter;
    // The dialog shows the disabled operator when he was the last to log in,
    // but refuses him with the right password.
    dm.vars().IfLogin = true;
    // The blanks around u2 are trimmed when the dialog looks up the last user, so the disabled
    // operator's name is preselected.
    dm.vars().LastLoginUser = QStringLiteral(" u2 ");
    DialogScript script;
    QStringList listed;
    QString selected;
    bool focused = false;
    script.on(QStringLiteral("frmLogin"), [&](QDialog *d) {
        auto *name = child<QComboBox>(d, "cbbName");
        auto *pwd = child<QLineEdit>(d, "edtPassWord");
        // The items are read while the popup is open, as a user would see the list.
        name->showPopup();
        listed = nameItems(name);
        name->hidePopup();
        if (name->currentText() != QStringLiteral("李四"))
            return int(QDialog::Rejected);
        typeInto(pwd, QStringLiteral("pw2"));
        // The right password of the disabled operator is typed and submitted. The refusal text is
        // checked below.
        click(d, "btnLogin");
        // Focus and selection are captured before the step returns: after the refusal the password
        // box has focus with its text selected.
        focused = pwd->hasFocus();
        selected = pwd->selectedText();
        return int(QDialog::Rejected);
    });
    QVERIFY(!RunLogin(dm, nullptr));
    // Only the admin and u1 are listed. The disabled u2 is missing although it is the current
    // text.
    QCOMPARE(listed, QStringList({AdminUserName, QStringLiteral("张三")}));
    QCOMPARE(prompter.last(), QStringLiteral("登陆失败，用户名或密码错误，请重新输入您的密码。"));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("提示"));
    QCOMPARE(selected, QStringLiteral("pw2"));
    QVERIFY(focused);
    // The refused operator never becomes current.
    QVERIFY(dm.vars().CurUserCode != QStringLiteral("u2"));
}

void TestLogin::choosingANameSetsTheCode()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    ScriptedPrompter prompter;
    DialogScript script;
    QString codeAfterChoice;
    script.on(QStringLiteral("frmLogin"), [&](QDialog *d) {
        auto *name = child<QComboBox>(d, "cbbName");
        name->showPopup();
        // The index is taken with the popup open and is used later to simulate choosing that
        // entry.
        const int at = name->findText(QStringLiteral("张三"));
        name->hidePopup();
        // Typing does not change the name: it only opens the list.
        QTest::keyClicks(name->lineEdit(), QStringLiteral("x"));
        name->hidePopup();
        if (name->currentText() != AdminUserName)
            return int(QDialog::Rejected);
        // Emitting activated stands in for a mouse choice. The dialog answers by filling the code
        // box with the chosen operator's code, u1.
        emit name->activated(at);
        codeAfterChoice = child<QLineEdit>(d, "edtCode")->text();
        typeInto(child<QLineEdit>(d, "edtPassWord"), QStringLiteral("pw1"));
        // Key_Enter (the keypad key) submits the login, as Return does in
        // adminLogsInWithEmptyPassword.
        QTest::keyClick(child<QLineEdit>(d, "edtPassWord"), Qt::Key_Enter);
        return int(QDialog::Rejected);
    });
    // The login succeeds as u1, whose code came from the name choice, not from typing.
    QVERIFY(RunLogin(dm, nullptr));
    QCOMPARE(codeAfterChoice, QStringLiteral("u1"));
    QCOMPARE(dm.vars().CurUserCode, QStringLiteral("u1"));
    QCOMPARE(dm.vars().CurUserName, QStringLiteral("张三"));
}

void TestLogin::lastLoginUserDeletedLeavesNameEmpty()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    dm.vars().IfLogin = true;
    // "gone" names no operator in a fresh account set.
    dm.vars().LastLoginUser = QStringLiteral("gone");
    DialogScript script;
    QString shownCode, shownName;
    script.on(QStringLiteral("frmLogin"), [&](QDialog *d) {
        shownCode = child<QLineEdit>(d, "edtCode")->text();
        shownName = child<QComboBox>(d, "cbbName")->currentText();
        // Only the empty-name message appears, not the unknown-code one, so the name check comes
        // before the code lookup.
        click(d, "btnLogin");
        return int(QDialog::Rejected);
    });
    QVERIFY(!RunLogin(dm, nullptr));
    // The code box shows the stored LastLoginUser as given, even though no operator has it.
    QCOMPARE(shownCode, QStringLiteral("gone"));
    QCOMPARE(shownName, QString());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("用户名称不能为空。")});
}

// The dialog refuses a wrong old password and differing new ones, then
// stores the new one hashed and keeps only its hash for the lock screen.
void TestLogin::passwordChangeOnTheDialog()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    // The admin logs in with an empty password, so the right old password on the dialog is empty.
    QVERIFY(Login(dm, QStringLiteral("admin"), AdminUserName, QString()).ok());

    DialogScript script;
    QStringList steps;
    script.on(QStringLiteral("frmModPassWord"), [&](QDialog *d) {
        steps << d->windowTitle() << child<QLineEdit>(d, "edtCode")->text() << child<QLineEdit>(d, "edtName")->text();
        // The wrong old password is refused even though the new ones agree, and focus goes back to
        // the old-password box.
        typeInto(child<QLineEdit>(d, "edtOldPwd"), QStringLiteral("wrong"));
        typeInto(child<QLineEdit>(d, "edtNewPwd"), QStringLiteral("abc1"));
        typeInto(child<QLineEdit>(d, "edtNewPwd2"), QStringLiteral("abc1"));
        click(d, "btnSave");
        steps << prompter.last() << QApplication::focusWidget()->objectName();
        // Clearing the old box makes the old password right (empty). Now only the differing new
        // passwords are refused, and the second box's text is selected.
        typeInto(child<QLineEdit>(d, "edtOldPwd"), QString());
        typeInto(child<QLineEdit>(d, "edtNewPwd2"), QStringLiteral("abc2"));
        click(d, "btnSave");
        steps << prompter.last() << child<QLineEdit>(d, "edtNewPwd2")->selectedText();
        typeInto(child<QLineEdit>(d, "edtNewPwd2"), QStringLiteral("abc1"));
        click(d, "btnSave");
        // Visibility "0" shows the dialog closed itself after the successful save, before the step
        // returns.
        steps << prompter.last() << prompter.lastCaption() << QString::number(d->isVisible());
        return int(QDialog::Rejected);
    });
    RunModPassword(dm, nullptr);
    // The expected list follows the step order: title, code, name, then a message and focus or
    // selection after each of the three saves.
    QCOMPARE(steps, QStringList({QStringLiteral("修改当前用户密码"), QStringLiteral("admin"), AdminUserName,
                                 QStringLiteral("旧密码不正确。"), QStringLiteral("edtOldPwd"),
                                 QStringLiteral("两次输入的新密码不一致，请重新输入。"), QStringLiteral("abc2"),
                                 QStringLiteral("已成功修改当前用户密码，请您记住新密码。"), QStringLiteral("友情提示"),
                                 QStringLiteral("0")}));
    QVERIFY(VerifyPassword(storedPassword(dm, QStringLiteral("admin")), QStringLiteral("abc1")));
    // Only a salted hash of the new password is held for the lock screen.
    QVERIFY(IsPasswordHash(dm.vars().CurUserPwd));
    QVERIFY(VerifyPassword(dm.vars().CurUserPwd, QStringLiteral("abc1")));
}

// Passwords longer than the login field takes are refused; an empty one is
// allowed; the two new ones are compared without surrounding blanks.
void TestLogin::passwordChangeLimits()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    QVERIFY(Login(dm, QStringLiteral("admin"), AdminUserName, QString()).ok());
    // The first change goes from the admin's empty password to abc1.
    QVERIFY(ChangeOwnPassword(dm, QString(), QStringLiteral("abc1"), QStringLiteral("abc1")).ok());
    // A password the login field could not take is refused.
    const QString longPwd(21, QLatin1Char('x'));
    QCOMPARE(ChangeOwnPassword(dm, QStringLiteral("abc1"), longPwd, longPwd).text(),
             QStringLiteral("修改失败，错误信息：密码不能超过20个字符。"));
    // An empty new password is allowed.
    QVERIFY(ChangeOwnPassword(dm, QStringLiteral("abc1"), QString(), QString()).ok());
    // The old password is now empty. " abc1 " and "abc1" count as equal because both are compared
    // without their blanks.
    QVERIFY(ChangeOwnPassword(dm, QString(), QStringLiteral("abc1"), QStringLiteral(" abc1 ")).ok());
}

// The lock screen wants the new password exactly.
void TestLogin::lockWantsTheNewPasswordExactly()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    QVERIFY(Login(dm, QStringLiteral("admin"), AdminUserName, QString()).ok());
    // The lock must now accept abc1 and nothing else.
    QVERIFY(ChangeOwnPassword(dm, QString(), QStringLiteral("abc1"), QStringLiteral("abc1")).ok());
    DialogScript script;
    QStringList lockSteps;
    script.on(QStringLiteral("frmLock"), [&](QDialog *d) {
        auto *pwd = child<QLineEdit>(d, "edtPassWord");
        // Each attempt is refused and selected: empty, a trailing blank, and different case.
        // Unlike Login, which accepted " pw1 ", the lock does not trim.
        for (const QString &attempt : {QString(), QStringLiteral("abc1 "), QStringLiteral("ABC1")}) {
            typeInto(pwd, attempt);
            click(d, "btnUnLock");
            lockSteps << QString::number(d->isVisible()) << pwd->selectedText();
        }
        // Enter in the password box unlocks, as the button does: a wrong
        // password is refused and selected, the right one unlocks.
        typeInto(pwd, QStringLiteral("abc"));
        pwd->setFocus();
        QTest::keyClick(pwd, Qt::Key_Return);
        lockSteps << QString::number(d->isVisible()) << pwd->selectedText();
        typeInto(pwd, QStringLiteral("abc1"));
        pwd->setFocus();
        QTest::keyClick(pwd, Qt::Key_Return);
        lockSteps << QString::number(d->isVisible());
        return int(QDialog::Rejected);
    });
    // RunLock reports true once the right password unlocks.
    QVERIFY(RunLock(dm, nullptr));
    // Each attempt gives a pair, visibility then selected text. The last entry, "0", is the unlock
    // by Return.
    QCOMPARE(lockSteps, QStringList({"1", "", "1", "abc1 ", "1", "ABC1", "1", "abc", "0"}));
    const QString bad = QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！");
    // Four refusals: three from the button and one from Return.
    QCOMPARE(prompter.texts(), QStringList({bad, bad, bad, bad}));
    QCOMPARE(prompter.lastCaption(), CaptionWarning);
}

void TestLogin::lockCannotBeClosedAndQuitAsks()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    // The answers are used in order by the quit questions: the first click on btnExit is answered
    // No, the second Yes.
    prompter.answers << false << true;
    DialogScript script;
    QStringList steps;
    script.on(QStringLiteral("frmLock"), [&](QDialog *d) {
        // Closing and Escape each leave the dialog open and show the stay message.
        d->close();
        QTest::keyClick(d, Qt::Key_Escape);
        steps << QString::number(d->isVisible());
        click(d, "btnExit"); // No
        steps << QString::number(d->isVisible());
        click(d, "btnExit"); // Yes
        steps << QString::number(d->isVisible());
        return int(QDialog::Accepted);
    });
    // After quitting, RunLock reports false even though this step returns Accepted.
    QVERIFY(!RunLock(dm, nullptr));
    QCOMPARE(steps, QStringList({"1", "1", "0"}));
    const QString stay = QStringLiteral("请输入正确的密码解锁。");
    // Two stay messages, from close and Escape, then the quit question once per btnExit click.
    QCOMPARE(prompter.texts(),
             QStringList({stay, stay, QStringLiteral("退出系统吗？"), QStringLiteral("退出系统吗？")}));
    // Index 2 is the first quit question. It uses the question caption, unlike the stay messages.
    QCOMPARE(prompter.messages.at(2).caption, CaptionQuestion);

    // The menu command ends the program at once: the connection is closed.
    ScreenRegistry screens;
    RegisterShellAccountScreens(screens);
    FakeHost host(dm);
    prompter.answers << true;
    // Steps are used one per opening. The first frmLock step is already taken, so this one serves
    // the dialog that the menu command opens.
    script.on(QStringLiteral("frmLock"), [](QDialog *d) {
        click(d, "btnExit");
        return int(QDialog::Rejected);
    });
    // find returns the command registered under mmLock, and calling it with the host runs the
    // lock. Answering Yes closes the connection.
    screens.find(QStringLiteral("mmLock"))(host);
    QVERIFY(!dm.ADOCon().isValid());
}

// While locked, the pages (the data) and the menus of the main window are
// out of sight; unlocking brings them back.
void TestLogin::lockHidesTheMainWindowsContent()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    QVERIFY(Login(dm, QStringLiteral("admin"), AdminUserName, QString()).ok());
    ScreenRegistry screens;
    RegisterShellAccountScreens(screens);
    // A real main window is built and shown, so the visibility of its central widget and menu bar
    // means something.
    TfrmMain w(dm, screens);
    w.OpenHomePage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    DialogScript script;
    QStringList seen;
    script.on(QStringLiteral("frmLock"), [&](QDialog *d) {
        // These are captured while the lock dialog is open over the main window.
        seen << QString::number(w.centralWidget()->isVisible()) << QString::number(w.menuBar()->isVisible());
        auto *pwd = child<QLineEdit>(d, "edtPassWord");
        pwd->setFocus();
        // Return with the box left empty unlocks, because the admin's login password is empty.
        QTest::keyClick(pwd, Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    w.RunMenuItem(QStringLiteral("mmLock"));
    QCOMPARE(seen, QStringList({"0", "0"}));
    // After unlocking, the central widget, the menu bar and the home page opened earlier are
    // visible again.
    QVERIFY(w.centralWidget()->isVisible());
    QVERIFY(w.menuBar()->isVisible());
    QVERIFY(w.pageControl()->currentWidget()->isVisible());
}

// The connection is gone (a dropped server, a closed file): the lock screen
// still knows the password of the login, or of the last own change.
void TestLogin::lockWorksWithoutTheDatabase()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("甲"), QStringLiteral("pw1"));
    QVERIFY(Login(dm, QStringLiteral("u1"), QStringLiteral("甲"), QStringLiteral("pw1")).ok());
    // The held value does not contain the typed password, only its hash.
    QVERIFY(!dm.vars().CurUserPwd.contains(QStringLiteral("pw1")));
    // The helper tries each attempt until the dialog hides. It returns "unlocked" on success, or
    // else the refusals shown, joined by "|". Each call builds its own DialogScript, so its steps
    // do not carry over.
    const auto unlockWith = [&](const QStringList &attempts) {
        DialogScript script;
        QStringList shown;
        script.on(QStringLiteral("frmLock"), [&](QDialog *d) {
            for (const QString &a : attempts) {
                typeInto(child<QLineEdit>(d, "edtPassWord"), a);
                click(d, "btnUnLock");
                if (!d->isVisible())
                    return int(QDialog::Accepted);
                shown << prompter.last();
            }
            return int(QDialog::Rejected);
        });
        const bool unlocked = RunLock(dm, nullptr);
        return unlocked ? QStringLiteral("unlocked") : shown.join(QLatin1Char('|'));
    };
    // The database is closed before locking, so the unlock can only check against the hash kept in
    // memory.
    dm.close();
    const QString bad = QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！");
    // pw2 is refused once, then pw1 unlocks: one refusal message in total.
    QCOMPARE(unlockWith({QStringLiteral("pw2"), QStringLiteral("pw1")}), QStringLiteral("unlocked"));
    QCOMPARE(prompter.texts(), QStringList{bad});

    // After the own change the new password is the one, database or not.
    dm.reopen();
    QVERIFY(ChangeOwnPassword(dm, QStringLiteral("pw1"), QStringLiteral("pw2"), QStringLiteral("pw2")).ok());
    dm.close();
    // The earlier messages are cleared, so only this round's refusals are compared.
    prompter.clear();
    // Without the database, the old pw1 is now refused and pw2 unlocks, because the change also
    // replaced the held hash.
    QCOMPARE(unlockWith({QStringLiteral("pw1"), QStringLiteral("pw2")}), QStringLiteral("unlocked"));
    QCOMPARE(prompter.texts(), QStringList{bad});
    // The connection is left open again, as it was before the lock rounds.
    dm.reopen();
}

void TestLogin::enterOnAButtonMovesOn_data()
{
    // Each row gives the dialog to build, the button to focus, and the objectName that must have
    // focus after Enter.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("next");
    QTest::newRow("recovery") << "recovery"
                              << "btnOK"
                              << "btnClose";
    QTest::newRow("lock") << "lock"
                          << "btnUnLock"
                          << "btnExit";
    QTest::newRow("own password") << "password"
                                  << "btnSave"
                                  << "btnClose";
    QTest::newRow("question") << "question"
                              << "btnOK"
                              << "btnClose";
}

// In these dialogs Enter moves the focus on, also from a button: it never
// submits or closes by surprise.
void TestLogin::enterOnAButtonMovesOn()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, next);
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    QVERIFY(Login(dm, QStringLiteral("admin"), AdminUserName, QString()).ok());
    ScriptedPrompter prompter;
    // One owner holds whichever dialog subtype the row asks for. The final else covers the
    // "question" row.
    std::unique_ptr<QDialog> d;
    if (dialog == QLatin1String("recovery"))
        d = std::make_unique<TfrmGetPassWord>(dm);
    else if (dialog == QLatin1String("lock"))
        d = std::make_unique<TfrmLock>(dm);
    else if (dialog == QLatin1String("password"))
        d = std::make_unique<TfrmModPassWord>(dm);
    else
        d = std::make_unique<TfrmModWenTi>(dm);
    // The dialog is shown without ExecDialog, so no script intercepts it.
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    auto *b = child<QPushButton>(d.get(), qPrintable(button));
    b->setFocus();
    // Return on the focused button moves focus to the next widget instead of pressing the button.
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(d->isVisible());
    QCOMPARE(d->focusWidget()->objectName(), next);
    // Not even the closing button closes on Enter.
    QTest::keyClick(d->focusWidget(), Qt::Key_Enter);
    QVERIFY(d->isVisible());
    // No prompt appeared, so neither button's action ran.
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
}

void TestLogin::recoverySetsANewPassword()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    ScriptedPrompter prompter;
    DialogScript script;
    QStringList steps;
    script.on(QStringLiteral("frmLogin"), [&](QDialog *d) {
        // Emitting linkActivated opens the recovery dialog from inside the login dialog's step.
        emit child<QLabel>(d, "lblGetPwd")->linkActivated(QStringLiteral("#"));
        return int(QDialog::Rejected);
    });
    // Two steps are queued for frmGetPassWord. This rejecting one serves the dialog opened from
    // the login; the next serves the separate run below.
    script.on(QStringLiteral("frmGetPassWord"), [](QDialog *) { return int(QDialog::Rejected); });
    script.on(QStringLiteral("frmGetPassWord"), [&](QDialog *d) {
        auto *code = child<QLineEdit>(d, "edtUserCode");
        auto *question = child<QComboBox>(d, "edtWen");
        auto *answer = child<QLineEdit>(d, "edtTi");
        steps << d->windowTitle();
        // OK with an empty code gives the enter-code warning.
        click(d, "btnOK");
        steps << prompter.last() << prompter.lastCaption();
        // Enter in the code fills the question and goes to the answer.
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("u1"));
        // Return in the code box fills in u1's question and moves focus to the answer, recorded as
        // "1".
        QTest::keyClick(code, Qt::Key_Return);
        steps << question->currentText() << QString::number(answer->hasFocus());
        typeInto(answer, QStringLiteral("上海"));
        // A wrong answer is refused with the recovery-failed message.
        QTest::keyClick(answer, Qt::Key_Return);
        steps << prompter.last();
        typeInto(answer, QStringLiteral("杭州"));
        QTest::keyClick(answer, Qt::Key_Return); // opens the new-password dialog
        // The recovery dialog is still visible (expected "1") after the new-password dialog
        // returns.
        steps << QString::number(d->isVisible());
        return int(QDialog::Rejected);
    });
    script.on(QStringLiteral("frmNewPassWord"), [&](QDialog *d) {
        typeInto(child<QLineEdit>(d, "edtNewPwd"), QStringLiteral("new.pw"));
        // New passwords that differ are refused before anything is saved.
        typeInto(child<QLineEdit>(d, "edtNewPwd2"), QStringLiteral("new.px"));
        click(d, "btnSave");
        steps << prompter.last();
        typeInto(child<QLineEdit>(d, "edtNewPwd2"), QStringLiteral("new.pw"));
        click(d, "btnSave");
        steps << prompter.last() << prompter.lastCaption();
        return int(QDialog::Rejected);
    });
    // The link of the login dialog opens the recovery.
    QVERIFY(!RunLogin(dm, nullptr));
    QCOMPARE(script.opened, QStringList({"frmLogin", "frmGetPassWord"}));
    // Run it on its own (a window of its own, so that focus can be checked).
    TfrmGetPassWord recovery(dm, nullptr);
    // ExecDialog passes this dialog to the second queued recovery step, whose accepted answer
    // opens frmNewPassWord.
    ExecDialog(&recovery);
    // The opening order is the login, both recovery runs, then the new-password dialog from the
    // second run.
    QCOMPARE(script.opened, QStringList({"frmLogin", "frmGetPassWord", "frmGetPassWord", "frmNewPassWord"}));
    QCOMPARE(steps, QStringList({QStringLiteral("找回密码"), QStringLiteral("请输入用户编码。"), CaptionWarning,
                                 QStringLiteral("我的家乡在那里"), QStringLiteral("1"),
                                 QStringLiteral("密码找回失败，请正确填入您的信息。"),
                                 QStringLiteral("两次输入的新密码不一致，请重新输入。"),
                                 QStringLiteral("恭喜您！密码已重新设置成功，请记住新密码。"), CaptionTip,
                                 QStringLiteral("1")}));
    // No message ever shows a password.
    for (const auto &m : prompter.messages)
        QVERIFY(!m.text.contains(QStringLiteral("pw1")));
    // After recovery the old password is refused and the new one logs in.
    QVERIFY(!Login(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1")).ok());
    QVERIFY(Login(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("new.pw")).ok());
}

void TestLogin::recoveryIgnoresUseState()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // u2 is disabled, yet recovery below still succeeds for it.
    addOperator(dm, QStringLiteral("u2"), QStringLiteral("李四"), QStringLiteral("pw2"), UserStateDisabled);
    const QString q = QStringLiteral("我的家乡在那里");
    // Question and answer are compared exactly (after trimming).
    QVERIFY(!CheckRecovery(dm, QStringLiteral("u2"), q, QStringLiteral("杭州市")).ok());
    QVERIFY(!CheckRecovery(dm, QStringLiteral("u2"), QStringLiteral("我的生日是多少"), QStringLiteral("杭州")).ok());
    // Blanks around the answer are trimmed, so this matches the stored answer.
    QVERIFY(CheckRecovery(dm, QStringLiteral("u2"), q, QStringLiteral(" 杭州 ")).ok());
    // With the right question and answer, both copies of the new password are stored. The stored
    // hash is checked below.
    QVERIFY(
        RecoverPassword(dm, QStringLiteral("u2"), q, QStringLiteral("杭州"), QStringLiteral("x1"), QStringLiteral("x1"))
            .ok());
    QVERIFY(VerifyPassword(storedPassword(dm, QStringLiteral("u2")), QStringLiteral("x1")));
    // A wrong answer never changes the password, whatever the caller passes.
    const Outcome o =
        RecoverPassword(dm, QStringLiteral("u2"), q, QStringLiteral("北京"), QStringLiteral("y"), QStringLiteral("y"));
    QCOMPARE(o.text(), QStringLiteral("密码找回失败，请正确填入您的信息。"));
    // The stored password is still x1 after the failed attempt.
    QVERIFY(VerifyPassword(storedPassword(dm, QStringLiteral("u2")), QStringLiteral("x1")));
    // The built-in operator has no answer: recovery never succeeds for it.
    QVERIFY(!CheckRecovery(dm, QStringLiteral("admin"), QStringLiteral("x"), QStringLiteral("x")).ok());
}

// Leaving the code box fills the question for the operator the code names,
// whatever the case it is typed in (as submitting finds it).
void TestLogin::recoveryFindsTheQuestionInAnyCase()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    ScriptedPrompter prompter;
    TfrmGetPassWord d(dm);
    d.show();
    // The window must be active so that focus moves out of the code box produce focus-out events.
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *code = child<QLineEdit>(&d, "edtUserCode");
    auto *question = child<QComboBox>(&d, "edtWen");
    auto *answer = child<QLineEdit>(&d, "edtTi");
    const auto leaveCode = [&](const QString &typed) {
        // The question is cleared before each try, so a value left over from the last try cannot
        // pass.
        question->setEditText(QString());
        code->setFocus();
        typeInto(code, typed);
        // Moving focus to the answer box is what triggers the question lookup.
        answer->setFocus();
        return question->currentText();
    };
    // The code typed in upper case still finds u1.
    QCOMPARE(leaveCode(QStringLiteral("U1")), QStringLiteral("我的家乡在那里"));
    QCOMPARE(leaveCode(QStringLiteral("u1")), QStringLiteral("我的家乡在那里"));
    // An unknown code leaves the question empty and shows no message.
    QCOMPARE(leaveCode(QStringLiteral("x9")), QString());
    QVERIFY(prompter.messages.isEmpty());
}

void TestLogin::recoveryQuestionChange()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    QVERIFY(Login(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1")).ok());
    ScriptedPrompter prompter;
    DialogScript script;
    QStringList steps;
    script.on(QStringLiteral("frmModWenTi"), [&](QDialog *d) {
        steps << d->windowTitle() << child<QLineEdit>(d, "edtUser")->text()
              << child<QLineEdit>(d, "edtOldWenTi")->text();
        typeInto(child<QLineEdit>(d, "edtPassWord"), QStringLiteral("pw1"));
        // The password is right but the old answer is not, so the change is refused and the dialog
        // stays open.
        typeInto(child<QLineEdit>(d, "edtOldDaan"), QStringLiteral("苏州"));
        // The question at index 4 becomes the new one; it is the question checked with the new
        // answer further down.
        child<QComboBox>(d, "cbbNewWenTi")->setCurrentIndex(4);
        typeInto(child<QLineEdit>(d, "edtNewDaan"), QStringLiteral("0101"));
        click(d, "btnOK");
        steps << prompter.last() << QString::number(d->isVisible());
        // With the right old answer the change is saved and the dialog closes itself (visibility
        // "0").
        typeInto(child<QLineEdit>(d, "edtOldDaan"), QStringLiteral("杭州"));
        click(d, "btnOK");
        steps << prompter.last() << prompter.lastCaption() << QString::number(d->isVisible());
        return int(QDialog::Rejected);
    });
    RunModQuestion(dm, nullptr);
    // The user box shows the code and name joined by ")".
    QCOMPARE(steps,
             QStringList({QStringLiteral("修改当前操作员的密码提示问题"), QStringLiteral("u1)张三"),
                          QStringLiteral("我的家乡在那里"), QStringLiteral("密码或密码提示问题错误，请重新输入。"),
                          QStringLiteral("1"), QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"),
                          CaptionTip, QStringLiteral("0")}));
    QVERIFY(CheckRecovery(dm, QStringLiteral("u1"), QStringLiteral("我的生日是多少"), QStringLiteral("0101")).ok());
    // The old question and answer no longer pass recovery.
    QVERIFY(!CheckRecovery(dm, QStringLiteral("u1"), QStringLiteral("我的家乡在那里"), QStringLiteral("杭州")).ok());

    // The built-in operator starts with no question: empty old entries match.
    QVERIFY(Login(dm, QStringLiteral("admin"), AdminUserName, QString()).ok());
    // The first argument takes the same "code)name" form the dialog shows. The empty old question,
    // answer and password match the admin's empty entries.
    const Outcome o = ChangeRecoveryQuestion(dm, QStringLiteral("admin)超级管理员"), QString(), QString(), QString(),
                                             QStringLiteral("我最爱的人是谁"), QStringLiteral("猫"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    QVERIFY(CheckRecovery(dm, QStringLiteral("admin"), QStringLiteral("我最爱的人是谁"), QStringLiteral("猫")).ok());
    // An empty current-operator text is refused with its own message.
    QCOMPARE(ChangeRecoveryQuestion(dm, QString(), QString(), QString(), QString(), QString(), QString()).text(),
             QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"));
}

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
