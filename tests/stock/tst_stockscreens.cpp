// The stocktake and transfer screens driven as a user drives them, headless,
// on both engines: entering a bill from the list (pickers, a code typed into
// a line, a scanned barcode), the checks, saving, approving, the list's
// approve / unapprove / edit / delete with their refusals.
#include "documents/billstore.h"
#include "documents/posting.h"
#include "documents/ui/tbillgrid.h"
#include "foundation/dialect.h"
#include "foundation/griddataset.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/ui/tfrmselectemp.h"
#include "masterdata/ui/tfrmselectsp.h"
#include "stock/stockbills.h"
#include "stockfixture.h"
#include "stock/ui/tfrmckdb.h"
#include "stock/ui/tfrmckdbbill.h"
#include "stock/ui/tfrmkcpd.h"
#include "stock/ui/tfrmkcpdbill.h"
#include "stock/ui/registerstockscreens.h"
#include "foundation/ui/screenhost.h"

#include "guidriver.h"
#include "billdriver.h"
#include "pickerdriver.h"
#include "screenfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <functional>
#include <tuple>

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Warehouses 1 主仓库 and 2 副仓库; products S00001–S00004 (S00003 and
// S00004 share the barcode 6903); employee 张三.
void seed(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    const char *products[][6] = {
        {"S00001", "螺丝刀", "小号", "把", "6901", "6"},
        {"S00002", "扳手", "10mm", "把", "6902", "10"},
        {"S00003", "钳子", "尖嘴", "把", "6903", "4"},
        {"S00004", "钳子套装", "三件", "套", "6903", "12"},
    };
    for (const auto &p : products)
        dm.exec(QStringLiteral(
                    "INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPrice, SpOutPrice, SpState, SpNote, "
                    "IMCode, SpClass) VALUES (:c, :n, :k, :d, :s, :p, 0, '启用', :note, '', 0)"),
                {{QStringLiteral(":c"), QString::fromUtf8(p[0])},
                 {QStringLiteral(":n"), QString::fromUtf8(p[1])},
                 {QStringLiteral(":k"), QString::fromUtf8(p[2])},
                 {QStringLiteral(":d"), QString::fromUtf8(p[3])},
                 {QStringLiteral(":s"), QString::fromUtf8(p[4])},
                 {QStringLiteral(":p"), d.moneyValue(Money::fromString(QString::fromUtf8(p[5])))},
                 {QStringLiteral(":note"), QStringLiteral("备注") + QString::fromUtf8(p[0]).right(1)}});
    dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState) VALUES ('E00001', '张三', '在职')"));
}

void putStock(Tdm &dm, int stockId, const QString &code, const QString &count, const QString &cost)
{
    dm.exec(QStringLiteral(
                "INSERT INTO StockInfo (StockID, SpCode, SpName, SpCount, SpMoney) VALUES (:i, :c, 'x', :n, :m)"),
            {{QStringLiteral(":i"), stockId},
             {QStringLiteral(":c"), code},
             {QStringLiteral(":n"), dm.dialect().moneyValue(Money::fromString(count))},
             {QStringLiteral(":m"), dm.dialect().moneyValue(Money::fromString(cost))}});
}

// "count@cost" of a stock row, "none" when there is none.
QString stock(Tdm &dm, int stockId, const QString &code)
{
    const auto r = dm.rows(QStringLiteral("SELECT SpCount, SpMoney FROM StockInfo WHERE StockID=:i AND SpCode=:c"),
                           {{QStringLiteral(":i"), stockId}, {QStringLiteral(":c"), code}});
    if (r.isEmpty())
        return QStringLiteral("none");
    return Money::fromVariant(r.first().value(QStringLiteral("spcount"))).toPlainString() + QLatin1Char('@')
           + Money::fromVariant(r.first().value(QStringLiteral("spmoney"))).toPlainString();
}

QString cells(TBillGrid *g, int row)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << g->cell(row, c);
    return out.join(QLatin1Char('|'));
}

using Driver = BillDriver<TfrmStockBillInput>;

// With KUCUN_SHOT_DIR set, a picture of the widget is saved there (to look
// at the screens as a user sees them).
void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("KUCUN_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void scan(TfrmStockBillInput *ed, const QString &code)
{
    ed->edtSn->clear();
    QTest::keyClicks(ed->edtSn, code);
    QTest::keyClick(ed->edtSn, Qt::Key_Return);
}

// The seeded shop of a test on the engine of its row, with the scripted
// prompter and the editors' driver.
struct StockShop : ScreenFixture {
    StockShop()
    {
        if (ts.ok())
            seed(dm());
    }
    Driver drv;
};

// The shop of the stocktake screens: S00001 10 at 5 and S00002 5 at 3 in
// 主仓库 (the default warehouse), quantities shown with "0.00"; the
// stocktake the list tests start from is stored here.
struct StocktakeShop : StockShop {
    StocktakeShop()
    {
        if (!ts.ok())
            return;
        dm().vars().DefaultCK = QStringLiteral("主仓库");
        dm().vars().CountSet = QStringLiteral("0.00");
        putStock(dm(), 1, QStringLiteral("S00001"), QStringLiteral("10"), QStringLiteral("5"));
        putStock(dm(), 1, QStringLiteral("S00002"), QStringLiteral("5"), QStringLiteral("3"));
    }
    DialogScope scope{[this](QDialog *d) { return drv(d); }};

    // The stocktake of today in 主仓库 by 张三: S00001 counted 8 (on record
    // 10), S00002 counted 7.256 (on record 5); approved when asked.
    QString storeStocktake(bool approve)
    {
        BillHeader h;
        h.date = QDate::currentDate();
        h.man = QStringLiteral("张三");
        h.ckId = 1;
        QList<BillLine> lines;
        for (const auto &[sh, code, name, kg, counted, system] :
             {std::tuple{1, "S00001", "螺丝刀", "小号", "8", "10"},
              std::tuple{2, "S00002", "扳手", "10mm", "7.256", "5"}}) {
            BillLine l;
            l.sh = sh;
            l.code = QString::fromLatin1(code);
            l.name = QString::fromUtf8(name);
            l.kg = QString::fromUtf8(kg);
            l.dw = QStringLiteral("把");
            l.note = QStringLiteral("备注%1").arg(sh);
            l.countedQty = Money::fromString(QString::fromLatin1(counted));
            l.systemQty = Money::fromString(QString::fromLatin1(system));
            l.qty = l.countedQty - l.systemQty;
            lines << l;
        }
        const QString code = BillStore(dm(), BillStocktake).insertBill(h, lines);
        if (approve)
            [&] { QVERIFY(Posting(dm()).ConfirRecord(BillStocktake, code).ok()); }();
        return code;
    }
};

// The shop of the transfer screens: S00001 30 at 9 in 主仓库 and 10 at 5 in
// 副仓库; 主仓库 and 张三 are the defaults. The draft the list tests start
// from is stored here.
struct TransferShop : StockShop {
    TransferShop()
    {
        if (!ts.ok())
            return;
        dm().vars().DefaultCK = QStringLiteral("主仓库");
        dm().vars().DefaultEmp = QStringLiteral("张三");
        putStock(dm(), 1, QStringLiteral("S00001"), QStringLiteral("30"), QStringLiteral("9"));
        putStock(dm(), 2, QStringLiteral("S00001"), QStringLiteral("10"), QStringLiteral("5"));
    }
    DialogScope scope{[this](QDialog *d) { return drv(d); }};

    // The draft of today by 张三 moving S00001 × 10 at 7 (70) from 主仓库
    // to 副仓库.
    QString storeTransfer()
    {
        BillHeader h;
        h.date = QDate::currentDate();
        h.man = QStringLiteral("张三");
        h.outCk = 1;
        h.inCk = 2;
        h.outCkName = QStringLiteral("主仓库");
        h.inCkName = QStringLiteral("副仓库");
        BillLine l;
        l.sh = 1;
        l.code = QStringLiteral("S00001");
        l.name = QStringLiteral("螺丝刀");
        l.kg = QStringLiteral("小号");
        l.dw = QStringLiteral("把");
        l.note = QStringLiteral("备注1");
        l.qty = Money::fromInt(10);
        l.price = Money::fromInt(7);
        l.amount = Money::fromInt(70);
        return BillStore(dm(), BillTransfer).insertBill(h, {l});
    }
};

} // namespace

class TstStockScreens : public QObject {
    Q_OBJECT
private slots:
    void menuCommands();
    void stocktakeEntry_data() { testdb::addEngines(); }
    void stocktakeEntry();
    void stocktakeApprovedInTheList_data() { testdb::addEngines(); }
    void stocktakeApprovedInTheList();
    void stocktakeDraftEditedAndViewed_data() { testdb::addEngines(); }
    void stocktakeDraftEditedAndViewed();
    void stocktakeDraftDeleted_data() { testdb::addEngines(); }
    void stocktakeDraftDeleted();
    void stocktakeScanning_data() { testdb::addEngines(); }
    void stocktakeScanning();
    void transferEntry_data() { testdb::addEngines(); }
    void transferEntry();
    void transferApprovedInTheList_data() { testdb::addEngines(); }
    void transferApprovedInTheList();
    void transferDraftEditedAndApproved_data() { testdb::addEngines(); }
    void transferDraftEditedAndApproved();
    void transferDraftDeleted_data() { testdb::addEngines(); }
    void transferDraftDeleted();
    void stocktakeDraftKeepsStoredNumbers_data() { testdb::addEngines(); }
    void stocktakeDraftKeepsStoredNumbers();
    void transferDraftKeepsStoredNumbers_data() { testdb::addEngines(); }
    void transferDraftKeepsStoredNumbers();
    void transferLineDeletedInTheEditor_data() { testdb::addEngines(); }
    void transferLineDeletedInTheEditor();
    void approvalFromTheListPostsTheExactFigures_data() { testdb::addEngines(); }
    void approvalFromTheListPostsTheExactFigures();
    void barcodeInCodeCell_data() { testdb::addEngines(); }
    void barcodeInCodeCell();
};

// The menu items mmKCPD and mmKCDB (and their home tiles) open the two lists.
void TstStockScreens::menuCommands()
{
    TestAccountSet ts(false);
    ScreenRegistry screens;
    RegisterStockScreens(screens);
    FakeHost host(ts.dm());
    for (const char *item : {"mmKCPD", "mmKCDB"}) {
        const MenuCommand cmd = screens.find(QString::fromLatin1(item));
        QVERIFY2(cmd, item);
        cmd(host);
    }
    QCOMPARE(host.kinds, (QStringList{QStringLiteral("mmKCPD"), QStringLiteral("mmKCDB")}));
    QVERIFY(qobject_cast<TfrmKCPD *>(host.pages.value(QStringLiteral("mmKCPD"))));
    QVERIFY(qobject_cast<TfrmCKDB *>(host.pages.value(QStringLiteral("mmKCDB"))));
    QCOMPARE(host.pages.value(QStringLiteral("mmKCDB"))->windowTitle(), QStringLiteral("仓库调拨单据管理"));
}

// A new stocktake entered in the editor from the list: products picked
// (only those with a stock row in the warehouse), a name typed, the
// difference computed; refused while incomplete; saved and approved; printed.
void TstStockScreens::stocktakeEntry()
{
    StocktakeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;

    TfrmKCPD list(dm, nullptr);
    QCOMPARE(list.windowTitle(), QStringLiteral("商品库存盘点单管理"));
    QVERIFY(!list.DBGridEh1->isVisibleTo(&list));
    const QString code = QStringLiteral("PD.%1-00001").arg(today());
    drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmKCPDBill *>(base);
        QVERIFY(ed);
        TBillGrid *g = ed->strGrid;
        QCOMPARE(ed->windowTitle(), QStringLiteral("新建商品盘点单"));
        QCOMPARE(ed->edtCode->text(), code);
        QCOMPARE(ed->cbbInStock->currentText(), QStringLiteral("1)主仓库"));
        QCOMPARE(g->title(5) + g->title(6) + g->title(7), QStringLiteral("实际库存系统库存损溢数量"));
        drv.answers << QStringLiteral("张三");
        ed->edtEmp->clickButton();

        // Two products picked: the one with a stock row in the warehouse
        // fills row 1; the other has none there.
        g->setCurrentCell(1, 1);
        drv.answers << QStringLiteral("S00001,S00003");
        ed->mmAddSp->trigger();
        QCOMPARE(cells(g, 1), QStringLiteral("1|S00001|螺丝刀|小号|把||10||备注1"));
        QCOMPARE(pr.last(), QStringLiteral("该仓库下没有此商品存在。"));
        QVERIFY(g->cell(2, 1).isEmpty());
        QCOMPARE(g->currentColumn(), 5);
        // The same product again: named in the warning, nothing filled.
        g->setCurrentCell(2, 1);
        drv.answers << QStringLiteral("S00001");
        ed->btnSelectSP->click();
        QCOMPARE(pr.last(), QStringLiteral("表格中已存在相同编码的货品信息，请重新选择。编码：S00001"));
        QVERIFY(g->cell(2, 1).isEmpty());

        typeCell(g, 1, 5, QStringLiteral("8"));
        QCOMPARE(g->cell(1, 7), QStringLiteral("-2.00"));
        // A name typed into the code cell and Enter: the picker on what was found.
        drv.answers << QStringLiteral("S00002");
        typeCell(g, 2, 1, QStringLiteral("扳"), true);
        QCOMPARE(cells(g, 2), QStringLiteral("2|S00002|扳手|10mm|把||5||备注2"));

        // The counted quantity of row 2 is missing: refused, nothing stored.
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("表格中的商品资料填写不完整。"));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM KCPD")).toInt(), 0);
        typeCell(g, 2, 5, QStringLiteral("7.256"));
        QCOMPARE(g->cell(2, 7), QStringLiteral("2.26"));
        shot(ed, QStringLiteral("kcpdbill"));

        // Save and approve at the question.
        pr.answers << true;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已审核入账成功。"));
        QVERIFY(!ed->btnSh->isEnabled());
        QVERIFY(ed->btnAdd->isEnabled());
        // The stored bill prints through the report output screen.
        const int before = int(pr.messages.size());
        ed->btnPrint->click();
        QCOMPARE(drv.others, QStringList{QStringLiteral("TfrmReport")});
        QCOMPARE(int(pr.messages.size()), before);
    };
    list.AddRecord();
    // The stored difference is counted minus on record, exact (the grid
    // shows it through the quantity mask); it is what was posted.
    QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("8@5"));
    QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("7.256@3"));
    const int row = rowOf(list.dataSet(), QStringLiteral("BillCode"), code);
    QVERIFY(row >= 0);
    QCOMPARE(list.currentBillCode(), code);
    QVERIFY(list.dataSet()->value(row, QStringLiteral("IsSH")).toBool());
    list.resize(1100, 600);
    shot(&list, QStringLiteral("kcpd"));
}

// An approved stocktake in the list is not edited, deleted or approved
// twice; unapproving takes its differences back.
void TstStockScreens::stocktakeApprovedInTheList()
{
    StocktakeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    f.storeStocktake(true);
    TfrmKCPD list(dm, nullptr);

    list.EditRecord();
    QCOMPARE(pr.last(), QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
    list.DelRecord();
    QCOMPARE(pr.last(), QStringLiteral("已审核的单据不能删除，请去审后再删除。"));
    list.ConfirRecord();
    QCOMPARE(pr.last(), QStringLiteral("单据已经处于审核状态，不需再执行此操作。"));

    list.CancelRecord();
    QCOMPARE(pr.last(), QStringLiteral("单据去审成功。"));
    QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("10@5"));
    QCOMPARE(stock(dm, 1, QStringLiteral("S00002")), QStringLiteral("5@3"));
    QVERIFY(!list.dataSet()->value(list.currentRow(), QStringLiteral("IsSH")).toBool());
}

// A stocktake draft edited from the list comes back with its stored
// numbers and is stored again as a draft; viewed, it cannot be saved.
void TstStockScreens::stocktakeDraftEditedAndViewed()
{
    StocktakeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;
    f.storeStocktake(false);
    TfrmKCPD list(dm, nullptr);

    drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmKCPDBill *>(base);
        QCOMPARE(ed->windowTitle(), QStringLiteral("编辑商品盘点单"));
        QCOMPARE(cells(ed->strGrid, 2), QStringLiteral("2|S00002|扳手|10mm|把|7.26|5.00|2.26|备注2"));
        QCOMPARE(ed->strGrid->cell(3, 0), QStringLiteral("3"));
        ed->edtNote->setText(QStringLiteral("复盘"));
        pr.answers << false;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
    };
    list.EditRecord();
    QCOMPARE(list.dataSet()->text(list.currentRow(), QStringLiteral("PDNote")), QStringLiteral("复盘"));

    drv.script = [&](TfrmStockBillInput *ed) {
        QCOMPARE(ed->windowTitle(), QStringLiteral("浏览商品盘点单"));
        QVERIFY(!ed->btnSave->isVisibleTo(ed));
    };
    list.ViewRecord();
}

// A stocktake draft deleted from the list goes with its lines; an empty
// list then has nothing to edit or approve.
void TstStockScreens::stocktakeDraftDeleted()
{
    StocktakeShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    f.storeStocktake(false);
    TfrmKCPD list(dm, nullptr);

    pr.answers << true;
    list.DelRecord();
    QCOMPARE(pr.texts().mid(pr.texts().size() - 2),
             QStringList({QStringLiteral("是否真的要删除当前选中的商品库存盘点单？"),
                          QStringLiteral("已成功删除本张单据信息。")}));
    QCOMPARE(list.dataSet()->recordCount(), 0);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM KCPD_2")).toInt(), 0);
    list.EditRecord();
    QCOMPARE(pr.last(), QStringLiteral("当前没有库存盘点单记录。"));
    list.ConfirRecord();
    QCOMPARE(pr.last(), QStringLiteral("当前没有商品库存盘点单据。"));
}

// Scanning into a stocktake: the first scan of a product fills a row through
// the warehouse lookup with counted 1; each further scan counts it once
// more; a product without a stock row in the warehouse and an unknown
// barcode are refused.
void TstStockScreens::stocktakeScanning()
{
    StockShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    putStock(dm, 2, QStringLiteral("S00001"), QStringLiteral("4"), QStringLiteral("5"));
    putStock(dm, 2, QStringLiteral("S00003"), QStringLiteral("1"), QStringLiteral("5"));
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;
    DialogScope scope([&drv](QDialog *d) { return drv(d); });
    drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmKCPDBill *>(base);
        TBillGrid *g = ed->strGrid;
        QVERIFY(ed->btnScan->isVisibleTo(ed));
        ed->btnScan->setChecked(true);
        QVERIFY(ed->pnlSn->isVisible());
        // No warehouse yet.
        scan(ed, QStringLiteral("6901"));
        QCOMPARE(pr.last(), QStringLiteral("请选择待盘点的仓库。"));
        QVERIFY(g->cell(1, 1).isEmpty());
        chooseItem(ed->cbbInStock, QStringLiteral("2)副仓库"));

        scan(ed, QStringLiteral("6901"));
        scan(ed, QStringLiteral("6901"));
        scan(ed, QStringLiteral("6901"));
        QCOMPARE(cells(g, 1), QStringLiteral("1|S00001|螺丝刀|小号|把|3|4|-1|备注1"));
        // Two products carry 6903: the picker offers them; S00004 has no row here.
        drv.answers << QStringLiteral("S00004");
        scan(ed, QStringLiteral("6903"));
        QCOMPARE(pr.last(), QStringLiteral("该仓库下没有此商品存在。"));
        drv.answers << QStringLiteral("S00003");
        scan(ed, QStringLiteral("6903"));
        QCOMPARE(cells(g, 2), QStringLiteral("2|S00003|钳子|尖嘴|把|1|1|0|备注3"));
        QCOMPARE(drv.pickers, 2);
        scan(ed, QStringLiteral("999"));
        QCOMPARE(pr.last(), QStringLiteral("系统找不到该货品条码，请重新扫描。"));
        QCOMPARE(ed->edtSn->selectedText(), QStringLiteral("999"));
        QVERIFY(g->cell(3, 1).isEmpty());

        drv.answers << QStringLiteral("张三");
        ed->edtEmp->clickButton();
        pr.answers << true;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已审核入账成功。"));
    };
    TfrmKCPD list(dm, nullptr);
    list.AddRecord();
    QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("3@5"));
    QCOMPARE(stock(dm, 2, QStringLiteral("S00003")), QStringLiteral("1@5"));
}

// A new transfer entered in the editor from the list: a product picked at
// its purchase price, the totals; refused without a target, with the same
// warehouse twice and (stock question on) above the source's stock; saved
// as a draft, which posts nothing.
void TstStockScreens::transferEntry()
{
    TransferShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;

    TfrmCKDB list(dm, nullptr);
    QCOMPARE(list.windowTitle(), QStringLiteral("仓库调拨单据管理"));
    const QString code = QStringLiteral("DB.%1-00001").arg(today());
    drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmCKDBBill *>(base);
        QVERIFY(ed);
        TBillGrid *g = ed->strGrid;
        QCOMPARE(ed->windowTitle(), QStringLiteral("新建仓库调拨单"));
        QCOMPARE(ed->edtCode->text(), code);
        QCOMPARE(ed->cbbOutCK->currentText(), QStringLiteral("1)主仓库"));
        QCOMPARE(ed->cbbInCK->currentText(), QString());
        QCOMPARE(ed->edtEmp->text(), QStringLiteral("张三"));

        // The product picked: quantity 1 at the preset purchase price.
        g->setCurrentCell(1, 1);
        drv.answers << QStringLiteral("S00001");
        ed->mmAddSp->trigger();
        QCOMPARE(cells(g, 1), QStringLiteral("1|S00001|螺丝刀|小号|把|1|6|6.00|备注1"));
        typeCell(g, 1, 5, QStringLiteral("10"));
        typeCell(g, 1, 6, QStringLiteral("7"));
        QCOMPARE(g->cell(1, 7), QStringLiteral("70.00"));
        QCOMPARE(ed->edtQty->text(), QStringLiteral("10"));
        QCOMPARE(ed->edtMoney->text(), QStringLiteral("70.00"));
        shot(ed, QStringLiteral("ckdbbill"));

        // Target missing, then the same warehouse on both sides: refused.
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("请选择调入的仓库。"));
        chooseItem(ed->cbbInCK, QStringLiteral("1)主仓库"));
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("调出与调入仓库相同，不能执行操作，请重新选择。"));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM CKDB")).toInt(), 0);
        chooseItem(ed->cbbInCK, QStringLiteral("2)副仓库"));

        // With the stock question on: a quantity above the source's stock
        // asks; No keeps everything unstored.
        dm.vars().NotOutStock = true;
        typeCell(g, 1, 5, QStringLiteral("40"));
        pr.answers << false;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("商品【S00001】的当前出库数量大于该商品的库存数量，是否继续保存该单据？"));
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM CKDB")).toInt(), 0);
        typeCell(g, 1, 5, QStringLiteral("10"));

        // Saved as a draft (No to approving).
        pr.answers << false;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
        QVERIFY(!ed->btnSave->isEnabled());
    };
    list.AddRecord();
    QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("10@5"));
    const int row = rowOf(list.dataSet(), QStringLiteral("BillCode"), code);
    QVERIFY(row >= 0);
    QCOMPARE(list.dataSet()->text(row, QStringLiteral("InCKName")), QStringLiteral("副仓库"));
    QCOMPARE(list.dataSet()->displayText(row, list.dataSet()->columnOfTitle(QStringLiteral("单据金额"))),
             QStringLiteral("70.00"));
}

// A transfer draft in the list: unapproving it is refused, it prints;
// approved it moves the goods (the target at the moving average), is not
// edited, and unapproving takes the move back.
void TstStockScreens::transferApprovedInTheList()
{
    TransferShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;
    f.storeTransfer();
    TfrmCKDB list(dm, nullptr);

    list.CancelRecord();
    QCOMPARE(pr.last(), QStringLiteral("单据已经处于去核状态，不需再执行此操作。"));
    list.resize(1100, 600);
    shot(&list, QStringLiteral("ckdb"));
    list.PrintRecord();
    QCOMPARE(drv.others, QStringList{QStringLiteral("TfrmReport")});
    list.ConfirRecord();
    QCOMPARE(pr.last(), QStringLiteral("单据审核成功。"));
    QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("20@6"));
    QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("20@9"));
    list.EditRecord();
    QCOMPARE(pr.last(), QStringLiteral("已审核单据不能修改，请去审后再修改。"));
    list.CancelRecord();
    QCOMPARE(pr.last(), QStringLiteral("单据去核成功。"));
    QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("10@5"));
    QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("30@9"));
}

// A transfer draft edited from the list and approved in its editor: the
// stored values come back, the changed quantity is what is posted.
void TstStockScreens::transferDraftEditedAndApproved()
{
    TransferShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;
    f.storeTransfer();
    TfrmCKDB list(dm, nullptr);

    drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmCKDBBill *>(base);
        QCOMPARE(ed->windowTitle(), QStringLiteral("编辑仓库调拨单"));
        QCOMPARE(ed->cbbInCK->currentText(), QStringLiteral("2)副仓库"));
        QCOMPARE(cells(ed->strGrid, 1), QStringLiteral("1|S00001|螺丝刀|小号|把|10|7.00|70.00|备注1"));
        typeCell(ed->strGrid, 1, 5, QStringLiteral("5"));
        QCOMPARE(ed->edtMoney->text(), QStringLiteral("35.00"));
        pr.answers << true;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已审核入账成功。"));
    };
    list.EditRecord();
    QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("15@5.6667"));
    QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("25@9"));
    QVERIFY(list.dataSet()->value(list.currentRow(), QStringLiteral("IsSH")).toBool());
    QCOMPARE(list.dataSet()->text(list.currentRow(), QStringLiteral("BillQty")), QStringLiteral("5"));
}

// A transfer draft deleted from the list goes with its lines; an empty
// list then has nothing to delete.
void TstStockScreens::transferDraftDeleted()
{
    TransferShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    f.storeTransfer();
    TfrmCKDB list(dm, nullptr);

    pr.answers << true;
    list.DelRecord();
    QCOMPARE(pr.texts().mid(pr.texts().size() - 2), QStringList({QStringLiteral("是否真的要删除当前选中的仓库调拨？"),
                                                                 QStringLiteral("已成功删除本张单据信息。")}));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM CKDB_2")).toInt(), 0);
    list.DelRecord();
    QCOMPARE(pr.last(), QStringLiteral("当前没有仓库调拨记录。"));
}

namespace {
BillLine line(int sh, const QString &code, const QString &name, const char *a, const char *b, const char *c,
              bool stocktake)
{
    BillLine l;
    l.sh = sh;
    l.code = code;
    l.name = name;
    if (stocktake) {
        l.countedQty = Money::fromString(QString::fromLatin1(a));
        l.systemQty = Money::fromString(QString::fromLatin1(b));
        l.qty = Money::fromString(QString::fromLatin1(c));
    } else {
        l.qty = Money::fromString(QString::fromLatin1(a));
        l.price = Money::fromString(QString::fromLatin1(b));
        l.amount = Money::fromString(QString::fromLatin1(c));
    }
    return l;
}

// Drafts whose numbers have more decimals than the masks show (a stocktake
// of S00001 counted 2.345 against 1.2 on record; a transfer of 2.345 ×
// 1.335 S00001 and one S00002 from 主仓库 to 副仓库), on the seeded shop
// with masks 0. / 0.00 / 0.00 and the editors' driver answering dialogs.
struct DraftShop : StockShop {
    DraftShop()
    {
        if (!ts.ok())
            return;
        dm().vars().CountSet = QStringLiteral("0.");
        dm().vars().PriceSet = QStringLiteral("0.00");
        dm().vars().MoneySet = QStringLiteral("0.00");
    }
    DialogScope scope{[this](QDialog *d) { return drv(d); }};

    static BillHeader header()
    {
        BillHeader h;
        h.date = QDate::currentDate();
        h.man = QStringLiteral("张三");
        h.ckId = 1;
        h.outCk = 1;
        h.inCk = 2;
        h.outCkName = QStringLiteral("主仓库");
        h.inCkName = QStringLiteral("副仓库");
        return h;
    }
    QString storeTake()
    {
        return BillStore(dm(), BillStocktake)
            .insertBill(header(),
                        {line(1, QStringLiteral("S00001"), QStringLiteral("螺丝刀"), "2.345", "1.2", "1.145", true)});
    }
    // The transfer; without its second line it stands as once that line
    // was deleted.
    QString storeMove(bool secondLine = true)
    {
        QList<BillLine> lines = {
            line(1, QStringLiteral("S00001"), QStringLiteral("螺丝刀"), "2.345", "1.335", "3.1306", false)};
        if (secondLine)
            lines << line(2, QStringLiteral("S00002"), QStringLiteral("扳手"), "1", "10", "10", false);
        return BillStore(dm(), BillTransfer).insertBill(header(), lines);
    }
    // "quantity/money" of a transfer's header.
    QString totals(const QString &move)
    {
        const QVariantMap r = dm().rows(QStringLiteral("SELECT BillQty, BillMoney FROM CKDB WHERE BillCode=:c"),
                                        {{QStringLiteral(":c"), move}})
                                  .first();
        return Money::fromVariant(r.value(QStringLiteral("billqty"))).toPlainString() + QLatin1Char('/')
               + Money::fromVariant(r.value(QStringLiteral("billmoney"))).toPlainString();
    }
};
} // namespace

// A stocktake draft opened, changed only in a remark and saved stores
// exactly what it stored.
void TstStockScreens::stocktakeDraftKeepsStoredNumbers()
{
    DraftShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    const QString take = f.storeTake();
    const QString takeLines = stockfx::storedLines(dm, BillStocktake, take);
    QCOMPARE(takeLines, QStringLiteral("1 S00001 2.345 1.2 1.145"));

    f.drv.script = [&](TfrmStockBillInput *ed) {
        QCOMPARE(cells(ed->strGrid, 1), QStringLiteral("1|S00001|螺丝刀|||2|1|1|"));
        ed->edtRemark->setText(QStringLiteral("只改摘要"));
        pr.answers << false;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
    };
    TfrmKCPD takes(dm, nullptr);
    takes.EditRecord();
    QCOMPARE(stockfx::storedLines(dm, BillStocktake, take), takeLines);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT PDRemark FROM KCPD")).toString(), QStringLiteral("只改摘要"));
}

// The same for a transfer, whose header totals stay as stored too.
void TstStockScreens::transferDraftKeepsStoredNumbers()
{
    DraftShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    const QString move = f.storeMove();
    const QString moveLines = stockfx::storedLines(dm, BillTransfer, move);
    QCOMPARE(f.totals(move), QStringLiteral("3.345/13.1306"));

    bool opened = false;
    f.drv.script = [&](TfrmStockBillInput *base) {
        opened = true;
        auto *ed = qobject_cast<TfrmCKDBBill *>(base);
        QCOMPARE(cells(ed->strGrid, 1), QStringLiteral("1|S00001|螺丝刀|||2|1.34|3.13|"));
        QCOMPARE(ed->edtQty->text() + QLatin1Char('/') + ed->edtMoney->text(), QStringLiteral("3/13.13"));
        ed->edtRemark->setText(QStringLiteral("只改摘要"));
        pr.answers << false;
        ed->btnSave->click();
        QCOMPARE(pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
    };
    TfrmCKDB moves(dm, nullptr);
    moves.EditRecord();
    QVERIFY(opened);
    QCOMPARE(stockfx::storedLines(dm, BillTransfer, move), moveLines);
    QCOMPARE(f.totals(move), QStringLiteral("3.345/13.1306"));
}

// The second line deleted in the transfer editor: gone at once, totals follow.
void TstStockScreens::transferLineDeletedInTheEditor()
{
    DraftShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    const QString move = f.storeMove();
    f.drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmCKDBBill *>(base);
        ed->strGrid->setCurrentCell(2, 1);
        pr.answers << true;
        ed->DeleteCurrentLine();
        QCOMPARE(pr.last(), QStringLiteral("是否真的要删除选中的信息行？删除后不能恢复。"));
        QCOMPARE(ed->edtQty->text() + QLatin1Char('/') + ed->edtMoney->text(), QStringLiteral("2/3.13"));
    };
    TfrmCKDB moves(dm, nullptr);
    moves.EditRecord();
    QCOMPARE(stockfx::storedLines(dm, BillTransfer, move), QStringLiteral("1 S00001 2.345 1.335 3.1306"));
    QCOMPARE(f.totals(move), QStringLiteral("2.345/3.1306"));
}

// Approved from the lists (the transfer first, then the stocktake), the
// exact stored figures are posted.
void TstStockScreens::approvalFromTheListPostsTheExactFigures()
{
    DraftShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    ScriptedPrompter &pr = f.pr;
    f.storeTake();
    f.storeMove(false);
    TfrmKCPD takes(dm, nullptr);
    TfrmCKDB moves(dm, nullptr);
    moves.ConfirRecord();
    QCOMPARE(pr.last(), QStringLiteral("单据审核成功。"));
    QCOMPARE(stock(dm, 2, QStringLiteral("S00001")), QStringLiteral("2.345@1.335"));
    takes.ConfirRecord();
    QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("-1.2@0"));
}

// A barcode typed (or scanned) into the code cell and Enter fills its
// product at once: the stocktake through the warehouse lookup and the
// duplicate rule, the transfer at the price of a picked product.
void TstStockScreens::barcodeInCodeCell()
{
    StockShop f;
    TESTDB_REQUIRE(f.ts);
    Tdm &dm = f.dm();
    dm.vars().DefaultCK = QStringLiteral("主仓库");
    dm.vars().CountSet = QStringLiteral("0.00");
    putStock(dm, 1, QStringLiteral("S00002"), QStringLiteral("5.5"), QStringLiteral("3"));
    ScriptedPrompter &pr = f.pr;
    Driver &drv = f.drv;
    DialogScope scope([&drv](QDialog *d) { return drv(d); });
    drv.script = [&](TfrmStockBillInput *ed) {
        TBillGrid *g = ed->strGrid;
        typeCell(g, 1, 1, QStringLiteral("6902"), true);
        QCOMPARE(cells(g, 1), QStringLiteral("1|S00002|扳手|10mm|把||5.5||备注2"));
        QCOMPARE(g->currentColumn(), 5);
        QCOMPARE(drv.pickers, 0);
        // The same product again: refused, named.
        typeCell(g, 2, 1, QStringLiteral("6902"), true);
        QCOMPARE(pr.last(), QStringLiteral("表格中已存在相同编码的货品信息，请重新选择。编码：S00002"));
        QVERIFY(g->cell(2, 2).isEmpty());
        // A shared barcode: the picker on those products; the one chosen has
        // no stock row in the counted warehouse.
        drv.answers << QStringLiteral("S00003");
        typeCell(g, 2, 1, QStringLiteral("6903"), true);
        QCOMPARE(drv.pickers, 1);
        QCOMPARE(pr.last(), QStringLiteral("该仓库下没有此商品存在。"));
        QVERIFY(g->cell(2, 2).isEmpty());
    };
    TfrmKCPD takes(dm, nullptr);
    takes.AddRecord();

    drv.script = [&](TfrmStockBillInput *base) {
        auto *ed = qobject_cast<TfrmCKDBBill *>(base);
        TBillGrid *g = ed->strGrid;
        chooseItem(ed->cbbInCK, QStringLiteral("2)副仓库"));
        typeCell(g, 1, 1, QStringLiteral("6901"), true);
        QCOMPARE(cells(g, 1), QStringLiteral("1|S00001|螺丝刀|小号|把|1|6|6.00|备注1"));
        QCOMPARE(g->currentColumn(), 5);
        QCOMPARE(ed->edtMoney->text(), QStringLiteral("6.00"));
        // Not a barcode: the search road as before (the picker on what matches).
        drv.answers << QStringLiteral("S00002");
        typeCell(g, 2, 1, QStringLiteral("扳"), true);
        QCOMPARE(drv.pickers, 2);
        QCOMPARE(g->cell(2, 1), QStringLiteral("S00002"));
    };
    TfrmCKDB moves(dm, nullptr);
    moves.AddRecord();
}

QTEST_MAIN(TstStockScreens)
#include "tst_stockscreens.moc"
