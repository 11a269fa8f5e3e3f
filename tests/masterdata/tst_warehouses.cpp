// Warehouses: the in-use probe by ID, the default warehouse, the editor with
// its employee side buttons and name checks, and the rights of the page.
#include "masterdata/employees.h"
#include "masterdata/warehouses.h"
#include "masterdata/ui/tfrmeditckinfo.h"
#include "masterdata/ui/tfrmselectemp.h"
#include "masterdata/ui/registermasterdataother.h"
#include "masterdata/ui/tfrmgroup.h"
#include "masterdata/ui/tfrmzlckinfo.h"
#include "masterdata/ui/tfrmzlcustom.h"
#include "masterdata/ui/tfrmzlemployee.h"

#include "foundation/griddataset.h"
#include "foundation/inifile.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"

#include "guidriver.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Inserts a bill row whose CKID refers to the warehouse. Date and bool go through the dialect, so
// the same SQL runs on both engines.
void addBill(Tdm &dm, const QString &billCode, int warehouseId)
{
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, SXMan, UnitCode, TheUnit, IsSH) "
                           "VALUES (:sCode, 2, :dDate, :iCK, '张三', 'K1', '', :bSH)"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":dDate"), dm.dialect().dateValue(QDate(2024, 3, 1))},
             {QStringLiteral(":iCK"), warehouseId},
             {QStringLiteral(":bSH"), dm.dialect().boolValue(false)}})
        .finish();
}

// Both people are filled in, since the editor refuses an empty warehouse manager.
WarehouseRecord warehouse(const QString &name)
{
    WarehouseRecord w;
    w.CKName = name;
    w.CKMan = QStringLiteral("张三");
    w.CKLinkMan = QStringLiteral("李四");
    return w;
}

// Lists the CKName of each grid record in grid order.
QStringList shownNames(TGridDataSet *ds)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->text(r, QStringLiteral("CKName"));
    return out;
}

} // namespace

class TstWarehouses : public QObject {
    Q_OBJECT
private slots:
    void storeAndProbe_data() { testdb::addEngines(); }
    void storeAndProbe();
    void addWithEmployeePicker();
    void editRenameAndDelete();
    void rightsOfThePage();
    void menuCommands();
};

void TstWarehouses::storeAndProbe()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const int a = InsertWarehouse(dm, warehouse(QStringLiteral("东库")));
    const int b = InsertWarehouse(dm, warehouse(QStringLiteral("西库")));
    // IDs are positive and grow with each insert.
    QVERIFY(a > 0 && b > a);
    QCOMPARE(LoadWarehouse(dm, b)->CKName, QStringLiteral("西库"));
    addBill(dm, QStringLiteral("RK.1"), a);
    // One bill referring to warehouse a makes it in use, while b stays free.
    QVERIFY(WarehouseInUse(dm, a));
    QVERIFY(!WarehouseInUse(dm, b));
    // Stocktakes, transfers (either side) and stock rows keep a warehouse too.
    const struct {
        QString sql;
    } uses[] = {
        {QStringLiteral("INSERT INTO KCPD (BillCode, CKid) VALUES ('PD.1', %1)")},
        {QStringLiteral("INSERT INTO CKDB (BillCode, OutCK, InCK) VALUES ('DB.1', 0, %1)")},
        {QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpCount, SpMoney) VALUES (%1, 'S1', 0, 0)")},
    };
    for (const auto &u : uses) {
        // "&u - uses" is the entry's index, 0 to 2, which keeps the names distinct. Each new
        // warehouse is free until its referencing row is inserted.
        const int c = InsertWarehouse(dm, warehouse(QStringLiteral("临时库%1").arg(&u - uses)));
        QVERIFY(!WarehouseInUse(dm, c));
        dm.exec(u.sql.arg(c));
        QVERIFY2(WarehouseInUse(dm, c), qPrintable(u.sql));
    }
    // The name is trimmed before the lookup.
    QVERIFY(WarehouseNameExists(dm, QStringLiteral(" 东库 ")));
    // The ID passed is left out of the search, so a's own name is no clash for a, but it is for b.
    QVERIFY(!WarehouseNameExists(dm, QStringLiteral("东库"), a));
    QVERIFY(WarehouseNameExists(dm, QStringLiteral("东库"), b));

    QVERIFY(SetDefaultCK(dm, QStringLiteral(" 西库 ")));
    QCOMPARE(dm.vars().DefaultCK, QStringLiteral("西库"));
    // GetDefaultCK joins the ID and the name with ")"; with b = 2 it gives "2)西库".
    QCOMPARE(dm.GetDefaultCK(), QStringLiteral("%1)西库").arg(b));
    DeleteWarehouse(dm, b);
    QVERIFY(!LoadWarehouse(dm, b));
}

void TstWarehouses::addWithEmployeePicker()
{
    // Runs only on the sqlite engine.
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    EmployeeRecord e;
    e.EmpCode = QStringLiteral("E1");
    e.EmpName = QStringLiteral("王五");
    e.EmpState = EmployeeStateActive;
    InsertEmployee(dm, e, false);
    InsertWarehouse(dm, warehouse(QStringLiteral("东库")));
    ScriptedPrompter p;
    TfrmZlCKInfo list(dm, nullptr);
    list.show();
    QCOMPARE(shownNames(list.dataSet()), QStringList({QStringLiteral("东库")}));

    bool pickerCancels = false;
    // Every modal dialog goes through this callback, including the picker opened from inside the
    // editor. pickerCancels switches the picker between OK and close.
    DialogScope scope([&](QDialog *d) {
        if (auto *picker = qobject_cast<TfrmSelectEmp *>(d)) {
            if (pickerCancels)
                QTest::mouseClick(picker->btnClose, Qt::LeftButton);
            else
                QTest::mouseClick(picker->btnOK, Qt::LeftButton);
            // Returns the result the clicked button left on the picker, so the editor sees it
            // accept or cancel.
            return picker->result();
        }
        auto *ed = qobject_cast<TfrmEditCKInfo *>(d);
        // The checks sit in a void lambda called at once, because QVERIFY and QCOMPARE end with a
        // bare return, which a function returning int cannot take.
        [&] {
            QVERIFY(ed);
            QCOMPARE(ed->lblCode->text(), QStringLiteral("仓库名称"));
            ed->edtCode->setText(QStringLiteral("东库"));
            ed->edtCKMan->clickButton();
            QCOMPARE(ed->edtCKMan->text(), QStringLiteral("王五"));
            ed->edtLinkman->clickButton();
            QCOMPARE(ed->edtLinkman->text(), QStringLiteral("王五"));
            // Cancelling the picker empties the box, and the save then warns.
            pickerCancels = true;
            ed->edtCKMan->clickButton();
            QCOMPARE(ed->edtCKMan->text(), QString());
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("仓库管理员不能为空。"));
            ed->edtCKMan->setText(QStringLiteral("王五"));
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("系统已存在相同的仓库名称，请重新录入一个。"));
            ed->edtCode->setText(QStringLiteral("南库"));
            ed->btnDefault->setChecked(true);
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            // Saving a new warehouse keeps the editor open for the next one and clears the default
            // box.
            QCOMPARE(p.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
            QVERIFY(!ed->btnDefault->isChecked());
        }();
        // Closing the editor does not undo the save, so the list then shows "南库".
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    QCOMPARE(shownNames(list.dataSet()), QStringList({QStringLiteral("东库"), QStringLiteral("南库")}));
    // Choosing the default writes the name to the DefaultCK key of the SysSet section in the
    // settings file.
    QCOMPARE(IniFile(dm.vars().SysSetPath()).readString(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")),
             QStringLiteral("南库"));
    const auto w = LoadWarehouse(dm, list.dataSet()->value(1, QStringLiteral("ID")).toInt());
    QCOMPARE(w->CKMan, QStringLiteral("王五"));
    QCOMPARE(w->CKLinkMan, QStringLiteral("王五"));
}

void TstWarehouses::editRenameAndDelete()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const int east = InsertWarehouse(dm, warehouse(QStringLiteral("东库")));
    InsertWarehouse(dm, warehouse(QStringLiteral("西库")));
    addBill(dm, QStringLiteral("RK.1"), east);
    SetDefaultCK(dm, QStringLiteral("西库"));
    ScriptedPrompter p;
    TfrmZlCKInfo list(dm, nullptr);
    list.show();

    // Row 1 is "西库", the default, so the editor opens with the default box checked.
    list.grid()->setCurrentRow(1);
    DialogScope scope([&](QDialog *d) {
        auto *ed = qobject_cast<TfrmEditCKInfo *>(d);
        [&] {
            QVERIFY(ed);
            // The name can be changed, but not to another warehouse's name.
            QVERIFY(ed->edtCode->isEnabled());
            QVERIFY(ed->btnDefault->isChecked());
            ed->edtCode->setText(QStringLiteral("东库"));
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("系统已存在相同的仓库名称，请重新录入一个。"));
            ed->edtCode->setText(QStringLiteral("西区仓库"));
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("保存成功，即将关闭该窗口。"));
        }();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(list.btnMod, Qt::LeftButton);
    QCOMPARE(shownNames(list.dataSet()), QStringList({QStringLiteral("东库"), QStringLiteral("西区仓库")}));
    // The default box was checked, so the renamed warehouse stays the default.
    QCOMPARE(dm.vars().DefaultCK, QStringLiteral("西区仓库"));

    // "东库" has a bill, so the delete is refused.
    list.grid()->setCurrentRow(0);
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("该仓库已经开始在使用，不能删除，如不使用请修改为停用状态。"));
    list.grid()->setCurrentRow(1);
    // Answers yes to the delete confirmation; the last two messages are the question and the
    // success note.
    p.answers << true;
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(p.texts().mid(p.texts().size() - 2),
             QStringList({QStringLiteral("是否真的要删除当前选中的仓库位置管理记录。"), QStringLiteral("删除成功。")}));
    QCOMPARE(shownNames(list.dataSet()), QStringList({QStringLiteral("东库")}));

    // "1=2" matches nothing, so the list is empty and editing warns that there is no record.
    list.RefreshRecord({QStringLiteral(" WHERE 1=2"), {}});
    QTest::mouseClick(list.btnMod, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("当前没有仓库位置管理记录。"));
}

void TstWarehouses::rightsOfThePage()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    dm.vars().CurUserCode = QStringLiteral("u1");
    // Inserts a module row for user u1 under the given parent key, with the IfForm and CanPop
    // flags.
    auto grant = [&](int key, int up, const QString &name, int ifForm, int canPop) {
        dm.exec(
              QStringLiteral("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, "
                             "CanPop) VALUES ('u1', :iKey, :iUp, :sName, '', :iForm, :iPop)"),
              {{QStringLiteral(":iKey"), key},
               {QStringLiteral(":iUp"), up},
               {QStringLiteral(":sName"), name},
               {QStringLiteral(":iForm"), ifForm},
               {QStringLiteral(":iPop"), canPop}})
            .finish();
    };
    grant(207, 2, QStringLiteral("mmZlCkInfo"), 1, 1);
    grant(208, 207, QStringLiteral("mmCKInfo"), 0, 1);
    // btnAdd has CanPop 1 and btnDel has CanPop 0, which enables the first button and disables the
    // second.
    grant(20801, 208, QStringLiteral("btnAdd"), 0, 1);
    grant(20803, 208, QStringLiteral("btnDel"), 0, 0);
    TfrmZlCKInfo list(dm, nullptr);
    list.show();
    QVERIFY(list.btnAdd->isEnabled());
    QVERIFY(!list.btnDel->isEnabled());
}

void TstWarehouses::menuCommands()
{
    TestAccountSet ts(false);
    FakeHost host(ts.dm());
    ScreenRegistry reg;
    RegisterMasterDataOtherScreens(reg);
    reg.find(QStringLiteral("mmCustom"))(host);
    reg.find(QStringLiteral("mmEmp"))(host);
    // Opening the warehouse page twice leaves one page, so four commands give three pages.
    reg.find(QStringLiteral("mmZlCkInfo"))(host);
    reg.find(QStringLiteral("mmZlCkInfo"))(host);
    QCOMPARE(host.pages.size(), 3);
    QVERIFY(qobject_cast<TfrmZlCustom *>(host.pages.value(QStringLiteral("mmCustom"))));
    QVERIFY(qobject_cast<TfrmZlEmployee *>(host.pages.value(QStringLiteral("mmEmp"))));
    QVERIFY(qobject_cast<TfrmZlCKInfo *>(host.pages.value(QStringLiteral("mmZlCkInfo"))));

    QStringList captions;
    // Only TfrmGroup dialogs have their titles recorded; each dialog is rejected at once.
    DialogScope scope([&](QDialog *d) {
        if (auto *g = qobject_cast<TfrmGroup *>(d))
            captions << g->windowTitle();
        return int(QDialog::Rejected);
    });
    for (const char *item : {"mmDW", "mmSpKG", "mmInOutType"})
        reg.find(QString::fromLatin1(item))(host);
    QCOMPARE(captions, QStringList({QStringLiteral("计量单位管理"), QStringLiteral("商品规格管理"),
                                    QStringLiteral("出入库类型设置")}));
}

QTEST_MAIN(TstWarehouses)
#include "tst_warehouses.moc"
