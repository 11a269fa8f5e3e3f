// The settings dialog (company details, decimals, system parameters) and the
// server connection dialog with its trial connection.
#include <QtTest>

#include "scriptedprompter.h"
#include "guidriver.h"
#include "testdb.h"

#include "documents/ui/tfrmbasedataleftmanager.h"
#include "documents/ui/tfrmsxth.h"
#include "foundation/gbk.h"
#include "foundation/inifile.h"
#include "shell/serverconnection.h"
#include "shell/startup.h"
#include "shell/systemsettings.h"
#include "shell/ui/shellscreens.h"
#include "shell/ui/startupflow.h"
#include "shell/ui/tfrmmain.h"
#include "shell/ui/tfrmservercfg.h"
#include "shell/ui/tfrmsysset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>

namespace {
// Qt Test cases for two dialogs. The settings dialog TfrmSysSet stores company details in the
// ZlCompany table, decimal masks in the FloatSet section and system flags in the SysSet section of
// the settings file. The server dialog TfrmServerCfg keeps its connection values in the Servercfg
// section and can run a trial connection. Each test builds its own account set or IniHome
// temporary directory and installs a ScriptedPrompter that records the messages shown. It then
// drives widgets by object name through child<> and click. Results are checked against the
// recorded texts and captions, the values read back from the file with ini(), database rows and
// the RuntimeVars.
const QString kSysSet = QStringLiteral("SysSet");
// Section names as the tests read them: SysSet for system flags, FloatSet for decimal masks,
// Servercfg for connection values.
const QString kFloatSet = QStringLiteral("FloatSet");
const QString kServercfg = QStringLiteral("Servercfg");

QString ini(const RuntimeVars &v, const QString &section, const QString &key,
            const QString &def = QStringLiteral("<none>"))
{
    return IniFile(v.SysSetPath()).readString(section, key, def);
}

// Finds the line edit by object name and sets it directly. QLineEdit::setText emits textChanged
// but not textEdited, and it does not move the focus.
void setText(QWidget *dlg, const char *box, const QString &text)
{
    child<QLineEdit>(dlg, box)->setText(text);
}

// A home with only a SysSet.ini (for the server dialog).
struct IniHome {
    // Declared before vars so it is constructed first, since the constructor reads dir.path().
    // QTemporaryDir removes the directory on destruction, so every IniHome starts empty.
    QTemporaryDir dir;
    RuntimeVars vars;
    IniHome()
    {
        // The trailing slash matters because paths are built by plain concatenation, for example
        // AppPath + "Backup" in systemPageAutoBackupFolder.
        vars.AppPath = dir.path() + QLatin1Char('/');
        vars.CurDBName = QStringLiteral("默认账套");
    }
    // Each call writes one key straight to the file through the static writeValue, so values are
    // on disk before any dialog reads them.
    void write(const QString &section, const QString &key, const QString &value)
    {
        IniFile::writeValue(vars.SysSetPath(), section, key, value);
    }
};

// Empty when the variable is unset; serverTest skips before using it unless
// testdb::serverAvailable() is true.
QString pgPort()
{
    return qEnvironmentVariable("KUCUN_PG_PORT");
}
} // namespace

// Qt Test runs each private slot as a test function, and a slot named X_data supplies the rows for
// X.
class TestSysSet : public QObject {
    Q_OBJECT
private slots:
    // companyPage fetches a bool "network" column from these rows, so it runs once for each engine
    // row.
    void companyPage_data() { testdb::addEngines(); }
    void companyPage();
    void savingOnePageSavesOnlyThatPage();
    void maskDecimals_data();
    void maskDecimals();
    void decimalsReachOpenScreens();
    void systemPage();
    void systemPageAutoBackupFolder();
    void multipleAccountSetsAtNextStart();

    void serverDialogFirstOpen();
    void serverDialogLookupChoice();
    void serverDialogChecks_data();
    void serverDialogChecks();
    void serverTest_data();
    void serverTest();
    void serverDialogFromMenuAndStart();
};

void TestSysSet::companyPage()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // Emptying the table makes the first successful save take the insert path; the second save
    // then has to update that row.
    dm.exec(QStringLiteral("DELETE FROM ZlCompany"));
    ScriptedPrompter prompter;
    TfrmSysSet dlg(dm);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("系统设置"));
    // The dialog opens on the company page.
    QCOMPARE(dlg.pages()->currentIndex(), int(TfrmSysSet::PageCompany));
    QCOMPARE(child<QLineEdit>(&dlg, "edtName")->text(), QString());

    // An empty name is refused, with the focus on it.
    dlg.show();
    // The window has to be shown and exposed before QApplication::focusWidget can be checked later
    // on.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // A name of spaces only is refused like an empty one.
    setText(&dlg, "edtName", QStringLiteral("   "));
    setText(&dlg, "edtAddr", QStringLiteral("北京路1号"));
    // Focus is moved away first, so the check below shows that the dialog itself puts the focus
    // back on the name box.
    child<QLineEdit>(&dlg, "edtAddr")->setFocus();
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{CompanyNameEmptyText});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dlg, "edtName"));
    // The refused save inserts no row.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT count(*) FROM ZlCompany")).toInt(), 0);

    // An empty table gets a row; the fields are trimmed; the runtime values follow.
    prompter.clear();
    // The note contains a single quote, so the test also checks that such text reaches the
    // database unchanged.
    const QList<QPair<const char *, QString>> fields{
        {"edtName", QStringLiteral(" 恒达电子 ")},
        {"edtAddr", QStringLiteral("北京路1号")},
        {"edtMan", QStringLiteral("王经理")},
        {"edtPhone", QStringLiteral("020-1234")},
        {"edtFax", QStringLiteral("020-5678")},
        {"edtEmail", QStringLiteral("a@b.cn")},
        {"edtYB", QStringLiteral("510000")},
        {"edtURL", QStringLiteral("www.hd.cn")},
        {"edtNote", QStringLiteral("电子元件 ' 批发")},
    };
    for (const auto &f : fields)
        setText(&dlg, f.first, f.second);
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存成功。")});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));
    auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCompany"));
    QCOMPARE(rows.size(), 1);
    // The spaces around " 恒达电子 " are trimmed before storing.
    QCOMPARE(rows[0].value(QStringLiteral("companyname")).toString(), QStringLiteral("恒达电子"));
    QCOMPARE(rows[0].value(QStringLiteral("companynote")).toString(), QStringLiteral("电子元件 ' 批发"));
    QCOMPARE(rows[0].value(QStringLiteral("companyyb")).toString(), QStringLiteral("510000"));
    // After a successful save the runtime values match the stored row.
    QCOMPARE(dm.vars().CompanyName, QStringLiteral("恒达电子"));
    QCOMPARE(dm.vars().CompanyFax, QStringLiteral("020-5678"));
    QCOMPARE(dm.vars().CompanyEmail, QStringLiteral("a@b.cn"));

    // A second save updates the one row; a fresh dialog reads it back.
    setText(&dlg, "edtPhone", QStringLiteral("020-9999"));
    click(&dlg, "btnSave");
    // Still one row, so the second save updated the existing row instead of adding one.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT count(*) FROM ZlCompany")).toInt(), 1);
    // A new dialog on the same dm reads its fields back from the table.
    TfrmSysSet again(dm);
    QCOMPARE(child<QLineEdit>(&again, "edtPhone")->text(), QStringLiteral("020-9999"));
    QCOMPARE(child<QLineEdit>(&again, "edtURL")->text(), QStringLiteral("www.hd.cn"));

    // A database failure is reported and leaves the runtime values.
    dm.exec(QStringLiteral("DROP TABLE ZlCompany"));
    prompter.clear();
    setText(&dlg, "edtName", QStringLiteral("别的名字"));
    click(&dlg, "btnSave");
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.last().startsWith(QStringLiteral("保存失败，错误信息：")));
    QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
    // The runtime name keeps the last successfully saved value and not the name just typed.
    QCOMPARE(dm.vars().CompanyName, QStringLiteral("恒达电子"));
}

void TestSysSet::savingOnePageSavesOnlyThatPage()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const RuntimeVars &v = dm.vars();
    ScriptedPrompter prompter;
    TfrmSysSet dlg(dm);
    // Kept so the final check can show that the name really changed.
    const QString before = dm.scalar(QStringLiteral("SELECT CompanyName FROM ZlCompany")).toString();

    // Change the decimals, turn to the company page and save there: only
    // the company details are stored.
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageFloat);
    // In these tests a combo index n means n decimals: index 3 of cbbCountSet is saved below as
    // "0.000".
    child<QComboBox>(&dlg, "cbbPriceSet")->setCurrentIndex(5);
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageCompany);
    setText(&dlg, "edtName", QStringLiteral("新公司"));
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存成功。")});
    // FloatSet keeps its "0.00" mask (2 decimals), both in the file and in the runtime value.
    QCOMPARE(ini(v, kFloatSet, QStringLiteral("PriceSet")), QStringLiteral("0.00"));
    QCOMPARE(v.PriceSet, QStringLiteral("0.00"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT CompanyName FROM ZlCompany")).toString(), QStringLiteral("新公司"));

    // Turning back reloads the page from the file: the unsaved 5 is gone.
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageFloat);
    // The unsaved index 5 is dropped and the stored mask shows as "2".
    QCOMPARE(child<QComboBox>(&dlg, "cbbPriceSet")->currentText(), QStringLiteral("2"));

    // The decimals page writes only FloatSet; the company stays.
    child<QComboBox>(&dlg, "cbbCountSet")->setCurrentIndex(3);
    // Typed while the decimals page is current, so this saving does not write it.
    child<QLineEdit>(&dlg, "edtName")->setText(QStringLiteral("不会保存"));
    // Read before the save to show that the SysSet section is untouched.
    const QString sysBefore = ini(v, kSysSet, QStringLiteral("FontSize"));
    prompter.clear();
    click(&dlg, "btnSave");
    // The decimals page confirms without the full stop that the company page uses; the texts are
    // compared exactly.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(ini(v, kFloatSet, QStringLiteral("CountSet")), QStringLiteral("0.000"));
    QCOMPARE(ini(v, kFloatSet, QStringLiteral("PriceSet")), QStringLiteral("0.00"));
    QCOMPARE(ini(v, kSysSet, QStringLiteral("FontSize")), sysBefore);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT CompanyName FROM ZlCompany")).toString(), QStringLiteral("新公司"));
    QVERIFY(before != QStringLiteral("新公司"));
}

void TestSysSet::maskDecimals_data()
{
    // Rows map a stored PriceSet mask to the number of decimals the combo shows; "0." and "0" both
    // give 0, and an absent key gives the default 2.
    QTest::addColumn<QString>("mask"); // "<none>": key absent
    QTest::addColumn<QString>("shown");
    QTest::newRow("four") << "0.0000"
                          << "4";
    QTest::newRow("none after the dot") << "0."
                                        << "0";
    QTest::newRow("absent key") << "<none>"
                                << "2";
    QTest::newRow("eight") << "0.00000000"
                           << "8";
    QTest::newRow("no dot") << "0"
                            << "0";
}

void TestSysSet::maskDecimals()
{
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    TestAccountSet ts(false);
    IniFile f(ts.dm().vars().SysSetPath());
    f.writeString(kFloatSet, QStringLiteral("PriceSet"), mask);
    f.save();
    // writeString cannot delete a key, so for the absent case the saved file is rewritten with the
    // PriceSet line cut out by a regular expression that expects a '\n' line end.
    if (mask == QLatin1String("<none>")) {
        // Rewrite the file without the key.
        QFile file(ts.dm().vars().SysSetPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.remove(QRegularExpression(QStringLiteral("PriceSet=[^\\n]*\\n")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
    }
    ScriptedPrompter prompter;
    TfrmSysSet dlg(ts.dm());
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageFloat);
    QCOMPARE(child<QComboBox>(&dlg, "cbbPriceSet")->currentText(), shown);
    // Saving writes the number of decimals back as a mask.
    click(&dlg, "btnSave");
    // Round trip: the mask written back has as many decimals as were shown. For "0.0000" the combo
    // shows 4, and the saved mask then gives MaskDecimals 4. The runtime PriceSet equals
    // DecimalsMask of that count.
    QCOMPARE(MaskDecimals(ini(ts.dm().vars(), kFloatSet, QStringLiteral("PriceSet"))), shown.toInt());
    QCOMPARE(ts.dm().vars().PriceSet, DecimalsMask(shown.toInt()));
}

void TestSysSet::decimalsReachOpenScreens()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    // One bill with money 1234.5678 is inserted. The date, bool and money values go through the
    // dialect so each engine gets its own format.
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH, BillMoney, BillQty) "
                           "VALUES ('RK.20260310-00001', 2, :d, 1, :b, :m, :q)"),
            {{QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 10))},
             {QStringLiteral(":b"), d.boolValue(false)},
             {QStringLiteral(":m"), d.moneyValue(Money::fromString(QStringLiteral("1234.5678")))},
             {QStringLiteral(":q"), d.moneyValue(Money::fromString(QStringLiteral("3")))}});
    ScriptedPrompter prompter;
    // Fixes the date the list screen treats as today; with it the bill dated 10 March is the one
    // record the list shows.
    TfrmBaseDataLeftManager::TodayScope today(QDate(2026, 3, 15));
    TfrmSXTH list(dm, nullptr);
    TGridDataSet *ds = list.dataSet();
    QCOMPARE(ds->recordCount(), 1);
    const int money = ds->columnOfField(QStringLiteral("BillMoney"));
    // With the default money mask of 2 decimals, 1234.5678 shows as 1234.57.
    QCOMPARE(ds->displayText(0, money), QStringLiteral("1234.57"));

    // Saved in the dialog while the list is open: its next refresh shows it.
    TfrmSysSet dlg(dm);
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageFloat);
    // Index 3 gives 3 decimals. After the save, the list's refresh shows 1234.568 without
    // reopening it.
    child<QComboBox>(&dlg, "cbbMoneySet")->setCurrentIndex(3);
    click(&dlg, "btnSave");
    list.RefreshRecord();
    QCOMPARE(ds->displayText(0, money), QStringLiteral("1234.568"));
    // Index 0 gives no decimals, so 1234.5678 rounds to 1235.
    child<QComboBox>(&dlg, "cbbMoneySet")->setCurrentIndex(0);
    click(&dlg, "btnSave");
    list.RefreshRecord();
    QCOMPARE(ds->displayText(0, money), QStringLiteral("1235"));
}

void TestSysSet::systemPage()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    RuntimeVars &v = dm.vars();
    // Values the dialog must keep although it does not show their boxes.
    IniFile f(v.SysSetPath());
    f.writeString(kSysSet, QStringLiteral("ShowBlue"), QStringLiteral("1"));
    f.writeString(kSysSet, QStringLiteral("ShowGreen"), QStringLiteral("0"));
    f.writeString(kSysSet, QStringLiteral("OutPrice"), QStringLiteral("0"));
    f.writeString(kSysSet, QStringLiteral("FontSize"), QStringLiteral("12"));
    f.writeString(kSysSet, QStringLiteral("IME"), QStringLiteral("fcitx5"));
    f.save();
    ScriptedPrompter prompter;
    TfrmSysSet dlg(dm);
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageSystem);
    // The colour boxes are hidden, yet they still load ShowBlue=1 as checked so that the save can
    // write it back.
    QVERIFY(child<QCheckBox>(&dlg, "btnHiColor")->isHidden());
    QVERIFY(child<QCheckBox>(&dlg, "btnLowColor")->isHidden());
    QVERIFY(child<QCheckBox>(&dlg, "btnHiColor")->isChecked());
    QVERIFY(!child<QCheckBox>(&dlg, "btnOutPrice")->isChecked());
    QVERIFY(child<QCheckBox>(&dlg, "btnSpAutoCode")->isChecked()); // default 1
    QCOMPARE(child<QComboBox>(&dlg, "cbbFontSize")->currentText(), QStringLiteral("12"));
    QCOMPARE(child<QComboBox>(&dlg, "cbbIME")->currentText(), QStringLiteral("fcitx5"));

    // Every key is written: check boxes as 1/0, a font size that is no
    // number as 8; the runtime values follow at once.
    child<QCheckBox>(&dlg, "btnOutTip")->setChecked(true);
    child<QCheckBox>(&dlg, "btnSaveAndSh")->setChecked(true);
    child<QCheckBox>(&dlg, "btnSpAutoCode")->setChecked(false);
    // Text that is not a number, checked below to be saved as 8.
    child<QComboBox>(&dlg, "cbbFontSize")->setCurrentText(QStringLiteral("大号"));
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存成功")});
    // Every key of the page is written, including the hidden ShowBlue and ShowGreen. Keys never
    // put in the file are saved with their defaults, for example AutoCusCode as 1.
    const QList<QPair<QString, QString>> expected{
        {"OutIfTip", "1"},    {"NotOutStock", "0"},   {"IfLogin", "0"},    {"AutoBackup", "0"},
        {"ShowZero", "0"},    {"ShowBlue", "1"},      {"ShowGreen", "0"},  {"FontSize", "8"},
        {"IfCosPrice", "0"},  {"OutPrice", "0"},      {"AutoSpCode", "0"}, {"AutoCusCode", "1"},
        {"AutoEmpCode", "1"}, {"SavedPopPrint", "0"}, {"SaveAndSh", "1"},  {"IME", "fcitx5"},
    };
    // On failure QVERIFY2 prints the key together with the value actually found in the file.
    for (const auto &e : expected)
        QVERIFY2(ini(v, kSysSet, e.first) == e.second,
                 qPrintable(e.first + QLatin1Char('=') + ini(v, kSysSet, e.first)));
    QVERIFY(v.OutIfTip);
    QVERIFY(v.SaveAndSh);
    QVERIFY(!v.AutoSpCode);
    QVERIFY(v.ShowBlue);
    QCOMPARE(v.FontSize, 8);
    // After saving, the combo shows the corrected size of 8 rather than the text typed.
    QCOMPARE(child<QComboBox>(&dlg, "cbbFontSize")->currentText(), QStringLiteral("8"));
    // Surrounding spaces are trimmed; 7 and 500 are not accepted and fall back to 8.
    QCOMPARE(FontSizeFromText(QStringLiteral(" 22 ")), 22);
    QCOMPARE(FontSizeFromText(QStringLiteral("7")), 8);
    QCOMPARE(FontSizeFromText(QStringLiteral("500")), 8);
    // The file stays readable by its owner only.
    QCOMPARE(QFile(v.SysSetPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
}

// "启用多账套" shows and writes MultiDB (929 on, 326 off); the running
// program keeps its value, the next start reads the new one, and the
// message says so.
void TestSysSet::multipleAccountSetsAtNextStart()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    RuntimeVars &v = dm.vars();
    // Written before the dialog opens, so the box starts checked.
    IniFile::writeValue(v.SysSetPath(), kSysSet, QStringLiteral("MultiDB"), QStringLiteral("929"));
    ScriptedPrompter prompter;
    TfrmSysSet dlg(dm);
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageSystem);
    auto *multi = child<QCheckBox>(&dlg, "btnMultiDB");
    QCOMPARE(multi->text(), QStringLiteral("启用多账套"));
    QVERIFY(multi->isChecked());
    QVERIFY(multi->isEnabled());
    QCOMPARE(child<QLabel>(&dlg, "lblMultiDB")->text(), QStringLiteral("（下次启动软件时生效）"));

    // Kept to show that the save leaves the running program's MultiDB value unchanged.
    const int running = v.MultiDB;
    multi->setChecked(false);
    click(&dlg, "btnSave");
    QCOMPARE(ini(v, kSysSet, QStringLiteral("MultiDB")), QStringLiteral("326"));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存成功。") + MultiDBNextStartText});
    QCOMPARE(v.MultiDB, running);
    // ReadStartupSettings reads the file again from AppPath, so it already sees the new off value
    // that the running vars do not.
    QVERIFY(!ReadStartupSettings(v.AppPath).showChooser());

    // Saved again unchanged: the plain message.
    prompter.clear();
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存成功")});

    // Turning to the page again reads the file.
    IniFile::writeValue(v.SysSetPath(), kSysSet, QStringLiteral("MultiDB"), QStringLiteral("929"));
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageCompany);
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageSystem);
    QVERIFY(multi->isChecked());
    QVERIFY(ReadStartupSettings(v.AppPath).showChooser());
}

void TestSysSet::systemPageAutoBackupFolder()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    RuntimeVars &v = dm.vars();
    // Starts with an empty backup folder so the default fill can be seen.
    IniFile::writeValue(v.SysSetPath(), kSysSet, QStringLiteral("AutoDir"), QString());
    ScriptedPrompter prompter;
    TfrmSysSet dlg(dm);
    dlg.pages()->setCurrentIndex(TfrmSysSet::PageSystem);
    auto *dir = child<QLineEdit>(&dlg, "edtAutoDir");
    auto *tick = child<QCheckBox>(&dlg, "btnAutoBackup");
    // The folder box only takes values from ticking or from the "..." chooser; it stays disabled
    // while the tick is off.
    QVERIFY(dir->isReadOnly());
    QVERIFY(!dir->isEnabled());
    QCOMPARE(dir->text(), QString());

    // Saving with an empty folder writes it empty.
    click(&dlg, "btnSave");
    QCOMPARE(ini(v, kSysSet, QStringLiteral("AutoDir")), QString());
    QCOMPARE(v.AutoDir, QString());

    // Ticking fills an empty folder with the default and enables it.
    tick->setChecked(true);
    QVERIFY(dir->isEnabled());
    // The default is the program folder plus "Backup"; AppPath already ends with a separator.
    QCOMPARE(dir->text(), v.AppPath + QStringLiteral("Backup"));
    tick->setChecked(false);
    QVERIFY(!dir->isEnabled());
    tick->setChecked(true);

    // "..." replaces the field with a chosen folder; a cancelled one keeps it.
    prompter.fileNames << QStringLiteral("  /srv/备份  ") << QString();
    click(&dlg, "btnAutoDir");
    // The chooser's caption is recorded like a message.
    QCOMPARE(prompter.messages.last().caption, QStringLiteral("自动备份目录选择"));
    // The chosen folder is trimmed before it replaces the field.
    QCOMPARE(dir->text(), QStringLiteral("/srv/备份"));
    click(&dlg, "btnAutoDir");
    QCOMPARE(dir->text(), QStringLiteral("/srv/备份"));
    click(&dlg, "btnSave");
    QCOMPARE(ini(v, kSysSet, QStringLiteral("AutoDir")), QStringLiteral("/srv/备份"));
    QCOMPARE(ini(v, kSysSet, QStringLiteral("AutoBackup")), QStringLiteral("1"));
    QVERIFY(v.AutoBackup);
    QCOMPARE(v.AutoDir, QStringLiteral("/srv/备份"));
}

void TestSysSet::serverDialogFirstOpen()
{
    // No Servercfg keys exist, so every box shows the dialog's defaults.
    IniHome h;
    ScriptedPrompter prompter;
    TfrmServerCfg dlg(h.vars);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("服务器配置程序"));
    QVERIFY(child<QRadioButton>(&dlg, "btnLan")->isChecked());
    QCOMPARE(child<QLineEdit>(&dlg, "edtIP")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(child<QLineEdit>(&dlg, "edtPort")->text(), QStringLiteral("9296"));
    QCOMPARE(child<QLineEdit>(&dlg, "edtName")->text(), QStringLiteral("sa"));
    // No password is built in.
    QCOMPARE(child<QLineEdit>(&dlg, "edtPwd")->text(), QString());
    QCOMPARE(child<QLineEdit>(&dlg, "edtPwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLineEdit>(&dlg, "edtWanPSW")->echoMode(), QLineEdit::Password);
    // The short window; 更多 shows the last three boxes and hides them again.
    QVERIFY(!dlg.isLong());
    click(&dlg, "btnMore");
    QVERIFY(dlg.isLong());
    click(&dlg, "btnMore");
    QVERIFY(!dlg.isLong());

    // Saving writes what was shown.
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{ServerSavedText});
    QCOMPARE(prompter.lastCaption(), QStringLiteral("友情提示"));
    // A successful save accepts the dialog.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("LinkFlag")), QStringLiteral("1"));
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("ServerIP")), QStringLiteral("127.0.0.1"));
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("ServerPort")), QStringLiteral("9296"));
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("LoginNetName")), QStringLiteral("sa"));
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("PWD")), QString());
    // The lookup user is not written at all when the fixed-address choice is saved.
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("WanUser")), QStringLiteral("<none>"));
}

void TestSysSet::serverDialogLookupChoice()
{
    IniHome h;
    // LinkFlag 2 selects the lookup choice and 1 the fixed address, as the radio checks in these
    // tests show.
    h.write(kServercfg, QStringLiteral("LinkFlag"), QStringLiteral("2"));
    h.write(kServercfg, QStringLiteral("WanUser"), QStringLiteral("shop1"));
    // WanPsw is stored as Base64 and decoded for display; PWD is stored as plain text.
    h.write(kServercfg, QStringLiteral("WanPsw"), Base64Encode(QStringLiteral("密码1")));
    h.write(kServercfg, QStringLiteral("ServerIP"), QStringLiteral("10.0.0.9"));
    h.write(kServercfg, QStringLiteral("PWD"), QStringLiteral("s3cret"));
    ScriptedPrompter prompter;
    TfrmServerCfg dlg(h.vars);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(child<QRadioButton>(&dlg, "btnWan")->isChecked());
    QCOMPARE(child<QLineEdit>(&dlg, "edtWanUser")->text(), QStringLiteral("shop1"));
    QCOMPARE(child<QLineEdit>(&dlg, "edtWanPSW")->text(), QStringLiteral("密码1"));
    QCOMPARE(child<QLineEdit>(&dlg, "edtPwd")->text(), QStringLiteral("s3cret"));
    QVERIFY(child<QLineEdit>(&dlg, "edtWanUser")->isVisible());
    // Only the boxes of the selected choice are visible.
    QVERIFY(!child<QLineEdit>(&dlg, "edtIP")->isVisible());
    // The fixed address box is not filled with the lookup choice.
    QCOMPARE(child<QLineEdit>(&dlg, "edtIP")->text(), QString());

    // Switching the radio buttons swaps which group of boxes is visible.
    child<QRadioButton>(&dlg, "btnLan")->setChecked(true);
    QVERIFY(child<QLineEdit>(&dlg, "edtIP")->isVisible());
    QVERIFY(!child<QLineEdit>(&dlg, "edtWanUser")->isVisible());
    child<QRadioButton>(&dlg, "btnWan")->setChecked(true);

    // Saving the lookup choice: Base64 of the trimmed password; empty
    // port and user are allowed here.
    setText(&dlg, "edtWanPSW", QStringLiteral(" 新密码 "));
    setText(&dlg, "edtPort", QString());
    setText(&dlg, "edtName", QString());
    click(&dlg, "btnSave");
    QCOMPARE(prompter.texts(), QStringList{ServerSavedText});
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("LinkFlag")), QStringLiteral("2"));
    QCOMPARE(Base64Decode(ini(h.vars, kServercfg, QStringLiteral("WanPsw"))), QStringLiteral("新密码"));
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("ServerPort")), QString());
    // Saving the lookup choice does not overwrite the stored address with the empty fixed address
    // box.
    QCOMPARE(ini(h.vars, kServercfg, QStringLiteral("ServerIP")), QStringLiteral("10.0.0.9"));
}

void TestSysSet::serverDialogChecks_data()
{
    // Each row selects one choice, empties one of its required boxes and names the warning
    // expected.
    QTest::addColumn<bool>("wan");
    QTest::addColumn<QString>("box"); // emptied
    QTest::addColumn<QString>("message");
    QTest::newRow("address") << false << "edtIP"
                             << "服务器名或IP地址不能为空。";
    QTest::newRow("port") << false << "edtPort"
                          << "请输入服务器端口号。";
    QTest::newRow("user") << false << "edtName"
                          << "数据库用户名不能为空。默认为：sa";
    QTest::newRow("lookup user") << true << "edtWanUser"
                                 << "请输入禾序IP精灵的用户名。";
    QTest::newRow("lookup password") << true << "edtWanPSW"
                                     << "请输入禾序IP精灵的验证密码。";
}

void TestSysSet::serverDialogChecks()
{
    QFETCH(bool, wan);
    QFETCH(QString, box);
    QFETCH(QString, message);
    IniHome h;
    // Gives the file content, so that the byte comparison at the end proves nothing was written.
    h.write(kServercfg, QStringLiteral("PWD"), QStringLiteral("keep"));
    ScriptedPrompter prompter;
    TfrmServerCfg dlg(h.vars);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    child<QRadioButton>(&dlg, wan ? "btnWan" : "btnLan")->setChecked(true);
    // The lookup boxes are filled first so that, in lookup rows, only the emptied box can fail.
    setText(&dlg, "edtWanUser", QStringLiteral("u"));
    setText(&dlg, "edtWanPSW", QStringLiteral("p"));
    // Three spaces count as empty.
    child<QLineEdit>(&dlg, qPrintable(box))->setText(QStringLiteral("   "));
    // A snapshot of the file's bytes before either button is pressed.
    const QByteArray before = [&] {
        QFile f(h.vars.SysSetPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Both 保存 and 测试连接 check the boxes first.
    for (const char *button : {"btnSave", "btnTest"}) {
        prompter.clear();
        click(&dlg, button);
        QCOMPARE(prompter.texts(), QStringList{message});
        QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
        // After each warning the focus is on the box that failed.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dlg, qPrintable(box)));
    }
    QFile f(h.vars.SysSetPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // A refused save does not accept the dialog.
    QVERIFY(dlg.result() != QDialog::Accepted);
}

void TestSysSet::serverTest_data()
{
    // Each row sets the port, password and account set, then gives the expected reason code and
    // the start of the message shown.
    QTest::addColumn<QString>("port");     // "pg": the test server, "closed": a port nobody listens on
    QTest::addColumn<QString>("password"); // "good": the server's
    QTest::addColumn<QString>("database"); // "set": an existing account set
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("start");
    using R = ServerTestResult;
    QTest::newRow("reachable") << "pg"
                               << "good"
                               << "set" << int(R::Ok) << "连接测试成功";
    QTest::newRow("unreachable") << "closed"
                                 << "good"
                                 << "set" << int(R::Unreachable) << "连接测试失败：无法连接到服务器";
    QTest::newRow("login refused") << "pg"
                                   << "wrong-pass"
                                   << "set" << int(R::LoginRefused) << "连接测试失败：服务器 127.0.0.1";
    QTest::newRow("database missing") << "pg"
                                      << "good"
                                      << "没有这个账套" << int(R::DatabaseMissing) << "连接测试失败：服务器 127.0.0.1";
}

void TestSysSet::serverTest()
{
    QFETCH(QString, port);
    QFETCH(QString, password);
    QFETCH(QString, database);
    QFETCH(int, result);
    QFETCH(QString, start);
    if (!testdb::serverAvailable())
        QSKIP("PostgreSQL server not configured (KUCUN_PG_PORT)");
    TestAccountSet ts(true);
    TESTDB_REQUIRE(ts);
    const QString goodPassword = qEnvironmentVariable("KUCUN_PG_PASSWORD");

    // A local port is bound and then released when probe leaves the block, which gives a port that
    // was free a moment ago for the unreachable row.
    QString closedPort;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = QString::number(probe.serverPort());
    }
    IniHome h;
    // "set" uses the test's real account set name; any other value is used as a name that does not
    // exist.
    h.vars.CurDBName = database == QLatin1String("set") ? ts.name() : database;
    h.write(kServercfg, QStringLiteral("ServerIP"), qEnvironmentVariable("KUCUN_PG_HOST", QStringLiteral("127.0.0.1")));
    h.write(kServercfg, QStringLiteral("ServerPort"), port == QLatin1String("pg") ? pgPort() : closedPort);
    h.write(kServercfg, QStringLiteral("LoginNetName"), qEnvironmentVariable("KUCUN_PG_USER", QStringLiteral("sa")));
    // Kept so the message can be checked not to contain the password that was typed.
    const QString typed = password == QLatin1String("good") ? goodPassword : password;
    h.write(kServercfg, QStringLiteral("PWD"), typed);
    const QByteArray before = [&] {
        QFile f(h.vars.SysSetPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    ScriptedPrompter prompter;
    TfrmServerCfg dlg(h.vars);
    // The trial connection is run without showing the dialog; it reads the values the dialog
    // loaded from the file.
    click(&dlg, "btnTest");
    QCOMPARE(prompter.messages.size(), 1);
    const QString text = prompter.last();
    QVERIFY2(text.startsWith(start), qPrintable(text));
    // Success is shown as a tip, and every failure as a warning.
    QCOMPARE(prompter.messages[0].kind,
             result == int(ServerTestResult::Ok) ? Prompter::Kind::Tip : Prompter::Kind::Warning);
    ServerTestResult why = ServerTestResult::Ok;
    // The connection test is called directly with values loaded from the same file, to check the
    // reason code that the dialog only shows as text.
    const Outcome o = TestServerConnection(LoadServerDialogValues(h.vars), QString(), h.vars.CurDBName, 5, &why);
    QCOMPARE(int(why), result);
    QCOMPARE(o.ok(), result == int(ServerTestResult::Ok));
    if (result == int(ServerTestResult::LoginRefused))
        QVERIFY(text.contains(QStringLiteral("拒绝了数据库用户")));
    if (result == int(ServerTestResult::DatabaseMissing))
        QVERIFY(text.contains(QStringLiteral("没有账套数据库“没有这个账套”")));
    // The password is in no message, and nothing was saved.
    QVERIFY(!text.contains(typed));
    QFile f(h.vars.SysSetPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestSysSet::serverDialogFromMenuAndStart()
{
    // From the menu in network mode (the local mode's warning is tested with
    // the main window).
    TestAccountSet ts(false);
    ScriptedPrompter prompter;
    // The main window looks up its screens in this registry, so the shell's account screens are
    // registered before it is built.
    ScreenRegistry screens;
    RegisterShellAccountScreens(screens);
    ts.dm().vars().FirstRun = true;
    ts.dm().vars().DBType = DBTypeNetwork;
    TfrmMain w(ts.dm(), screens);
    // Records the object names of dialogs as they open; it must exist before the menu items are
    // triggered.
    DialogScript script;
    w.menuItem(QStringLiteral("mmNetConne"))->trigger();
    QCOMPARE(script.opened, QStringList{QStringLiteral("frmServerCfg")});
    // The settings dialog opens in local mode as well, and neither menu item shows any message.
    ts.dm().vars().DBType = DBTypeLocal;
    w.menuItem(QStringLiteral("mmSysSet"))->trigger();
    QCOMPARE(script.opened.last(), QStringLiteral("frmSysSet"));
    QVERIFY(prompter.messages.isEmpty());
}

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSysSet)
#include "tst_sysset.moc"
