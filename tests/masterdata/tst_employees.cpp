// Employees: the in-use probe by name, the code change, the default handler
// setting, and the list page with its editor and search bar.
#include "masterdata/employees.h"
#include "masterdata/ui/tfrmeditemployee.h"
#include "masterdata/ui/tfrmzlemployee.h"

#include "foundation/griddataset.h"
#include "foundation/inifile.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"

#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Stores one unaudited bill of type 1 in warehouse 1 whose handler column SXMan holds the given
// name. The date and the flag go through the dialect so that each engine gets them in its own
// form.
void addBill(Tdm &dm, const QString &billCode, const QString &handler)
{
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, SXMan, UnitCode, TheUnit, IsSH) "
                           "VALUES (:sCode, 1, :dDate, 1, :sMan, 'K1', '', :bSH)"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":dDate"), dm.dialect().dateValue(QDate(2024, 3, 1))},
             {QStringLiteral(":sMan"), handler},
             {QStringLiteral(":bSH"), dm.dialect().boolValue(false)}})
        .finish();
}

// Every employee built here is male. Unless the caller says otherwise, it is active and joined on
// 2011-05-03, which is the date storeProbeAndCodeChange expects to read back.
EmployeeRecord employee(const QString &code, const QString &name, const QDate &in = QDate(2011, 5, 3),
                        const QString &state = EmployeeStateActive)
{
    EmployeeRecord r;
    r.EmpCode = code;
    r.EmpName = name;
    r.EmpSex = QStringLiteral("男性");
    r.EmpState = state;
    r.EmpInDate = in;
    return r;
}

// Returns the EmpCode of each grid row in display order, so comparisons against it check the order
// as well as the set.
QStringList shownCodes(TGridDataSet *ds)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->text(r, QStringLiteral("EmpCode"));
    return out;
}

// Selects the search field by its caption. If the caption is not in the box, findText gives -1 and
// the selection is cleared.
void chooseField(TfrmZlEmployee &list, const QString &caption)
{
    list.cbbField->showPopup();
    list.cbbField->hidePopup();
    list.cbbField->setCurrentIndex(list.cbbField->findText(caption));
}

// A local account set with codes typed by hand and the scripted prompter;
// open() shows the employees page on what the test stored.
struct EmployeePage : ScreenFixture {
    // Automatic employee codes are switched off only when the account set opened. Each test must
    // still check ts.ok() itself before using the fixture.
    EmployeePage()
    {
        if (ts.ok())
            dm().vars().AutoEmpCode = false;
    }
    // 张三 (E1, named on bill CK.1), then 李四 (E2).
    void addZhangAndLi()
    {
        // E1 comes first and is the one in use, because the bill below names 张三. E2 is named
        // nowhere.
        InsertEmployee(dm(), employee(QStringLiteral("E1"), QStringLiteral("张三")), false);
        InsertEmployee(dm(), employee(QStringLiteral("E2"), QStringLiteral("李四")), false);
        addBill(dm(), QStringLiteral("CK.1"), QStringLiteral("张三"));
    }
    // Each call builds a new list page and destroys any earlier one. The member keeps the page
    // alive as long as the fixture, so the returned reference stays valid.
    TfrmZlEmployee &open()
    {
        list = std::make_unique<TfrmZlEmployee>(dm(), nullptr);
        list->show();
        return *list;
    }
    std::unique_ptr<TfrmZlEmployee> list;
};

} // namespace

// Only storeProbeAndCodeChange runs once per engine through addEngines. The other tests use a
// local account set, directly or through EmployeePage.
class TstEmployees : public QObject {
    Q_OBJECT
private slots:
    void storeProbeAndCodeChange_data() { testdb::addEngines(); }
    void storeProbeAndCodeChange();
    void addWithDefaultHandler();
    void searchByFieldsAndDate();
    void deleteRefusedWhileNamedOnABill();
    void duplicateCodeRefusedWhenAddingByHand();
    void codeChangeFromTheEditor();
    void deactivateThenDelete();
    void emptyListRefusesEditAndView();
};

void TstEmployees::storeProbeAndCodeChange()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // With automatic codes the empty code is ignored and the assigned code is returned. On an
    // empty table numbering starts at E00001 and the next insert takes E00002.
    QCOMPARE(InsertEmployee(dm, employee(QString(), QStringLiteral("张三")), true), QStringLiteral("E00001"));
    QCOMPARE(InsertEmployee(dm, employee(QString(), QStringLiteral("李四")), true), QStringLiteral("E00002"));
    const auto loaded = LoadEmployee(dm, QStringLiteral("E00001"));
    QVERIFY(loaded);
    QCOMPARE(loaded->EmpInDate, QDate(2011, 5, 3));

    // Bills name the handler, not the code.
    addBill(dm, QStringLiteral("CK.1"), QStringLiteral("张三"));
    // The probe matches the handler's name, not the code, so 李四 counts as unused even though he
    // exists.
    QVERIFY(EmployeeInUse(dm, QStringLiteral("张三")));
    QVERIFY(!EmployeeInUse(dm, QStringLiteral("李四")));
    // Stocktake and transfer handlers count as well.
    dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, PDMan) VALUES ('PD.1', '王五')"));
    // These rows carry only a bill code and a handler. That is enough to show that the stocktake
    // and transfer handler columns are searched too.
    dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode, DBMan) VALUES ('DB.1', '赵六')"));
    QVERIFY(EmployeeInUse(dm, QStringLiteral("王五")));
    QVERIFY(EmployeeInUse(dm, QStringLiteral("赵六")));

    // Bills keep the name 张三 after the code change, so nothing on CK.1 has to follow the new code.
    ChangeEmployeeCode(dm, QStringLiteral("E00001"), QStringLiteral("E9"));
    QVERIFY(EmployeeCodeExists(dm, QStringLiteral("E9")));
    QVERIFY(!EmployeeCodeExists(dm, QStringLiteral("E00001")));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT SXMan FROM SXCH WHERE BillCode='CK.1'")).toString(),
             QStringLiteral("张三"));
    // E00002 already belongs to 李四, so moving E9 onto it must throw instead of creating a second
    // E00002.
    QVERIFY_THROWS_EXCEPTION(DbError, ChangeEmployeeCode(dm, QStringLiteral("E9"), QStringLiteral("E00002")));
}

void TstEmployees::addWithDefaultHandler()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    dm.vars().AutoEmpCode = true;
    ScriptedPrompter p;
    TfrmZlEmployee list(dm, nullptr);
    list.show();
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditEmployee *>(d);
            // The checks run inside an immediately called lambda because QVERIFY and QCOMPARE
            // return from the function they fail in. A failure ends only the lambda, and the
            // callback still returns Rejected and closes the dialog.
            [&] {
                QVERIFY(ed);
                QVERIFY(!ed->edtCode->isEnabled());
                QCOMPARE(ed->edtCode->text(), QStringLiteral("E00001"));
                QCOMPARE(ed->cbbSex->currentText(), QStringLiteral("男性"));
                QCOMPARE(ed->cbbState->currentText(), QStringLiteral("在职"));
                ed->edtName->setText(QStringLiteral("王五"));
                // The IM code is filled in from the name as soon as it is typed; here it is the
                // initials WW of 王五.
                QCOMPARE(ed->edtIMCode->text(), QStringLiteral("WW"));
                ed->cbbSex->setCurrentText(QStringLiteral("女性"));
                ed->dDate->setDate(QDate(2012, 7, 1));
                ed->mmNote->setPlainText(QStringLiteral("仓库主管"));
                ed->btnDefault->setChecked(true);
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
                // After a successful add the editor stays open for the next record. The default
                // box is cleared and the preview moves to E00002.
                QVERIFY(!ed->btnDefault->isChecked());
                QCOMPARE(ed->edtCode->text(), QStringLiteral("E00002"));
                // A save refused by its checks writes no setting.
                ed->btnDefault->setChecked(true);
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                // The refused save leaves the box checked. Because DefaultEmp is still 王五
                // afterwards, the refused save wrote no setting.
                QCOMPARE(p.last(), QStringLiteral("姓名不能为空。"));
                QVERIFY(ed->btnDefault->isChecked());
            }();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    }
    // The default handler is in SysSet.ini and in the runtime values at once.
    QCOMPARE(dm.vars().DefaultEmp, QStringLiteral("王五"));
    // The setting lives in the SysSet section of the file at SysSetPath, under the key DefaultEmp.
    QCOMPARE(IniFile(dm.vars().SysSetPath()).readString(QStringLiteral("SysSet"), QStringLiteral("DefaultEmp")),
             QStringLiteral("王五"));
    const auto e = LoadEmployee(dm, QStringLiteral("E00001"));
    QVERIFY(e);
    QCOMPARE(e->EmpSex, QStringLiteral("女性"));
    QCOMPARE(e->EmpInDate, QDate(2012, 7, 1));
    QCOMPARE(e->EmpNote, QStringLiteral("仓库主管"));
    QCOMPARE(e->IMCode, QStringLiteral("WW"));
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("E00001")}));

    // Editing shows the box checked for the default handler.
    list.grid()->setCurrentRow(0);
    // seen proves that the editor opened at all. If the callback never ran, its checks would never
    // fail.
    bool seen = false;
    DialogScope scope([&](QDialog *d) {
        auto *ed = qobject_cast<TfrmEditEmployee *>(d);
        [&] {
            QVERIFY(ed);
            QVERIFY(ed->btnDefault->isChecked());
            QVERIFY(!ed->edtCode->isEnabled());
            seen = true;
        }();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(list.btnMod, Qt::LeftButton);
    QVERIFY(seen);
}

void TstEmployees::searchByFieldsAndDate()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    InsertEmployee(dm, employee(QStringLiteral("E1"), QStringLiteral("张三"), QDate(2011, 1, 1)), false);
    InsertEmployee(dm, employee(QStringLiteral("E2"), QStringLiteral("李四"), QDate(2011, 2, 1)), false);
    InsertEmployee(dm, employee(QStringLiteral("E3"), QStringLiteral("张大"), QDate(2011, 1, 1), EmployeeStateLeft),
                   false);
    ScriptedPrompter p;
    TfrmZlEmployee list(dm, nullptr);
    list.show();
    // The employee in state 离职 is listed as well, so the page shows former employees without any
    // filter.
    QCOMPARE(list.dataSet()->recordCount(), 3);

    chooseField(list, QStringLiteral("入职日期"));
    // Month 13 makes the date invalid. The search is refused with the format hint and the list
    // keeps all three rows.
    QTest::keyClicks(list.edtKey, QStringLiteral("2011-13-01"));
    QTest::mouseClick(list.btnSearch, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("日期非法，请重新输入。格式如：2011-01-01"));
    QCOMPARE(list.dataSet()->recordCount(), 3);

    list.edtKey->setText(QStringLiteral("2011-01-01"));
    QTest::mouseClick(list.btnSearch, Qt::LeftButton);
    // A date search matches the join date exactly: E1 and E3 joined on 2011-01-01, and E2 joined a
    // month later.
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("E1"), QStringLiteral("E3")}));

    chooseField(list, QStringLiteral("职员状态"));
    list.cbxLike->setChecked(true);
    list.edtKey->setText(QStringLiteral("离职"));
    // Enter in the keyword box starts the search just as the search button does.
    QTest::keyClick(list.edtKey, Qt::Key_Return);
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("E3")}));

    // The list of the former employee still opens in view mode.
    list.grid()->setCurrentRow(0);
    bool seen = false;
    DialogScope scope([&](QDialog *d) {
        auto *ed = qobject_cast<TfrmEditEmployee *>(d);
        [&] {
            QVERIFY(ed);
            QCOMPARE(ed->cbbState->currentText(), QStringLiteral("离职"));
            // The title 查看记录 shows that the editor opened in view mode.
            QCOMPARE(ed->windowTitle(), QStringLiteral("查看记录"));
            seen = true;
        }();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(list.btnView, Qt::LeftButton);
    QVERIFY(seen);
}

// Named on a bill: refused, even though the code differs.
void TstEmployees::deleteRefusedWhileNamedOnABill()
{
    EmployeePage f;
    QVERIFY(f.ts.ok());
    f.addZhangAndLi();
    TfrmZlEmployee &list = f.open();
    list.grid()->setCurrentRow(0);
    // Row 0 is E1 张三, whose name appears on bill CK.1.
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(f.pr.last(), QStringLiteral("该人事资料已经开始使用，不能删除，如不使用请修改为离职状态。"));
}

void TstEmployees::duplicateCodeRefusedWhenAddingByHand()
{
    EmployeePage f;
    QVERIFY(f.ts.ok());
    f.addZhangAndLi();
    TfrmZlEmployee &list = f.open();
    ScriptedPrompter &p = f.pr;
    bool opened = false;
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditEmployee *>(d);
            opened = true;
            [&] {
                QVERIFY(ed);
                // The code box is enabled because the fixture switched automatic codes off, so the
                // code can be typed by hand.
                QVERIFY(ed->edtCode->isEnabled());
                ed->edtCode->setText(QStringLiteral("E2"));
                ed->edtName->setText(QStringLiteral("赵六"));
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("系统已存在相同的工号。"));
            }();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    }
    QVERIFY(opened);
}

// Code change of the employee on the bill: one statement, bills keep the name.
void TstEmployees::codeChangeFromTheEditor()
{
    EmployeePage f;
    QVERIFY(f.ts.ok());
    f.addZhangAndLi();
    TfrmZlEmployee &list = f.open();
    ScriptedPrompter &p = f.pr;
    list.grid()->setCurrentRow(0);
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditEmployee *>(d);
            [&] {
                QVERIFY(ed);
                QVERIFY(ed->btn1->isVisible());
                // The queued input answers the code prompt that btn1 opens. E2 is taken and is
                // refused, then E8 is queued and accepted.
                p.inputs << QStringLiteral("E2");
                QTest::mouseClick(ed->btn1, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("系统已存在该编码，请输入另一个。"));
                p.inputs << QStringLiteral("E8");
                QTest::mouseClick(ed->btn1, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("更新成功。将关闭该窗口。"));
            }();
            // Accepted matches an editor that closed itself after the update. The list then shows
            // 李四's E2 before 张三's E8.
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(list.btnMod, Qt::LeftButton);
    }
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("E2"), QStringLiteral("E8")}));
}

// Deactivation: the unused employee leaves, then is deleted.
void TstEmployees::deactivateThenDelete()
{
    EmployeePage f;
    QVERIFY(f.ts.ok());
    Tdm &dm = f.dm();
    // As the list stands after 张三's code change: 李四 (E2) first, 张三 (E8).
    InsertEmployee(dm, employee(QStringLiteral("E2"), QStringLiteral("李四")), false);
    InsertEmployee(dm, employee(QStringLiteral("E8"), QStringLiteral("张三")), false);
    addBill(dm, QStringLiteral("CK.1"), QStringLiteral("张三"));
    TfrmZlEmployee &list = f.open();
    ScriptedPrompter &p = f.pr;
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("E2"), QStringLiteral("E8")}));

    // Row 0 is 李四 (E2), who is on no bill. Once he is set to 离职, he may be deleted.
    list.grid()->setCurrentRow(0);
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditEmployee *>(d);
            [&] {
                QVERIFY(ed);
                ed->cbbState->setCurrentText(QStringLiteral("离职"));
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("保存成功，即将关闭该窗口。"));
            }();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(list.btnMod, Qt::LeftButton);
    }
    QCOMPARE(list.dataSet()->text(0, QStringLiteral("EmpState")), QStringLiteral("离职"));
    // The queued true answers the delete confirmation with yes.
    p.answers << true;
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("删除成功。"));
    QVERIFY(!EmployeeCodeExists(dm, QStringLiteral("E2")));
}

void TstEmployees::emptyListRefusesEditAndView()
{
    EmployeePage f;
    QVERIFY(f.ts.ok());
    f.addZhangAndLi();
    TfrmZlEmployee &list = f.open();
    // The always-false condition empties the list. Edit and view each refuse with their own
    // wording, and the two texts differ.
    list.RefreshRecord({QStringLiteral(" WHERE 1=2"), {}});
    QTest::mouseClick(list.btnMod, Qt::LeftButton);
    QCOMPARE(f.pr.last(), QStringLiteral("当前没有员工记录。"));
    QTest::mouseClick(list.btnView, Qt::LeftButton);
    QCOMPARE(f.pr.last(), QStringLiteral("当前没有职员记录。"));
}

QTEST_MAIN(TstEmployees)
#include "tst_employees.moc"
