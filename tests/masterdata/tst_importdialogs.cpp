// The three import dialogs driven from the "导入" buttons of their list pages
// as a user would, on both engines: open a workbook, choose, check, import;
// the messages shown, the rows stored and the list requeried afterwards.
#include <optional>
#include "masterdata/productclasses.h"
#include "screens/ui/tfrmbasemanager.h"
#include "masterdata/ui/tfrmexceltocustom.h"
#include "masterdata/ui/tfrmexceltoemp.h"
#include "masterdata/ui/tfrmexceltosp.h"
#include "masterdata/ui/tfrmzlcustom.h"
#include "masterdata/ui/tfrmzlemployee.h"
#include "masterdata/ui/tfrmzlsp.h"

#include "foundation/griddataset.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"

#include "scriptedprompter.h"
#include "testdb.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Fixtures live in the import folder under the path given by the KUCUN_TEST_DATA macro.
QString fixture(const char *name)
{
    return QStringLiteral(KUCUN_TEST_DATA "/import/") + QString::fromUtf8(name);
}

// The text is appended after FROM, so callers can add a WHERE clause, as the checks below do.
int count(Tdm &dm, const QString &from)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from).toInt();
}

// Chooses the entry of a box as a user would: drop down (the list is filled
// then) and pick.
void choose(QComboBox *box, const QString &text)
{
    // The popup is shown first because the list is filled when it drops down. A failing QVERIFY2
    // returns only from this helper.
    box->showPopup();
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    box->hidePopup();
}

} // namespace

class TestImportDialogs : public QObject {
    Q_OBJECT
private slots:
    // Before each test, opened is cleared and a FileOpenerScope is set up whose callback appends
    // every path it receives to opened. cleanup drops the scope after the test.
    void init()
    {
        opened.clear();
        opener.emplace([this](const QString &f) { opened << f; });
    }
    void cleanup() { opener.reset(); }

    // Products: "开始导入" before a workbook stops at the first choice; the
    // open shows the sheets and the preview; a bad sheet's dry run lists its
    // rows and stores nothing; a good sheet imports and the list shows it.
    void products_data() { testdb::addEngines(); }
    void products()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        InsertClass(dm, QStringLiteral("ZlSpClass"), 0, QStringLiteral("五金"));
        // The new class's id is read back as the largest MainID right after the insert. It is used
        // to build the "id)五金" entry picked below.
        const int cls = dm.scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass")).toInt();
        // The row count is taken beforehand, so the checks below are relative to rows already
        // present.
        const int before = count(dm, QStringLiteral("ZlSpInfo"));
        ScriptedPrompter sp;
        TfrmZlSp page(dm, nullptr);
        page.resize(1100, 650);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // On this page btnPrint carries the text 导入 and opens the import dialog.
        QCOMPARE(page.btnPrint->text(), QStringLiteral("导入"));

        QStringList seen;
        QTemporaryDir out;
        const QString exported = out.filePath(QStringLiteral("问题.xlsx"));
        {
            // The scope's callback receives each dialog that opens and returns its result code.
            // Any dialog other than the product import is rejected. Every observation is appended
            // to seen in order and checked after the scope ends.
            DialogScope scope([&](QDialog *d) {
                auto *dlg = qobject_cast<TfrmExcelToSp *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                seen << dlg->windowTitle() << dlg->gbMap->title();
                // Import with no workbook open: the warning and its caption are recorded.
                dlg->btnImport->click();
                seen << sp.last() << sp.lastCaption();

                dlg->btnHelp->click();
                seen << sp.last();

                // A broken file: the message, the dialog stays usable.
                sp.fileNames.enqueue(fixture("truncated.xlsx"));
                dlg->btnOpen->click();
                seen << sp.last() << sp.lastCaption();

                // The bad sheet: dry run, problem list, export, then the import fails.
                sp.fileNames.enqueue(fixture("products_bad.xlsx"));
                dlg->btnOpen->click();
                // After the bad workbook opens, four things are recorded: the number of sheets,
                // the current sheet, the preview's record count, and the column picked
                // automatically for SpCode.
                seen << QString::number(dlg->cbbSheet->count()) << dlg->cbbSheet->currentText()
                     << QString::number(dlg->DBGrid->dataSet()->recordCount())
                     << dlg->choiceFor(QStringLiteral("SpCode"))->currentText();
                choose(dlg->choiceFor(QStringLiteral("SpClass")), QStringLiteral("%1)五金").arg(cls));
                dlg->btnDryRun->click();
                seen << sp.last() << QString::number(dlg->DBGridProblems->isVisible())
                     << QString::number(dlg->DBGridProblems->dataSet()->recordCount());
                // The export's file name is queued, and false answers the question shown after the
                // export. The file itself is checked to exist later.
                sp.fileNames.enqueue(exported);
                sp.answers.enqueue(false);
                dlg->btnExportProblems->click();
                dlg->btnImport->click();
                seen << sp.last() << sp.lastCaption();

                // A good workbook (LibreOffice .xls), the state set to 停用.
                sp.fileNames.enqueue(fixture("products_lo.xls"));
                dlg->btnOpen->click();
                choose(dlg->choiceFor(QStringLiteral("SpState")), QStringLiteral("停用"));
                // Opening another workbook hides the problem list, recorded as "0".
                seen << QString::number(dlg->DBGridProblems->isVisible());
                dlg->btnDryRun->click();
                seen << sp.last();
                dlg->btnImport->click();
                // A successful import closes the dialog, and its result is handed back to the
                // scope.
                seen << sp.last() << QString::number(dlg->isVisible());
                return dlg->result();
            });
            page.btnPrint->click();
        }
        // Positions in seen: 0 to 1 title and group; 2 to 3 first warning; 4 help; 5 to 6 broken
        // file; 7 to 10 the opened sheet; 11 to 13 dry run; 14 to 15 failed import; 16 list
        // hidden; 17 dry run; 18 to 19 import.
        QCOMPARE(seen.at(0), QStringLiteral("货品资料导入"));
        QCOMPARE(seen.at(1), QStringLiteral("请选择与系统商品表对应的字段"));
        QCOMPARE(seen.at(2), QStringLiteral("请选择商品编码对应的EXCEL列。"));
        QCOMPARE(seen.at(3), QStringLiteral("系统警告"));
        QVERIFY(seen.at(4).startsWith(QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的商品文件，\r\n")));
        QVERIFY2(seen.at(5).startsWith(QStringLiteral("错误，是否安装excel2003:文件已损坏")), qPrintable(seen.at(5)));
        QCOMPARE(seen.at(6), QStringLiteral("错误提示"));
        QCOMPARE(seen.mid(7, 4), (QStringList{"1", "Sheet", "4", "货品编码"}));
        QCOMPARE(seen.at(11), QStringLiteral("预检发现 3 处问题，未导入任何数据。请按列表修改EXCEL文件后再导入。"));
        QCOMPARE(seen.mid(12, 2), (QStringList{"1", "3"}));
        QVERIFY2(seen.at(14).startsWith(QStringLiteral("导入商品资料失败：第3行“出库单价”列的值“abc”不是有效的数值。")),
                 qPrintable(seen.at(14)));
        QCOMPARE(seen.at(15), QStringLiteral("错误提示"));
        QVERIFY(QFile::exists(exported));
        QCOMPARE(seen.at(16), QStringLiteral("0"));
        QCOMPARE(seen.at(17), QStringLiteral("预检通过：共有 3 行可以导入，1 行因第一列为空将被跳过。"));
        QCOMPARE(seen.at(18), QStringLiteral("导入商品资料成功。"));
        QCOMPARE(seen.at(19), QStringLiteral("0"));

        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before + 3);
        // All three imported rows carry the chosen state and class.
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo WHERE SpState='停用' AND SpClass=") + QString::number(cls)), 3);
        // The list was requeried: the new products are shown.
        QStringList shown;
        for (int r = 0; r < page.dataSet()->recordCount(); ++r)
            shown << page.dataSet()->text(r, QStringLiteral("SpCode"));
        // The list shown after the dialog closes holds the new codes. "00123" is matched as text
        // with its leading zeros.
        QVERIFY(shown.contains(QStringLiteral("00123")));
        QVERIFY(shown.contains(QStringLiteral("S0003")));
    }

    // A code with an empty name stops with the name warning; nothing stored.
    void productEmptyName()
    {
        TestAccountSet ts(false);
        Tdm &dm = ts.dm();
        InsertClass(dm, QStringLiteral("ZlSpClass"), 0, QStringLiteral("杂项"));
        const int before = count(dm, QStringLiteral("ZlSpInfo"));
        ScriptedPrompter sp;
        TfrmExcelToSp dlg(dm);
        dlg.show();
        // OpenWorkbook is called directly, so no file dialog is involved.
        QVERIFY(dlg.OpenWorkbook(fixture("products_noname.xlsx")));
        // Picks whatever class entry stands at index 1 of the box.
        choose(dlg.choiceFor(QStringLiteral("SpClass")), dlg.choiceFor(QStringLiteral("SpClass"))->itemText(1));
        dlg.btnImport->click();
        QCOMPARE(sp.last(), QStringLiteral("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。"));
        QCOMPARE(sp.lastCaption(), QStringLiteral("系统警告"));
        // After the warning the dialog stays open.
        QVERIFY(dlg.isVisible());
        QCOMPARE(count(dm, QStringLiteral("ZlSpInfo")), before);
    }

    // Changing the sheet shows its columns and re-offers them.
    void sheetChoice()
    {
        TestAccountSet ts(false);
        ScriptedPrompter sp;
        TfrmExcelToCustom dlg(ts.dm());
        dlg.show();
        QVERIFY(dlg.OpenWorkbook(fixture("products_typed.xlsx")));
        QCOMPARE(dlg.cbbSheet->count(), 2);
        QVERIFY(dlg.choiceFor(QStringLiteral("CusCode"))->currentText().isEmpty());
        // Switching to the second sheet replaces the preview, and the column choices are matched
        // by the titles of its columns.
        dlg.cbbSheet->setCurrentIndex(1);
        QCOMPARE(dlg.DBGrid->dataSet()->recordCount(), 1);
        QCOMPARE(dlg.DBGrid->dataSet()->columnTitle(1), QStringLiteral("名称"));
        QCOMPARE(dlg.choiceFor(QStringLiteral("CusCode"))->currentText(), QStringLiteral("编码"));
        QCOMPARE(dlg.choiceFor(QStringLiteral("CusName"))->currentText(), QStringLiteral("名称"));
        // Every column choice offers the sheet's columns; none accepts typing.
        QComboBox *man = dlg.choiceFor(QStringLiteral("CusMan"));
        // The count is read while the list is dropped down, since it is filled then.
        man->showPopup();
        QCOMPARE(man->count(), 3);
        man->hidePopup();
        QVERIFY(!man->isEditable());
        // No message at all is shown while the sheets are switched.
        QVERIFY(sp.messages.isEmpty());
    }

    // Without a program for spreadsheets the template is still within
    // reach: the message names where it is and offers its folder.
    void templateWithoutSpreadsheetProgram()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        ScriptedPrompter sp;
        // This replaces the scope set up in init with a callback that records the path and returns
        // false.
        opener.emplace([this](const QString &f) {
            opened << f;
            return false;
        });
        TfrmZlCustom page(ts.dm(), nullptr);
        page.show();
        DialogScope scope([&](QDialog *d) {
            if (auto *dlg = qobject_cast<TfrmExcelToCustom *>(d))
                dlg->btnTemplate->click(); // answered No: the folder is not opened
            return int(QDialog::Rejected);
        });
        page.btnPrint->click();
        // Exactly one open was attempted, for the template. The message quotes that path in native
        // form.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(sp.messages.size(), 1);
        QCOMPARE(sp.lastCaption(), CaptionQuestion);
        QVERIFY(sp.last().startsWith(QStringLiteral("没有找到可以打开电子表格的程序。导入模板保存在：")));
        QVERIFY(sp.last().contains(QDir::toNativeSeparators(opened.first())));
        QVERIFY(sp.last().endsWith(QStringLiteral("是否打开模板所在的文件夹？")));
    }

    // Partners and employees from their list pages; the template opens.
    void partnersAndEmployees_data() { testdb::addEngines(); }
    void partnersAndEmployees()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        ScriptedPrompter sp;
        QStringList seen;
        {
            TfrmZlCustom page(dm, nullptr);
            page.show();
            DialogScope scope([&](QDialog *d) {
                auto *dlg = qobject_cast<TfrmExcelToCustom *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                seen << dlg->windowTitle();
                dlg->btnHelp->click();
                seen << sp.last();
                dlg->btnTemplate->click();
                sp.fileNames.enqueue(fixture("partners.xlsx"));
                dlg->btnOpen->click();
                // Template, then open, then import: the last message is the import result.
                dlg->btnImport->click();
                seen << sp.last();
                return dlg->result();
            });
            page.btnPrint->click();
            bool listed = false;
            // After the dialog closes, the requeried list must contain K0002.
            for (int r = 0; r < page.dataSet()->recordCount(); ++r)
                listed |= page.dataSet()->text(r, QStringLiteral("CusCode")) == QLatin1String("K0002");
            QVERIFY(listed);
        }
        QCOMPARE(seen.at(0), QStringLiteral("EXCEL文件导入"));
        QVERIFY(seen.at(1).contains(QStringLiteral("单位编码具有唯一性，不能重复。")));
        QCOMPARE(seen.at(2), QStringLiteral("导入资料成功。"));
        QCOMPARE(opened.size(), 1);
        // The template handed to the opener lies under an Excel folder and exists on disk.
        QVERIFY(opened.first().endsWith(QStringLiteral("/Excel/往来单位模板.xlsx")));
        QVERIFY(QFile::exists(opened.first()));
        QCOMPARE(count(dm, QStringLiteral("ZlCustom WHERE CusCode IN ('K0001','K0002') AND CusType='我的客户'")), 2);

        seen.clear();
        {
            TfrmZlEmployee page(dm, nullptr);
            page.show();
            DialogScope scope([&](QDialog *d) {
                auto *dlg = qobject_cast<TfrmExceltoEmp *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                // Before any workbook is opened, the sex and state choices show 男性 and 在职.
                seen << dlg->windowTitle() << dlg->choiceFor(QStringLiteral("EmpSex"))->currentText()
                     << dlg->choiceFor(QStringLiteral("EmpState"))->currentText();
                sp.fileNames.enqueue(fixture("employees_lo.xls"));
                dlg->btnOpen->click();
                choose(dlg->choiceFor(QStringLiteral("EmpSex")), QStringLiteral("未知"));
                dlg->btnImport->click();
                seen << sp.last();
                return dlg->result();
            });
            page.btnPrint->click();
        }
        QCOMPARE(seen, (QStringList{"职员信息EXCEL文件导入", "男性", "在职", "导入职员信息成功。"}));
        // All three employees take the chosen 未知 and the default 在职.
        QCOMPARE(count(dm, QStringLiteral("ZlEmployee WHERE EmpSex='未知' AND EmpState='在职'")), 3);
    }

private:
    // The paths handed to the opener callback, in order.
    QStringList opened;
    // Kept in an optional so that each test can reset it or set it up again.
    std::optional<TfrmBaseManager::FileOpenerScope> opener;
};

QTEST_MAIN(TestImportDialogs)
#include "tst_importdialogs.moc"
