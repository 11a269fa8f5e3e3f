// The products page, the product editor, the category tree and the product
// code change, driven through real widgets on both engines.
#include "guidriver.h"
#include "screenfixture.h"

#include "masterdata/products.h"
#include "masterdata/ui/classtree.h"
#include "masterdata/ui/tfrmeditsp.h"
#include "masterdata/ui/tfrmeditspclass.h"
#include "screens/ui/tfrmsetcol.h"
#include "masterdata/ui/tfrmzlsp.h"

#include "foundation/pinyin.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <memory>

namespace {

// Holds the MainID of each category that seed() creates, so tests can find tree nodes and check
// ParentID values. A Shop whose account set is not ready never calls seed(), so every field stays
// 0.
struct Classes {
    int hardware = 0; // 五金
    int screws = 0;   // 五金 / 螺丝
    int steel = 0;    // 五金 / 螺丝 / 不锈钢螺丝
    int electric = 0; // 电器
};

// Inserts one category and returns its new MainID by reading MAX(MainID) right after the insert.
// This is correct only while nothing else inserts in between. A parent of 0 files the category at
// the top level, which is the ParentID that parentOf() later reports for top-level rows.
int addClass(Tdm &dm, int parent, const QString &name)
{
    // finish() completes the statement before the MAX query runs. Without it, the query could run
    // before the new row exists.
    dm.exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClsName) VALUES (:p, :n)"),
            {{QStringLiteral(":p"), parent}, {QStringLiteral(":n"), name}})
        .finish();
    // A null result from an empty table converts to 0 through toInt().
    return dm.scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass")).toInt();
}

// Inserts one enabled product with a fixed unit and an empty IMCode, so pinyin codes appear only
// when the page generates them. The sale price is twice the purchase price, so 25 gives 50. Each
// price goes through the dialect's moneyValue, so both engines get their own money representation.
void addProduct(Tdm &dm, const QString &code, const QString &name, int cls, double price = 1.5)
{
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpClass, SpDw, SpPrice, SpOutPrice, SpState, IMCode) "
                           "VALUES (:c, :n, :k, '个', :p, :o, '启用', '')"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":n"), name},
             {QStringLiteral(":k"), cls},
             {QStringLiteral(":p"), dm.dialect().moneyValue(Money::fromDouble(price))},
             {QStringLiteral(":o"), dm.dialect().moneyValue(Money::fromDouble(price * 2))}})
        .finish();
}

// Builds three nested categories under the hardware category and a separate top-level electric
// category, with one product in each. The insert order fixes the codes S00001 to S00004, so the
// add test expects the next automatic code to be S00005. The 0.1 price of S00002 is what the price
// mask shows as 0.10. The quote in the S00004 name is what the search test looks for.
Classes seed(Tdm &dm)
{
    Classes c;
    c.hardware = addClass(dm, 0, QStringLiteral("五金"));
    c.screws = addClass(dm, c.hardware, QStringLiteral("螺丝"));
    c.steel = addClass(dm, c.screws, QStringLiteral("不锈钢螺丝"));
    c.electric = addClass(dm, 0, QStringLiteral("电器"));
    addProduct(dm, QStringLiteral("S00001"), QStringLiteral("活动扳手"), c.hardware, 25);
    addProduct(dm, QStringLiteral("S00002"), QStringLiteral("十字螺丝"), c.screws, 0.1);
    addProduct(dm, QStringLiteral("S00003"), QStringLiteral("不锈钢六角螺丝"), c.steel, 0.35);
    addProduct(dm, QStringLiteral("S00004"), QStringLiteral("O'Brien 插座"), c.electric, 18);
    return c;
}

// Returns the SpCode of each row in grid order. Tests compare these lists literally, so the order
// shown in the grid is part of every check.
QStringList codes(const TGridDataSet *ds)
{
    QStringList out;
    // An empty data set gives an empty list. This is what several tests rely on after forcing a
    // filter that matches no code.
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->text(r, QStringLiteral("SpCode"));
    return out;
}

int count(Tdm &dm, const QString &sql)
{
    // A NULL scalar converts to 0, so a COUNT query always gives a usable number.
    return dm.scalar(sql).toInt();
}

// The products page of a test account set, shown.
struct Page {
    // The page has no parent, and the unique_ptr owns it. Sizing and showing it, then waiting
    // until it is exposed, lets isVisible checks and synthetic key clicks behave as they do on
    // screen.
    explicit Page(Tdm &dm) : page(new TfrmZlSp(dm, nullptr))
    {
        page->resize(1100, 650);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    std::unique_ptr<TfrmZlSp> page;
    // Reads the page's data set each time it is called, so callers see whatever the page reloaded
    // after a search, a tree change or a save.
    TGridDataSet *ds() const { return page->dataSet(); }
    void selectCode(const QString &code)
    {
        // Looks the code up among the rows currently listed. A code that is filtered out gives -1,
        // and the QVERIFY fails the test.
        const int r = codes(ds()).indexOf(code);
        QVERIFY(r >= 0);
        // Moving the grid row is what later Modify, View and Delete clicks act on.
        page->DBGrid->setCurrentRow(r);
    }
    void chooseField(const QString &caption) { chooseItem(page->cbbField, caption); }
};

// The seeded account set of a test with the scripted prompter in place.
struct Shop : ScreenFixture {
    Shop()
    {
        // Seeds only when the account set opened. Otherwise the test stops at TESTDB_REQUIRE and
        // the category ids stay 0.
        if (ts.ok())
            c = seed(dm());
    }
    Classes c;
};

// The product editor's category chooser answers 螺丝.
struct EditorShop : Shop {
    // While the fixture lives, the editor's category chooser returns the screws category as
    // "id)name", the same text the editor's category box later shows. The lambda reads c only when
    // it is called, and the base Shop has already seeded c by then.
    TfrmEditSp::ClassChooserScope chooser{[this](Tdm &, QWidget *) { return QStringLiteral("%1)螺丝").arg(c.screws); }};
};

// The category tree of the seeded account set; select(0) is the root.
struct TreeShop : Shop {
    // A standalone tree that is never shown. The category helpers operate on it directly, without
    // the products page.
    QTreeWidget tree;
    // Returns the loader's result. This is false when a row's parent cannot be found, which the
    // orphan test checks.
    bool reload() { return LoadClassTree(dm(), QStringLiteral("ZlSpClass"), &tree); }
    // 0 picks the first top-level item, the root. Any other id is looked up with FindClassNode, so
    // the tree must have been reloaded after the category was inserted.
    void select(int id) { tree.setCurrentItem(id ? FindClassNode(&tree, id) : tree.topLevelItem(0)); }
    QVariant parentOf(const QString &name)
    {
        // Gives an invalid QVariant when no category has that name. The delete test uses this to
        // decide whether a name exists.
        return dm().scalar(QStringLiteral("SELECT ParentID FROM ZlSpClass WHERE ClsName=:n"),
                           {{QStringLiteral(":n"), name}});
    }
};

} // namespace

// Each slot with a matching _data slot runs once per engine. testdb::addEngines supplies the
// network column that the slot reads with QFETCH. Slots without one build TestAccountSet(false)
// only.
class TestProducts : public QObject {
    Q_OBJECT
private slots:
    void treeAndSearch_data() { testdb::addEngines(); }
    void treeAndSearch();
    void addProductChecksAndNext_data() { testdb::addEngines(); }
    void addProductChecksAndNext();
    void editProductUnderCursor_data() { testdb::addEngines(); }
    void editProductUnderCursor();
    void viewProductIsReadOnly_data() { testdb::addEngines(); }
    void viewProductIsReadOnly();
    void addingAnExistingCode_data() { testdb::addEngines(); }
    void addingAnExistingCode();
    void deleteOnlyUnusedProducts_data() { testdb::addEngines(); }
    void deleteOnlyUnusedProducts();
    void codeChangeCascades_data() { testdb::addEngines(); }
    void codeChangeCascades();
    void addCategories_data() { testdb::addEngines(); }
    void addCategories();
    void renameCategory_data() { testdb::addEngines(); }
    void renameCategory();
    void deleteCategory_data() { testdb::addEngines(); }
    void deleteCategory();
    void categoryDialogChoosesByDoubleClick_data() { testdb::addEngines(); }
    void categoryDialogChoosesByDoubleClick();
    void treeLoadStopsAtAMissingParent_data() { testdb::addEngines(); }
    void treeLoadStopsAtAMissingParent();
    void productListSortsByTitle();
    void productListPrintButtonImports();
    void productListNavigation();
    void productListExport();
    void productListColumnDialog();
    void pinyinCodesOfTheList();
    void enterMovesFocusExceptInSearchBox();
};

void TestProducts::treeAndSearch()
{
    QFETCH(bool, network);
    // The network flag from the data row chooses which engine the account set uses.
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    // Seeding before the page exists means the page's first load already lists all four products.
    const Classes c = seed(ts.dm());
    // Created before the page so that every prompt the page raises is captured by it.
    ScriptedPrompter sp;
    Page p(ts.dm());
    QTreeWidget *tree = p.page->tvClass;
    // The root node sits at index 0 above the seeded categories.
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("所有类别"));
    QCOMPARE(codes(p.ds()), QStringList({"S00001", "S00002", "S00003", "S00004"}));
    // A category lists its own products and those of every level below it.
    tree->setCurrentItem(FindClassNode(tree, c.hardware));
    QCOMPARE(codes(p.ds()), QStringList({"S00001", "S00002", "S00003"}));
    // ClassIdList gives the node's own id followed by its descendants' ids. For hardware this is
    // hardware, screws, steel, which is exactly the product filter above.
    QCOMPARE(ClassIdList(FindClassNode(tree, c.hardware)),
             QStringLiteral("%1,%2,%3").arg(c.hardware).arg(c.screws).arg(c.steel));
    tree->setCurrentItem(FindClassNode(tree, c.screws));
    QCOMPARE(codes(p.ds()), QStringList({"S00002", "S00003"}));
    // Choosing the root again removes the category filter.
    tree->setCurrentItem(tree->topLevelItem(0));
    QCOMPARE(p.ds()->recordCount(), 4);
    // Prices shown with the price mask.
    QCOMPARE(p.ds()->displayText(1, p.ds()->columnOfField(QStringLiteral("SpPrice"))), QStringLiteral("0.10"));

    // No field chosen.
    p.page->edtKey->setText(QStringLiteral("螺丝"));
    // With text typed but no field chosen, the search only prompts. The last check of this test
    // counts this prompt once.
    p.page->btnSearch->click();
    QCOMPARE(sp.last(), QStringLiteral("请选择查询字段。"));
    p.chooseField(QStringLiteral("货品名称"));
    p.page->edtKey->setFocus();
    // Return in the value box runs the same search as the button, here a contains-match on the
    // name.
    QTest::keyClick(p.page->edtKey, Qt::Key_Return);
    QCOMPARE(codes(p.ds()), QStringList({"S00002", "S00003"}));
    // Exact search needs the whole value.
    p.page->cbxLike->setChecked(true);
    p.page->btnSearch->click();
    QCOMPARE(p.ds()->recordCount(), 0);
    // The surrounding blanks are stripped before the exact comparison, so the padded full name
    // still finds S00002.
    p.page->edtKey->setText(QStringLiteral("  十字螺丝 "));
    p.page->btnSearch->click();
    QCOMPARE(codes(p.ds()), QStringList({"S00002"}));
    // A quote in the value is searched for, not part of the statement.
    p.page->cbxLike->setChecked(false);
    // With matching back to contains, a value holding a quote must reach the query as data.
    // Otherwise the statement breaks or matches wrongly.
    p.page->edtKey->setText(QStringLiteral("O'B"));
    p.page->btnSearch->click();
    QCOMPARE(codes(p.ds()), QStringList({"S00004"}));
    // Case does not matter on either engine.
    p.page->edtKey->setText(QStringLiteral("o'b"));
    p.page->btnSearch->click();
    QCOMPARE(codes(p.ds()), QStringList({"S00004"}));
    // A blank value lists everything, whatever the field.
    p.page->edtKey->clear();
    // The field changes to the state column while the value stays blank. The whole list returns,
    // so a blank value ignores the field.
    p.chooseField(QStringLiteral("状态"));
    p.page->btnSearch->click();
    QCOMPARE(p.ds()->recordCount(), 4);
    // The prompt for a missing field appeared only once, so the blank-value search with a field
    // chosen raised nothing.
    QVERIFY(sp.texts().count(QStringLiteral("请选择查询字段。")) == 1);
}

// Add: automatic code preview, the checks, blank prices stored as 0, then
// the editor stays open for the next record.
void TestProducts::addProductChecksAndNext()
{
    // EditorShop makes the category button pick the screws category, so the save can get past the
    // category check.
    EditorShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    const Classes &c = f.c;
    Page p(dm);

    // Collects observations in order, and the checks below index into it. Adding or removing a
    // step inside the handler shifts every later index.
    QStringList seen;
    {
        // The editor runs modally, so every interaction happens inside the dialog handler while
        // the editor is open. A dialog that is not the editor is rejected unchanged.
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditSp *>(d);
            if (!ed)
                return int(QDialog::Rejected);
            // The window title, the previewed automatic code, and whether the code box can be
            // edited. It cannot while automatic codes are on, so the flag reads 0.
            seen << ed->windowTitle() << ed->edtCode->text() << QString::number(ed->edtCode->isEnabled());
            // Saving with an empty name is refused first, before any other check.
            ed->btnSave->click();
            seen << sp.last();
            ed->edtName->setText(QStringLiteral("张三牌钳子"));
            // Typing the name fills the pinyin box at once. The check at seen[4] confirms this
            // before any save.
            seen << ed->edtIMCode->text();
            // With a name but no category, the category check refuses the save next.
            ed->btnSave->click();
            seen << sp.last();
            // clickButton calls the chooser installed by EditorShop, which sets the screws
            // category.
            ed->cbbCls->clickButton();
            ed->edtKG->setText(QStringLiteral("8寸"));
            ed->cbbState->setCurrentText(QStringLiteral("停用"));
            // Setting the state to stopped makes the save ask for confirmation. The queued No
            // declines it, and the single S00005 row found later, enabled, shows this save stored
            // nothing.
            sp.answers.enqueue(false); // do not stop it after all
            ed->btnSave->click();
            seen << sp.last();
            ed->cbbState->setCurrentText(QStringLiteral("启用"));
            // Back to enabled, the save succeeds, and the editor resets itself for the next record
            // instead of closing.
            ed->btnSave->click();
            seen << sp.last() << ed->windowTitle() << ed->edtCode->text() << ed->edtName->text() << ed->edtKG->text()
                 << ed->cbbCls->text();
            // Rejecting ends the editor after the checks. The stored row is unaffected because the
            // save already committed.
            return int(QDialog::Rejected);
        });
        // The handler is installed only for this block. Leaving the block removes it before the
        // checks below.
        p.page->btnAdd->click();
    }
    QCOMPARE(seen.mid(0, 3), QStringList({"新增记录", "S00005", "0"}));
    QCOMPARE(seen[3], QStringLiteral("货品名称不能为空。"));
    QCOMPARE(seen[4], QStringLiteral("ZSPQZ"));
    QCOMPARE(seen[5], QStringLiteral("该货品所属类别不能为空，请检查是否添加了货品分类信息。"));
    QCOMPARE(seen[6], QStringLiteral("是否真的要停用该货品资料？停用后将不能在业务单据中使用本货品资料，继续吗？"));
    QCOMPARE(seen[7], QStringLiteral("保存成功，可继续录入下笔记录。"));
    // Next record: cleared name, kept category and specification, new code.
    QCOMPARE(seen.mid(8), QStringList({"新增记录", "S00006", "", "8寸", QStringLiteral("%1)螺丝").arg(c.screws)}));
    const auto row = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode='S00005'"));
    QCOMPARE(row.size(), 1);
    QCOMPARE(row[0].value("spname").toString(), QStringLiteral("张三牌钳子"));
    QCOMPARE(row[0].value("spclass").toInt(), c.screws);
    // Both prices were left blank, and they are stored as a zero Money value, not as NULL.
    QCOMPARE(Money::fromVariant(row[0].value("spprice")), Money());
    QCOMPARE(Money::fromVariant(row[0].value("spoutprice")), Money());
    QCOMPARE(row[0].value("imcode").toString(), QStringLiteral("ZSPQZ"));
    QCOMPARE(row[0].value("spstate").toString(), QStringLiteral("启用"));
    // The operator column takes the current user name from the account set's variables.
    QCOMPARE(row[0].value("operman").toString(), f.ts.vars().CurUserName);
    QVERIFY(!row[0].value("inputdate").isNull());
    // The list shows the stored record at once.
    QVERIFY(codes(p.ds()).contains(QStringLiteral("S00005")));
}

// Edit the product under the cursor.
void TestProducts::editProductUnderCursor()
{
    EditorShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    const Classes &c = f.c;
    Page p(dm);

    // The editor opened by Modify loads the row under the grid cursor, so the cursor must sit on
    // S00002 first.
    p.selectCode(QStringLiteral("S00002"));
    QStringList seen;
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditSp *>(d);
            // In edit mode the code box is disabled, while btn1 is visible. The price reads 0.1 as
            // stored, not with the list's two-decimal mask.
            seen << ed->windowTitle() << QString::number(ed->edtCode->isEnabled())
                 << QString::number(ed->btn1->isVisible()) << ed->edtName->text() << ed->edtPrice->text()
                 << ed->cbbCls->text();
            ed->edtName->setText(QStringLiteral("一字螺丝"));
            ed->edtPrice->setText(QStringLiteral("0.25"));
            ed->btnSave->click();
            // An edit save, unlike an add save, closes the editor, so isVisible reads 0 after the
            // prompt.
            seen << sp.last() << QString::number(ed->isVisible());
            // Returning the editor's own result passes the save's outcome through to the caller.
            return ed->result();
        });
        p.page->btnMod->click();
    }
    QCOMPARE(seen, QStringList({"修改记录", "0", "1", "十字螺丝", "0.1", QStringLiteral("%1)螺丝").arg(c.screws),
                                "保存成功，即将关闭该窗口。", "0"}));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT SpName FROM ZlSpInfo WHERE SpCode='S00002'")).toString(),
             QStringLiteral("一字螺丝"));
    QCOMPARE(Money::fromVariant(dm.scalar(QStringLiteral("SELECT SpPrice FROM ZlSpInfo WHERE SpCode='S00002'"))),
             Money::fromString(QStringLiteral("0.25")));
    // After the save, the grid keeps the cursor on the edited row and shows the reloaded values.
    // These include a pinyin code recomputed from the new name.
    QCOMPARE(p.ds()->text(p.page->DBGrid->currentRow(), QStringLiteral("SpName")), QStringLiteral("一字螺丝"));
    QCOMPARE(p.ds()->text(p.page->DBGrid->currentRow(), QStringLiteral("IMCode")), QStringLiteral("YZLS"));
}

// View (double click): everything read-only but the close button.
void TestProducts::viewProductIsReadOnly()
{
    EditorShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    // The name is changed directly in the table before the page opens, so the check shows the
    // viewer reads the stored row.
    dm.exec(QStringLiteral("UPDATE ZlSpInfo SET SpName='一字螺丝' WHERE SpCode='S00002'")).finish();
    Page p(dm);
    p.selectCode(QStringLiteral("S00002"));

    QStringList seen;
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditSp *>(d);
            seen << ed->windowTitle() << ed->edtName->text() << QString::number(ed->edtName->isEnabled())
                 << QString::number(ed->btnSave->isEnabled()) << QString::number(ed->btnClose->isEnabled())
                 << QString::number(ed->cbbCls->isEnabled());
            // The save button is disabled, so Save() is called directly. In view mode it refuses
            // with a message and writes nothing.
            ed->Save(); // triggered otherwise than by the disabled button
            seen << sp.last();
            return int(QDialog::Rejected);
        });
        // Emitting the grid's doubleClicked signal for the current row takes the same path as a
        // mouse double click, which opens the editor in view mode.
        const QModelIndex i = p.ds()->index(p.page->DBGrid->currentRow(), 0);
        emit p.page->DBGrid->doubleClicked(i);
    }
    QCOMPARE(seen, QStringList({"查看记录", "一字螺丝", "0", "0", "1", "0", "保存失败，不是新增或修改状态。"}));
}

// Adding a code that exists (automatic codes off).
void TestProducts::addingAnExistingCode()
{
    EditorShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    Page p(dm);

    // Turned off after the page opened. The editor reads the setting when it is created, so its
    // code box is editable, shown by the "1" first in seen.
    dm.vars().AutoSpCode = false;
    QStringList seen;
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditSp *>(d);
            seen << QString::number(ed->edtCode->isEnabled());
            ed->edtCode->setText(QStringLiteral("S00001"));
            ed->edtName->setText(QStringLiteral("重复"));
            // A category is chosen so that the duplicate-code check is the only thing blocking
            // this save.
            ed->cbbCls->clickButton();
            ed->btnSave->click();
            seen << sp.last();
            return int(QDialog::Rejected);
        });
        p.page->btnAdd->click();
    }
    QCOMPARE(seen, QStringList({"1", "注：货品编号具有唯一性，不能重复。系统已存在了相同的货品资料编号，重新录入。"}));
    // No row with the new name exists, so the duplicate refusal happened before any insert.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo WHERE SpName='重复'")), 0);
}

void TestProducts::deleteOnlyUnusedProducts()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seed(dm);
    // S00001 on a receipt line, S00002 only on a stocktake line and a transfer line.
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType) VALUES ('RK.20240101-00001', 1)")).finish();
    dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode) VALUES ('RK.20240101-00001', 1, 'S00001')"))
        .finish();
    dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode) VALUES ('PD.20240101-00001')")).finish();
    dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode) VALUES ('PD.20240101-00001', 1, 'S00002')"))
        .finish();
    dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode) VALUES ('DB.20240101-00001')")).finish();
    dm.exec(QStringLiteral("INSERT INTO CKDB_2 (BillCode, SH, SpCode) VALUES ('DB.20240101-00001', 1, 'S00002')"))
        .finish();
    ScriptedPrompter sp;
    Page p(dm);

    p.selectCode(QStringLiteral("S00001"));
    p.page->btnDel->click();
    // The refusal is a warning, and it comes before any confirmation question.
    QCOMPARE(sp.last(), QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。"));
    QCOMPARE(sp.messages.last().kind, Prompter::Kind::Warning);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode='S00001'")), 1);

    p.selectCode(QStringLiteral("S00002"));
    // A No answer to the confirmation leaves the product in place.
    sp.answers.enqueue(false);
    p.page->btnDel->click();
    QCOMPARE(sp.last(), QStringLiteral("是否真的要删除当前选中的货品资料。"));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode='S00002'")), 1);
    // The same button with a Yes answer deletes it and reloads the list without it, keeping the
    // order of the remaining rows.
    sp.answers.enqueue(true);
    p.page->btnDel->click();
    QCOMPARE(sp.last(), QStringLiteral("删除成功。"));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode='S00002'")), 0);
    QCOMPARE(codes(p.ds()), QStringList({"S00001", "S00003", "S00004"}));

    // An empty list: every operation says there is no product.
    p.page->tvClass->setCurrentItem(FindClassNode(p.page->tvClass, addClass(dm, 0, QStringLiteral("空"))));
    p.page->ReloadTree();
    // A filter that matches no code leaves the page with zero rows. The three buttons below then
    // have nothing under the cursor.
    p.page->RefreshRecord({QStringLiteral(" WHERE SpCode='none'"), {}});
    QCOMPARE(p.ds()->recordCount(), 0);
    // Clears earlier prompts so that exactly the three messages from the buttons are counted.
    sp.clear();
    p.page->btnDel->click();
    p.page->btnMod->click();
    p.page->btnView->click();
    QCOMPARE(sp.texts(), QStringList(3, QStringLiteral("当前没有货品记录。")));
}

void TestProducts::codeChangeCascades()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    seed(dm);
    // S00003 appears once in each of the three bill line tables, and in two stock rows for
    // warehouses 1 and 2. The where lambda therefore expects 1,1,1,1,2 before a change.
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType) VALUES ('RK.20240101-00001', 1)")).finish();
    dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode) VALUES ('RK.20240101-00001', 1, 'S00003')"))
        .finish();
    dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode) VALUES ('PD.20240101-00001')")).finish();
    dm.exec(QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode) VALUES ('PD.20240101-00001', 1, 'S00003')"))
        .finish();
    dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode) VALUES ('DB.20240101-00001')")).finish();
    dm.exec(QStringLiteral("INSERT INTO CKDB_2 (BillCode, SH, SpCode) VALUES ('DB.20240101-00001', 1, 'S00003')"))
        .finish();
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode) VALUES (1, 'S00003')")).finish();
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode) VALUES (2, 'S00003')")).finish();
    // A stock row that already carries X00009 in warehouse 2 makes the last
    // of the five updates fail.
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode) VALUES (2, 'X00009')")).finish();
    // Counts rows holding a code in each table, in a fixed order: transfer lines, receipt lines,
    // stocktake lines, products, stock. Every comparison below follows this order.
    auto where = [&](const QString &code) {
        QStringList out;
        for (const char *t : {"CKDB_2", "SXCH_2", "KCPD_2", "ZlSpInfo", "StockInfo"})
            out << QString::number(count(
                dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SpCode='%2'").arg(QString::fromLatin1(t), code)));
        return out;
    };
    ScriptedPrompter sp;
    Page p(dm);
    p.selectCode(QStringLiteral("S00003"));
    // Opens the editor on the selected row through Modify. It runs body inside the modal handler
    // and returns the editor's result, so a successful change that closes the editor is reported
    // as such.
    auto runEditor = [&](const std::function<void(TfrmEditSp *)> &body) {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditSp *>(d);
            body(ed);
            return ed->result();
        });
        p.page->btnMod->click();
    };

    // A code that exists is refused before any question.
    runEditor([&](TfrmEditSp *ed) {
        // The queued text answers the input box that btn1 shows for the new code.
        sp.inputs.enqueue(QStringLiteral("S00001"));
        ed->btn1->click();
        // An existing code is refused and the editor stays open.
        QCOMPARE(sp.last(), QStringLiteral("系统已存在该编码，请输入另一个。"));
        QVERIFY(ed->isVisible());
    });
    // No prompt contained the question text checked later, so the refusal came before the
    // confirmation was asked.
    QVERIFY(!sp.texts().join(QString()).contains(QStringLiteral("将对所有")));

    // A failure in the last update leaves every table as it was.
    runEditor([&](TfrmEditSp *ed) {
        sp.inputs.enqueue(QStringLiteral("X00009"));
        // Yes starts the updates. The pre-inserted warehouse-2 row makes the last update fail, the
        // error prompt appears, and the editor keeps the old code.
        sp.answers.enqueue(true);
        ed->btn1->click();
        QVERIFY(sp.last().startsWith(QStringLiteral("错误：")));
        QCOMPARE(sp.lastCaption(), QStringLiteral("友情提示"));
        QVERIFY(ed->isVisible());
        QCOMPARE(ed->edtCode->text(), QStringLiteral("S00003"));
    });
    // Every table still holds S00003 as before. X00009 has only the stock row inserted for the
    // failure, so the earlier updates did not persist.
    QCOMPARE(where(QStringLiteral("S00003")), QStringList({"1", "1", "1", "1", "2"}));
    QCOMPARE(where(QStringLiteral("X00009")), QStringList({"0", "0", "0", "0", "1"}));
    // Removing that row lets the next attempt succeed.
    dm.exec(QStringLiteral("DELETE FROM StockInfo WHERE SpCode='X00009'")).finish();

    // Answering No changes nothing; Yes moves every table to the new code.
    runEditor([&](TfrmEditSp *ed) {
        sp.inputs.enqueue(QStringLiteral("X00009"));
        // No at the confirmation leaves everything unchanged. The question text spans lines with
        // CRLF.
        sp.answers.enqueue(false);
        ed->btn1->click();
        QVERIFY(sp.last().startsWith(QStringLiteral("将对所有与该资料相关的信息更新")));
        QVERIFY(sp.last().contains(QStringLiteral("\r\n")));
        // A second attempt in the same editor, answered Yes, succeeds and closes the editor.
        sp.inputs.enqueue(QStringLiteral("X00009"));
        sp.answers.enqueue(true);
        ed->btn1->click();
        QCOMPARE(sp.last(), QStringLiteral("编码更新成功。将关闭该窗口"));
        QVERIFY(!ed->isVisible());
    });
    QCOMPARE(where(QStringLiteral("S00003")), QStringList({"0", "0", "0", "0", "0"}));
    // Every row moved from S00003 to X00009, including both stock rows.
    QCOMPARE(where(QStringLiteral("X00009")), QStringList({"1", "1", "1", "1", "2"}));
    // The list was reopened and shows the new code.
    QVERIFY(codes(p.ds()).contains(QStringLiteral("X00009")));
    QVERIFY(!codes(p.ds()).contains(QStringLiteral("S00003")));
}

// Adding: same level beside a top-level category gives another top-level
// one; the root takes only sub-categories; a blank name adds nothing.
void TestProducts::addCategories()
{
    TreeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    const Classes &c = f.c;
    QVERIFY(f.reload());

    // Electric is top-level, so a sibling added beside it gets ParentID 0.
    f.select(c.electric);
    sp.inputs.enqueue(QStringLiteral("工具"));
    QVERIFY(AddSameLevelClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(f.parentOf(QStringLiteral("工具")).toInt(), 0);
    // Reloads so the tree reflects the new category before the next selection.
    f.reload();
    f.select(c.steel);
    // A sibling of steel gets steel's parent, screws. The quote in the name is stored as typed,
    // which the lookup by that exact name confirms.
    sp.inputs.enqueue(QStringLiteral("铜螺丝's"));
    QVERIFY(AddSameLevelClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(f.parentOf(QStringLiteral("铜螺丝's")).toInt(), c.screws);
    f.reload();
    f.select(0);
    // The root has no level beside it, so the same-level add refuses and asks for a sub-category
    // instead.
    QVERIFY(!AddSameLevelClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(sp.last(), QStringLiteral("当前选中的已经是项级分类。。。请新增该项的下级分类"));
    sp.inputs.enqueue(QStringLiteral("灯具"));
    // A sub-category of the root is stored with ParentID 0, making it a top-level category.
    QVERIFY(AddSubClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(f.parentOf(QStringLiteral("灯具")).toInt(), 0);
    f.reload();
    f.select(c.electric);
    // A name of blanks only adds nothing and returns false.
    sp.inputs.enqueue(QStringLiteral("   "));
    QVERIFY(!AddSubClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
}

// Renaming: the same name (blanks aside) does nothing and says nothing;
// the root keeps its name.
void TestProducts::renameCategory()
{
    TreeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    QVERIFY(f.reload());
    f.select(f.c.electric);

    // The same name padded with blanks counts as unchanged. RenameClass returns false and shows
    // nothing beyond its input box.
    sp.inputs.enqueue(QStringLiteral("  电器 "));
    QVERIFY(!RenameClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(sp.messages.size(), 1); // the input box only
    QCOMPARE(sp.messages[0].kind, Prompter::Kind::Input);
    QCOMPARE(sp.messages[0].caption, QStringLiteral("分类修改"));
    sp.inputs.enqueue(QStringLiteral("家用电器"));
    // A real change succeeds. parentOf finds the row by its new name, still top-level.
    QVERIFY(RenameClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(sp.last(), QStringLiteral("修改成功"));
    QCOMPARE(f.parentOf(QStringLiteral("家用电器")).toInt(), 0);
    // The root cannot be renamed.
    f.select(0);
    QVERIFY(!RenameClass(dm, QStringLiteral("ZlSpClass"), &f.tree));
    QCOMPARE(sp.last(), QStringLiteral("顶级分类，不能再修改。。。"));
}

// Deleting: sub-categories first, then products, then it goes.
void TestProducts::deleteCategory()
{
    TreeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &sp = f.pr;
    const Classes &c = f.c;
    // Three more categories without products, one of them 工具 to delete.
    addClass(dm, 0, QStringLiteral("工具"));
    addClass(dm, c.screws, QStringLiteral("铜螺丝's"));
    addClass(dm, 0, QStringLiteral("灯具"));
    QVERIFY(f.reload());

    const QStringList refusals{QStringLiteral("删除失败：该分类下已含有子类，请删除该分类下的子类后再删除该类。"),
                               QStringLiteral("该分类下有商品资料不能删除。")};
    // Hardware has both children and products. The refusal is the children message, so the
    // sub-category check comes before the product check.
    f.select(c.hardware); // has both
    QVERIFY(!DeleteClass(dm, QStringLiteral("ZlSpClass"), QStringLiteral("ZlSpInfo"), &f.tree));
    QCOMPARE(sp.last(), refusals[0]);
    // Steel has no children but holds S00003, so the product check refuses it.
    f.select(c.steel); // products only
    QVERIFY(!DeleteClass(dm, QStringLiteral("ZlSpClass"), QStringLiteral("ZlSpInfo"), &f.tree));
    QCOMPARE(sp.last(), refusals[1]);
    f.select(0);
    QVERIFY(!DeleteClass(dm, QStringLiteral("ZlSpClass"), QStringLiteral("ZlSpInfo"), &f.tree));
    QCOMPARE(sp.last(), QStringLiteral("顶级分类不能再删除。"));
    // Looks up the tools category's id only if a row with that name exists. Otherwise 0 selects
    // the root, and the delete below would be refused.
    const int tools = f.parentOf(QStringLiteral("工具")).isValid()
                          ? dm.scalar(QStringLiteral("SELECT MainID FROM ZlSpClass WHERE ClsName='工具'")).toInt()
                          : 0;
    f.select(tools);
    QVERIFY(DeleteClass(dm, QStringLiteral("ZlSpClass"), QStringLiteral("ZlSpInfo"), &f.tree));
    QCOMPARE(sp.last(), QStringLiteral("删除成功。"));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpClass WHERE ClsName='工具'")), 0);
    // Only the tools row went. The other six categories remain.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM ZlSpClass")), 6);
}

// The category dialog chooses a category by a double click.
void TestProducts::categoryDialogChoosesByDoubleClick()
{
    Shop f;
    TESTDB_REQUIRE(f.ts);
    ScriptedPrompter &sp = f.pr;
    const Classes &c = f.c;
    // The dialog is built directly. Execute runs it modally and returns the chosen category as
    // "id)name".
    TfrmEditSpClass dlg(f.dm());
    QString chosen;
    {
        DialogScope scope([&](QDialog *d) {
            auto *cls = qobject_cast<TfrmEditSpClass *>(d);
            // Choosing the root is refused with a prompt, and the dialog stays open.
            cls->ChooseNode(cls->tvClass->topLevelItem(0));
            chosen = sp.last();
            // Double-clicking screws chooses it and closes the dialog. Execute then returns that
            // node's text.
            emit cls->tvClass->itemDoubleClicked(FindClassNode(cls->tvClass, c.screws), 0);
            return cls->result();
        });
        QCOMPARE(dlg.Execute(), QStringLiteral("%1)螺丝").arg(c.screws));
    }
    QCOMPARE(chosen, QStringLiteral("当前选中的已经是项级分类，不能选择，请重新选择。"));
}

// A row whose parent is missing stops the load; the tree keeps what it has.
void TestProducts::treeLoadStopsAtAMissingParent()
{
    TreeShop f;
    TESTDB_REQUIRE(f.ts);
    // The first load succeeds on the seeded rows, so the tree already holds them.
    QVERIFY(f.reload());
    // Adds a row whose parent is not any existing category.
    f.dm().exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClsName) VALUES (9999, '孤儿')")).finish();
    // The reload reports false and raises an error prompt. The steel node loaded before the
    // failure is still found.
    QVERIFY(!f.reload());
    QCOMPARE(f.pr.messages.last().kind, Prompter::Kind::Error);
    QVERIFY(FindClassNode(&f.tree, f.c.steel));
}

// Sorting by a title: ascending, then descending.
void TestProducts::productListSortsByTitle()
{
    TestAccountSet ts(false);
    seed(ts.dm());
    ScriptedPrompter sp;
    Page p(ts.dm());
    // Looks up the column by its visible title, so the test follows the grid even if columns are
    // reordered.
    const int name = p.ds()->columnOfTitle(QStringLiteral("货品名称"));
    p.page->DBGrid->clickTitle(name);
    // Expected ascending order puts 活 before 十, which raw code-point order would reverse. The
    // comparison is therefore not by code points.
    QCOMPARE(codes(p.ds()), QStringList({"S00004", "S00003", "S00001", "S00002"}));
    p.page->DBGrid->clickTitle(name);
    QCOMPARE(codes(p.ds()), QStringList({"S00002", "S00001", "S00003", "S00004"}));
}

// The print button is the import: it opens the import dialog.
void TestProducts::productListPrintButtonImports()
{
    TestAccountSet ts(false);
    seed(ts.dm());
    ScriptedPrompter sp;
    Page p(ts.dm());
    QCOMPARE(p.page->btnPrint->text(), QStringLiteral("导入"));
    QString opened;
    // Records the title of whatever dialog opens, then rejects it so the test continues.
    DialogScope scope([&](QDialog *d) {
        opened = d->windowTitle();
        return int(QDialog::Rejected);
    });
    p.page->btnPrint->click();
    QCOMPARE(opened, QStringLiteral("货品资料导入"));
}

// Navigation does nothing past the ends.
void TestProducts::productListNavigation()
{
    TestAccountSet ts(false);
    seed(ts.dm());
    ScriptedPrompter sp;
    Page p(ts.dm());
    // With four rows, first and up stay at row 0. Last followed by next stays at row 3.
    p.page->btnFirst->click();
    QCOMPARE(p.page->currentRow(), 0);
    p.page->btnUp->click();
    QCOMPARE(p.page->currentRow(), 0);
    p.page->btnNext->click();
    QCOMPARE(p.page->currentRow(), 1);
    p.page->btnLast->click();
    p.page->btnNext->click();
    QCOMPARE(p.page->currentRow(), 3);
}

void TestProducts::productListExport()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const Classes c = seed(dm);
    QTemporaryDir dir;
    int opened = 0;
    // Replaces opening the exported file with a counter, so answering Yes to the open question
    // does not launch anything.
    TfrmBaseManager::FileOpenerScope opener([&](const QString &) { ++opened; });
    ScriptedPrompter sp;
    Page p(dm);
    // Rows as shown: sorted by name, descending.
    const int name = p.ds()->columnOfTitle(QStringLiteral("货品名称"));
    // Two clicks on the name title sort descending, the order the exported rows must follow.
    p.page->DBGrid->clickTitle(name);
    p.page->DBGrid->clickTitle(name);

    // A name without extension gets .xlsx; rows and titles as shown.
    sp.fileNames.enqueue(dir.filePath(QStringLiteral("report")));
    sp.answers.enqueue(true);
    p.page->btnExcel->click();
    QCOMPARE(sp.last(), QStringLiteral("文件已经成功导出，是否现在打开该文件？"));
    QCOMPARE(opened, 1);
    // An xlsx file is a zip archive. The unzip tool prints the first sheet's XML so its rows can
    // be counted.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath(QStringLiteral("report.xlsx")),
                                          QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished());
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // Five rows are the title row plus the four products.
    QCOMPARE(sheet.count(QStringLiteral("<row ")), 5);
    QVERIFY(sheet.indexOf(QStringLiteral("S00002")) < sheet.indexOf(QStringLiteral("S00004")));
    QVERIFY(sheet.contains(QStringLiteral("货品编码")) && sheet.contains(QStringLiteral("拼音简码")));
    QVERIFY(!sheet.contains(QStringLiteral("商品品牌"))); // hidden column
    // The price 25 is written as a number cell, not as text.
    QVERIFY(sheet.contains(QStringLiteral("<v>25</v>")));
    // The same name again: refused, nothing overwritten.
    sp.fileNames.enqueue(dir.filePath(QStringLiteral("report.xlsx")));
    p.page->btnExcel->click();
    QCOMPARE(sp.last(), QStringLiteral("文件已经存在，请输入其它的文件名。"));
    // No file chosen: nothing after the file dialog.
    sp.clear();
    p.page->btnExcel->click();
    QCOMPARE(sp.messages.size(), 1);
    QCOMPARE(sp.messages[0].kind, Prompter::Kind::SaveFile);
    QCOMPARE(sp.messages[0].caption, QStringLiteral("禾序软件数据导出程序 http://www.hexu-soft.com"));
    // An empty list: nothing to export, no dialog.
    p.page->tvClass->setCurrentItem(FindClassNode(p.page->tvClass, c.electric));
    // With an empty list the export stops at its own message, before the file dialog, so the
    // queued name stays unused.
    p.page->RefreshRecord({QStringLiteral(" WHERE SpCode='none'"), {}});
    sp.fileNames.enqueue(dir.filePath(QStringLiteral("never")));
    p.page->btnExcel->click();
    QCOMPARE(sp.last(), QStringLiteral("没有数据可导出。"));
    QCOMPARE(sp.fileNames.size(), 1);
}

// Column dialog: No keeps it open and changes nothing; Yes applies, and the
// layout is kept for the next opening.
void TestProducts::productListColumnDialog()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    seed(dm);
    ScriptedPrompter sp;
    {
        Page p(dm);
        const int spec = p.ds()->columnOfTitle(QStringLiteral("规格型号"));
        QStringList steps;
        {
            DialogScope scope([&](QDialog *d) {
                auto *dlg = qobject_cast<TfrmSetCol *>(d);
                // Column 1 of the dialog's list holds the titles, and column 0 holds the check
                // box.
                QTreeWidgetItem *item =
                    dlg->list()->findItems(QStringLiteral("规格型号"), Qt::MatchExactly, 1).value(0);
                item->setCheckState(0, Qt::Unchecked);
                // No keeps the dialog open and leaves the column shown.
                sp.answers.enqueue(false);
                dlg->saveSettings();
                steps << QString::number(dlg->isVisible()) << QString::number(p.page->DBGrid->isColumnHidden(spec));
                // Yes applies the change, reports success and closes the dialog.
                sp.answers.enqueue(true);
                dlg->saveSettings();
                steps << sp.last() << QString::number(dlg->isVisible());
                return dlg->result();
            });
            // ToolButton1 opens the column dialog.
            p.page->ToolButton1->click();
        }
        QCOMPARE(steps, QStringList({"1", "0", "设置成功。", "0"}));
        QVERIFY(p.page->DBGrid->isColumnHidden(spec));
    }
    // The layout, the hidden column included, is kept for the next opening.
    QVERIFY(QFile::exists(GridLayoutFile(dm.vars().AppPath, QStringLiteral("TfrmZlSp"))));
    Page again(dm);
    QVERIFY(again.page->DBGrid->isColumnHidden(again.ds()->columnOfTitle(QStringLiteral("规格型号"))));
}

void TestProducts::pinyinCodesOfTheList()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    const Classes c = seed(dm);
    ScriptedPrompter sp;
    Page p(dm);
    // Only the rows shown are processed.
    p.page->tvClass->setCurrentItem(FindClassNode(p.page->tvClass, c.screws));
    p.page->btnIMCode->click();
    QCOMPARE(sp.last(), QStringLiteral("生成拼音简码成功。"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT IMCode FROM ZlSpInfo WHERE SpCode='S00002'")).toString(),
             GetPYCode(QStringLiteral("十字螺丝")));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT IMCode FROM ZlSpInfo WHERE SpCode='S00003'")).toString(),
             QStringLiteral("BXGLJLS"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT IMCode FROM ZlSpInfo WHERE SpCode='S00001'")).toString(), QString());
    // Row 0 of the list shows the new code without a manual reload.
    QCOMPARE(p.ds()->text(0, QStringLiteral("IMCode")), QStringLiteral("SZLS"));
    // An empty list makes the button refuse with a message.
    p.page->RefreshRecord({QStringLiteral(" WHERE SpCode='none'"), {}});
    p.page->btnIMCode->click();
    QCOMPARE(sp.last(), QStringLiteral("当前没有商品记录。"));
}

void TestProducts::enterMovesFocusExceptInSearchBox()
{
    TestAccountSet ts(false);
    seed(ts.dm());
    ScriptedPrompter sp;
    // The editor is built and shown directly, not modally, so key clicks reach it without a dialog
    // handler.
    TfrmEditSp ed(ts.dm());
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    ed.edtSn->setFocus();
    // Return moves the focus to the next entry. Keypad Enter does the same from the name box.
    QTest::keyClick(ed.edtSn, Qt::Key_Return);
    QCOMPARE(ed.focusWidget(), ed.edtName);
    QTest::keyClick(ed.edtName, Qt::Key_Enter);
    QCOMPARE(ed.focusWidget(), static_cast<QWidget *>(ed.edtKG));
    ed.hide();

    // The value box of the search bar searches on Enter and keeps the focus.
    Page p(ts.dm());
    p.chooseField(QStringLiteral("货品编码"));
    p.page->edtKey->setText(QStringLiteral("S00003"));
    p.page->edtKey->setFocus();
    // Return in the search value box searches and keeps the focus there, unlike in the editor.
    QTest::keyClick(p.page->edtKey, Qt::Key_Return);
    QCOMPARE(codes(p.ds()), QStringList({"S00003"}));
    QCOMPARE(p.page->focusWidget(), p.page->edtKey);
    // Enter in the field choice moves on to the value box; typing is ignored.
    p.page->cbbField->setFocus();
    // A typed letter does not change the chosen field. Return then moves the focus to the value
    // box.
    QTest::keyClick(p.page->cbbField, Qt::Key_X);
    QCOMPARE(p.page->cbbField->currentText(), QStringLiteral("货品编码"));
    QTest::keyClick(p.page->cbbField, Qt::Key_Return);
    QCOMPARE(p.page->focusWidget(), p.page->edtKey);
}

// QTEST_MAIN creates the application object and runs every slot. The moc include is needed because
// TestProducts declares Q_OBJECT in this source file.
QTEST_MAIN(TestProducts)
#include "tst_products.moc"
