// The receipt and issue bill editors driven as a user drives them: pickers,
// a code typed into a line, barcode scans, typing rules and the Enter flow,
// saving, approving, the next bill, editing a draft, deleting a line, the
// stock question of issues, SaveAndSh, rights, window memory; stored rows
// and stock are checked against the moving-average rule.
#include "billfixture.h"

#include "documents/billstore.h"
#include "documents/posting.h"
#include "documents/ui/tfrmshthbill.h"
#include "documents/ui/tfrmsxchbill.h"
#include "foundation/inifile.h"
#include "foundation/ui/tbuttonedit.h"

#include "screenfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace billtest;

namespace {
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

QString cells(TBillGrid *g, int row)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << g->cell(row, c);
    return out.join(QLatin1Char('|'));
}

void scan(TfrmSxchBillBase *ed, const QString &code)
{
    ed->edtSn->clear();
    QTest::keyClicks(ed->edtSn, code);
    QTest::keyClick(ed->edtSn, Qt::Key_Return);
}

// Runs an editor call (AddRecord / EditRecord / ViewRecord) with the script.
template <class Editor, class Call>
void runEditor(Tdm &dm, Driver &drv, Call call)
{
    DialogScope scope([&drv](QDialog *d) { return drv(d); });
    Editor ed(dm);
    call(ed);
}

// A new receipt of the seeded local set, driven by script once the warehouse
// is chosen (or at once, without warehouse).
void onNewReceipt(const std::function<void(TfrmSxchBillBase *, ScriptedPrompter &, Driver &)> &script,
                  bool warehouse = true)
{
    BillShop f;
    QVERIFY(f.ts.ok());
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;
    bool ran = false;
    drv.script = [&](TfrmSxchBillBase *ed) {
        ran = true;
        if (warehouse)
            chooseWarehouse(ed, Main);
        script(ed, pr, drv);
    };
    runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
    QVERIFY2(ran, "the editor did not open");
}

// Rows 1-48 taken, then three products marked: two fill rows 49 and 50 and
// the rest is refused with a warning.
void fillToTheLastTwoRows(TfrmSxchBillBase *ed, ScriptedPrompter &pr)
{
    TBillGrid *g = ed->strGrid;
    for (int row = 1; row <= 48; ++row)
        g->setCell(row, 1, QStringLiteral("X%1").arg(row));
    pr.clear();
    ed->FillSpToGrid(QString(), QStringLiteral("ST"), QStringLiteral("1"),
                     {QStringLiteral("S00001"), QStringLiteral("S00002"), QStringLiteral("S00003")}, false, 1);
    QCOMPARE(g->cell(49, 1) + g->cell(50, 1), QStringLiteral("S00001S00002"));
    QCOMPARE(
        pr.texts(),
        QStringList({QStringLiteral("当前表格不足填充您所选择的商品，部份选择的商品行被载断，请在下一张单中录入。")}));
}
// A line of a stored receipt: product name 品<code>, amount qty × price.
BillLine receiptLine(int sh, const char *code, const char *qty, const char *price)
{
    BillLine r;
    r.sh = sh;
    r.code = QString::fromLatin1(code);
    r.name = QStringLiteral("品") + r.code;
    r.qty = Money::fromString(QString::fromLatin1(qty));
    r.price = Money::fromString(QString::fromLatin1(price));
    r.amount = r.qty * r.price;
    return r;
}

// The seeded shop with stored drafts and editors run by script.
struct Shop : BillShop {
    // A draft receipt of 5 March 2026 from 华联商厦 into the main warehouse.
    QString storeDraft(const QList<BillLine> &lines)
    {
        BillHeader h;
        h.kind = BillReceipt;
        h.date = QDate(2026, 3, 5);
        h.man = QStringLiteral("张三");
        h.inOutType = QStringLiteral("采购入库");
        h.unitCode = QStringLiteral("K00001");
        h.theUnit = QStringLiteral("华联商厦");
        h.ckId = 1;
        return BillStore(dm(), h.kind).insertBill(h, lines);
    }

    // Runs a receipt editor call with the script; fails when the editor
    // did not open.
    template <class Call>
    void receipt(const std::function<void(TfrmSxchBillBase *)> &script, Call call)
    {
        bool ran = false;
        drv.script = [&](TfrmSxchBillBase *ed) {
            ran = true;
            script(ed);
        };
        runEditor<TfrmSHTHBill>(dm(), drv, call);
        drv.script = nullptr;
        QVERIFY2(ran, "the editor did not open");
    }
};

// The shop with 锉刀 (S00013, barcode 6913, price 3), entered on a new
// receipt of the main warehouse.
struct FileShop : Shop {
    FileShop()
    {
        if (ts.ok())
            dm().exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpName, SpSn, SpPrice, SpState, IMCode) "
                                     "VALUES ('S00013', '锉刀', '6913', 3, '启用', 'CD')"));
    }
    void newReceipt(const std::function<void(TfrmSxchBillBase *)> &script)
    {
        receipt(
            [&](TfrmSxchBillBase *ed) {
                chooseWarehouse(ed, Main);
                script(ed);
            },
            [](TfrmSHTHBill &ed) { ed.AddRecord(); });
    }
    // Line 1: 锉刀 typed into the code cell, Enter, and taken in the picker.
    void fileOnLineOne(TBillGrid *g)
    {
        drv.answers << QStringLiteral("S00013");
        typeCell(g, 1, 1, QStringLiteral("S00013"), true);
        QCOMPARE(drv.pickers, 1);
        QCOMPARE(g->cell(1, 2), QStringLiteral("锉刀"));
    }
};

// The first receipt of the seeded shop, entered in a new editor: header
// through the pickers; S00001 × 10 from the picker over the code cell;
// S00002 from "扳" typed into the code cell; barcodes 6902 (one more
// S00002), 6903 twice (S00003, shared with another product: the picker) and
// 999 (no product). 14 pieces for 88.00.
void enterFirstReceipt(TfrmSxchBillBase *ed, Driver &drv, ScriptedPrompter &pr)
{
    TBillGrid *g = ed->strGrid;
    QCOMPARE(ed->windowTitle(), QStringLiteral("新建入库单"));
    QCOMPARE(ed->edtCode->text(), QStringLiteral("RK.%1-00001").arg(today()));
    QVERIFY(!ed->btnAdd->isEnabled());
    fillHeader(ed, drv, QStringLiteral("采购入库"));
    QCOMPARE(ed->edtEmp->text(), QStringLiteral("张三"));
    QCOMPARE(ed->edtCustomName->text(), QStringLiteral("K00001)华联商厦"));
    QCOMPARE(ed->FCusAddr, QStringLiteral("北京路1号"));
    QCOMPARE(ed->cbbType->text(), QStringLiteral("采购入库"));

    // Line 1 from the picker, through the "..." button over the code cell.
    g->setCurrentCell(1, 1);
    QVERIFY(ed->btnSelectSP->isVisible());
    drv.answers << QStringLiteral("S00001");
    ed->btnSelectSP->click();
    QCOMPARE(cells(g, 1), QStringLiteral("1|S00001|螺丝刀|小号|把|1|6|6.00|备注1"));
    // Letters typed into the quantity are ignored.
    typeCell(g, 1, 5, QStringLiteral("1x0"));
    QCOMPARE(g->cell(1, 5), QStringLiteral("10"));
    QCOMPARE(g->cell(1, 7), QStringLiteral("60.00"));

    // Line 2: part of a name typed into the code cell, Enter, the picker on what was found.
    drv.answers << QStringLiteral("S00002");
    typeCell(g, 2, 1, QStringLiteral("扳"), true);
    QCOMPARE(g->cell(2, 1), QStringLiteral("S00002"));
    QCOMPARE(g->currentColumn(), 5);

    // Barcodes: a product already on the bill, one shared by two products (picker),
    // the same again, and one that no product carries.
    ed->btnScan->setChecked(true);
    QVERIFY(ed->pnlSn->isVisible());
    scan(ed, QStringLiteral("6902"));
    QCOMPARE(g->cell(2, 5), QStringLiteral("2"));
    drv.answers << QStringLiteral("S00003") << QStringLiteral("S00003");
    scan(ed, QStringLiteral("6903"));
    scan(ed, QStringLiteral("6903"));
    QCOMPARE(cells(g, 3), QStringLiteral("3|S00003|钳子|尖嘴|把|2|4|8.00|备注3"));
    scan(ed, QStringLiteral("999"));
    QCOMPARE(pr.last(), QStringLiteral("系统找不到该货品条码，请重新扫描。"));
    QCOMPARE(ed->edtSn->selectedText(), QStringLiteral("999"));
    QVERIFY(g->cell(4, 1).isEmpty());
    QCOMPARE(ed->edtQty->text(), QStringLiteral("14")); // count pattern "0."
    QCOMPARE(ed->edtMoney->text(), QStringLiteral("88.00"));
}

// Saves the bill shown answering Yes to approving; the editor then offers
// 开单 only. Returns the number stored.
QString saveApproved(TfrmSxchBillBase *ed, ScriptedPrompter &pr)
{
    pr.clear();
    pr.answers << true; // approve after saving
    ed->btnSave->click();
    [&] {
        QCOMPARE(pr.texts(), QStringList({QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"),
                                          QStringLiteral("单据信息已审核入账成功。")}));
        QVERIFY(ed->btnAdd->isEnabled());
        QVERIFY(!ed->btnSave->isEnabled());
        QVERIFY(!ed->btnSh->isEnabled());
        QVERIFY(!ed->strGrid->isEnabled());
    }();
    return ed->edtCode->text();
}

} // namespace

class TstBillEditor : public QObject {
    Q_OBJECT
private slots:
    // A new receipt: header through the pickers, a line from the picker, one
    // from a name typed into the code cell, and barcodes; the totals follow.
    void receiptEntry_data() { testdb::addEngines(); }
    void receiptEntry()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        bool ran = false;
        f.drv.script = [&](TfrmSxchBillBase *ed) {
            ran = true;
            enterFirstReceipt(ed, f.drv, f.pr);
        };
        runEditor<TfrmSHTHBill>(f.dm(), f.drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        QVERIFY(ran);
    }

    // Saved with Yes to approving: stored with its header and lines and
    // posted; the editor offers 开单 and nothing else.
    void receiptSaveAndApprove_data() { testdb::addEngines(); }
    void receiptSaveAndApprove()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        QString first;
        f.drv.script = [&](TfrmSxchBillBase *ed) {
            enterFirstReceipt(ed, f.drv, f.pr);
            first = saveApproved(ed, f.pr);
        };
        runEditor<TfrmSHTHBill>(dm, f.drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });

        QCOMPARE(first, QStringLiteral("RK.%1-00001").arg(today()));
        QCOMPARE(storedLines(dm, first), QStringLiteral("1 S00001 10 6 60;2 S00002 2 10 20;3 S00003 2 4 8"));
        const QVariantMap h = header(dm, first);
        QCOMPARE(h.value(QStringLiteral("billtype")).toInt(), 2);
        QVERIFY(h.value(QStringLiteral("issh")).toBool());
        QCOMPARE(h.value(QStringLiteral("shman")).toString(), QStringLiteral("超级管理员"));
        QCOMPARE(h.value(QStringLiteral("operman")).toString(), QStringLiteral("超级管理员"));
        QCOMPARE(h.value(QStringLiteral("sxman")).toString(), QStringLiteral("张三"));
        QCOMPARE(h.value(QStringLiteral("unitcode")).toString(), QStringLiteral("K00001"));
        QCOMPARE(h.value(QStringLiteral("theunit")).toString(), QStringLiteral("华联商厦"));
        QCOMPARE(h.value(QStringLiteral("unitman")).toString(), QStringLiteral("王经理"));
        QCOMPARE(h.value(QStringLiteral("inouttype")).toString(), QStringLiteral("采购入库"));
        QCOMPARE(h.value(QStringLiteral("ckid")).toInt(), 1);
        QCOMPARE(Money::fromVariant(h.value(QStringLiteral("billqty"))), Money::fromInt(14));
        QCOMPARE(Money::fromVariant(h.value(QStringLiteral("billmoney"))), Money::fromInt(88));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("10@6"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("2@10"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00003")), QStringLiteral("2@4"));
    }

    // 开单 after an approved receipt: a fresh bill with the next number,
    // the type kept; saved as a draft, then approved with 审核.
    void receiptNextBillAfterApproval_data() { testdb::addEngines(); }
    void receiptNextBillAfterApproval()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        Driver &drv = f.drv;
        QString second;
        drv.script = [&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            enterFirstReceipt(ed, drv, pr);
            saveApproved(ed, pr);

            ed->btnAdd->click();
            QCOMPARE(ed->edtCode->text(), QStringLiteral("RK.%1-00002").arg(today()));
            QVERIFY(g->isEnabled() && ed->btnSave->isEnabled() && ed->btnSh->isEnabled());
            QVERIFY(g->cell(1, 1).isEmpty());
            QVERIFY(ed->edtCustomName->text().isEmpty());
            QCOMPARE(ed->cbbType->text(), QStringLiteral("采购入库"));
            fillHeader(ed, drv, QStringLiteral("采购入库"));
            drv.answers << QStringLiteral("S00001");
            typeCell(g, 1, 1, QStringLiteral("S00001"), true);
            QCOMPARE(g->cell(1, 1), QStringLiteral("S00001"));
            typeCell(g, 1, 5, QStringLiteral("5"));
            typeCell(g, 1, 6, QStringLiteral("9"));
            pr.clear();
            pr.answers << false; // keep it a draft
            ed->btnSave->click();
            QCOMPARE(pr.texts(),
                     QStringList({QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？")}));
            second = ed->edtCode->text();
            QVERIFY(!header(dm, second).value(QStringLiteral("issh")).toBool());
            ed->btnSh->click();
            QCOMPARE(pr.last(), QStringLiteral("审核成功，本单据已生效！"));
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });

        QCOMPARE(storedLines(dm, second), QStringLiteral("1 S00001 5 9 45"));
        // Moving average: (6 × 10 + 45) ÷ 15 = 7.
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("15@7"));
        QCOMPARE(drv.pickers, 11);
    }

    void issueStockQuestion_data() { testdb::addEngines(); }
    void issueStockQuestion()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        putStock(dm, 1, QStringLiteral("S00001"), QStringLiteral("4"), QStringLiteral("5"));
        dm.vars().NotOutStock = true;
        ScriptedPrompter &pr = f.pr;
        Driver &drv = f.drv;
        QString code;
        drv.script = [&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            QCOMPARE(ed->windowTitle(), QStringLiteral("新建出库单"));
            QCOMPARE(ed->edtCode->text(), QStringLiteral("CK.%1-00001").arg(today()));
            QCOMPARE(ed->edtQty->objectName(), QStringLiteral("edtqty"));
            // An issue asks for the type before the partner.
            drv.answers << QStringLiteral("张三") << QStringLiteral("K00001");
            ed->edtEmp->clickButton();
            ed->edtCustomName->clickButton();
            chooseWarehouse(ed, Main);
            ed->btnSave->click();
            QCOMPARE(pr.last(), QStringLiteral("请选择出库类型。"));
            drv.answers << QStringLiteral("销售出库");
            ed->cbbType->clickButton();
            ed->btnSave->click();
            QCOMPARE(pr.last(), QStringLiteral("表格中的货品资料填写不完整。如：数量、单价等货品信息"));

            // Selling price = the average cost in the warehouse (OutPrice is on).
            g->setCurrentCell(1, 1);
            drv.answers << QStringLiteral("S00001");
            ed->btnSelectSP->click();
            typeCell(g, 1, 5, QStringLiteral("10"));
            QCOMPARE(cells(g, 1), QStringLiteral("1|S00001|螺丝刀|小号|把|10|5|50.00|备注1"));
            ed->btnScan->setChecked(true);
            scan(ed, QStringLiteral("6902")); // never stocked in this warehouse: no question
            QCOMPARE(cells(g, 2), QStringLiteral("2|S00002|扳手|10mm|把|1|0|0.00|备注2"));

            pr.clear();
            pr.answers << false;
            ed->btnSave->click();
            QCOMPARE(pr.texts(), QStringList({QStringLiteral(
                                     "商品【S00001】的当前出库数量大于该商品的库存数量，是否继续保存该单据？")}));
            QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt(), 0);
            QVERIFY(ed->btnSave->isEnabled());
            QVERIFY(ed->isVisible());

            pr.clear();
            pr.answers << true << true;
            ed->btnSave->click();
            QCOMPARE(pr.texts().size(), 3);
            QCOMPARE(pr.last(), QStringLiteral("单据信息已审核入账成功。"));
            code = ed->edtCode->text();
        };
        runEditor<TfrmSXCHBill>(dm, drv, [](TfrmSXCHBill &ed) { ed.AddRecord(); });
        QCOMPARE(storedLines(dm, code), QStringLiteral("1 S00001 10 5 50;2 S00002 1 0 0"));
        QCOMPARE(header(dm, code).value(QStringLiteral("billtype")).toInt(), 1);
        // An issue changes quantities only.
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("-6@5"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("-1@0"));
    }

    void saveAndShAndRights_data() { testdb::addEngines(); }
    void saveAndShAndRights()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        Driver &drv = f.drv;
        QStringList codes;
        auto enter = [&](TfrmSxchBillBase *ed) {
            fillHeader(ed, drv, QStringLiteral("采购入库"));
            ed->btnScan->setChecked(true);
            scan(ed, QStringLiteral("6902"));
            pr.clear();
            ed->btnSave->click();
            codes << ed->edtCode->text();
        };

        // SaveAndSh: saving posts without asking.
        dm.vars().SaveAndSh = true;
        drv.script = [&](TfrmSxchBillBase *ed) {
            enter(ed);
            QCOMPARE(pr.texts(), QStringList({QStringLiteral("单据信息已保存并审核入账成功。")}));
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("1@10"));

        // An operator without the right to approve stores drafts only, also after 开单.
        dm.exec(QStringLiteral(
            "UPDATE ZlUserModule SET CanPop=0 WHERE UserCode='admin' AND UpKey=302 AND ModuleEnName='btnSh'"));
        drv.script = [&](TfrmSxchBillBase *ed) {
            QVERIFY(!ed->btnSh->isEnabled());
            enter(ed);
            QCOMPARE(pr.texts(), QStringList({QStringLiteral("单据已成功存入草稿。")}));
            ed->btnAdd->click();
            QVERIFY(ed->btnSave->isEnabled());
            QVERIFY(!ed->btnSh->isEnabled());
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        QCOMPARE(codes.size(), 2);
        QVERIFY(!header(dm, codes[1]).value(QStringLiteral("issh")).toBool());
        QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("1@10"));
    }

    // Editing a stored draft shows it as stored.
    void editShowsTheStoredDraft_data() { testdb::addEngines(); }
    void editShowsTheStoredDraft()
    {
        Shop f;
        TESTDB_REQUIRE(f.ts);
        const QString code = f.storeDraft({receiptLine(1, "S00001", "1", "6"), receiptLine(2, "S00002", "2", "10"),
                                           receiptLine(3, "S00003", "3", "4")});
        f.receipt(
            [&](TfrmSxchBillBase *ed) {
                TBillGrid *g = ed->strGrid;
                QCOMPARE(ed->windowTitle(), QStringLiteral("编辑入库单"));
                QCOMPARE(ed->edtCode->text(), code);
                QCOMPARE(ed->dDate->date(), QDate(2026, 3, 5));
                QCOMPARE(ed->edtCustomName->text(), QStringLiteral("K00001)华联商厦"));
                QCOMPARE(ed->cbbStock->currentText(), Main);
                QCOMPARE(cells(g, 2), QStringLiteral("2|S00002|品S00002|||2|10.00|20.00|"));
                QCOMPARE(g->cell(4, 0), QStringLiteral("4"));
                QVERIFY(!ed->mmClean->isEnabled());
                QCOMPARE(ed->edtMoney->text(), QStringLiteral("38.00"));
            },
            [&](TfrmSHTHBill &ed) { ed.EditRecord(code); });
    }

    // Deleting a line of a draft removes it from the stored bill at once.
    void deleteLineOfADraft_data() { testdb::addEngines(); }
    void deleteLineOfADraft()
    {
        Shop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        const QString code = f.storeDraft({receiptLine(1, "S00001", "1", "6"), receiptLine(2, "S00002", "2", "10"),
                                           receiptLine(3, "S00003", "3", "4")});
        f.receipt(
            [&](TfrmSxchBillBase *ed) {
                TBillGrid *g = ed->strGrid;
                g->setCurrentCell(2, 1);
                pr.answers << true;
                ed->mmDel->trigger();
                QCOMPARE(pr.last(), QStringLiteral("是否真的要删除选中的信息行？删除后不能恢复。"));
                QCOMPARE(storedLines(dm, code), QStringLiteral("1 S00001 1 6 6;3 S00003 3 4 12"));
                QCOMPARE(Money::fromVariant(header(dm, code).value(QStringLiteral("billmoney"))), Money::fromInt(18));
                QCOMPARE(g->rowCount(), 50);
                QCOMPARE(g->cell(2, 0) + g->cell(2, 1), QStringLiteral("3S00003"));
                QCOMPARE(ed->edtMoney->text(), QStringLiteral("18.00"));
            },
            [&](TfrmSHTHBill &ed) { ed.EditRecord(code); });
    }

    // A changed line, an added line (it gets the next unused number) and a
    // code emptied by typing (the row is skipped, its stored line stays):
    // what is approved is what is stored, and unapproving it from the list
    // reverses exactly that.
    void editedDraftIsStoredAndPostedAsShown_data() { testdb::addEngines(); }
    void editedDraftIsStoredAndPostedAsShown()
    {
        Shop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        // As the draft stands once its line 2 was deleted.
        const QString code = f.storeDraft({receiptLine(1, "S00001", "1", "6"), receiptLine(3, "S00003", "3", "4")});
        f.receipt(
            [&](TfrmSxchBillBase *ed) {
                TBillGrid *g = ed->strGrid;
                typeCell(g, 1, 5, QStringLiteral("7"));
                g->setCurrentCell(3, 1);
                f.drv.answers << QStringLiteral("S00004");
                ed->btnSelectSP->click();
                QCOMPARE(g->cell(3, 0) + g->cell(3, 1), QStringLiteral("4S00004"));
                typeCell(g, 3, 5, QStringLiteral("2"));
                g->setCurrentCell(2, 1);
                g->editItem(g->item(2, 1));
                auto *e = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(2, 1)));
                QVERIFY(e);
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Backspace);
                emit g->itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
                QVERIFY(g->cell(2, 1).isEmpty());
                pr.answers << true; // approve
                ed->btnSave->click();
                QCOMPARE(pr.last(), QStringLiteral("单据信息已审核入账成功。"));
            },
            [&](TfrmSHTHBill &ed) { ed.EditRecord(code); });
        QCOMPARE(storedLines(dm, code), QStringLiteral("1 S00001 7 6 42;3 S00003 3 4 12;4 S00004 2 12 24"));
        QCOMPARE(Money::fromVariant(header(dm, code).value(QStringLiteral("billqty"))), Money::fromInt(12));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("7@6"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00003")), QStringLiteral("3@4"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00004")), QStringLiteral("2@12"));
        Posting(dm).CancelRecord(2, code);
        for (const char *sp : {"S00001", "S00003", "S00004"})
            QVERIFY(stock(dm, 1, QString::fromLatin1(sp)).startsWith(QLatin1String("0@")));
    }

    // View: read only.
    void viewIsReadOnly_data() { testdb::addEngines(); }
    void viewIsReadOnly()
    {
        Shop f;
        TESTDB_REQUIRE(f.ts);
        const QString code = f.storeDraft({receiptLine(1, "S00001", "7", "6"), receiptLine(3, "S00003", "3", "4"),
                                           receiptLine(4, "S00004", "2", "12")});
        f.receipt(
            [&](TfrmSxchBillBase *ed) {
                QCOMPARE(ed->windowTitle(), QStringLiteral("查看入库单"));
                QVERIFY(!ed->btnSave->isVisible() && !ed->btnSh->isVisible() && !ed->btnAdd->isVisible());
                QVERIFY(ed->btnPrint->isVisible() && ed->btnClose->isVisible());
                ed->strGrid->setCurrentCell(1, 1);
                QVERIFY(!ed->btnSelectSP->isVisible());
                QVERIFY(!(ed->strGrid->item(1, 5)->flags() & Qt::ItemIsEditable));
                QVERIFY(!ed->mmDel->isEnabled());
                QCOMPARE(ed->strGrid->cell(3, 1), QStringLiteral("S00004"));
            },
            [&](TfrmSHTHBill &ed) { ed.ViewRecord(code); });
    }

    // The number stored and shown is the same bill even when another
    // workstation took the number shown when the bill was opened.
    void numberTakenMeanwhile_data() { testdb::addEngines(); }
    void numberTakenMeanwhile()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        TestAccountSet &ts = f.ts;
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        Driver &drv = f.drv;
        QString mine, theirs;
        drv.script = [&](TfrmSxchBillBase *ed) {
            QCOMPARE(ed->edtCode->text(), QStringLiteral("RK.%1-00001").arg(today()));
            auto other = ts.openAnother();
            BillHeader h;
            h.kind = BillReceipt;
            h.date = QDate::currentDate();
            h.ckId = 1;
            theirs = BillStore(*other, h.kind).insertBill(h, {});
            other.reset();
            fillHeader(ed, drv, QStringLiteral("采购入库"));
            ed->btnScan->setChecked(true);
            scan(ed, QStringLiteral("6901"));
            pr.answers << false;
            ed->btnSave->click();
            mine = ed->edtCode->text();
            ed->btnSh->click();
            QCOMPARE(pr.last(), QStringLiteral("审核成功，本单据已生效！"));
            pr.clear();
            ed->btnPrint->click();
            QCOMPARE(drv.others, QStringList({QStringLiteral("TfrmReport")}));
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        QCOMPARE(theirs, QStringLiteral("RK.%1-00001").arg(today()));
        QCOMPARE(mine, QStringLiteral("RK.%1-00002").arg(today()));
        QVERIFY(header(dm, mine).value(QStringLiteral("issh")).toBool());
        QVERIFY(!header(dm, theirs).value(QStringLiteral("issh")).toBool());
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("1@6"));
    }

    // What the editor stores and approves is exact, with the default display
    // masks: fractional quantities through the editor's approval and the
    // list's unapproval; the stored warehouse, not a box changed after
    // saving; a draft opened and saved unchanged keeps its values.
    void exactLines_data() { testdb::addEngines(); }
    void exactLines()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        seed(dm);
        dm.vars().CountSet = QStringLiteral("0.");
        dm.vars().PriceSet = QStringLiteral("0.00");
        dm.vars().MoneySet = QStringLiteral("0.00");
        ScriptedPrompter pr;
        Driver drv;
        QString code;
        drv.script = [&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            fillHeader(ed, drv, QStringLiteral("采购入库"));
            g->setCurrentCell(1, 1);
            drv.answers << QStringLiteral("S00001");
            ed->btnSelectSP->click();
            typeCell(g, 1, 5, QStringLiteral("2.5"));
            typeCell(g, 1, 6, QStringLiteral("0.125"));
            // 2.5 × 0.125 = 0.3125, shown (and stored) with the price mask.
            QCOMPARE(g->cell(1, 7), QStringLiteral("0.31"));
            g->setCurrentCell(2, 1);
            drv.answers << QStringLiteral("S00002");
            ed->btnSelectSP->click();
            typeCell(g, 2, 5, QStringLiteral("0.4"));
            QCOMPARE(ed->edtQty->text(), QStringLiteral("3")); // 2.9 with "0.", rounded half away from zero
            pr.answers << false;                               // a draft first
            ed->btnSave->click();
            code = ed->edtCode->text();
            // The header is locked after saving, like the grid; a box changed
            // anyway does not change what is approved.
            QVERIFY(!ed->cbbStock->isEnabledTo(ed));
            QVERIFY(!ed->edtRemark->isEnabledTo(ed));
            ed->cbbStock->setCurrentIndex(ed->cbbStock->findText(QStringLiteral("2)副仓库")));
            QCOMPARE(ed->cbbStock->currentText(), QStringLiteral("2)副仓库"));
            ed->btnSh->click();
            QCOMPARE(pr.last(), QStringLiteral("审核成功，本单据已生效！"));
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        QCOMPARE(storedLines(dm, code), QStringLiteral("1 S00001 2.5 0.125 0.31;2 S00002 0.4 10 4"));
        QCOMPARE(header(dm, code).value(QStringLiteral("ckid")).toInt(), 1);
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("2.5@0.125"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("0.4@10"));
        QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("none"));
        // The list's unapproval reverses exactly what the editor posted.
        QVERIFY(Posting(dm).CancelRecord(BillReceipt, code).ok());
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("0@0.125"));
        QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("0@10"));

        // A draft opened and saved again with only its remark changed.
        BillHeader h;
        h.kind = BillIssue;
        h.date = QDate::currentDate();
        h.man = QStringLiteral("张三");
        h.inOutType = QStringLiteral("销售出库");
        h.unitCode = QStringLiteral("K00001");
        h.theUnit = QStringLiteral("华联商厦");
        h.ckId = 1;
        BillLine l;
        l.sh = 1;
        l.code = QStringLiteral("S00003");
        l.name = QStringLiteral("钳子");
        l.qty = Money::fromString(QStringLiteral("2.5"));
        l.price = Money::fromString(QStringLiteral("0.125"));
        l.amount = Money::fromString(QStringLiteral("0.3125"));
        const QString draft = BillStore(dm, h.kind).insertBill(h, {l});
        drv.script = [&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            QCOMPARE(cells(g, 1), QStringLiteral("1|S00003|钳子|||3|0.13|0.31|"));
            g->setCurrentCell(1, 5);
            ed->RecalcTotals(); // what every click in the grid does
            QCOMPARE(g->cell(1, 7), QStringLiteral("0.31"));
            ed->edtRemark->setText(QStringLiteral("只改了摘要"));
            pr.answers << false;
            ed->btnSave->click();
            QCOMPARE(pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
        };
        runEditor<TfrmSXCHBill>(dm, drv, [&](TfrmSXCHBill &ed) { ed.EditRecord(draft); });
        QCOMPARE(storedLines(dm, draft), QStringLiteral("1 S00003 2.5 0.125 0.3125"));
        QCOMPARE(header(dm, draft).value(QStringLiteral("sxnote")).toString(), QStringLiteral("只改了摘要"));
        QCOMPARE(Money::fromVariant(header(dm, draft).value(QStringLiteral("billqty"))).toPlainString(),
                 QStringLiteral("2.5"));
    }

    // A click on the selected code cell and typing at once, as a scanner
    // does: every key reaches the cell, now and later; Enter on a code that
    // is not a barcode searches and opens the picker.
    void scannerTypingReachesTheCodeCell_data() { testdb::addEngines(); }
    void scannerTypingReachesTheCodeCell()
    {
        FileShop f;
        TESTDB_REQUIRE(f.ts);
        Driver &drv = f.drv;
        f.newReceipt([&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            const QModelIndex codeCell = g->model()->index(1, 1);
            g->setFocus();
            g->setCurrentCell(1, 1);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(codeCell).center());
            for (const QChar ch : QStringLiteral("S00013")) {
                QWidget *target = g->indexWidget(codeCell);
                QTest::keyClick(target ? target : static_cast<QWidget *>(g), ch.toLatin1());
            }
            QCOMPARE(g->cell(1, 1), QStringLiteral("S00013"));
            // Nothing replaces it a moment later either.
            QTest::qWait(QApplication::doubleClickInterval() + 150);
            QCOMPARE(g->cell(1, 1), QStringLiteral("S00013"));
            if (auto *codeEditor = qobject_cast<QLineEdit *>(g->indexWidget(codeCell)))
                QCOMPARE(codeEditor->text(), QStringLiteral("S00013"));
            drv.answers << QStringLiteral("S00013");
            QWidget *open = g->indexWidget(codeCell);
            QTest::keyClick(open ? open : static_cast<QWidget *>(g), Qt::Key_Return);
            QCOMPARE(drv.pickers, 1);
            QCOMPARE(g->cell(1, 2), QStringLiteral("锉刀"));
        });
    }

    // Numbers from every input path (paste, input method, keys); other text
    // is refused at entry.
    void quantityCellTakesNumbersOnly_data() { testdb::addEngines(); }
    void quantityCellTakesNumbersOnly()
    {
        FileShop f;
        TESTDB_REQUIRE(f.ts);
        f.newReceipt([&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            f.fileOnLineOne(g);
            g->setCurrentCell(1, 5);
            g->editItem(g->item(1, 5));
            auto *e = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(1, 5)));
            QVERIFY(e);
            QApplication::clipboard()->setText(QStringLiteral(" 1,234.5\n"));
            e->selectAll();
            e->paste();
            QCOMPARE(e->text(), QStringLiteral("1234.5"));
            QCOMPARE(g->cell(1, 5), QStringLiteral("1234.5"));
            const auto commit = [e](const QString &text) {
                e->selectAll();
                QInputMethodEvent im;
                im.setCommitString(text);
                QCoreApplication::sendEvent(e, &im);
            };
            commit(QStringLiteral("１２．５"));
            QCOMPARE(e->text(), QStringLiteral("12.5"));
            commit(QStringLiteral("三"));
            QCOMPARE(e->text(), QStringLiteral("12.5"));
            QApplication::clipboard()->setText(QStringLiteral("abc"));
            e->selectAll();
            e->paste();
            QCOMPARE(e->text(), QStringLiteral("12.5"));
            QTest::keyClick(e, Qt::Key_Return);
            QCOMPARE(g->cell(1, 5), QStringLiteral("12.5"));
            QCOMPARE(g->cell(1, 7), QStringLiteral("37.50"));
        });
    }

    // A barcode in the code cell fills its product at once; a barcode two
    // products share opens the picker on those two.
    void barcodeTypedIntoTheCodeCell_data() { testdb::addEngines(); }
    void barcodeTypedIntoTheCodeCell()
    {
        FileShop f;
        TESTDB_REQUIRE(f.ts);
        Driver &drv = f.drv;
        f.newReceipt([&](TfrmSxchBillBase *ed) {
            TBillGrid *g = ed->strGrid;
            f.fileOnLineOne(g);
            typeCell(g, 2, 1, QStringLiteral("6901"), true);
            QCOMPARE(cells(g, 2), QStringLiteral("2|S00001|螺丝刀|小号|把|1|6|6.00|备注1"));
            QCOMPARE(g->currentColumn(), 5);
            QCOMPARE(drv.pickers, 1);
            drv.answers << QStringLiteral("S00004");
            typeCell(g, 3, 1, QStringLiteral("6903"), true);
            QCOMPARE(drv.pickers, 2);
            QCOMPARE(g->cell(3, 1), QStringLiteral("S00004"));
        });
    }

    // Closing with lines not stored yet asks first; No keeps the window, and
    // nothing is stored.
    void closingWithUnsavedLinesAsks_data() { testdb::addEngines(); }
    void closingWithUnsavedLinesAsks()
    {
        FileShop f;
        TESTDB_REQUIRE(f.ts);
        ScriptedPrompter &pr = f.pr;
        f.newReceipt([&](TfrmSxchBillBase *ed) {
            f.fileOnLineOne(ed->strGrid);
            pr.clear();
            pr.answers << false;
            ed->btnClose->click();
            QCOMPARE(pr.texts(),
                     QStringList({QStringLiteral("表格中还有尚未保存的货品信息，关闭窗口将放弃这些信息。是否关闭？")}));
            QVERIFY(ed->isVisible());
            pr.answers << true;
            ed->btnClose->click();
            QVERIFY(!ed->isVisible());
        });
        QCOMPARE(f.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt(), 0);
    }

    // Typing rules, the Enter flow, the "..." button, clearing, copying, a
    // full grid, and the refusals before a save.
    // Before saving: approve and print refuse; without a warehouse the
    // product picker is not opened.
    void unsavedBillAndNoWarehouse()
    {
        onNewReceipt(
            [](TfrmSxchBillBase *ed, ScriptedPrompter &pr, Driver &drv) {
                TBillGrid *g = ed->strGrid;
                ed->btnSh->click();
                QCOMPARE(pr.last(), QStringLiteral("单据未保存，不能执行审核过程。"));
                ed->btnPrint->click();
                QCOMPARE(pr.last(), QStringLiteral("不能执行打印，系统找不到该单据，请保存本单据再执行打印。"));
                g->setCurrentCell(1, 1);
                ed->btnSelectSP->click();
                QCOMPARE(pr.last(), QStringLiteral("请选择收货仓。"));
                ed->cbbStock->hidePopup();
                QCOMPARE(drv.pickers, 0);
            },
            false);
    }

    // "..." stands over the selected code or name cell, 3 pixels beyond its corner.
    void pickerButtonOverCodeAndNameCells()
    {
        onNewReceipt([](TfrmSxchBillBase *ed, ScriptedPrompter &, Driver &) {
            TBillGrid *g = ed->strGrid;
            g->setCurrentCell(2, 2);
            const QRect r = g->visualRect(g->model()->index(2, 2));
            QVERIFY(ed->btnSelectSP->isVisible());
            QCOMPARE(ed->btnSelectSP->geometry().right(), r.right() + 3);
            QCOMPARE(ed->btnSelectSP->geometry().bottom(), r.bottom() + 3);
            g->setCurrentCell(2, 3);
            QVERIFY(!ed->btnSelectSP->isVisible());
        });
    }

    // A letter on a number cell opens nothing; a digit starts typing; Enter
    // goes quantity → price → note → code of the next row, and on the note
    // of the last line runs the save flow.
    void numberCellsAndEnter()
    {
        onNewReceipt([](TfrmSxchBillBase *ed, ScriptedPrompter &pr, Driver &) {
            TBillGrid *g = ed->strGrid;
            g->setCurrentCell(1, 5);
            QTest::keyClick(g, Qt::Key_A);
            QVERIFY(!g->indexWidget(g->model()->index(1, 5)));
            QTest::keyClick(g, Qt::Key_3);
            auto *e = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(1, 5)));
            QVERIFY(e);
            QCOMPARE(e->text(), QStringLiteral("3"));
            QTest::keyClick(e, Qt::Key_Return);
            QCOMPARE(g->currentColumn(), 6);
            QVERIFY(g->indexWidget(g->model()->index(1, 6)));
            QTest::keyClick(g->indexWidget(g->model()->index(1, 6)), Qt::Key_Return);
            QCOMPARE(g->currentColumn(), 8);
            QTest::keyClick(g->indexWidget(g->model()->index(1, 8)), Qt::Key_Return);
            QCOMPARE(g->currentRow(), 2);
            QCOMPARE(g->currentColumn(), 1);
            pr.clear();
            g->setCurrentCell(50, 8);
            QTest::keyClick(g, Qt::Key_Return);
            QCOMPARE(pr.texts(), QStringList({QStringLiteral("请选择经手人。")}));
        });
    }

    // Copy: the title row and the lines.
    void copyLines()
    {
        onNewReceipt([](TfrmSxchBillBase *ed, ScriptedPrompter &, Driver &drv) {
            TBillGrid *g = ed->strGrid;
            drv.answers << QStringLiteral("S00001");
            g->setCurrentCell(1, 1);
            ed->btnSelectSP->click();
            ed->N2->trigger();
            const QString copied = QStringLiteral("货品编码\t货品名称\t规格型号\t单位\t数量\t单价\t金额\t备注\t\n"
                                                  "S00001\t螺丝刀\t小号\t把\t1\t6\t6.00\t备注1\t\n");
            QCOMPARE(ed->gridClipboardText(), copied);
            QCOMPARE(QApplication::clipboard()->text(), copied);
        });
    }

    // Filling a grid with two empty rows left: three products marked fill
    // two, then the warning; one product marked replaces the current row;
    // scanning adds one to a product on the bill and refuses a new one.
    void fillingAFullGrid()
    {
        onNewReceipt([](TfrmSxchBillBase *ed, ScriptedPrompter &pr, Driver &) {
            TBillGrid *g = ed->strGrid;
            fillToTheLastTwoRows(ed, pr);
            g->setCurrentCell(5, 1);
            ed->FillSpToGrid(QStringLiteral("S00003"), QStringLiteral("ST"), QStringLiteral("1"),
                             {QStringLiteral("S00003")}, false, 1);
            QCOMPARE(cells(g, 5), QStringLiteral("5|S00003|钳子|尖嘴|把|1|4||备注3"));
            ed->btnScan->setChecked(true);
            scan(ed, QStringLiteral("6901"));
            QCOMPARE(g->cell(49, 5), QStringLiteral("2"));
            pr.clear();
            scan(ed, QStringLiteral("6905"));
            QCOMPARE(pr.texts(), QStringList({QStringLiteral(
                                     "当前表格不足填充您所选择的商品，部份选择的商品行被载断，请在下一张单中录入。")}));
        });
    }

    // 清除表格数据 empties and renumbers every line.
    void cleanTheGrid()
    {
        onNewReceipt([](TfrmSxchBillBase *ed, ScriptedPrompter &pr, Driver &) {
            TBillGrid *g = ed->strGrid;
            fillToTheLastTwoRows(ed, pr);
            pr.answers << true;
            ed->mmClean->trigger();
            QCOMPARE(pr.last(), QStringLiteral("确定要清除表格中的数据吗？"));
            QVERIFY(g->cell(49, 1).isEmpty());
            QCOMPARE(g->cell(50, 0), QStringLiteral("50"));
            QCOMPARE(ed->edtMoney->text(), QStringLiteral("0.00"));
        });
    }

    // Window size and column widths are kept in GridDB/<window>.ini by
    // column title.
    void windowMemory()
    {
        TestAccountSet ts(false);
        Tdm &dm = ts.dm();
        seed(dm);
        ScriptedPrompter pr;
        Driver drv;
        const QString file = ts.home() + QStringLiteral("GridDB/frmSHTHBill.ini");
        QVERIFY(!QFile::exists(file));
        drv.script = [&](TfrmSxchBillBase *ed) {
            QCOMPARE(ed->size(), QSize(862, 530));
            QCOMPARE(ed->strGrid->columnWidth(2), 127);
            ed->resize(900, 600);
            ed->strGrid->setColumnWidth(2, 150);
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        IniFile ini(file);
        QCOMPARE(ini.readInteger(QStringLiteral("FormXY"), QStringLiteral("X"), 0), 900);
        QCOMPARE(ini.readInteger(QStringLiteral("FormGrid"), QStringLiteral("货品名称"), 0), 150);
        QVERIFY(!ini.hasKey(QStringLiteral("FormGrid"), QStringLiteral("序号")));
        drv.script = [&](TfrmSxchBillBase *ed) {
            QCOMPARE(ed->size(), QSize(900, 600));
            QCOMPARE(ed->strGrid->columnWidth(2), 150);
            QCOMPARE(ed->strGrid->columnWidth(3), 107);
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
        // The issue editor keeps its own file.
        QVERIFY(!QFile::exists(ts.home() + QStringLiteral("GridDB/frmSXCHBill.ini")));
    }

    // A scanner types a code and Enter; the barcode box must keep up. The
    // time per code is printed (no assertion on it).
    void scannerSpeed()
    {
        TestAccountSet ts(false);
        Tdm &dm = ts.dm();
        seed(dm);
        for (int i = 0; i < 40; ++i)
            dm.exec(QStringLiteral(
                        "INSERT INTO ZlSpInfo (SpCode, SpName, SpSn, SpPrice, SpState) VALUES (:c, :n, :s, 2, '启用')"),
                    {{QStringLiteral(":c"), QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'))},
                     {QStringLiteral(":n"), QStringLiteral("扫描品%1").arg(i)},
                     {QStringLiteral(":s"), QStringLiteral("69000000%1").arg(i, 5, 10, QLatin1Char('0'))}});
        ScriptedPrompter pr;
        Driver drv;
        drv.script = [&](TfrmSxchBillBase *ed) {
            chooseWarehouse(ed, Main);
            ed->btnScan->setChecked(true);
            const int codes = 400;
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < codes; ++i) {
                QTest::keyClicks(ed->edtSn, QStringLiteral("69000000%1").arg(i % 40, 5, 10, QLatin1Char('0')));
                QTest::keyClick(ed->edtSn, Qt::Key_Return);
            }
            const double ms = double(t.nsecsElapsed()) / 1e6 / codes;
            qInfo("barcode box: %.2f ms per scanned code (%d codes, 13 keys and Enter each)", ms, codes);
            QCOMPARE(ed->strGrid->cell(40, 5), QStringLiteral("10"));
            QCOMPARE(ed->edtQty->text(), QStringLiteral("400"));
            QVERIFY(pr.messages.isEmpty());
        };
        runEditor<TfrmSHTHBill>(dm, drv, [](TfrmSHTHBill &ed) { ed.AddRecord(); });
    }
};

QTEST_MAIN(TstBillEditor)
#include "tst_billeditor.moc"
