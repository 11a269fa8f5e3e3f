// The account-set registry and chooser, creation from the demonstration
// set, deletion and password change, and backup, restore and compaction of
// the current account set.
#include <QtTest>

#include "guidriver.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/accountsetregistry.h"
#include "accountsets/firststart.h"
#include "accountsets/ui/accountsetcommands.h"
#include "accountsets/ui/tfrmadddb.h"
#include "accountsets/ui/tfrmselectdb.h"
#include "foundation/accountsetlock.h"
#include "foundation/accountsetstore.h"
#include "foundation/inifile.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace {
// A home with the registry and the sets 默认账套 and qzSale (registered
// without password). Built once, copied per test.
QString templateData()
{
    // The directory is static, so it lives until the test program exits. The template home is
    // built on the first call only, and every Home copies from it.
    static QTemporaryDir dir;
    static bool built = false;
    // The flag makes every later call skip the build and just return the data folder of the same
    // directory.
    if (!built) {
        RuntimeVars v;
        v.AppPath = dir.path() + QLatin1Char('/');
        QDir().mkpath(v.AppPath + QStringLiteral("data"));
        // The registry has to exist before RegisterAccountSet can add rows to it. Each set's file
        // is then created empty and registered under its own name.
        EnsureRegistry(v);
        for (const QString &name : {QStringLiteral("默认账套"), QStringLiteral("qzSale")}) {
            CreateEmptyAccountSet(v, name);
            // Both sets are registered with an empty password. registryPasswords and the delete
            // tests rely on this, because only the default password opens such a set.
            RegisterAccountSet(v, name, name, QString());
        }
        built = true;
    }
    // Returns the template's data folder with a trailing slash, which is the form QDir and the
    // copy loop in Home expect.
    return dir.path() + QStringLiteral("/data/");
}

// Each test gets its own temporary home holding a copy of the template's files, so it can delete
// sets, change passwords or remove the registry without touching other tests. The directory is
// removed with the object.
struct Home {
    QTemporaryDir dir;
    RuntimeVars vars;
    Home()
    {
        vars.AppPath = dir.path() + QLatin1Char('/');
        // The data folder is created first because QFile::copy does not create missing
        // directories.
        QDir().mkpath(vars.AppPath + QStringLiteral("data"));
        const QDir src(templateData());
        // Only plain files at the top level are copied, and the results of the copies are not
        // checked.
        for (const QString &f : src.entryList(QDir::Files))
            QFile::copy(src.filePath(f), vars.AppPath + QStringLiteral("data/") + f);
    }
    QString file(const QString &name) const { return Tdm::accountSetFile(vars.AppPath, name); }
    // Reads the names through a fresh AccountSetRegistry, in the order list() returns them. Tests
    // compare this list directly, so the order matters.
    QStringList registered() const
    {
        AccountSetRegistry r(vars);
        r.open();
        QStringList out;
        for (const auto &e : r.list())
            out << e.name;
        return out;
    }
};

// Looks for an exact match of the name in column 0 and selects that row. If no row matches, the
// current test is marked failed with the missing name.
void selectRow(TfrmSelectDB &dlg, const QString &name)
{
    QAbstractItemModel *m = dlg.list()->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        if (m->index(i, 0).data().toString() == name) {
            dlg.list()->selectRow(i);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + name));
}

// ASCII characters go through keyClick, which takes a char. Other characters, such as Chinese
// ones, are sent as text-only key events with Key_unknown, so the line edit still inserts them.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

int countRows(Tdm &dm, const QString &table)
{
    // The argument is pasted after FROM as it is, so callers may add a WHERE clause, e.g. "ZlDW
    // WHERE DWName='后来的'" counts only the matching rows.
    return dm.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}
} // namespace

class TestAccountSets : public QObject {
    Q_OBJECT
private slots:
    void registryPasswords();
    void createRefusals_data();
    void createRefusals();
    void createdSetIsACopyOfTheDemoSet();
    void createWithoutTemplateOnAFirstStart();
    void enterChecks();
    void deleteWithPasswords();
    void changePassword();
    void networkModeOffersOnlyEntering();

    void backup();
    void restore();
    void compaction();
    void compactionNoRunsBackupInstead();
    void maintenanceRefusedWhileOpenElsewhere();
    void deleteRefusedWhileOpen();
    void enteringValidatesTheName();
};

// Checks password matching for sets created without a password, a configured default, stored
// passwords and the name rules, all on one registry connection.
void TestAccountSets::registryPasswords()
{
    Home h;
    AccountSetRegistry r(h.vars);
    r.open();
    // Created without a password: only the default one opens it.
    QVERIFY(r.passwordMatches(QStringLiteral("qzSale"), QStringLiteral("rx-h.mno")));
    // Leading and trailing spaces around the default password are ignored.
    QVERIFY(r.passwordMatches(QStringLiteral("qzSale"), QStringLiteral(" rx-h.mno ")));
    // An empty password is refused even though the set was registered with one; only the default
    // opens it.
    QVERIFY(!r.passwordMatches(QStringLiteral("qzSale"), QString()));
    QVERIFY(!r.passwordMatches(QStringLiteral("nosuch"), QStringLiteral("rx-h.mno")));
    // The default password is a setting; the built-in value applies only
    // while the key is absent.
    IniFile::writeValue(h.vars.SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("DefaultDBPwd"),
                        QStringLiteral("店长2026"));
    // Once DefaultDBPwd is written to the settings file, that value replaces the built-in default,
    // and the built-in one stops matching.
    QVERIFY(r.passwordMatches(QStringLiteral("qzSale"), QStringLiteral("店长2026")));
    QVERIFY(!r.passwordMatches(QStringLiteral("qzSale"), QStringLiteral("rx-h.mno")));
    // The key is set back to the built-in value, so the rest of the test and later prompts expect
    // the usual default again.
    IniFile ini(h.vars.SysSetPath());
    ini.writeString(QStringLiteral("SysSet"), QStringLiteral("DefaultDBPwd"), QStringLiteral("rx-h.mno"));
    ini.save();

    r.add(QStringLiteral("甲"), QStringLiteral("s3cret"), QStringLiteral("note"));
    // The raw column is read to see what the registry actually stores for the password.
    QSqlQuery q(r.database());
    QVERIFY(q.exec(QStringLiteral("SELECT DBPwd FROM MultiDBTable WHERE DBName='甲'")) && q.next());
    const QString stored = q.value(0).toString();
    // The SELECT is finished before setPassword writes through the same registry connection.
    q.finish();
    // The stored value must not contain the plain password.
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
    QVERIFY(r.passwordMatches(QStringLiteral("甲"), QStringLiteral("s3cret")));
    // Matching is case-sensitive, so upper case is refused.
    QVERIFY(!r.passwordMatches(QStringLiteral("甲"), QStringLiteral("S3CRET")));
    // A set with its own password no longer accepts the default one.
    QVERIFY(!r.passwordMatches(QStringLiteral("甲"), QStringLiteral("rx-h.mno")));
    // An empty new password is a password like any other.
    r.setPassword(QStringLiteral("甲"), QString());
    // After setPassword with an empty string, the empty string matches and the default no longer
    // does. This differs from a set registered without a password.
    QVERIFY(r.passwordMatches(QStringLiteral("甲"), QString()));
    QVERIFY(!r.passwordMatches(QStringLiteral("甲"), QStringLiteral("rx-h.mno")));

    // The refused names cover a parent path, both kinds of separator, "..", a leading dot and a
    // name of blanks only.
    for (const QString &bad : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                               QStringLiteral(".."), QStringLiteral(".hidden"), QStringLiteral("  ")})
        QVERIFY2(!IsValidAccountSetName(bad), qPrintable(bad));
    // Spaces and digits inside a name are allowed.
    QVERIFY(IsValidAccountSetName(QStringLiteral("分公司 2024")));
}

void TestAccountSets::createRefusals_data()
{
    // In every row, closes is false, so the dialog must stay open after each refusal.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    QTest::newRow("blank") << "  "
                           << "请输入账套名称！" << false;
    // The demo file name is refused with its own message. Plain "qzSale" below is refused only
    // because its file already exists.
    QTest::newRow("demo file name") << "qzSale.MDB"
                                    << "系统演示账套，不能建立，请重新输入。" << false;
    QTest::newRow("demo name exists") << "qzSale"
                                      << "该账套文件已存在，请重新输入。" << false;
    QTest::newRow("existing set") << "默认账套"
                                  << "该账套文件已存在，请重新输入。" << false;
    // A relative path is refused by the character rule before any file is made.
    QTest::newRow("path") << "../外面"
                          << "账套名称中不能含有以下字符：/ \\ : * ? \" < > |，也不能以“.”开头。" << false;
}

void TestAccountSets::createRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    Home h;
    // The prompter records each message's text and caption instead of showing it, and answers from
    // its queues.
    ScriptedPrompter prompter;
    AccountSetRegistry r(h.vars);
    r.open();
    TfrmAddDB dlg(r);
    dlg.show();
    auto *edtName = dlg.findChild<QLineEdit *>(QStringLiteral("edtName"));
    edtName->setText(name);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    // Exactly one message is expected, so the refusal stops at the first failed check.
    QCOMPARE(prompter.texts(), QStringList{message});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
    QCOMPARE(dlg.isVisible(), !closes);
    // The registry still holds only the two template sets, in the same order.
    QCOMPARE(h.registered(), (QStringList{QStringLiteral("默认账套"), QStringLiteral("qzSale")}));
    // "../外面" resolved from the data folder would land at the home root; no file may appear there.
    QVERIFY(!QFile::exists(h.vars.AppPath + QStringLiteral("外面.db")));
}

void TestAccountSets::createdSetIsACopyOfTheDemoSet()
{
    Home h;
    {
        RuntimeVars dv = h.vars;
        dv.CurDBName = QStringLiteral("qzSale");
        Tdm demo(dv);
        demo.ConnToAccess();
        demo.execCount(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('演示单位')"));
    }
    ScriptedPrompter prompter;
    TfrmSelectDB chooser(h.vars);
    QVERIFY(chooser.OpenRegistry());
    // The lambda drives the dialog that AddAccountSet opens and returns the dialog's result to it.
    DialogScope scope([](QDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("edtName"));
        typeText(name, QStringLiteral("新账套"));
        QTest::keyClick(name, Qt::Key_Return); // Enter moves on to the password
        // After Enter, focus is on the password field, so the typing goes there.
        typeText(d->focusWidget(), QStringLiteral("pw1"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        return d->result();
    });
    chooser.AddAccountSet();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("建立账套成功。")});
    // Three rows: the two template sets plus the new one.
    QCOMPARE(chooser.list()->model()->rowCount(), 3);
    QVERIFY(QFile::exists(h.file(QStringLiteral("新账套"))));
    AccountSetRegistry r(h.vars);
    r.open();
    QVERIFY(r.passwordMatches(QStringLiteral("新账套"), QStringLiteral("pw1")));
    RuntimeVars nv = h.vars;
    nv.CurDBName = QStringLiteral("新账套");
    Tdm created(nv);
    created.ConnToAccess();
    // Finding the marker row in the new set shows it was copied from the demo set, rows included.
    QCOMPARE(created.scalar(QStringLiteral("SELECT count(*) FROM ZlDW WHERE DWName='演示单位'")).toInt(), 1);
}

void TestAccountSets::createWithoutTemplateOnAFirstStart()
{
    // A first start on an empty home makes only 默认账套; there is no
    // demonstration set to copy, and a new set is made from the tables and
    // rows every new set gets.
    QTemporaryDir dir;
    RuntimeVars vars;
    vars.AppPath = dir.path() + QLatin1Char('/');
    // PrepareFirstStart on an empty home must succeed and must not create the demo set.
    QVERIFY(PrepareFirstStart(vars, QStringLiteral("默认账套")));
    QVERIFY(!AccountSetExists(vars, QStringLiteral("qzSale")));
    ScriptedPrompter prompter;
    TfrmSelectDB chooser(vars);
    QVERIFY(chooser.OpenRegistry());
    DialogScope scope([](QDialog *d) {
        // No password is entered; only the name is set before OK.
        d->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("另一个"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        return d->result();
    });
    chooser.AddAccountSet();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("建立账套成功。")});
    // Two rows: 默认账套 and the new set.
    QCOMPARE(chooser.list()->model()->rowCount(), 2);
    RuntimeVars nv = vars;
    nv.CurDBName = QStringLiteral("另一个");
    Tdm created(nv);
    created.ConnToAccess();
    // The new set has user rows but an empty SXCH, so it was built from the standard tables and
    // not copied.
    QVERIFY(countRows(created, QStringLiteral("ZlUserInfo")) > 0);
    QCOMPARE(countRows(created, QStringLiteral("SXCH")), 0);
    QVERIFY(!AccountSetExists(vars, QStringLiteral("qzSale")));
}

void TestAccountSets::enterChecks()
{
    Home h;
    ScriptedPrompter prompter;
    {
        TfrmSelectDB chooser(h.vars);
        QVERIFY(chooser.OpenRegistry());
        chooser.show();
        selectRow(chooser, QStringLiteral("qzSale"));
        QTest::mouseClick(chooser.findChild<QPushButton *>(QStringLiteral("btnLogin")), Qt::LeftButton);
        // A successful entry sets CanLogin and records the chosen name.
        QVERIFY(chooser.CanLogin);
        QCOMPARE(chooser.CurDBName, QStringLiteral("qzSale"));
    }
    // An empty registry.
    {
        AccountSetRegistry r(h.vars);
        r.open();
        // Removing both rows leaves an empty registry for the three commands below.
        r.remove(QStringLiteral("默认账套"));
        r.remove(QStringLiteral("qzSale"));
    }
    TfrmSelectDB chooser(h.vars);
    QVERIFY(chooser.OpenRegistry());
    chooser.EnterAccountSet();
    chooser.DeleteAccountSet();
    chooser.ChangePassword();
    // Each command gives its own empty-registry message, in the order of the calls.
    QCOMPARE(prompter.texts(),
             (QStringList{"当前没有账套信息，不能进入系统。", "当前没有账套信息。", "当前没有账套信息。"}));
    QVERIFY(!chooser.CanLogin);
    // The registry file missing: the chooser cannot open.
    QFile::remove(Tdm::registryFile(h.vars.AppPath));
    prompter.clear();
    TfrmSelectDB broken(h.vars);
    QVERIFY(!broken.OpenRegistry());
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.last().startsWith(QStringLiteral("账套管理文件不存在")));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
}

void TestAccountSets::deleteWithPasswords()
{
    Home h;
    ScriptedPrompter prompter;
    {
        AccountSetRegistry r(h.vars);
        r.open();
        // The registry row gets a file copied from qzSale, so deleting it has something to remove.
        r.add(QStringLiteral("乙"), QStringLiteral("pw"), QString());
    }
    QFile::copy(h.file(QStringLiteral("qzSale")), h.file(QStringLiteral("乙")));
    TfrmSelectDB chooser(h.vars);
    QVERIFY(chooser.OpenRegistry());

    // No: nothing asked further. Wrong password: refused, everything stays.
    selectRow(chooser, QStringLiteral("乙"));
    // Answers are used in order: No for the first call, Yes for the second. The only input goes to
    // the password prompt of the second call.
    prompter.answers << false << true;
    prompter.inputs << QStringLiteral("rx-h.mno");
    chooser.DeleteAccountSet();
    chooser.DeleteAccountSet();
    // The first call ends after the question; the second asks, prompts for the password and
    // refuses.
    QCOMPARE(prompter.texts(),
             (QStringList{"是否真的要删除当前选中的账套文件：[ 乙 ]", "是否真的要删除当前选中的账套文件：[ 乙 ]",
                          "输入账套密码:(默认为 rx-h.mno)", "您提供的账套密码不正确，不能删除。"}));
    QVERIFY(QFile::exists(h.file(QStringLiteral("乙"))));
    QVERIFY(h.registered().contains(QStringLiteral("乙")));

    // The right password removes file and row.
    prompter.clear();
    selectRow(chooser, QStringLiteral("乙"));
    prompter.answers << true;
    prompter.inputs << QStringLiteral("pw");
    chooser.DeleteAccountSet();
    QCOMPARE(prompter.last(), QStringLiteral("该账套已删除。"));
    QVERIFY(!QFile::exists(h.file(QStringLiteral("乙"))));
    QVERIFY(!h.registered().contains(QStringLiteral("乙")));

    // A set created without a password goes with the default one.
    prompter.clear();
    selectRow(chooser, QStringLiteral("qzSale"));
    prompter.answers << true;
    prompter.inputs << QStringLiteral("rx-h.mno");
    chooser.DeleteAccountSet();
    QCOMPARE(prompter.last(), QStringLiteral("该账套已删除。"));
    QCOMPARE(h.registered(), QStringList{QStringLiteral("默认账套")});

    // A listed set whose file is gone.
    prompter.clear();
    // The file is removed but its registry row stays, which is the case the next delete meets.
    QFile::remove(h.file(QStringLiteral("默认账套")));
    selectRow(chooser, QStringLiteral("默认账套"));
    chooser.DeleteAccountSet();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("当前选中的账套文件不存在，删除失败。")});
    // This failure uses a different caption than the password refusal.
    QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
}

void TestAccountSets::changePassword()
{
    Home h;
    ScriptedPrompter prompter;
    TfrmSelectDB chooser(h.vars);
    QVERIFY(chooser.OpenRegistry());
    selectRow(chooser, QStringLiteral("qzSale"));

    // Different new passwords are refused before the old one is looked at.
    prompter.inputs << QStringLiteral("wrong") << QStringLiteral("a") << QStringLiteral("b");
    chooser.ChangePassword();
    QCOMPARE(prompter.last(), QStringLiteral("两次输入的新密码不一致，请重新输入。"));
    // A wrong old password.
    prompter.inputs << QStringLiteral("wrong") << QStringLiteral("n1") << QStringLiteral("n1");
    chooser.ChangePassword();
    QCOMPARE(prompter.last(), QStringLiteral("输入的账套旧密码不正确，请重试。"));
    // The default password, then the new one.
    prompter.inputs << QStringLiteral("rx-h.mno") << QStringLiteral("n1") << QStringLiteral(" n1 ");
    chooser.ChangePassword();
    QCOMPARE(prompter.last(), QStringLiteral("该账套的新密码修改成功，请记住新密码。"));
    prompter.inputs << QStringLiteral("n1") << QString() << QString(); // cancel = empty new password
    chooser.ChangePassword();
    QCOMPARE(prompter.last(), QStringLiteral("该账套的新密码修改成功，请记住新密码。"));
    AccountSetRegistry r(h.vars);
    r.open();
    // The empty password now matches and the earlier one does not.
    QVERIFY(r.passwordMatches(QStringLiteral("qzSale"), QString()));
    QVERIFY(!r.passwordMatches(QStringLiteral("qzSale"), QStringLiteral("n1")));
    // The second recorded message, one of the first call's password prompts, carries this caption.
    QCOMPARE(prompter.messages[1].caption, QStringLiteral("账套密码"));
}

void TestAccountSets::networkModeOffersOnlyEntering()
{
    RuntimeVars v;
    // No home is built here; network mode only changes what the chooser shows and what the
    // commands do.
    v.AppPath = QDir::tempPath() + QLatin1Char('/');
    v.DBType = DBTypeNetwork;
    TfrmSelectDB chooser(v);
    chooser.show();
    QStringList visible;
    // Collects the text of every visible button; only the enter button may remain.
    for (auto *b : chooser.findChildren<QPushButton *>())
        if (b->isVisible())
            visible << b->text();
    QCOMPARE(visible, QStringList{QStringLiteral("登陆当前账套")});
    QCOMPARE(chooser.windowTitle(), QStringLiteral("账套文件管理"));

    // The maintenance commands only explain where to do it.
    ScriptedPrompter prompter;
    // A Tdm and host are enough, because in network mode the commands only show their hints.
    Tdm dm(v);
    FakeHost host(dm);
    RunBackupCommand(host);
    RunRestoreCommand(host);
    RunCompactCommand(host);
    // Each command shows one hint, in call order, with no file dialog before it.
    QCOMPARE(prompter.texts(), (QStringList{"提示：网络版请联系管理员在服务器端的帐套管理程序中备份帐套信息。",
                                            "提示：网络版请联系管理员在服务器端的帐套管理程序中恢复帐套信息。",
                                            "提示：网络版请在服务器端优化帐套信息。"}));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
}

void TestAccountSets::backup()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    FakeHost host(ts.dm());
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/备份1");

    // A name without extension gets ".db"; the connection is back afterwards.
    prompter.fileNames << target;
    RunBackupCommand(host);
    // The save dialog itself is recorded with empty text, followed by the success message.
    QCOMPARE(prompter.texts(), (QStringList{QString(), "已成功备份当前账套。"}));
    QCOMPARE(prompter.messages[0].caption, QStringLiteral("备份当前帐套"));
    QVERIFY(QFile::exists(target + QStringLiteral(".db")));
    // The connection must be open again and readable after the backup.
    QVERIFY(ts.dm().ADOCon().isOpen());
    QVERIFY(countRows(ts.dm(), QStringLiteral("ZlUserInfo")) >= 1);

    // An existing file is never overwritten.
    QFile f(out.path() + QStringLiteral("/old.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    prompter.clear();
    prompter.fileNames << out.path() + QStringLiteral("/old.db");
    RunBackupCommand(host);
    QCOMPARE(prompter.last(), QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep"));
    QVERIFY(ts.dm().ADOCon().isOpen());

    // Cancelled dialog: nothing happens.
    prompter.clear();
    // No name is queued, so the dialog is cancelled and it is the only message.
    RunBackupCommand(host);
    QCOMPARE(prompter.messages.size(), 1);
    // After the backup runs, the home is expected to hold a Backup folder.
    QVERIFY(QDir(ts.home() + QStringLiteral("Backup")).exists());
}

void TestAccountSets::restore()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    FakeHost host(ts.dm());
    QTemporaryDir out;
    const QString saved = out.path() + QStringLiteral("/saved.db");
    // The backup is taken before the extra row is added, so a successful restore must remove that
    // row.
    QVERIFY(BackupAccountSet(ts.dm(), saved));
    ts.dm().execCount(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('后来的')"));

    // A file that is not an account set leaves the current one as it was.
    const QString junk = out.path() + QStringLiteral("/junk.db");
    QFile j(junk);
    QVERIFY(j.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not an account set, so restore must refuse the file.
    j.write(QByteArray(4096, 'x'));
    j.close();
    // One name is queued for each of the three restore calls below.
    prompter.fileNames << junk << out.path() + QStringLiteral("/missing.db") << saved;
    RunRestoreCommand(host);
    QCOMPARE(prompter.last(), QStringLiteral("数据恢复失败：所选文件不是有效的账套文件。"));
    // The refused restore left the current data as it was.
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlDW WHERE DWName='后来的'")), 1);
    RunRestoreCommand(host);
    QCOMPARE(prompter.last(), QStringLiteral("源文件不存在。"));

    // The backup replaces the account set; the user is asked to restart, and
    // the restored data are checked at once.
    prompter.clear();
    RunRestoreCommand(host);
    // The last two messages are the restart request and the result of the consistency check.
    QCOMPARE(
        prompter.texts().mid(prompter.texts().size() - 2),
        QStringList({QStringLiteral("数据恢复成功，请重新启动本软件。"), QStringLiteral("数据一致，未发现差异。")}));
    QCOMPARE(prompter.messages[prompter.messages.size() - 2].caption, QStringLiteral("友情提示"));
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlDW WHERE DWName='后来的'")), 0);
    // No .restore work file may be left in the data folder.
    QVERIFY(QDir(ts.home() + QStringLiteral("data")).entryList({QStringLiteral("*.restore")}).isEmpty());
}

void TestAccountSets::compaction()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    FakeHost host(ts.dm());
    {
        // A single transaction commits all 3000 inserts together.
        DbTransaction t(ts.dm());
        for (int i = 0; i < 3000; ++i)
            ts.dm().execCount(
                QStringLiteral("INSERT INTO ZlDW (DWName) VALUES (:n)"),
                {{QStringLiteral(":n"), QStringLiteral("单位%1-%2").arg(i).arg(QString(60, QLatin1Char('x')))}});
        t.commit();
    }
    // Only i = 1 gives a name starting with "单位1-" ("单位10-…" does not), so 2999 rows are deleted.
    // This leaves free space for compaction to reclaim.
    ts.dm().execCount(QStringLiteral("DELETE FROM ZlDW WHERE DWName LIKE '单位%' AND DWName NOT LIKE '单位1-%'"));
    const int units = countRows(ts.dm(), QStringLiteral("ZlDW"));
    const int modules = countRows(ts.dm(), QStringLiteral("ZlUserModule"));
    const QString file = CurrentAccountSetFile(ts.dm().vars());
    // Everything committed is in the file itself (not partly in its log).
    ts.dm().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).finish();
    const qint64 before = QFileInfo(file).size();

    prompter.answers << true;
    RunCompactCommand(host);
    QCOMPARE(
        prompter.texts().mid(prompter.texts().size() - 2),
        QStringList({QStringLiteral("系统维护成功，请重新启动本软件。"), QStringLiteral("数据一致，未发现差异。")}));
    // The file must shrink while the row counts of both tables stay the same.
    QVERIFY(QFileInfo(file).size() < before);
    QVERIFY(ts.dm().ADOCon().isOpen());
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlDW")), units);
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlUserModule")), modules);
    QVERIFY(QDir(ts.home() + QStringLiteral("data")).entryList({QStringLiteral("*.compact")}).isEmpty());

    // A file that is not there: nothing to compact.
    QCOMPARE(CompressDB(ts.dm(), ts.home() + QStringLiteral("data/none.db")).text(), QStringLiteral("系统维护失败。"));
    // A stale work file from an interrupted run does not stop compaction.
    QFile stale(file + QStringLiteral(".compact"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QVERIFY(CompressDB(ts.dm(), file).ok());
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlDW")), units);
}

void TestAccountSets::maintenanceRefusedWhileOpenElsewhere()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    FakeHost host(ts.dm());
    QTemporaryDir out;
    const QString saved = out.path() + QStringLiteral("/saved.db");
    QVERIFY(BackupAccountSet(ts.dm(), saved));
    const QString file = CurrentAccountSetFile(ts.dm().vars());

    // A second program works on the set: its work must not be lost.
    std::unique_ptr<Tdm> other = ts.openAnother();
    other->execCount(QStringLiteral("INSERT INTO ZlDW (DWName) VALUES ('另一程序')"));
    prompter.fileNames << saved;
    RunRestoreCommand(host);
    // Restore is refused while the set is in use elsewhere, with the error caption.
    QCOMPARE(prompter.last(), QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。"));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
    prompter.clear();
    prompter.answers << true;
    RunCompactCommand(host);
    QCOMPARE(prompter.texts().last(), QStringLiteral("系统维护失败，可能数据文件已经被占用，请稍后再试。"));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
    // The other program's row survives and is visible from both connections.
    QCOMPARE(countRows(*other, QStringLiteral("ZlDW WHERE DWName='另一程序'")), 1);
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlDW WHERE DWName='另一程序'")), 1);
    QVERIFY(QDir(ts.home() + QStringLiteral("data"))
                .entryList({QStringLiteral("*.restore"), QStringLiteral("*.compact")})
                .isEmpty());
    // The refused step keeps this program's own hold on the set.
    QCOMPARE(HeldAccountSetLock(ts.dm())->mode(), AccountSetLock::Mode::Shared);

    // Once the other program has closed the set, both go through.
    other.reset();
    prompter.clear();
    prompter.answers << true;
    RunCompactCommand(host);
    QVERIFY(prompter.texts().contains(QStringLiteral("系统维护成功，请重新启动本软件。")));
    prompter.fileNames << saved;
    RunRestoreCommand(host);
    QVERIFY(prompter.texts().contains(QStringLiteral("数据恢复成功，请重新启动本软件。")));
    // The restored backup predates the other program's row, so the row is gone.
    QCOMPARE(countRows(ts.dm(), QStringLiteral("ZlDW WHERE DWName='另一程序'")), 0);
    QCOMPARE(HeldAccountSetLock(ts.dm())->mode(), AccountSetLock::Mode::Shared);
    // The file still counts as in use, because this program holds its shared lock again.
    QVERIFY(AccountSetLock::isInUse(file));
}

void TestAccountSets::deleteRefusedWhileOpen()
{
    Home h;
    ScriptedPrompter prompter;
    TfrmSelectDB chooser(h.vars);
    QVERIFY(chooser.OpenRegistry());
    {
        RuntimeVars v = h.vars;
        v.CurDBName = QStringLiteral("qzSale");
        // The open connection holds qzSale while the chooser tries to delete it.
        Tdm open(v);
        open.ConnToAccess();
        selectRow(chooser, QStringLiteral("qzSale"));
        prompter.answers << true;
        prompter.inputs << QStringLiteral("rx-h.mno");
        chooser.DeleteAccountSet();
        // The delete is refused, and both the file and the registry row stay.
        QCOMPARE(prompter.last(), QStringLiteral("删除账套失败，可能数据文件已经被占用，请稍后再试。"));
        QVERIFY(QFile::exists(h.file(QStringLiteral("qzSale"))));
        QVERIFY(h.registered().contains(QStringLiteral("qzSale")));
    }
    // Closed: deleting removes the file, its journal files and the lock file.
    QFile wal(h.file(QStringLiteral("qzSale")) + QStringLiteral("-wal"));
    QVERIFY(wal.open(QIODevice::WriteOnly));
    wal.close();
    selectRow(chooser, QStringLiteral("qzSale"));
    prompter.answers << true;
    prompter.inputs << QStringLiteral("rx-h.mno");
    chooser.DeleteAccountSet();
    QCOMPARE(prompter.last(), QStringLiteral("该账套已删除。"));
    // No file whose name starts with qzSale may remain in the data folder.
    QCOMPARE(QDir(h.vars.AppPath + QStringLiteral("data")).entryList({QStringLiteral("qzSale*")}), QStringList());
}

void TestAccountSets::enteringValidatesTheName()
{
    Home h;
    ScriptedPrompter prompter;
    {
        // A registry row written by another tool with a path in its name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reg"));
        db.setDatabaseName(Tdm::registryFile(h.vars.AppPath));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO MultiDBTable (DBName, DBData, DBNote) "
                                                  "VALUES ('../../etc/x', '', '')")));
        db.close();
        // The handle is dropped before removeDatabase, so the connection is no longer in use when
        // it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reg"));
    }
    TfrmSelectDB chooser(h.vars);
    QVERIFY(chooser.OpenRegistry());
    // The chooser still lists the row, so it can be selected.
    selectRow(chooser, QStringLiteral("../../etc/x"));
    chooser.EnterAccountSet();
    // Entering is refused by the name check, and CanLogin stays false.
    QVERIFY(!chooser.CanLogin);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("账套名称“../../etc/x”不能作为账套文件名，不能进入系统。")});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
}

void TestAccountSets::compactionNoRunsBackupInstead()
{
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    FakeHost host(ts.dm());
    prompter.answers << false; // 否: back up first
    RunCompactCommand(host);
    // Two messages: the question and the save dialog of the backup, which is cancelled because no
    // name is queued.
    QCOMPARE(prompter.messages.size(), 2);
    QCOMPARE(prompter.messages[1].kind, Prompter::Kind::SaveFile);
    QCOMPARE(prompter.messages[1].caption, QStringLiteral("备份当前帐套"));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestAccountSets)
#include "tst_accountsets.moc"
