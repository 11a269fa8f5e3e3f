// The stock table and the two movement reports as screens, headless with
// real widgets and the scripted prompter, on both engines: the tools of the
// stock table (delete, set cost, preset price, last receipt price, batch
// tools, recomputation), its filters and colours; the reports' filters,
// state choice, footers and colours.
#include "guidriver.h"
#include "screenfixture.h"
#include "scriptedprompter.h"
#include "stockfixture.h"
#include "testdb.h"

#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"
#include "foundation/ui/tbuttonedit.h"
#include "documents/ui/tdropdownbox.h"
#include "printing/ui/tfrmreport.h"
#include "documents/posting.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tfrmrowsview.h"
#include "screens/ui/tfrmbasemanager.h"
#include "stock/ui/registerstockscreens.h"
#include "reports/ui/tfrmckdbdetail.h"
#include "reports/ui/tfrmkcpddetail.h"
#include "stock/ui/tcellcolourdelegate.h"
#include "stock/ui/tfrmstockbillinput.h"
#include "stock/ui/tfrminoutdetail.h"
#include "stock/ui/tfrminoutsum.h"
#include "stock/ui/tfrmviewstock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace stockfx;

namespace {

int rowOf(const TGridDataSet *ds, const QString &field1, const QString &v1, const QString &field2 = QString(),
          const QString &v2 = QString())
{
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->text(r, field1) == v1 && (field2.isEmpty() || ds->text(r, field2) == v2))
            return r;
    return -1;
}

Money costOf(Tdm &dm, int ck, const QString &code)
{
    return Money::fromVariant(dm.scalar(QStringLiteral("SELECT SpMoney FROM StockInfo WHERE StockID=:i AND SpCode=:c"),
                                        {{QStringLiteral(":i"), ck}, {QStringLiteral(":c"), code}}));
}

// The footer of every summed column shows the sum of the rows, in the
// column's display mask.
void verifyFooters(TDBGridEh *grid, const QStringList &titles)
{
    const TGridDataSet *ds = grid->dataSet();
    for (const QString &t : titles) {
        const int col = ds->columnOfTitle(t);
        QVERIFY2(col >= 0, qPrintable(t));
        Money sum;
        for (int r = 0; r < ds->recordCount(); ++r)
            sum += Money::fromVariant(ds->value(r, ds->columnField(col)));
        QCOMPARE(grid->footerText(col), sum.format(ds->columns().at(col).mask));
    }
}

struct Fixture {
    int w1 = 0, w2 = 0;
};

Fixture fill(Tdm &dm)
{
    Fixture f;
    f.w1 = addWarehouse(dm, QStringLiteral("主仓库"));
    f.w2 = addWarehouse(dm, QStringLiteral("分仓库"));
    dm.exec(QStringLiteral("INSERT INTO ZlSpClass (MainID, ParentID, ClsName) VALUES (1, 0, '五金'), (2, 1, '紧固件'), "
                           "(3, 2, '螺钉'), (4, 0, '工具')"));
    addProduct(dm, QStringLiteral("S00001"), QStringLiteral("螺丝"), QStringLiteral("M4"), QStringLiteral("个"),
               M("1.25"), 3);
    addProduct(dm, QStringLiteral("S00002"), QStringLiteral("螺母"), QStringLiteral("M4"), QStringLiteral("个"),
               M("0.8"), 2);
    addProduct(dm, QStringLiteral("S00003"), QStringLiteral("扳手"), QStringLiteral("大号"), QStringLiteral("把"),
               M("20"), 4);
    addStock(dm, f.w1, QStringLiteral("S00001"), M("10"), M("1"), QStringLiteral("螺丝"));
    addStock(dm, f.w1, QStringLiteral("S00002"), M("4.99"), M("1"), QStringLiteral("螺母"));
    addStock(dm, f.w2, QStringLiteral("S00001"), M("5"), M("2"), QStringLiteral("螺丝"));
    addStock(dm, f.w2, QStringLiteral("S00003"), M("1"), M("3"), QStringLiteral("扳手"), QStringLiteral("大号"),
             QStringLiteral("把"));
    // Approved receipts of S00001 into w1: 4 at 6.5 and, entered later, 6 at 6.5.
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 1, 2), f.w1, true,
            {{QStringLiteral("S00001"), M("4"), M("6.5")}}, 0, QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    addBill(dm, Receipt, QStringLiteral("RK.2"), QDate(2026, 1, 3), f.w1, true,
            {{QStringLiteral("S00001"), M("6"), M("6.5")}}, 0, QDateTime(QDate(2026, 1, 3), QTime(9, 0)));
    return f;
}

} // namespace

class TestStockViewScreens : public QObject {
    Q_OBJECT

    // Exported files are not opened.
    std::optional<TfrmBaseManager::FileOpenerScope> opener;
    ScreenRegistry screens;

private slots:
    void initTestCase()
    {
        RegisterStockScreens(screens);
        opener.emplace([](const QString &) {});
    }
    void menuCommandsOpenTheirPages_data() { testdb::addEngines(); }
    void menuCommandsOpenTheirPages();
    void stockTableJournal_data() { testdb::addEngines(); }
    void stockTableJournal();
    void stockTableExportAndPrint_data() { testdb::addEngines(); }
    void stockTableExportAndPrint();
    void stockTableToolsOnAnEmptyList_data() { testdb::addEngines(); }
    void stockTableToolsOnAnEmptyList();
    void stockTableDelete_data() { testdb::addEngines(); }
    void stockTableDelete();
    void stockTableCustomCost_data() { testdb::addEngines(); }
    void stockTableCustomCost();
    void stockTablePresetAndLastReceiptCost_data() { testdb::addEngines(); }
    void stockTablePresetAndLastReceiptCost();
    void stockTableRecomputesCost_data() { testdb::addEngines(); }
    void stockTableRecomputesCost();
    void stockTableBatchCosts_data() { testdb::addEngines(); }
    void stockTableBatchCosts();
    void stockTableFiltersAndColours_data() { testdb::addEngines(); }
    void stockTableFiltersAndColours();
    void movementDetailStatesAndWarehouse_data() { testdb::addEngines(); }
    void movementDetailStatesAndWarehouse();
    void movementDetailPrinting_data() { testdb::addEngines(); }
    void movementDetailPrinting();
    void inOutSummary_data() { testdb::addEngines(); }
    void inOutSummary();
    void detailReportsViewStocktakeAndTransfer_data() { testdb::addEngines(); }
    void detailReportsViewStocktakeAndTransfer();
};

// The filled set with a receipt posted by the program (it leaves a journal
// row for the stock row), and a main-window stand-in.
struct PostedViews : ScreenFixture {
    explicit PostedViews(bool network) : ScreenFixture(network)
    {
        if (!ts.ok())
            return;
        Tdm &dm = ts.dm();
        f = fill(dm);
        addBill(dm, Receipt, QStringLiteral("RK.7"), QDate::currentDate(), f.w2, false,
                {{QStringLiteral("S00003"), M("2"), M("4")}});
        posted = Posting(dm).ApproveBill(QStringLiteral("RK.7"), false, BillReceipt).ok();
        host.emplace(dm);
    }
    // The page of a menu item, opened through its command.
    template <class Page>
    Page *open(const ScreenRegistry &screens, const QString &item)
    {
        if (MenuCommand cmd = screens.find(item))
            cmd(*host);
        return qobject_cast<Page *>(host->pages.value(item));
    }

    Fixture f;
    bool posted = false;
    std::optional<FakeHost> host;
};

void TestStockViewScreens::menuCommandsOpenTheirPages()
{
    QFETCH(bool, network);
    PostedViews t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.posted);
    FakeHost &host = *t.host;

    // Each menu item opens its page once, with its caption.
    const QList<QPair<QString, QString>> items{{QStringLiteral("mmviewstock"), QStringLiteral("查看商品库存")},
                                               {QStringLiteral("mmInOut"), QStringLiteral("货品出入库明细表")},
                                               {QStringLiteral("N20"), QStringLiteral("商品进出存汇总表")}};
    for (const auto &item : items) {
        MenuCommand cmd = screens.find(item.first);
        QVERIFY2(cmd, qPrintable(item.first));
        cmd(host);
        cmd(host);
        QCOMPARE(host.pages.size(), items.indexOf(item) + 1);
        QCOMPARE(host.pages.value(item.first)->windowTitle(), item.second);
    }
    QVERIFY(t.pr.messages.isEmpty());
    // The reports are built on opening; the stock table waits for 刷新.
    auto *stock = qobject_cast<TfrmViewStock *>(host.pages.value(QStringLiteral("mmviewstock")));
    auto *detail = qobject_cast<TfrmInOutDetail *>(host.pages.value(QStringLiteral("mmInOut")));
    auto *sum = qobject_cast<TfrmInOutSum *>(host.pages.value(QStringLiteral("N20")));
    QVERIFY(stock && detail && sum);
    QVERIFY(!stock->hasRows());
    QCOMPARE(detail->dataSet()->recordCount(), 1);
    QCOMPARE(sum->dataSet()->recordCount(), 1);
    // The grid shows the columns in their order.
    QStringList titles;
    for (int c : sum->DBGrid->visibleColumnsInOrder())
        titles << sum->dataSet()->columnTitle(c);
    QCOMPARE(titles, InOutSumTitles());
    titles.clear();
    for (int c : detail->DBGrid->visibleColumnsInOrder())
        titles << detail->dataSet()->columnTitle(c);
    QCOMPARE(titles, InOutDetailTitles());
}

// "成本变动记录" without a row, then for the posted row.
void TestStockViewScreens::stockTableJournal()
{
    QFETCH(bool, network);
    PostedViews t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.posted);
    ScriptedPrompter &p = t.pr;
    auto *stock = t.open<TfrmViewStock>(screens, QStringLiteral("mmviewstock"));
    QVERIFY(stock);
    stock->actJournal->trigger();
    QCOMPARE(p.last(), QStringLiteral("当前没有库存记录可操作。"));
    QVERIFY(stock->PopupMenu->actions().contains(stock->actJournal));
    QCOMPARE(stock->DBGrid->contextMenuPolicy(), Qt::CustomContextMenu);
    stock->btnRefresh->click();
    stock->DBGrid->setCurrentRow(rowOf(stock->dataSet(), QStringLiteral("编码"), QStringLiteral("S00003")));
    QString caption;
    int journalRows = -1;
    {
        DialogScope scope([&](QDialog *d) {
            if (auto *v = qobject_cast<TfrmRowsView *>(d)) {
                caption = v->windowTitle();
                journalRows = v->DBGridMain->dataSet()->recordCount();
            }
            return 0;
        });
        stock->actJournal->trigger();
    }
    QCOMPARE(caption, QStringLiteral("成本变动记录"));
    // The opening row of the hand-made stock row and the receipt's row.
    QCOMPARE(journalRows, 2);
}

// Export to a workbook named after the caption; printing hands the rows to
// the output screen.
void TestStockViewScreens::stockTableExportAndPrint()
{
    QFETCH(bool, network);
    PostedViews t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.posted);
    ScriptedPrompter &p = t.pr;
    auto *stock = t.open<TfrmViewStock>(screens, QStringLiteral("mmviewstock"));
    QVERIFY(stock);
    stock->btnRefresh->click();

    QTemporaryDir dir;
    p.clear();
    p.fileNames.enqueue(dir.filePath(QStringLiteral("库存")));
    p.answers.enqueue(false);
    stock->btnExcel->click();
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("库存.xlsx"))));
    QCOMPARE(p.last(), QStringLiteral("文件已经成功导出，是否现在打开该文件？"));
    TBillType printed = btSXCH;
    int printedRows = -1;
    {
        DialogScope scope([&](QDialog *d) {
            if (auto *r = qobject_cast<TfrmReport *>(d)) {
                printed = r->billType();
                printedRows = stock->dataSet()->recordCount();
            }
            return 0;
        });
        stock->btnPrint->click();
    }
    QCOMPARE(int(printed), int(btViewStock));
    QCOMPARE(printedRows, 4);
}

// The stock table of a filled set, open and refreshed, for the tools.
struct StockTable : ScreenFixture {
    explicit StockTable(bool network) : ScreenFixture(network)
    {
        if (!ts.ok())
            return;
        f = fill(ts.dm());
        screen.emplace(ts.dm(), nullptr);
        screen->show();
        exposed = QTest::qWaitForWindowExposed(&*screen);
        screen->btnRefresh->click();
    }
    TGridDataSet *ds() { return screen->dataSet(); }
    void select(const QString &code, const QString &warehouse = QString())
    {
        screen->DBGrid->setCurrentRow(
            warehouse.isEmpty() ? rowOf(ds(), QStringLiteral("编码"), code)
                                : rowOf(ds(), QStringLiteral("编码"), code, QStringLiteral("仓库名称"), warehouse));
    }

    Fixture f;
    std::optional<TfrmViewStock> screen;
    bool exposed = false;
};

void TestStockViewScreens::stockTableToolsOnAnEmptyList()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    fill(dm);
    ScriptedPrompter p;
    TfrmViewStock screen(dm, nullptr);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(!screen.dataSet()->isOpen() || screen.dataSet()->isEmpty());
    QVERIFY(!screen.btnView->isVisible());

    // Tools on an empty list.
    screen.btnDelete->click();
    QCOMPARE(p.last(), QStringLiteral("当前没有库存记录可操作。"));
    screen.actCustomCost->trigger();
    QCOMPARE(p.last(), QStringLiteral("没有库存数据。"));

    screen.btnRefresh->click();
    TGridDataSet *ds = screen.dataSet();
    QCOMPARE(ds->recordCount(), 4);
    verifyFooters(screen.DBGrid, {QStringLiteral("库存数量"), QStringLiteral("成本均价"), QStringLiteral("库存金额")});
    QCOMPARE(screen.DBGrid->footerText(ds->columnOfTitle(QStringLiteral("库存金额"))), QStringLiteral("27.99"));
}

void TestStockViewScreens::stockTableDelete()
{
    QFETCH(bool, network);
    StockTable t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.exposed);
    ScriptedPrompter &p = t.pr;

    // Refused while a bill names the product in that warehouse.
    t.select(QStringLiteral("S00001"), QStringLiteral("主仓库"));
    t.screen->btnDelete->click();
    QCOMPARE(p.last(), QStringLiteral("已有单据在引用了此件商品，不能删除。"));
    QCOMPARE(p.lastCaption(), QStringLiteral("友情提示"));
    // Deleted after Yes; the list stays as it was until refreshed.
    t.select(QStringLiteral("S00003"));
    p.answers << true;
    t.screen->btnDelete->click();
    QCOMPARE(p.texts().mid(p.messages.size() - 2),
             (QStringList{QStringLiteral("确定要删除此库存记录？删除后不能恢复。"),
                          QStringLiteral("此库存记录已删除，请点击刷新按钮查看最新库存状况。")}));
    QCOMPARE(t.ds()->recordCount(), 4);
    QCOMPARE(t.dm().scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo WHERE SpCode='S00003'")).toInt(), 0);
    t.screen->btnRefresh->click();
    QCOMPARE(t.ds()->recordCount(), 3);
}

// Empty input does nothing, a non-number is refused, a number is stored
// after Yes, for the chosen row only.
void TestStockViewScreens::stockTableCustomCost()
{
    QFETCH(bool, network);
    StockTable t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.exposed);
    ScriptedPrompter &p = t.pr;
    t.select(QStringLiteral("S00001"), QStringLiteral("主仓库"));
    p.clear();
    p.inputs << QString();
    t.screen->actCustomCost->trigger();
    QCOMPARE(p.messages.size(), 1);
    p.inputs << QStringLiteral("8,5x");
    t.screen->actCustomCost->trigger();
    QCOMPARE(p.last(), QStringLiteral("请输入合法数字。"));
    p.inputs << QStringLiteral("8.5");
    p.answers << true;
    t.screen->actCustomCost->trigger();
    QCOMPARE(p.last(), QStringLiteral("商品编码： S00001 的商品成本价修改成功，点刷新按钮获取最新数据。"));
    QCOMPARE(costOf(t.dm(), t.f.w1, QStringLiteral("S00001")), M("8.5"));
    QCOMPARE(costOf(t.dm(), t.f.w2, QStringLiteral("S00001")), M("2"));
    // A typed text cannot change what the statement does.
    p.inputs << QStringLiteral("1 WHERE 1=1 --");
    t.screen->actCustomCost->trigger();
    QCOMPARE(p.last(), QStringLiteral("请输入合法数字。"));
}

// Preset price and last receipt price of the chosen row, after Yes only.
void TestStockViewScreens::stockTablePresetAndLastReceiptCost()
{
    QFETCH(bool, network);
    StockTable t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.exposed);
    ScriptedPrompter &p = t.pr;
    Tdm &dm = t.dm();
    t.select(QStringLiteral("S00001"), QStringLiteral("主仓库"));

    p.answers << true;
    t.screen->actPresetCost->trigger();
    QCOMPARE(costOf(dm, t.f.w1, QStringLiteral("S00001")), M("1.25"));

    // Last receipt price: the later entered receipt's price; none in w2.
    dm.exec(QStringLiteral("UPDATE SXCH_2 SET SpPrice=7.5 WHERE BillCode='RK.2'"));
    p.answers << true;
    t.screen->actLastCost->trigger();
    QCOMPARE(p.last(), QStringLiteral("当前库存成本价已更新为最后一次入库价。点刷新按钮获取最新数据。"));
    QCOMPARE(costOf(dm, t.f.w1, QStringLiteral("S00001")), M("7.5"));
    t.select(QStringLiteral("S00001"), QStringLiteral("分仓库"));
    p.answers << true;
    t.screen->actLastCost->trigger();
    QCOMPARE(p.last(), QStringLiteral("没有采购进货记录"));
    QCOMPARE(costOf(dm, t.f.w2, QStringLiteral("S00001")), M("2"));
    // No answers Yes: nothing changes.
    t.screen->actPresetCost->trigger();
    QCOMPARE(costOf(dm, t.f.w2, QStringLiteral("S00001")), M("2"));
}

// Recomputation: 10 pieces for 65.00 in w1 give 6.5.
void TestStockViewScreens::stockTableRecomputesCost()
{
    QFETCH(bool, network);
    StockTable t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.exposed);
    // A changed price on a line does not count: the amounts do.
    t.dm().exec(QStringLiteral("UPDATE SXCH_2 SET SpPrice=7.5 WHERE BillCode='RK.2'"));
    t.screen->btnCalcCost->click();
    QCOMPARE(t.pr.last(), QStringLiteral("成本计算完成。请在本窗口中点击刷新按钮查看最新库存状态。"));
    QCOMPARE(costOf(t.dm(), t.f.w1, QStringLiteral("S00001")), M("6.5"));
}

// The batch tools work on every product of the list, in every warehouse.
void TestStockViewScreens::stockTableBatchCosts()
{
    QFETCH(bool, network);
    StockTable t(network);
    TESTDB_REQUIRE(t.ts);
    QVERIFY(t.exposed);
    ScriptedPrompter &p = t.pr;
    Tdm &dm = t.dm();
    TfrmViewStock &screen = *t.screen;
    // As the other tools leave it: a later receipt price on RK.2, S00003 gone.
    dm.exec(QStringLiteral("UPDATE SXCH_2 SET SpPrice=7.5 WHERE BillCode='RK.2'"));
    dm.exec(QStringLiteral("DELETE FROM StockInfo WHERE SpCode='S00003'"));

    // Batch preset price from the list filtered to w2 reaches w1 too.
    screen.cbbStock->setCurrentIndex(screen.cbbStock->findText(QStringLiteral("%1)分仓库").arg(t.f.w2)));
    emit screen.cbbStock->activated(screen.cbbStock->currentIndex());
    QCOMPARE(t.ds()->recordCount(), 1);
    p.answers << true;
    screen.actBatchPreset->trigger();
    QCOMPARE(p.last(), QStringLiteral("成本价修改成功，点刷新按钮获取最新数据。"));
    QCOMPARE(costOf(dm, t.f.w1, QStringLiteral("S00001")), M("1.25"));
    QCOMPARE(costOf(dm, t.f.w2, QStringLiteral("S00001")), M("1.25"));
    // Batch last receipt price: rows without a receipt are skipped.
    screen.btnRefresh->click();
    p.answers << true;
    screen.actBatchLast->trigger();
    QCOMPARE(p.last(), QStringLiteral("批量修改成本价成功。点击刷新按钮获取最新数据"));
    QCOMPARE(costOf(dm, t.f.w1, QStringLiteral("S00001")), M("7.5"));
    QCOMPARE(costOf(dm, t.f.w2, QStringLiteral("S00001")), M("1.25"));
    QCOMPARE(costOf(dm, t.f.w1, QStringLiteral("S00002")), M("1"));
}

void TestStockViewScreens::stockTableFiltersAndColours()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fill(dm);
    ScriptedPrompter p;
    TfrmViewStock screen(dm, nullptr);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    TGridDataSet *ds = screen.dataSet();

    // A search text without a field is refused.
    screen.edtKey->setText(QStringLiteral("螺"));
    screen.btnSearch->click();
    QCOMPARE(p.last(), QStringLiteral("请先选择查询字段。"));
    screen.cbbField->setCurrentIndex(1);
    screen.btnSearch->click();
    QCOMPARE(ds->recordCount(), 3);
    screen.cbxLike->setChecked(true);
    screen.btnSearch->click();
    QCOMPARE(ds->recordCount(), 0);
    // Choosing a warehouse after a search applies the warehouse only.
    screen.cbbStock->setCurrentIndex(screen.cbbStock->findText(QStringLiteral("%1)分仓库").arg(f.w2)));
    emit screen.cbbStock->activated(screen.cbbStock->currentIndex());
    QCOMPARE(ds->recordCount(), 2);

    // A category lists the products of it and of every category below it.
    QList<QTreeWidgetItem *> nodes =
        screen.tvSpClass->findItems(QStringLiteral("五金"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(nodes.size(), 1);
    emit screen.tvSpClass->itemClicked(nodes.first(), 0);
    QCOMPARE(ds->recordCount(), 3);
    nodes = screen.tvSpClass->findItems(QStringLiteral("工具"), Qt::MatchExactly | Qt::MatchRecursive);
    emit screen.tvSpClass->itemClicked(nodes.first(), 0);
    QCOMPARE(ds->recordCount(), 1);
    emit screen.tvSpClass->itemClicked(screen.tvSpClass->topLevelItem(0), 0);
    QCOMPARE(ds->recordCount(), 4);

    // Alarm at 5: 4.99 red, 5 not; a text that is no number marks nothing.
    const int low = rowOf(ds, QStringLiteral("编码"), QStringLiteral("S00002"));
    const int five = rowOf(ds, QStringLiteral("编码"), QStringLiteral("S00001"), QStringLiteral("仓库名称"),
                           QStringLiteral("分仓库"));
    QCOMPARE(screen.rowColour(low), QColor(Qt::black));
    QTest::keyClicks(screen.edtCount, QStringLiteral("5a"));
    QCOMPARE(screen.edtCount->text(), QStringLiteral("5"));
    screen.cbxWarning->setChecked(true);
    QVERIFY(screen.IsShowWarning);
    QCOMPARE(screen.rowColour(low), QColor(Qt::red));
    QCOMPARE(screen.rowColour(five), QColor(Qt::black));
    screen.edtCount->setText(QStringLiteral("5..1"));
    QCOMPARE(screen.rowColour(low), QColor(Qt::black));
    screen.cbxWarning->setChecked(false);
    screen.edtCount->setText(QStringLiteral("5"));
    QCOMPARE(screen.rowColour(low), QColor(Qt::black));
    // The grid paints with the rule.
    auto *delegate = dynamic_cast<TCellColourDelegate *>(screen.DBGrid->itemDelegate());
    QVERIFY(delegate);
    screen.cbxWarning->setChecked(true);
    QCOMPARE(delegate->textColour(low, 0), QColor(Qt::red));

    // ShowZero hides rows whose quantity is 0.
    dm.exec(QStringLiteral("UPDATE StockInfo SET SpCount=0 WHERE SpCode='S00003'"));
    dm.vars().ShowZero = true;
    screen.btnRefresh->click();
    QCOMPARE(ds->recordCount(), 3);
    screen.grab().save(QDir::temp().filePath(QStringLiteral("kucun-viewstock.png")));
}

namespace {
// The filled set with bills of the current month: an issue, a transfer and
// a stocktake (approved) and a receipt draft.
Fixture fillMonth(Tdm &dm)
{
    const Fixture f = fill(dm);
    const QDate today = QDate::currentDate();
    addBill(dm, Issue, QStringLiteral("CK.1"), today, f.w1, true, {{QStringLiteral("S00001"), M("4"), M("3")}});
    addBill(dm, Transfer, QStringLiteral("DB.1"), today, f.w1, true, {{QStringLiteral("S00001"), M("5"), M("2")}},
            f.w2);
    addBill(dm, Stocktake, QStringLiteral("PD.1"), today, f.w1, true, {{QStringLiteral("S00002"), M("-2"), Money()}});
    addBill(dm, Receipt, QStringLiteral("RK.9"), today, f.w1, false, {{QStringLiteral("S00001"), M("100"), M("1")}});
    return f;
}
} // namespace

void TestStockViewScreens::movementDetailStatesAndWarehouse()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fillMonth(dm);
    const QDate today = QDate::currentDate();
    ScriptedPrompter p;

    TfrmInOutDetail detail(dm, nullptr);
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    QCOMPARE(detail.windowTitle(), QStringLiteral("货品出入库明细表"));
    // Built on creation over the current month, approved bills.
    QCOMPARE(detail.dDate1->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(detail.dDate2->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    QCOMPARE(detail.dataSet()->recordCount(), 4);
    verifyFooters(detail.DBGrid, {QStringLiteral("库存变动")});
    QCOMPARE(detail.DBGrid->footerText(detail.dataSet()->columnOfTitle(QStringLiteral("库存变动"))),
             Money::fromInt(-6).format(
                 detail.dataSet()->columns().at(detail.dataSet()->columnOfTitle(QStringLiteral("库存变动"))).mask));
    detail.rbNoSh->click();
    QCOMPARE(detail.dataSet()->recordCount(), 1);
    QCOMPARE(detail.dataSet()->text(0, QStringLiteral("单据编号")), QStringLiteral("RK.9"));
    detail.rbAll->click();
    QCOMPARE(detail.dataSet()->recordCount(), 5);
    // Warehouse filter.
    detail.chkCK->setChecked(true);
    detail.cbbCK->setCurrentIndex(detail.cbbCK->findText(QStringLiteral("%1)分仓库").arg(f.w2)));
    detail.btnCount->click();
    QCOMPARE(detail.dataSet()->recordCount(), 1);
    QCOMPARE(detail.dataSet()->text(0, QStringLiteral("库存变动")), QStringLiteral("5"));
}

// Printing hands the period and the report kind to the output screen; an
// empty period has nothing to print.
void TestStockViewScreens::movementDetailPrinting()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    fillMonth(dm);
    ScriptedPrompter p;
    TfrmInOutDetail detail(dm, nullptr);
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    TBillType printed = btSXCH;
    {
        DialogScope scope([&](QDialog *d) {
            if (auto *r = qobject_cast<TfrmReport *>(d))
                printed = r->billType();
            return 0;
        });
        detail.btnPrint->click();
    }
    QCOMPARE(int(printed), int(btInOutReport));
    detail.dDate1->setDate(QDate(2001, 1, 1));
    detail.dDate2->setDate(QDate(2001, 1, 31));
    detail.btnCount->click();
    QCOMPARE(detail.dataSet()->recordCount(), 0);
    detail.btnPrint->click();
    QCOMPARE(p.last(), QStringLiteral("没有数据可打印。"));
}

// "查看" on the stocktake and transfer details opens the bill read-only in
// its editor, registered as the program registers it at start.
void TestStockViewScreens::detailReportsViewStocktakeAndTransfer()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    fillMonth(dm);
    ScriptedPrompter p;
    ScreenRegistry screens;
    RegisterStockScreens(screens);
    QStringList opened;
    DialogScope scope([&](QDialog *d) {
        auto *editor = qobject_cast<TfrmStockBillInput *>(d);
        opened << d->windowTitle() << (editor ? editor->storedBillCode() : QString())
               << QString::number(editor && editor->FOpt == otView && editor->btnSave->isHidden());
        return int(QDialog::Rejected);
    });
    TfrmKCPDDetail take(dm, nullptr);
    take.show();
    take.DBGrid->setCurrentRow(0);
    QTest::mouseClick(take.btnView, Qt::LeftButton);
    TfrmCKDBDetail move(dm, nullptr);
    move.show();
    move.DBGrid->setCurrentRow(0);
    emit move.DBGrid->rowActivated(0);
    QCOMPARE(opened, QStringList({"浏览商品盘点单", "PD.1", "1", "查看仓库调拨单", "DB.1", "1"}));
    QVERIFY2(p.messages.isEmpty(), qPrintable(p.texts().join(QLatin1Char('|'))));
}

void TestStockViewScreens::inOutSummary()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const Fixture f = fillMonth(dm);
    ScriptedPrompter p;
    TfrmInOutSum sum(dm, nullptr);
    sum.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sum));
    QVERIFY(!sum.btnView->isVisible());
    QVERIFY(!sum.btnPrint->isVisible());
    // The product filters name goods as the summary's columns do.
    QStringList labels;
    for (const QLabel *l : sum.tsQuery->findChildren<QLabel *>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral("商品编码")) && labels.contains(QStringLiteral("商品名称")));
    QVERIFY(!labels.contains(QStringLiteral("货品编码")) && !labels.contains(QStringLiteral("货品名称")));
    // Only approved bills of the month: S00001 in w1 (issue 4, transfer out
    // 5), S00001 in w2 (transfer in 5), S00002 in w1 (stocktake -2).
    QCOMPARE(sum.dataSet()->recordCount(), 3);
    verifyFooters(sum.DBGrid, InOutSumQtyTitles() + InOutSumMoneyTitles());
    const int r = rowOf(sum.dataSet(), QStringLiteral("商品编码"), QStringLiteral("S00001"), QStringLiteral("仓库ID"),
                        QString::number(f.w1));
    QVERIFY(r >= 0);
    QCOMPARE(Money::fromVariant(sum.dataSet()->value(r, QStringLiteral("本期库存量"))), M("-9"));
    QCOMPARE(Money::fromVariant(sum.dataSet()->value(r, QStringLiteral("现有库存量"))), M("10"));
    auto *delegate = dynamic_cast<TCellColourDelegate *>(sum.DBGrid->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->backgroundColour(0, sum.dataSet()->columnOfTitle(QStringLiteral("入库数量"))),
             QColor(223, 255, 223));
    QCOMPARE(delegate->backgroundColour(0, sum.dataSet()->columnOfTitle(QStringLiteral("盘点盈亏"))),
             QColor(223, 255, 223));
    QCOMPARE(delegate->backgroundColour(0, sum.dataSet()->columnOfTitle(QStringLiteral("出库金额"))),
             QColor(255, 255, 215));
    QVERIFY(!delegate->backgroundColour(0, sum.dataSet()->columnOfTitle(QStringLiteral("商品编码"))).isValid());
    // Product filter.
    sum.chkSpCode->setChecked(true);
    sum.cbbSpCode->setText(QStringLiteral("S00002"));
    sum.btnCount->click();
    QCOMPARE(sum.dataSet()->recordCount(), 1);
    sum.grab().save(QDir::temp().filePath(QStringLiteral("kucun-inoutsum.png")));
}

QTEST_MAIN(TestStockViewScreens)
#include "tst_stockviewscreens.moc"
