// The operators-and-rights page and the operator editor: adding an operator
// with a copy of the module catalogue, granting rights through the tree,
// editing, deleting and every refusal, with scripted message boxes.
#include <QtTest>

#include "scriptedprompter.h"
#include "guidriver.h"
#include "testdb.h"

#include "foundation/passwords.h"
#include "shell/operators.h"
#include "shell/ui/shellscreens.h"
#include "shell/ui/tfrmedituser.h"
#include "shell/ui/tfrmoperman.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
// Adds an operator through the logic layer instead of the editor, so tests get a stored row
// without scripting any dialog. The password goes in twice so that the confirmation matches, the
// state is active, and the question and answer are fixed values that
// editKeepsPasswordWhenLeftEmpty later verifies are kept. QVERIFY2 in a void helper returns only
// from the helper, so a failure is recorded but the calling test keeps running.
void addOperator(Tdm &dm, const QString &code, const QString &name, const QString &password)
{
    OperatorInput in{
        code,     name, password, password, UserStateActive, QStringLiteral("我的家乡在那里"), QStringLiteral("杭州"),
        QString()};
    const Outcome o = AddOperator(dm, in);
    QVERIFY2(o.ok(), qPrintable(o.text()));
}

// Reads the single value of a one-value query as an int. Every use is a COUNT(*) check, and the
// parameters default to none.
int count(Tdm &dm, const QString &sql, const SqlParams &p = {})
{
    return dm.scalar(sql, p).toInt();
}

// Compares column 0 of every row with the code and makes a match current at column 1. It does not
// stop at the first match, so with duplicates the last one wins. When nothing matches, the current
// cell is left as it was. Tests then read chosenCode or treeCode to confirm that the page followed
// the selection.
void selectCode(TfrmOperMan *page, const QString &code)
{
    auto *grid = child<QTableWidget>(page, "DBGrid");
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == code)
            grid->setCurrentCell(r, 1);
}

// Walks tvModule in the iterator's pre-order and records each node's module key (UserRole)
// together with whether it is checked. Comparing two of these lists catches a change in the tree's
// shape as well as in any check mark.
QList<QPair<int, bool>> treeState(TfrmOperMan *page)
{
    QList<QPair<int, bool>> out;
    for (QTreeWidgetItemIterator it(child<QTreeWidget>(page, "tvModule")); *it; ++it)
        out << qMakePair((*it)->data(0, Qt::UserRole).toInt(), (*it)->checkState(0) == Qt::Checked);
    return out;
}

// Returns the first node whose UserRole key equals mainKey, or nullptr. Callers dereference the
// result directly, so every key they pass must be in the catalogue.
QTreeWidgetItem *treeItem(TfrmOperMan *page, int mainKey)
{
    for (QTreeWidgetItemIterator it(child<QTreeWidget>(page, "tvModule")); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == mainKey)
            return *it;
    return nullptr;
}

QAction *action(QObject *page, const char *name)
{
    return child<QAction>(page, name);
}

// True when focus sits on the named widget or on anything inside it, such as an editor within a
// combo box. False when the widget is not found or nothing has focus.
bool hasFocusIn(QWidget *form, const QString &name)
{
    QWidget *w = form->findChild<QWidget *>(name);
    QWidget *f = QApplication::focusWidget();
    return w && f && (w == f || w->isAncestorOf(f));
}
} // namespace

// The slots whose _data companion calls addEngines run once per database engine and read the
// resulting bool `network` column. The other slots run on a single set.
class TestOperators : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_shared.reset(); }
    void init();
    void pageShowsOperatorsAndAdminRights_data() { testdb::addEngines(); }
    void pageShowsOperatorsAndAdminRights();
    void addOperatorWithoutRights_data() { testdb::addEngines(); }
    void addOperatorWithoutRights();
    void grantRights_data() { testdb::addEngines(); }
    void grantRights();
    void pageFollowsTheOperatorsRights_data() { testdb::addEngines(); }
    void pageFollowsTheOperatorsRights();
    void editorChecks_data();
    void editorChecks();
    void typingFilters();
    void editKeepsPasswordWhenLeftEmpty();
    void pageRefusals_data();
    void pageRefusals();
    void emptyList();
    void deleteOperator_data() { testdb::addEngines(); }
    void deleteOperator();
    void registrationContextMenusAndClose();

private:
    // Operators u1 (张三, pw1) and u2 (李四, pw2) besides admin; tests that
    // use it change no rows.
    std::unique_ptr<TestAccountSet> m_shared;
};

// Adds u1 and u2 once to the shared set. Because they exist, editorChecks can treat "U1" as a code
// that is already taken, and pageRefusals can choose between two ordinary operators.
void TestOperators::initTestCase()
{
    m_shared = std::make_unique<TestAccountSet>(false);
    QVERIFY(m_shared->ok());
    addOperator(m_shared->dm(), QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    addOperator(m_shared->dm(), QStringLiteral("u2"), QStringLiteral("李四"), QStringLiteral("pw2"));
}

// Runs before every test. pageRefusals changes CurUserCode on the shared set for each of its rows,
// so the current user is put back to the administrator here.
void TestOperators::init()
{
    m_shared->dm().vars().CurUserCode = AdminUserCode;
    m_shared->dm().vars().CurUserName = AdminUserName;
}

// The page of a fresh set: the operators' columns, and the tree of the
// current operator (admin) with every module granted.
void TestOperators::pageShowsOperatorsAndAdminRights()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    FakeHost host(dm);
    // The factory returns a base pointer, and the cast relies on it being a TfrmOperMan. The
    // unique_ptr deletes the page at the end of the test.
    std::unique_ptr<TfrmOperMan> page(static_cast<TfrmOperMan *>(CreateOperatorsPage(host)));
    QCOMPARE(page->windowTitle(), QStringLiteral("操作员权限管理"));
    auto *grid = child<QTableWidget>(page.get(), "DBGrid");
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles << grid->horizontalHeaderItem(c)->text();
    QCOMPARE(titles, QStringList({"操作员编码", "操作员名称", "使用状态", "操作员描述"}));
    // The tree must hold exactly one node per catalogue row, so the catalogue size is the
    // yardstick for the checks below.
    const int modules = count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlFunModule"));
    QVERIFY(modules > 10);
    // A fresh page shows the tree of the logged-in administrator, and every node in it is checked.
    QCOMPARE(page->treeCode(), AdminUserCode);
    QCOMPARE(treeState(page.get()).size(), modules);
    for (const auto &s : treeState(page.get()))
        QVERIFY(s.second);
}

// A new operator is stored with his answers hashed and the whole catalogue
// of rights, nothing granted; the page then stands on him.
void TestOperators::addOperatorWithoutRights()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    ScriptedPrompter prompter;
    DialogScript script;
    FakeHost host(dm);
    std::unique_ptr<TfrmOperMan> page(static_cast<TfrmOperMan *>(CreateOperatorsPage(host)));
    const int modules = count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlFunModule"));

    // The script runs when frmEditUser is shown. It records the dialog's title and its default
    // state, fills every field and clicks Save. The dialog is expected to be hidden by then ("0"),
    // because a successful save closes it.
    QStringList seen;
    script.on(QStringLiteral("frmEditUser"), [&](QDialog *d) {
        seen << d->windowTitle() << child<QComboBox>(d, "cbbState")->currentText();
        typeInto(child<QLineEdit>(d, "edtCode"), QStringLiteral("u1"));
        typeInto(child<QLineEdit>(d, "edtName"), QStringLiteral("张三"));
        typeInto(child<QLineEdit>(d, "edtPassWord"), QStringLiteral("p.1!"));
        typeInto(child<QLineEdit>(d, "edtPassWord2"), QStringLiteral("p.1!"));
        // Question index 3 is stored as the text that the check on userwenti below expects.
        child<QComboBox>(d, "cbbWenTi")->setCurrentIndex(3);
        typeInto(child<QLineEdit>(d, "edtDaan"), QStringLiteral("杭州"));
        typeInto(child<QLineEdit>(d, "edtNote"), QStringLiteral("仓管"));
        click(d, "btnSave");
        seen << QString::number(d->isVisible());
        return int(QDialog::Rejected);
    });
    action(page.get(), "btnAdd")->trigger();
    QCOMPARE(seen, QStringList({"新增用户", "使用", "0"}));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("添加用户成功，请返回用户帐户管理界面赋予该用户权限。")});
    QCOMPARE(prompter.lastCaption(), CaptionTip);

    // Binds :c to the new code for every query that follows.
    const SqlParams u1{{QStringLiteral(":c"), QStringLiteral("u1")}};
    const auto user = dm.rows(QStringLiteral("SELECT * FROM ZlUserInfo WHERE UserCode=:c"), u1);
    QCOMPARE(user.size(), 1);
    // The columns are read back under lower-case keys, and the same keys work for both engines.
    QCOMPARE(user[0].value("username").toString(), QStringLiteral("张三"));
    QCOMPARE(user[0].value("usestate").toInt(), 1);
    QCOMPARE(user[0].value("userwenti").toString(), QStringLiteral("我的家乡在那里"));
    QCOMPARE(user[0].value("usernote").toString(), QStringLiteral("仓管"));
    // The password and the answer are stored as hashes, so they are checked with VerifyPassword
    // rather than compared as text.
    QVERIFY(VerifyPassword(user[0].value("userpassword").toString(), QStringLiteral("p.1!")));
    QVERIFY(VerifyPassword(user[0].value("userdaan").toString(), QStringLiteral("杭州")));
    // His rights are the catalogue, row for row, nothing granted.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c"), u1), modules);
    // The join matches all five catalogue columns and requires CanPop=0. Getting the catalogue
    // count back proves that each rights row copies one catalogue row and that none is granted.
    QCOMPARE(
        count(dm,
              QStringLiteral("SELECT COUNT(*) FROM ZlUserModule m JOIN ZlFunModule f ON f.MainKey=m.MainKey "
                             "AND f.UpKey=m.UpKey AND f.ModuleEnName=m.ModuleEnName AND f.ModuleChName=m.ModuleChName "
                             "AND f.IfForm=m.IfForm WHERE m.UserCode=:c AND m.CanPop=0"),
              u1),
        modules);

    // The list stands on the new operator and the tree shows his rights.
    QCOMPARE(page->chosenCode(), QStringLiteral("u1"));
    QCOMPARE(page->treeCode(), QStringLiteral("u1"));
    QCOMPARE(treeState(page.get()).size(), modules);
}

// Checked nodes are stored after Yes only; a node changes neither its parent
// nor its children.
void TestOperators::grantRights()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // u1 starts with a copy of the catalogue and nothing granted, so every check mark seen later
    // comes from this test.
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("p.1!"));
    ScriptedPrompter prompter;
    FakeHost host(dm);
    std::unique_ptr<TfrmOperMan> page(static_cast<TfrmOperMan *>(CreateOperatorsPage(host)));
    selectCode(page.get(), QStringLiteral("u1"));
    QCOMPARE(page->treeCode(), QStringLiteral("u1"));
    const SqlParams u1{{QStringLiteral(":c"), QStringLiteral("u1")}};

    // Only keys 103 and 10301 are checked. Keys 1 and 10302 stay unchecked, which shows that
    // checking one node does not spread to other nodes.
    treeItem(page.get(), 103)->setCheckState(0, Qt::Checked);
    treeItem(page.get(), 10301)->setCheckState(0, Qt::Checked);
    QCOMPARE(treeItem(page.get(), 1)->checkState(0), Qt::Unchecked);
    QCOMPARE(treeItem(page.get(), 10302)->checkState(0), Qt::Unchecked);

    prompter.clear();
    // The answers are used in order: the first Save hears No and the second hears Yes. That is why
    // the confirmation question appears twice, followed by the success tip.
    prompter.answers << false << true;
    action(page.get(), "btnSave")->trigger(); // No: nothing stored
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c AND CanPop=1"), u1), 0);
    action(page.get(), "btnSave")->trigger();
    QCOMPARE(prompter.texts(),
             QStringList({QStringLiteral("确定要更改用户：张三 的权限吗？"),
                          QStringLiteral("确定要更改用户：张三 的权限吗？"),
                          QStringLiteral("操作员权限已分配成功，该操作员在下次登陆系统后设置方可生效。")}));
    QCOMPARE(prompter.messages.first().caption, CaptionQuestion);
    // Exactly the two checked keys are stored as granted, in MainKey order.
    const auto granted =
        dm.rows(QStringLiteral("SELECT MainKey FROM ZlUserModule WHERE UserCode=:c AND CanPop=1 ORDER BY MainKey"), u1);
    QCOMPARE(granted.size(), 2);
    QCOMPARE(granted[0].value("mainkey").toInt(), 103);
    QCOMPARE(granted[1].value("mainkey").toInt(), 10301);
}

// Logged in as an operator granted 103 and 10301 only, the page disables
// the commands he was not granted.
void TestOperators::pageFollowsTheOperatorsRights()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("p.1!"));
    // Grants u1 two modules directly in SQL, which bypasses the page.
    dm.exec(QStringLiteral("UPDATE ZlUserModule SET CanPop=1 WHERE UserCode='u1' AND MainKey IN (103, 10301)"));
    ScriptedPrompter prompter;
    FakeHost host(dm);
    // The current user is set before the page is built, so the page is built for u1. With only 103
    // and 10301 granted, Add and Close stay enabled while Modify and Delete do not.
    dm.vars().CurUserCode = QStringLiteral("u1");
    TfrmOperMan own(host);
    QVERIFY(action(&own, "btnAdd")->isEnabled());
    QVERIFY(!action(&own, "btnMod")->isEnabled());
    QVERIFY(!action(&own, "btnDel")->isEnabled());
    QVERIFY(action(&own, "btnClose")->isEnabled());
}

// Each row fills the editor with exactly one fault and names the warning expected and the field
// that must then hold focus. State and question are combo indexes, where -1 means nothing is
// selected. The first password is always "pw", so a pwd2 of "px" makes the two differ.
void TestOperators::editorChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pwd2");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("empty code") << ""
                                << "王五"
                                << "pw" << 0 << 0 << "a"
                                << "用户编码不能为空。"
                                << "edtCode";
    QTest::newRow("empty name") << "u3"
                                << ""
                                << "pw" << 0 << 0 << "a"
                                << "用户名称不能为空。"
                                << "edtName";
    QTest::newRow("no question") << "u3"
                                 << "王五"
                                 << "pw" << 0 << -1 << "a"
                                 << "请输入密码提示问题，用于找回密码。"
                                 << "cbbWenTi";
    QTest::newRow("no answer") << "u3"
                               << "王五"
                               << "pw" << 0 << 0 << ""
                               << "请输入密码提示问题的回答，用于找回客码。"
                               << "edtDaan";
    QTest::newRow("passwords differ") << "u3"
                                      << "王五"
                                      << "px" << 0 << 0 << "a"
                                      << "两次输入的用户密码不一致，请重新输入。"
                                      << "edtPassWord2";
    QTest::newRow("no state") << "u3"
                              << "王五"
                              << "pw" << -1 << 0 << "a"
                              << "请选择该用户的状态。"
                              << "cbbState";
    // "Admin" with state index 1 is refused. The same built-in check applies even though the case
    // differs from admin.
    QTest::newRow("admin disabled") << "Admin"
                                    << "王五"
                                    << "pw" << 1 << 0 << "a"
                                    << "系统内置帐号，不能停用。"
                                    << "cbbState";
    // u1 already exists in the shared set, so "U1" shows that codes are compared without regard to
    // case.
    QTest::newRow("code taken, other case") << "U1"
                                            << "王五"
                                            << "pw" << 0 << 0 << "a"
                                            << "系统已存在相同的用户编码，请重新输入。"
                                            << "edtCode";
    QTest::newRow("built-in name") << "u9"
                                   << "超级管理员"
                                   << "pw" << 0 << 0 << "a"
                                   << "该用户为系统内置帐户，不能添加，请重新输入。"
                                   << "edtName";
}

// The script captures focus and visibility straight after Save, while the dialog is still up.
// AddRecord then returns false because the script rejects the dialog, and the row count must not
// have changed.
void TestOperators::editorChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, pwd2);
    QFETCH(int, state);
    QFETCH(int, question);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(QString, field);
    Tdm &dm = m_shared->dm();
    ScriptedPrompter prompter;
    DialogScript script;
    const int before = count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserInfo"));
    bool focused = false, open = false;
    script.on(QStringLiteral("frmEditUser"), [&](QDialog *d) {
        typeInto(child<QLineEdit>(d, "edtCode"), code);
        typeInto(child<QLineEdit>(d, "edtName"), name);
        typeInto(child<QLineEdit>(d, "edtPassWord"), QStringLiteral("pw"));
        typeInto(child<QLineEdit>(d, "edtPassWord2"), pwd2);
        child<QComboBox>(d, "cbbState")->setCurrentIndex(state);
        child<QComboBox>(d, "cbbWenTi")->setCurrentIndex(question);
        typeInto(child<QLineEdit>(d, "edtDaan"), answer);
        click(d, "btnSave");
        focused = hasFocusIn(d, field);
        open = d->isVisible();
        return int(QDialog::Rejected);
    });
    TfrmEditUser editor(dm, nullptr);
    QVERIFY(!editor.AddRecord());
    QCOMPARE(prompter.texts(), QStringList{message});
    QCOMPARE(prompter.lastCaption(), CaptionWarning);
    QVERIFY2(focused, qPrintable(field));
    QVERIFY(open);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserInfo")), before);
}

// Keys the editor refuses are dropped one at a time, each with its own warning. "ab-c 1" becomes
// "abc1", and '-' and ' ' give two code warnings. "x@y#.Z_~!9" becomes "xy.Z_~!9", and '@' and '#'
// give two password warnings. The name field accepts anything.
void TestOperators::typingFilters()
{
    ScriptedPrompter prompter;
    DialogScript script;
    QStringList texts;
    script.on(QStringLiteral("frmEditUser"), [&](QDialog *d) {
        auto *code = child<QLineEdit>(d, "edtCode");
        auto *pwd = child<QLineEdit>(d, "edtPassWord");
        typeInto(code, QStringLiteral("ab-c 1"));
        texts << code->text();
        typeInto(pwd, QStringLiteral("x@y#.Z_~!9"));
        texts << pwd->text();
        typeInto(child<QLineEdit>(d, "edtName"), QStringLiteral("a-b 张"));
        texts << child<QLineEdit>(d, "edtName")->text();
        // Backspace and Enter pass the filter (Enter goes to the next field).
        code->setFocus();
        // Backspace removes the '1', leaving "abc", and Return moves focus to edtName.
        QTest::keyClick(code, Qt::Key_Backspace);
        QTest::keyClick(code, Qt::Key_Return);
        texts << code->text() << QApplication::focusWidget()->objectName();
        // Pasted text passes the keys; saving refuses it.
        code->setText(QStringLiteral("u 7"));
        child<QComboBox>(d, "cbbWenTi")->setCurrentIndex(0);
        typeInto(child<QLineEdit>(d, "edtDaan"), QStringLiteral("x"));
        click(d, "btnSave");
        texts << QApplication::focusWidget()->objectName();
        // With the code now valid, Save stops at the pasted blank in the password. It gives the
        // sixth message and focus goes to edtPassWord.
        code->setText(QStringLiteral("u7"));
        child<QLineEdit>(d, "edtPassWord")->setText(QStringLiteral("a b"));
        child<QLineEdit>(d, "edtPassWord2")->setText(QStringLiteral("a b"));
        click(d, "btnSave");
        texts << QApplication::focusWidget()->objectName();
        return int(QDialog::Rejected);
    });
    TfrmEditUser editor(m_shared->dm(), nullptr);
    QVERIFY(!editor.AddRecord());
    QCOMPARE(texts, QStringList({"abc1", "xy.Z_~!9", "a-b 张", "abc", "edtName", "edtCode", "edtPassWord"}));
    const QString badCode = QStringLiteral("非法的用户编号。");
    const QString badPwd = QStringLiteral("非法的密码字符。");
    QCOMPARE(prompter.texts(), QStringList({badCode, badCode, badPwd, badPwd, badCode, badPwd}));
    QCOMPARE(prompter.lastCaption(), CaptionWarning);
}

void TestOperators::editKeepsPasswordWhenLeftEmpty()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    ScriptedPrompter prompter;
    DialogScript script;
    FakeHost host(dm);
    TfrmOperMan page(host);
    selectCode(&page, QStringLiteral("u1"));

    QStringList seen;
    script.on(QStringLiteral("frmEditUser"), [&](QDialog *d) {
        auto *code = child<QLineEdit>(d, "edtCode");
        // The edit form opens with the code read-only, both the password and the question empty,
        // and the state set to 使用.
        seen << d->windowTitle() << code->text() << QString::number(code->isReadOnly())
             << child<QLineEdit>(d, "edtName")->text() << child<QLineEdit>(d, "edtPassWord")->text()
             << child<QComboBox>(d, "cbbState")->currentText() << child<QComboBox>(d, "cbbWenTi")->currentText();
        typeInto(child<QLineEdit>(d, "edtName"), QStringLiteral("张三丰"));
        // State index 1 is stored as usestate 0, and index 0 as 1, as the checks after each save
        // show.
        child<QComboBox>(d, "cbbState")->setCurrentIndex(1);
        click(d, "btnSave");
        return int(QDialog::Rejected);
    });
    // Double-clicking the list edits the chosen operator.
    auto *grid = child<QTableWidget>(&page, "DBGrid");
    // Emitting the signal stands in for a double-click on the current row, which u1 became through
    // selectCode.
    emit grid->cellDoubleClicked(grid->currentRow(), 0);
    QCOMPARE(seen, QStringList({"修改用户", "u1", "1", "张三", "", "使用", ""}));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("修改用户成功，请您记住该用户的新信息。")});
    auto row = dm.rows(QStringLiteral("SELECT * FROM ZlUserInfo WHERE UserCode='u1'")).value(0);
    QCOMPARE(row.value("username").toString(), QStringLiteral("张三丰"));
    QCOMPARE(row.value("usestate").toInt(), 0);
    // The password was left empty, so the old hash still verifies pw1, and the answer still
    // verifies 杭州.
    QVERIFY(VerifyPassword(row.value("userpassword").toString(), QStringLiteral("pw1")));
    QVERIFY(VerifyPassword(row.value("userdaan").toString(), QStringLiteral("杭州")));
    // After the save, the page's list shows the new name for the chosen operator.
    QCOMPARE(page.chosenName(), QStringLiteral("张三丰"));

    // A password and an answer entered replace the stored ones.
    script.on(QStringLiteral("frmEditUser"), [&](QDialog *d) {
        typeInto(child<QLineEdit>(d, "edtPassWord"), QStringLiteral("pw9"));
        typeInto(child<QLineEdit>(d, "edtPassWord2"), QStringLiteral("pw9"));
        child<QComboBox>(d, "cbbState")->setCurrentIndex(0);
        child<QComboBox>(d, "cbbWenTi")->setCurrentIndex(0);
        typeInto(child<QLineEdit>(d, "edtDaan"), QStringLiteral("猫"));
        click(d, "btnSave");
        return int(QDialog::Rejected);
    });
    // The second script sets the question to index 0, which is stored as the text that the
    // userwenti check expects. The new password and answer replace the stored ones.
    page.ModUser();
    row = dm.rows(QStringLiteral("SELECT * FROM ZlUserInfo WHERE UserCode='u1'")).value(0);
    QVERIFY(VerifyPassword(row.value("userpassword").toString(), QStringLiteral("pw9")));
    QCOMPARE(row.value("userwenti").toString(), QStringLiteral("我最爱的人是谁"));
    QVERIFY(VerifyPassword(row.value("userdaan").toString(), QStringLiteral("猫")));
    QCOMPARE(row.value("usestate").toInt(), 1);

    // An operator that is gone: the editor does not open.
    prompter.clear();
    // The record of opened dialogs is emptied here, so an empty list afterwards shows that
    // EditRecord never opened the editor for an unknown code.
    script.opened.clear();
    TfrmEditUser editor(dm, nullptr);
    QVERIFY(!editor.EditRecord(QStringLiteral("gone")));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("没有此用户信息。")});
    QVERIFY(script.opened.isEmpty());
}

// `user` is the logged-in operator and `chosen` is the row selected on the page. A refusal row
// expects one warning; an empty message means the command is carried out.
void TestOperators::pageRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message"); // empty: carried out
    const QString notAdminChange = QStringLiteral("您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。");
    QTest::newRow("modify other") << "u1"
                                  << "u2"
                                  << "mod"
                                  << "您不是系统管理员，不能修改其它操作员信息。";
    QTest::newRow("modify self") << "u1"
                                 << "u1"
                                 << "mod"
                                 << "";
    QTest::newRow("delete not admin") << "u1"
                                      << "u1"
                                      << "del"
                                      << "不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。";
    QTest::newRow("delete admin") << "admin"
                                  << "admin"
                                  << "del"
                                  << "系统内置的管理员帐号不能删除。";
    QTest::newRow("select all other") << "u1"
                                      << "u2"
                                      << "all" << notAdminChange;
    QTest::newRow("select all admin") << "admin"
                                      << "admin"
                                      << "all"
                                      << "当前选中的为系统操作员，已捅有全权，不需再执行此操作。";
    QTest::newRow("select all self") << "u1"
                                     << "u1"
                                     << "all"
                                     << "";
    QTest::newRow("clear other") << "u1"
                                 << "u2"
                                 << "clear" << notAdminChange;
    QTest::newRow("clear admin") << "admin"
                                 << "admin"
                                 << "clear"
                                 << "系经内置的管理员帐号，不能修改权限。";
    QTest::newRow("clear admin by other") << "u1"
                                          << "admin"
                                          << "clear" << notAdminChange;
    QTest::newRow("save admin") << "admin"
                                << "admin"
                                << "save"
                                << "当前选中的为系统管理员，不能更改权限。";
    QTest::newRow("save admin by other") << "u1"
                                         << "admin"
                                         << "save"
                                         << "当前选中的为系统管理员，不能更改权限。";
    QTest::newRow("save other") << "u1"
                                << "u2"
                                << "save"
                                << "您不是系统管理员，不能保存其它操作员信息，请联系管理员来操作。";
    QTest::newRow("save self") << "u1"
                               << "u1"
                               << "save"
                               << "";
}

void TestOperators::pageRefusals()
{
    QFETCH(QString, user);
    QFETCH(QString, chosen);
    QFETCH(QString, command);
    QFETCH(QString, message);
    Tdm &dm = m_shared->dm();
    // The user is set before the page is built, so the page is built for that operator on the
    // shared set.
    dm.vars().CurUserCode = user;
    ScriptedPrompter prompter;
    DialogScript script;
    FakeHost host(dm);
    TfrmOperMan page(host);
    selectCode(&page, chosen);
    QCOMPARE(page.chosenCode(), chosen);
    // Taken before the command, so that a refusal can be shown to leave every node exactly as it
    // was.
    const auto before = treeState(&page);
    if (command == "mod")
        page.ModUser();
    else if (command == "del")
        page.DelUser();
    else if (command == "all")
        page.SelectAll();
    else if (command == "clear")
        page.ClearAll();
    else
        page.SaveRights(); // answered No when it asks

    // A refusal shows exactly one warning, opens no dialog and leaves the tree unchanged.
    if (!message.isEmpty()) {
        QCOMPARE(prompter.texts(), QStringList{message});
        QCOMPARE(prompter.lastCaption(), CaptionWarning);
        QVERIFY(script.opened.isEmpty());
        QCOMPARE(treeState(&page), before);
        return;
    }
    // The carried-out rows are modify self, select all self and save self. Modify opens the editor
    // without a message. Select all checks every node silently. Save asks the confirmation
    // question once.
    if (command == "mod") {
        QCOMPARE(script.opened, QStringList{"frmEditUser"});
        QVERIFY(prompter.messages.isEmpty());
    } else if (command == "all") {
        QVERIFY(prompter.messages.isEmpty());
        for (const auto &s : treeState(&page))
            QVERIFY(s.second);
    } else {
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定要更改用户：张三 的权限吗？")});
    }
}

void TestOperators::emptyList()
{
    TestAccountSet ts(false);
    TESTDB_REQUIRE(ts);
    // Removes every operator row, the administrator's included.
    ts.dm().execCount(QStringLiteral("DELETE FROM ZlUserInfo"));
    ScriptedPrompter prompter;
    FakeHost host(ts.dm());
    TfrmOperMan page(host);
    // With no rows, nothing is chosen and the tree is empty. Modify and Delete then each refuse
    // with their own message.
    QCOMPARE(page.chosenCode(), QString());
    QCOMPARE(treeState(&page).size(), 0);
    page.ModUser();
    page.DelUser();
    QCOMPARE(prompter.texts(),
             QStringList({QStringLiteral("请选中列表中的用户。"), QStringLiteral("请选择一个操作员。")}));
}

void TestOperators::deleteOperator()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    addOperator(dm, QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("pw1"));
    ScriptedPrompter prompter;
    FakeHost host(dm);
    TfrmOperMan page(host);
    selectCode(&page, QStringLiteral("u1"));
    const SqlParams u1{{QStringLiteral(":c"), QStringLiteral("u1")}};
    const QString ask = QStringLiteral("确定要从系统中删除操作员：张三 吗？");

    // No: nothing happens. Busy connection: refused, nothing deleted.
    prompter.answers << false << true;
    page.DelUser();
    {
        // The transaction lives only inside this block, so the connection is free again for the
        // successful delete below.
        DbTransaction busy(dm);
        page.DelUser();
    }
    QCOMPARE(prompter.texts(), QStringList({ask, ask, QStringLiteral("系统正忙。。。请稍后再试。"),
                                            QStringLiteral("删除失败，请重试。")}));
    QCOMPARE(prompter.messages.at(2).caption, CaptionWarning);
    QCOMPARE(prompter.messages.at(3).caption, CaptionError);
    // Neither attempt removed anything: the operator row and his rights rows are still there.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserInfo WHERE UserCode=:c"), u1), 1);
    QVERIFY(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c"), u1) > 0);

    prompter.clear();
    prompter.answers << true;
    // After Yes, both the operator row and all his rights rows are gone. Only the administrator is
    // left in the list, and the tree moves back to the administrator.
    page.DelUser();
    QCOMPARE(prompter.texts(), QStringList({ask, QStringLiteral("已成功删除该操作员。")}));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserInfo WHERE UserCode=:c"), u1), 0);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c"), u1), 0);
    QCOMPARE(child<QTableWidget>(&page, "DBGrid")->rowCount(), 1);
    QCOMPARE(page.treeCode(), AdminUserCode);
    // Rights are saved all or nothing: on a busy connection nothing changes.
    addOperator(dm, QStringLiteral("u2"), QStringLiteral("李四"), QStringLiteral("pw2"));
    Outcome busy;
    {
        DbTransaction open(dm);
        // Calls the logic directly while a transaction is open. The result is an error outcome and
        // no granted rows, which shows that rights are not saved in part.
        busy = SaveRights(dm, QStringLiteral("u2"), {{103, true}, {10301, true}});
    }
    QCOMPARE(busy.text(), QStringLiteral("保存操作员权限失败，请重试。"));
    QCOMPARE(busy.shownCaption(), CaptionError);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode='u2' AND CanPop=1")), 0);
    // The logic refuses the built-in operator whoever calls it.
    QCOMPARE(DeleteOperator(dm, QStringLiteral("ADMIN")).text(), QStringLiteral("系统内置的管理员帐号不能删除。"));
}

void TestOperators::registrationContextMenusAndClose()
{
    Tdm &dm = m_shared->dm();
    ScriptedPrompter prompter;
    ScreenRegistry screens;
    RegisterShellAccountScreens(screens);
    // The four menu names that the account screens must register.
    for (const char *name : {"mmOperMan", "mmModPas", "mmModWenTi", "mmLock"})
        QVERIFY2(screens.has(QString::fromLatin1(name)), name);
    FakeHost host(dm);
    const MenuCommand open = screens.find(QStringLiteral("mmOperMan"));
    // The command is run twice but yields only one page, kept under its menu name.
    open(host);
    open(host);
    QCOMPARE(host.pages.size(), 1);
    auto *page = qobject_cast<TfrmOperMan *>(host.pages.value(QStringLiteral("mmOperMan")));
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QStringLiteral("操作员权限管理"));

    // The user menu's items come first, followed by the tree menu's.
    auto *pmUser = child<QMenu>(page, "pmUser");
    auto *pmTree = child<QMenu>(page, "pmTree");
    QStringList items;
    for (QAction *a : pmUser->actions() + pmTree->actions())
        items << a->text();
    QCOMPARE(items, QStringList({"新建用户", "修改用户", "删除用户", "全选", "全清", "保存权限"}));

    // A context-menu item follows its toolbar command: disabled by rights,
    // it does nothing.
    action(page, "btnClear")->setEnabled(false);
    selectCode(page, QStringLiteral("u1"));
    emit child<QTreeWidget>(page, "tvModule")->customContextMenuRequested(QPoint(5, 5));
    pmTree->hide();
    QVERIFY(!action(page, "mnClear")->isEnabled());
    QVERIFY(action(page, "mnAll")->isEnabled());
    // Triggering mnClear is expected to change nothing. After mnAll, every node is checked and no
    // message has been shown.
    action(page, "mnClear")->trigger();
    action(page, "mnAll")->trigger();
    for (const auto &s : treeState(page))
        QVERIFY(s.second);
    QVERIFY(prompter.messages.isEmpty());

    // Close hands exactly this page to the host's list of closed pages.
    action(page, "btnClose")->trigger();
    QCOMPARE(host.closed, QList<QWidget *>{page});
}

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
