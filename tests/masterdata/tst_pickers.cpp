// Pickers and the lookup-list dialog: only active products, partners and
// employees are offered (also through the keyword search, where a quote is
// searched for as typed), the stock strip, several rows at once, quick add,
// and the lookup list's refusal of a name it already holds.
#include "masterdata/employees.h"
#include "masterdata/lookuplists.h"
#include "masterdata/partners.h"
#include "masterdata/pickerqueries.h"
#include "masterdata/products.h"
#include "masterdata/ui/pickers.h"
#include "masterdata/ui/tfrmeditcustom.h"
#include "masterdata/ui/tfrmeditemployee.h"
#include "masterdata/ui/tfrmeditsp.h"
#include "masterdata/ui/tfrmgroup.h"
#include "masterdata/ui/tfrmselectcustom.h"
#include "masterdata/ui/tfrmselectemp.h"
#include "masterdata/ui/tfrmselectsp.h"
#include "masterdata/ui/tkeywordedit.h"
#include "masterdata/ui/tfrmbasebaseinfoleftmanager.h"

#include "foundation/griddataset.h"
#include "foundation/pinyin.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"

#include "scriptedprompter.h"
#include "testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Categories 五金 > 工具 > 扳手 and 食品; products in them, one inactive;
// stock of S1 in warehouse 1; partners and employees active and not.
void seed(Tdm &dm)
{
    // Each tuple is (id, parent id, name). A parent of 0 is top level, so 扳手 (3) sits under 工具
    // (2), which sits under 五金 (1).
    const QList<std::tuple<int, int, QString>> classes{{1, 0, QStringLiteral("五金")},
                                                       {2, 1, QStringLiteral("工具")},
                                                       {3, 2, QStringLiteral("扳手")},
                                                       {4, 0, QStringLiteral("食品")}};
    for (const auto &[id, parent, name] : classes)
        dm.exec(QStringLiteral("INSERT INTO ZlSpClass (MainID, ParentID, ClsName) VALUES (:iID, :iParent, :sName)"),
                {{QStringLiteral(":iID"), id}, {QStringLiteral(":iParent"), parent}, {QStringLiteral(":sName"), name}})
            .finish();
    // Every product gets the same price. Only S1 gets a barcode, so the barcode search has a
    // single possible hit.
    auto product = [&](const QString &code, const QString &name, int cls, const QString &state,
                       const QString &sn = {}) {
        ProductRecord r;
        r.SpCode = code;
        r.SpName = name;
        r.SpClass = cls;
        r.SpState = state;
        r.SpSn = sn;
        r.SpPrice = QStringLiteral("3.5");
        InsertProduct(dm, r, false);
    };
    product(QStringLiteral("S1"), QStringLiteral("扳手 10mm"), 3, ProductStateActive, QStringLiteral("6901"));
    product(QStringLiteral("S2"), QStringLiteral("锤子"), 2, ProductStateActive);
    // S3 is inactive and sits in category 3 with S1. Both names contain 扳手, so category and
    // keyword searches must drop S3 to pass.
    product(QStringLiteral("S3"), QStringLiteral("旧扳手"), 3, ProductStateInactive);
    product(QStringLiteral("S4"), QStringLiteral("饼干"), 4, ProductStateActive);
    // S5 holds a quote and S7 is the same name without it. A search for the quote must find S5 and
    // not S7.
    product(QStringLiteral("S5"), QStringLiteral("3'寸钉"), 1, ProductStateActive);
    // The mixed-case name is the target of the case-insensitive search.
    product(QStringLiteral("S6"), QStringLiteral("Abc Widget"), 4, ProductStateActive);
    product(QStringLiteral("S7"), QStringLiteral("3寸钉"), 1, ProductStateActive);
    // Stock exists only for S1 in warehouse 1, at 12.5. Quantity and cost go through the dialect's
    // money conversion so both engines accept them.
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney) VALUES (1, 'S1', '扳手', "
                           ":mQty, :mCost)"),
            {{QStringLiteral(":mQty"), dm.dialect().moneyValue(Money::fromString(QStringLiteral("12.5")))},
             {QStringLiteral(":mCost"), dm.dialect().moneyValue(Money::fromInt(2))}})
        .finish();

    auto partner = [&](const QString &code, const QString &name, const QString &state) {
        PartnerRecord r;
        r.CusCode = code;
        r.CusName = name;
        r.CusState = state;
        // Short codes are filled from the names, so pinyin searches have something to match.
        r.IMCode = GetPYCode(name);
        InsertPartner(dm, r, false);
    };
    partner(QStringLiteral("K1"), QStringLiteral("华联商厦"), PartnerStateActive);
    // K2 shares the first character of K1's name but is inactive. The search for 华 must therefore
    // return only K1.
    partner(QStringLiteral("K2"), QStringLiteral("华为门店"), PartnerStateInactive);
    partner(QStringLiteral("K3"), QStringLiteral("O'Brien 商行"), PartnerStateActive);

    auto employee = [&](const QString &code, const QString &name, const QString &state) {
        EmployeeRecord r;
        r.EmpCode = code;
        r.EmpName = name;
        r.EmpSex = QStringLiteral("男性");
        r.EmpState = state;
        r.IMCode = GetPYCode(name);
        InsertEmployee(dm, r, false);
    };
    employee(QStringLiteral("E1"), QStringLiteral("张三"), EmployeeStateActive);
    // E2 shares the family character with E1 but has left, so the name and pinyin searches prove
    // the filter on state.
    employee(QStringLiteral("E2"), QStringLiteral("张四"), EmployeeStateLeft);
    employee(QStringLiteral("E3"), QStringLiteral("李明"), EmployeeStateActive);
}

// Runs a picker's statement with its parameters and takes whichever of the three code columns a
// row holds. One helper thus serves the product, partner and employee queries. Rows are keyed in
// lower case.
QStringList codesOf(Tdm &dm, const PickerQuery &q)
{
    QStringList out;
    for (const auto &r : dm.rows(q.sql, q.params))
        for (const char *key : {"spcode", "cuscode", "empcode"})
            if (r.contains(QLatin1String(key)))
                out << r.value(QLatin1String(key)).toString();
    return out;
}

QStringList shown(TGridDataSet *ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->text(r, field);
    return out;
}

} // namespace

class TstPickers : public QObject {
    Q_OBJECT
private slots:
    void activeOnly_data();
    void activeOnly();
    void stockOfWarehouse_data() { testdb::addEngines(); }
    void stockOfWarehouse();
    void productPicker();
    void productPickerScanAndQuickAdd();
    void partnerPicker();
    void employeePicker();
    void lookupList();
};

void TstPickers::activeOnly_data()
{
    testdb::addEngines();
}

// The statements of the pickers on both engines, one table of searches.
void TstPickers::activeOnly()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seed(dm);
    const SqlDialect &d = dm.dialect();
    // Index 0 is empty so that S[n] reads as product Sn in the table below.
    const QStringList S{QString(),
                        QStringLiteral("S1"),
                        QStringLiteral("S2"),
                        QStringLiteral("S3"),
                        QStringLiteral("S4"),
                        QStringLiteral("S5"),
                        QStringLiteral("S6"),
                        QStringLiteral("S7")};
    struct Case {
        const char *what;
        PickerQuery query;
        QStringList expected;
    };
    // Traces: "2,3" covers S2 in 2 plus S1 and S3 in 3, minus the inactive S3. "690" matches only
    // S1's barcode 6901. "3'" and "'" both hit S5 alone. The injected text is searched for
    // literally and matches nothing.
    const QList<Case> cases{
        {"all active products", ProductPickerClassQuery(QString()), {S[1], S[2], S[4], S[5], S[6], S[7]}},
        {"a category and those below it", ProductPickerClassQuery(QStringLiteral("2,3")), {S[1], S[2]}},
        {"keyword skips the inactive", ProductPickerKeywordQuery(d, QStringLiteral("扳手")), {S[1]}},
        {"keyword over barcodes", ProductPickerKeywordQuery(d, QStringLiteral("690")), {S[1]}},
        {"a quote is searched for", ProductPickerKeywordQuery(d, QStringLiteral("3'")), {S[5]}},
        {"a lone quote", ProductPickerKeywordQuery(d, QStringLiteral("'")), {S[5]}},
        {"no case", ProductPickerKeywordQuery(d, QStringLiteral("abc")), {S[6]}},
        {"no injection", ProductPickerKeywordQuery(d, QStringLiteral("x') OR ('1'='1")), {}},
        {"active partners", PartnerPickerActiveQuery(), {QStringLiteral("K1"), QStringLiteral("K3")}},
        {"partner keyword skips the inactive",
         PartnerPickerKeywordQuery(d, QStringLiteral("华")),
         {QStringLiteral("K1")}},
        {"partner keyword with a quote", PartnerPickerKeywordQuery(d, QStringLiteral("o'b")), {QStringLiteral("K3")}},
        {"employees at work", EmployeePickerActiveQuery(), {QStringLiteral("E1"), QStringLiteral("E3")}},
        {"employee pinyin code",
         EmployeePickerFieldQuery(d, QStringLiteral("IMCode"), QStringLiteral("zs")),
         {QStringLiteral("E1")}},
        {"employee name",
         EmployeePickerFieldQuery(d, QStringLiteral("EmpName"), QStringLiteral("张")),
         {QStringLiteral("E1")}},
    };
    // On a mismatch the message names the case and the codes actually returned.
    for (const Case &c : cases)
        QVERIFY2(codesOf(dm, c.query) == c.expected,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.what),
                                                         codesOf(dm, c.query).join(QLatin1Char(',')))));
}

void TstPickers::stockOfWarehouse()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seed(dm);
    // Stock is looked up per warehouse and product. A missing row, either S2 in warehouse 1 or S1
    // in warehouse 2, shows 0.
    QCOMPARE(StockStripText(PickerStockCount(dm, 1, QStringLiteral("S1"))), QStringLiteral("当前库存量：12.5"));
    QCOMPARE(StockStripText(PickerStockCount(dm, 1, QStringLiteral("S2"))), QStringLiteral("当前库存量：0"));
    QCOMPARE(StockStripText(PickerStockCount(dm, 2, QStringLiteral("S1"))), QStringLiteral("当前库存量：0"));
}

void TstPickers::productPicker()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seed(dm);
    ScriptedPrompter p;
    bool ran = false;
    DialogScope scope([&](QDialog *d) {
        auto *picker = qobject_cast<TfrmSelectSp *>(d);
        [&] {
            QVERIFY(picker);
            TGridDataSet *ds = picker->dataSet();
            // The picker opens on every active product, with S3 left out.
            QCOMPARE(shown(ds, QStringLiteral("SpCode")),
                     QStringList({QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S4"),
                                  QStringLiteral("S5"), QStringLiteral("S6"), QStringLiteral("S7")}));
            // The strip is shown because PickProducts below passes warehouse 1. The cancel case
            // passes none and expects no strip.
            QVERIFY(picker->pnlStock->isVisible());
            QCOMPARE(picker->lblCK->text(), QStringLiteral("仓库ID：1"));
            QCOMPARE(picker->lblCount->text(), QStringLiteral("当前库存量：12.5"));
            picker->gdGrid->setCurrentRow(1);
            // The strip follows the current row: S1 has 12.5 and S2 has no stock row.
            QCOMPARE(picker->lblCount->text(), QStringLiteral("当前库存量：0"));
            // Prices are shown whatever a stored layout says.
            QVERIFY(picker->gdGrid->isColumnVisible(ds->columnOfField(QStringLiteral("SpPrice"))));

            // A category lists its active products and those below it.
            QTreeWidgetItem *tools = nullptr;
            // findItems searches the whole tree. The loop keeps the last match, and 工具 occurs
            // once.
            for (auto *it : picker->tvClass->findItems(QStringLiteral("工具"), Qt::MatchRecursive))
                tools = it;
            QVERIFY(tools);
            picker->tvClass->setCurrentItem(tools);
            // Category 2 brings in category 3 below it: S2 from 2 and S1 from 3, with the inactive
            // S3 still left out.
            QCOMPARE(shown(ds, QStringLiteral("SpCode")), QStringList({QStringLiteral("S1"), QStringLiteral("S2")}));

            // The keyword searches every category.
            picker->edtSpKey->setFocus();
            // 钉 finds S5 in category 1 even though 工具 is still selected in the tree, so the
            // keyword ignores the category.
            picker->edtSpKey->setText(QStringLiteral("钉"));
            QTest::keyClick(picker->edtSpKey, Qt::Key_Return);
            QCOMPARE(shown(ds, QStringLiteral("SpCode")), QStringList({QStringLiteral("S5"), QStringLiteral("S7")}));
            // The hint typed as keyword does nothing.
            picker->edtSpKey->setText(picker->edtSpKey->placeholderText());
            QTest::keyClick(picker->edtSpKey, Qt::Key_Return);
            QCOMPARE(ds->recordCount(), 2);
            // Down: hint back, focus to the grid.
            QTest::keyClick(picker->edtSpKey, Qt::Key_Down);
            QCOMPARE(picker->edtSpKey->text(), QString());

            // Two rows selected, Enter in the grid confirms both.
            picker->gdGrid->setCurrentRow(0);
            picker->gdGrid->selectionModel()->select(ds->index(1, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QTest::keyClick(picker->gdGrid, Qt::Key_Return);
            QCOMPARE(picker->GetSpCode(), QStringLiteral("S5"));
            ran = true;
        }();
        return picker ? picker->result() : 0;
    });
    QCOMPARE(PickProducts(dm, nullptr, 1, true), QStringList({QStringLiteral("S5"), QStringLiteral("S7")}));
    QVERIFY(ran);

    // Cancelling yields nothing; without a warehouse there is no strip.
    DialogScope cancel([&](QDialog *d) {
        auto *picker = qobject_cast<TfrmSelectSp *>(d);
        [&] {
            QVERIFY(picker);
            QVERIFY(!picker->pnlStock->isVisible());
            picker->gdGrid->setCurrentRow(2);
            // The close button yields an empty list even though a row is current.
            QTest::mouseClick(picker->btnClose, Qt::LeftButton);
        }();
        return picker ? picker->result() : 0;
    });
    QCOMPARE(PickProducts(dm, nullptr), QStringList());
}

void TstPickers::productPickerScanAndQuickAdd()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seed(dm);
    ScriptedPrompter p;
    // The caller's own query alone decides what is offered.
    {
        DialogScope scope([&](QDialog *d) {
            auto *picker = qobject_cast<TfrmSelectSp *>(d);
            [&] {
                QVERIFY(picker);
                // Only the caller's query decides the rows, so the inactive S3 is offered here.
                QCOMPARE(shown(picker->dataSet(), QStringLiteral("SpCode")),
                         QStringList({QStringLiteral("S1"), QStringLiteral("S3")}));
                picker->gdGrid->setCurrentRow(1);
                QTest::mouseClick(picker->btnOK, Qt::LeftButton);
            }();
            return picker ? picker->result() : 0;
        });
        QCOMPARE(PickProductsFrom(dm, nullptr,
                                  QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpName LIKE :sName ORDER BY SpCode"),
                                  {{QStringLiteral(":sName"), QStringLiteral("%扳手%")}}),
                 QStringList({QStringLiteral("S3")}));
    }
    // With no rows, choosing warns.
    {
        DialogScope scope([&](QDialog *d) {
            auto *picker = qobject_cast<TfrmSelectSp *>(d);
            [&] {
                QVERIFY(picker);
                // With no rows the OK button warns instead of choosing. The handler then rejects
                // the dialog itself.
                QTest::mouseClick(picker->btnOK, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("没有商品信息。"));
            }();
            return int(QDialog::Rejected);
        });
        QCOMPARE(PickProductsFrom(dm, nullptr, QStringLiteral("SELECT * FROM ZlSpInfo WHERE 1=2"), {}), QStringList());
    }
    // A product added from the picker is stored and then offered.
    dm.vars().AutoSpCode = false;
    DialogScope scope([&](QDialog *d) {
        // The editor opened by the picker's add button reaches this same handler while the picker
        // is still open, so the handler sorts the two dialogs by type.
        if (auto *ed = qobject_cast<TfrmEditSp *>(d)) {
            [&] {
                ed->edtCode->setText(QStringLiteral("S9"));
                ed->edtName->setText(QStringLiteral("新产品"));
                // The category is entered as its id, a ')' and its name.
                ed->cbbCls->setText(QStringLiteral("4)食品"));
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
            }();
            return int(QDialog::Rejected);
        }
        auto *picker = qobject_cast<TfrmSelectSp *>(d);
        [&] {
            QVERIFY(picker);
            QVERIFY(picker->btnAdd->isEnabled());
            QTest::mouseClick(picker->btnAdd, Qt::LeftButton);
            // S9 is active and now listed by the picker, which reloaded after the add.
            const int row = shown(picker->dataSet(), QStringLiteral("SpCode")).indexOf(QStringLiteral("S9"));
            QVERIFY(row >= 0);
            picker->gdGrid->setCurrentRow(row);
            QTest::mouseClick(picker->btnOK, Qt::LeftButton);
        }();
        return picker ? picker->result() : 0;
    });
    QCOMPARE(PickProducts(dm, nullptr), QStringList({QStringLiteral("S9")}));
}

void TstPickers::partnerPicker()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seed(dm);
    // With automatic codes on, the quick-add editor needs only a name to save.
    dm.vars().AutoCusCode = true;
    ScriptedPrompter p;
    DialogScope scope([&](QDialog *d) {
        if (auto *ed = qobject_cast<TfrmEditCustom *>(d)) {
            ed->edtName->setText(QStringLiteral("新客户"));
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            return int(QDialog::Rejected);
        }
        auto *picker = qobject_cast<TfrmSelectCustom *>(d);
        [&] {
            QVERIFY(picker);
            QCOMPARE(shown(picker->dataSet(), QStringLiteral("CusCode")),
                     QStringList({QStringLiteral("K1"), QStringLiteral("K3")}));
            picker->edtCustom->setText(QStringLiteral("华"));
            QTest::keyClick(picker->edtCustom, Qt::Key_Return);
            QCOMPARE(shown(picker->dataSet(), QStringLiteral("CusCode")), QStringList({QStringLiteral("K1")}));
            // A search that finds nothing empties the grid, and OK then warns instead of choosing.
            picker->edtCustom->setText(QStringLiteral("no such"));
            QTest::keyClick(picker->edtCustom, Qt::Key_Return);
            QTest::mouseClick(picker->btnOK, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("没有往来单位信息。"));
            // Quick add reloads the active partners.
            QTest::mouseClick(picker->btnAdd, Qt::LeftButton);
            // The quick add reloads the active partners: K1, K3 and the new one make three.
            QCOMPARE(picker->dataSet()->recordCount(), 3);
            picker->edtCustom->setText(QStringLiteral("o'b"));
            QTest::keyClick(picker->edtCustom, Qt::Key_Return);
            // Enter in the grid chooses the current row, K3, found by the quoted search.
            QTest::keyClick(picker->gdGrid, Qt::Key_Return);
        }();
        return picker ? picker->result() : 0;
    });
    // The result is the code, a ')' and the name.
    QCOMPARE(PickPartner(dm, nullptr), QStringLiteral("K3)O'Brien 商行"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlCustom WHERE CusName='新客户'")).toInt(), 1);

    DialogScope cancel([&](QDialog *d) {
        auto *picker = qobject_cast<TfrmSelectCustom *>(d);
        if (picker)
            QTest::mouseClick(picker->btnClose, Qt::LeftButton);
        return picker ? picker->result() : 0;
    });
    // Closing the picker returns an empty string.
    QCOMPARE(PickPartner(dm, nullptr), QString());
}

void TstPickers::employeePicker()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seed(dm);
    ScriptedPrompter p;
    DialogScope scope([&](QDialog *d) {
        auto *picker = qobject_cast<TfrmSelectEmp *>(d);
        [&] {
            QVERIFY(picker);
            QCOMPARE(shown(picker->dataSet(), QStringLiteral("EmpCode")),
                     QStringList({QStringLiteral("E1"), QStringLiteral("E3")}));
            // The search field starts on the pinyin code, and searching with no keyword only
            // warns.
            QCOMPARE(picker->cbbField->currentText(), QStringLiteral("拼音简码"));
            QTest::mouseClick(picker->btnSearch, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("请输入查询关键字。"));
            picker->cbbField->setCurrentText(QStringLiteral("姓名"));
            picker->edtCustom->setText(QStringLiteral("张"));
            QTest::keyClick(picker->edtCustom, Qt::Key_Return);
            // Only E1 is listed: E2 shares the character but has left.
            QCOMPARE(shown(picker->dataSet(), QStringLiteral("EmpCode")), QStringList({QStringLiteral("E1")}));
            // After a search the keyword is left selected, ready to be typed over.
            QCOMPARE(picker->edtCustom->selectedText(), QStringLiteral("张"));
            QTest::mouseClick(picker->btnOK, Qt::LeftButton);
        }();
        return picker ? picker->result() : 0;
    });
    // The employee picker returns the name, not the code.
    QCOMPARE(PickEmployee(dm, nullptr), QStringLiteral("张三"));
}

void TstPickers::lookupList()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    ScriptedPrompter p;
    const LookupKind brands = *LookupKindOf(LookupBrands);
    // One brand is stored first, so adding it again must be refused.
    AddLookupName(dm, brands, QStringLiteral("联想"));
    DialogScope scope([&](QDialog *d) {
        auto *dlg = qobject_cast<TfrmGroup *>(d);
        [&] {
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("商品品牌管理"));
            // Blank answers and names already held add nothing.
            p.inputs << QStringLiteral("   ");
            QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
            p.inputs << QStringLiteral(" 联想 ");
            QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("已存在该名称，请重新输入。"));
            QCOMPARE(p.lastCaption(), QStringLiteral("错误提示"));
            p.inputs << QStringLiteral(" 华为 ");
            QTest::mouseClick(dlg->btnAdd, Qt::LeftButton);
            // The last recorded prompt is the input question for the new brand, so no error
            // followed the valid add.
            QCOMPARE(p.messages.last().caption, QStringLiteral("新增记录"));
            QCOMPARE(p.messages.last().text, QStringLiteral("新增商品品牌"));
            QCOMPARE(shown(dlg->DBGrid->dataSet(), QStringLiteral("名称")),
                     QStringList({QStringLiteral("联想"), QStringLiteral("华为")}));
            // Rename the current (new) row; delete the first.
            p.inputs << QStringLiteral("华为手机");
            QTest::mouseClick(dlg->btnMod, Qt::LeftButton);
            dlg->DBGrid->setCurrentRow(0);
            p.answers << true;
            QTest::mouseClick(dlg->btnDel, Qt::LeftButton);
            QCOMPARE(shown(dlg->DBGrid->dataSet(), QStringLiteral("名称")), QStringList({QStringLiteral("华为手机")}));
            // A double click chooses.
            emit dlg->DBGrid->rowActivated(0);
        }();
        return dlg ? dlg->result() : 0;
    });
    QCOMPARE(PickLookupName(dm, nullptr, LookupBrands), QStringLiteral("华为手机"));
    // Only one brand remains stored, so the rename and the delete both reached the table.
    QCOMPARE(LoadLookupItems(dm, brands).size(), 1);
}

QTEST_MAIN(TstPickers)
#include "tst_pickers.moc"
