// The receipt and issue bill lists: the period lists, field search and
// state buttons on both engines; approve, unapprove, edit, view and delete
// from the list with their refusals; a bill saved or approved in an editor
// opened from the list shows in the list at once.
#include "billfixture.h"

#include "documents/billstore.h"
#include "documents/ui/tfrmsxch.h"
#include "documents/ui/tfrmsxth.h"

#include "screenfixture.h"

#include <QAction>
#include <QListWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <optional>

using namespace billtest;

namespace {
// A bill with one line (S00001, quantity 2, price 6).
void putBill(Tdm &dm, const QString &code, int billType, const QDate &date, bool approved,
             const QString &unit = QStringLiteral("华联商厦"))
{
    // The dialect turns the date and the flag into the form each engine stores, so the same seed
    // rows work on both engines that addEngines supplies.
    const SqlDialect &d = dm.dialect();
    // The header totals (quantity 2, money 12) match the single line inserted below, 2 × 6 = 12.
    // CKID 1 is the warehouse whose stock the operations test reads.
    dm.exec(
        QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH, TheUnit, UnitCode, SXMan, InOutType, "
                       "BillQty, BillMoney) VALUES (:c, :t, :d, 1, :sh, :u, 'K00001', '张三', '采购入库', 2, 12)"),
        {{QStringLiteral(":c"), code},
         {QStringLiteral(":t"), billType},
         {QStringLiteral(":d"), d.dateValue(date)},
         {QStringLiteral(":sh"), d.boolValue(approved)},
         {QStringLiteral(":u"), unit}});
    // Each seeded bill gets exactly one line, so the lines pane of any selected bill holds one
    // record.
    dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                           "VALUES (:c, 1, 'S00001', '螺丝刀', 2, 6, 12)"),
            {{QStringLiteral(":c"), code}});
}

// Reads the BillCode of every row the list's data set currently holds, whatever the grid shows or
// selects.
QStringList listed(TfrmSxchListBase &list)
{
    QStringList out;
    for (int r = 0; r < list.dataSet()->recordCount(); ++r)
        out << list.dataSet()->text(r, QStringLiteral("BillCode"));
    // Sorting makes comparisons independent of the list's row order. Digits sort before letters,
    // so the bill numbered "2016" comes first.
    out.sort();
    return out;
}

// Receipts of 2016 and one of 2017 (drafts but one, a bill numbered "2016",
// an issue among them), listed by the receipt list opened on 15 March 2016.
struct ReceiptList : ScreenFixture {
    // When the engine's account set is not usable, the constructor returns before seeding and
    // `list` stays empty. Each test therefore checks `t.ts` before it dereferences `list`.
    explicit ReceiptList(bool network) : ScreenFixture(network)
    {
        if (!ts.ok())
            return;
        Tdm &dm = ts.dm();
        seed(dm);
        // This bill and the next two are the only receipts dated in March 2016, so they form the
        // opening list.
        putBill(dm, QStringLiteral("RK.20160301-00001"), 2, QDate(2016, 3, 1), false);
        // The only approved bill, and the only one whose unit contains "五金". It is dated on the
        // month's last day, so it shows that the end date is inclusive, even though its number
        // says the 15th.
        putBill(dm, QStringLiteral("RK.20160315-00001"), 2, QDate(2016, 3, 31), true, QStringLiteral("五金店"));
        // A code made only of the year, used to tell an exact match from a containment match.
        putBill(dm, QStringLiteral("2016"), 2, QDate(2016, 3, 10), false);
        // Dated 29 February, so the February range of the leap year must end on the 29th.
        putBill(dm, QStringLiteral("RK.20160220-00001"), 2, QDate(2016, 2, 29), false);
        putBill(dm, QStringLiteral("RK.20160801-00001"), 2, QDate(2016, 8, 1), false);
        putBill(dm, QStringLiteral("RK.20170105-00001"), 2, QDate(2017, 1, 5), false);
        // An issue (BillType 1) dated in March. The receipt list must never show it.
        putBill(dm, QStringLiteral("CK.20160302-00001"), 1, QDate(2016, 3, 2), false);
        // The `today` member is built before this body runs, so the list opens against 15 March
        // 2016.
        list.emplace(dm, nullptr);
    }
    // The whole of 2016.
    void wholeYear()
    {
        // The year entry comes first; the month entry then narrows within that year.
        list->ChooseYear(QStringLiteral("今年"));
        list->ChooseMonth(QStringLiteral("全年"));
    }

    // Declared before `list`, so this scope is live while the list is built and outlives it on
    // destruction.
    TfrmBaseDataLeftManager::TodayScope today{QDate(2016, 3, 15)};
    std::optional<TfrmSXTH> list;
};
} // namespace

class TstBillList : public QObject {
    Q_OBJECT
private slots:
    // Opening on 15 March 2016: March 2016, all states.
    void receiptListOpensOnTheMonth_data() { testdb::addEngines(); }
    // The default period is the month of the given day, from the first to the last date, with all
    // approval states.
    void receiptListOpensOnTheMonth()
    {
        QFETCH(bool, network);
        ReceiptList t(network);
        TESTDB_REQUIRE(t.ts);
        TfrmSXTH &list = *t.list;
        QCOMPARE(list.windowTitle(), QStringLiteral("货品入库单据管理"));
        QCOMPARE(list.searchObj().FBeginDate, QStringLiteral("2016-03-01"));
        QCOMPARE(list.searchObj().FEndDate, QStringLiteral("2016-03-31"));
        QCOMPARE(list.lbYear->currentItem()->text(), QStringLiteral("今年"));
        QCOMPARE(list.lbMonth->currentItem()->text(), QStringLiteral("3月份"));
        // Three March receipts appear; the March issue is excluded by type.
        QCOMPARE(listed(list), QStringList({QStringLiteral("2016"), QStringLiteral("RK.20160301-00001"),
                                            QStringLiteral("RK.20160315-00001")}));
        // The lines of the current bill are shown below.
        QCOMPARE(list.linesDataSet()->recordCount(), 1);
    }

    void receiptListYearsAndMonths_data() { testdb::addEngines(); }
    // Year entries step from the year currently shown: two "下一年" clicks go 2017, then 2018.
    void receiptListYearsAndMonths()
    {
        QFETCH(bool, network);
        ReceiptList t(network);
        TESTDB_REQUIRE(t.ts);
        TfrmSXTH &list = *t.list;
        // A year entry selects the whole year, so the 2017 bill dated 5 January is listed.
        list.ChooseYear(QStringLiteral("下一年"));
        QCOMPARE(listed(list), QStringList({QStringLiteral("RK.20170105-00001")}));
        list.ChooseYear(QStringLiteral("下一年"));
        QCOMPARE(list.searchObj().FBeginDate, QStringLiteral("2018-01-01"));
        QVERIFY(listed(list).isEmpty());
        // With no bill current, the lines pane is empty as well.
        QVERIFY(list.linesDataSet()->isEmpty());
        list.ChooseYear(QStringLiteral("今年"));
        // Five 2016 receipts are counted; the issue and the 2017 receipt are left out.
        QCOMPARE(listed(list).size(), 5);
        list.ChooseMonth(QStringLiteral("2月份"));
        QCOMPARE(list.searchObj().FEndDate, QStringLiteral("2016-02-29"));
        QCOMPARE(listed(list), QStringList({QStringLiteral("RK.20160220-00001")}));
        list.ChooseMonth(QStringLiteral("下半年"));
        QCOMPARE(listed(list), QStringList({QStringLiteral("RK.20160801-00001")}));
        list.ChooseMonth(QStringLiteral("上半年"));
        // The first half holds the February receipt plus the three March ones, 1 + 3 = 4.
        QCOMPARE(listed(list).size(), 4);
        // "去年" is taken relative to today (2016), not to the year shown, so March of it begins
        // 2015-03-01.
        list.ChooseYear(QStringLiteral("去年"));
        list.ChooseMonth(QStringLiteral("3月份"));
        QCOMPARE(list.searchObj().FBeginDate, QStringLiteral("2015-03-01"));
    }

    // Search over the whole year: no field chosen; containment; exact; an
    // empty value.
    void receiptListSearch_data() { testdb::addEngines(); }
    // The value box starts filled, but no field is chosen yet, so the search only prompts.
    void receiptListSearch()
    {
        QFETCH(bool, network);
        ReceiptList t(network);
        TESTDB_REQUIRE(t.ts);
        TfrmSXTH &list = *t.list;
        ScriptedPrompter &pr = t.pr;
        t.wholeYear();
        pr.clear();
        list.edtValue->setText(QStringLiteral("2016"));
        list.Search();
        QCOMPARE(pr.texts(), QStringList({QStringLiteral("请选择查询字段。")}));
        list.cbbField->hidePopup();
        chooseItem(list.cbbField, QStringLiteral("单据编号"));
        QCOMPARE(list.cbbField->count(), 5);
        // Without `cbxLike` the value matches by containment. "2016" is inside all five 2016
        // receipt codes, so all five are listed.
        list.Search();
        QCOMPARE(listed(list).size(), 5);
        list.cbxLike->setChecked(true);
        // Checking `cbxLike` switches to an exact match, which only the bill numbered "2016"
        // meets.
        list.Search();
        QCOMPARE(listed(list), QStringList({QStringLiteral("2016")}));
        list.edtValue->clear();
        // An empty value drops the field condition, leaving the period's five bills.
        list.Search();
        QCOMPARE(listed(list).size(), 5);
        chooseItem(list.cbbField, QStringLiteral("供货方名称"));
        list.cbxLike->setChecked(false);
        list.edtValue->setText(QStringLiteral("五金"));
        // Unchecked means containment again: "五金" matches only the unit "五金店". Every other bill
        // has the default unit.
        list.Search();
        QCOMPARE(listed(list), QStringList({QStringLiteral("RK.20160315-00001")}));
    }

    // State buttons keep the period.
    void receiptListStateButtonsKeepThePeriod_data() { testdb::addEngines(); }
    void receiptListStateButtonsKeepThePeriod()
    {
        QFETCH(bool, network);
        ReceiptList t(network);
        TESTDB_REQUIRE(t.ts);
        TfrmSXTH &list = *t.list;
        t.wholeYear();
        // Approved only, within the whole year chosen before: just the one approved receipt.
        list.btnShBill->click();
        QCOMPARE(listed(list), QStringList({QStringLiteral("RK.20160315-00001")}));
        list.btnNoShBill->click();
        // Unapproved only: the other four 2016 receipts.
        QCOMPARE(listed(list).size(), 4);
        list.btnAllBill->click();
        QCOMPARE(listed(list).size(), 5);
    }

    // Refresh returns to the opening criteria.
    void receiptListRefreshReturnsToTheOpening_data() { testdb::addEngines(); }
    void receiptListRefreshReturnsToTheOpening()
    {
        QFETCH(bool, network);
        ReceiptList t(network);
        TESTDB_REQUIRE(t.ts);
        TfrmSXTH &list = *t.list;
        t.wholeYear();
        list.ChooseYear(QStringLiteral("下一年"));
        // Refresh restores the opening period (March 2016), not the year last chosen, so three
        // bills show.
        list.btnRefresh->click();
        QCOMPARE(list.searchObj().FBeginDate, QStringLiteral("2016-03-01"));
        QCOMPARE(listed(list).size(), 3);
    }

    // The issue list shows issues only, and all of them (no row cap).
    void issueListUncapped_data() { testdb::addEngines(); }
    void issueListUncapped()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        seed(dm);
        for (int i = 1; i <= 25; ++i)
            putBill(dm, QStringLiteral("CK.20160302-%1").arg(i, 5, 10, QLatin1Char('0')), 1, QDate(2016, 3, 2), i % 2);
        // A receipt on the same day, which the issue list must not show.
        putBill(dm, QStringLiteral("RK.20160302-00001"), 2, QDate(2016, 3, 2), false);
        ScriptedPrompter pr;
        TfrmBaseDataLeftManager::TodayScope today(QDate(2016, 3, 15));
        TfrmSXCH list(dm, nullptr);
        QCOMPARE(list.windowTitle(), QStringLiteral("货品出库单据管理"));
        // All 25 issues are loaded and the receipt is excluded.
        QCOMPARE(list.dataSet()->recordCount(), 25);
        list.btnShBill->click();
        // The approved button keeps the odd-numbered issues: 1, 3, …, 25 is 13 bills.
        QCOMPARE(list.dataSet()->recordCount(), 13);
        chooseItem(list.cbbField, QStringLiteral("提货方名称"));
        // The issue list's field choices name the receiving side and the issue type.
        QVERIFY(list.cbbField->findText(QStringLiteral("出库类型")) >= 0);
    }

    // Approve, unapprove, the refusals for approved bills, delete.
    void operations_data() { testdb::addEngines(); }
    void operations()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        // Bills dated today fall in the list's default period, which is the current month.
        const QDate day = QDate::currentDate();
        {
            // An empty list.
            TfrmSXTH list(dm, nullptr);
            // On an empty list, edit, view and delete each refuse with the same message.
            for (QToolButton *b : {list.btnMod, list.btnView, list.btnDel}) {
                pr.clear();
                b->click();
                QCOMPARE(pr.texts(), QStringList({QStringLiteral("当前没有入库单记录。")}));
            }
            // Approve has its own empty-list message, and print refuses when there is nothing to
            // print.
            list.btnSh->click();
            QCOMPARE(pr.last(), QStringLiteral("当前没有入库单据。"));
            list.btnPrint->click();
            QCOMPARE(pr.last(), QStringLiteral("没有数据可打印。"));
        }
        putBill(dm, QStringLiteral("RK.A"), 2, day, false);
        putBill(dm, QStringLiteral("RK.B"), 2, day, false);
        // The list is opened after the inserts so that it loads both bills.
        TfrmSXTH list(dm, nullptr);
        QCOMPARE(list.dataSet()->recordCount(), 2);
        // The row is found by code because the list's row order is not fixed by the test.
        list.DBGridMain->setCurrentRow(rowOf(list.dataSet(), QStringLiteral("BillCode"), QStringLiteral("RK.A")));

        // Approve: the list row shows it without a refresh.
        pr.clear();
        list.btnSh->click();
        QCOMPARE(pr.texts(), QStringList({QStringLiteral("单据审核成功。")}));
        // The row is looked up again after approving, and its IsSH and SHMan already show the
        // change.
        const int a = rowOf(list.dataSet(), QStringLiteral("BillCode"), QStringLiteral("RK.A"));
        QVERIFY(list.dataSet()->value(a, QStringLiteral("IsSH")).toBool());
        QCOMPARE(list.dataSet()->text(a, QStringLiteral("SHMan")), QStringLiteral("超级管理员"));
        // Approving the receipt booked its line, 2 units at price 6, into warehouse 1's stock of
        // S00001.
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("2@6"));
        // Triggering the menu entry goes through the same check as the button, so a second
        // approval is refused.
        list.N15->trigger(); // the menu entry of the same button
        QCOMPARE(pr.last(), QStringLiteral("单据已经处于审核状态，不需执行此操作。"));

        // Approved bills are neither edited nor deleted.
        list.btnMod->click();
        QCOMPARE(pr.last(), QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
        list.btnDel->click();
        QCOMPARE(pr.last(), QStringLiteral("单据已审核不能删除，请去审后再删除。"));
        // The refused delete left the header in the database.
        QVERIFY(!header(dm, QStringLiteral("RK.A")).isEmpty());

        // Unapprove.
        list.btnNoSh->click();
        QCOMPARE(pr.last(), QStringLiteral("单据去审核成功。"));
        QVERIFY(!list.dataSet()->value(a, QStringLiteral("IsSH")).toBool());
        // Unapproving takes the 2 units back out, so the quantity returns to 0 while the price
        // stays 6.
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("0@6"));
        list.btnNoSh->click();
        QCOMPARE(pr.last(), QStringLiteral("单据已经处于去审状态，不需执行此操作。"));

        // A menu entry acts only while its button is usable.
        pr.clear();
        // With its button disabled, the delete menu entry does nothing and raises no prompt at
        // all.
        list.btnDel->setEnabled(false);
        list.N3->trigger();
        QVERIFY(pr.messages.isEmpty());
        list.btnDel->setEnabled(true);

        // Delete: No keeps the bill; Yes removes header and lines.
        list.btnDel->click();
        // No answer is queued, so the confirmation does not delete and both bills stay listed.
        QCOMPARE(pr.last(), QStringLiteral("是否真的要删除当前选中的入库单？"));
        QCOMPARE(list.dataSet()->recordCount(), 2);
        // Two Yes answers are queued, one for this delete and one for the delete of RK.B below.
        pr.answers << true << true;
        list.btnDel->click();
        QCOMPARE(pr.last(), QStringLiteral("已成功删除本张单据信息。"));
        QVERIFY(header(dm, QStringLiteral("RK.A")).isEmpty());
        QVERIFY(storedLines(dm, QStringLiteral("RK.A")).isEmpty());
        QCOMPARE(list.dataSet()->recordCount(), 1);
        // After a delete the remaining bill becomes current.
        QCOMPARE(list.currentBillCode(), QStringLiteral("RK.B"));
        list.btnDel->click();
        QCOMPARE(list.dataSet()->recordCount(), 0);
        // Once the last bill is gone, the lines pane is either closed or empty.
        QVERIFY(!list.linesDataSet()->isOpen() || list.linesDataSet()->isEmpty());
    }

    // New, edit and view through the editors: a bill saved or approved in
    // the editor is in the list at once, selected, with its state.
    void editorsFromList_data() { testdb::addEngines(); }
    void editorsFromList()
    {
        BillShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        ScriptedPrompter &pr = f.pr;
        TfrmSXCH list(dm, nullptr);
        QCOMPARE(list.dataSet()->recordCount(), 0);
        Driver drv;
        // Every dialog opened during the test goes to `drv`. It runs `drv.script` on bill editors
        // and records other dialogs in `drv.others`.
        DialogScope scope([&drv](QDialog *d) { return drv(d); });
        QString code;
        drv.script = [&](TfrmSxchBillBase *ed) {
            QCOMPARE(ed->windowTitle(), QStringLiteral("新建出库单"));
            fillHeader(ed, drv, QStringLiteral("销售出库"));
            ed->btnScan->setChecked(true);
            ed->edtSn->setText(QStringLiteral("6901"));
            // Scanning "6901" adds a line with quantity 1. Column 6 is then set to price 9.
            ed->ScanBarcode();
            typeCell(ed->strGrid, 1, 6, QStringLiteral("9"));
            // The queued No is consumed by the prompter during the save that follows.
            pr.answers << false;
            ed->btnSave->click();
            // The number is read after saving, because that is when the editor shows the number
            // assigned to the bill.
            code = ed->edtCode->text();
            // Saved: listed and selected while the editor is still open.
            QCOMPARE(list.currentBillCode(), code);
            QVERIFY(!list.dataSet()->value(list.currentRow(), QStringLiteral("IsSH")).toBool());
            QCOMPARE(list.linesDataSet()->recordCount(), 1);
            // Approving inside the editor updates the list's current row at once.
            ed->btnSh->click();
            QVERIFY(list.dataSet()->value(list.currentRow(), QStringLiteral("IsSH")).toBool());
        };
        list.btnAdd->click();
        QCOMPARE(list.dataSet()->recordCount(), 1);
        // The approved issue took its one scanned unit out of warehouse 1, leaving the stock at
        // -1.
        QCOMPARE(stock(dm, 1, QStringLiteral("S00001")), QStringLiteral("-1@0"));

        // Unapprove, then edit: the changed amount shows in the list.
        list.btnNoSh->click();
        drv.script = [&](TfrmSxchBillBase *ed) {
            QCOMPARE(ed->windowTitle(), QStringLiteral("编辑出库单"));
            QCOMPARE(ed->edtCode->text(), code);
            // Column 5 is the quantity: 3 × the price 9 gives the 27 checked below.
            typeCell(ed->strGrid, 1, 5, QStringLiteral("3"));
            pr.answers << false;
            ed->btnSave->click();
        };
        list.btnMod->click();
        QCOMPARE(list.dataSet()->recordCount(), 1);
        QCOMPARE(Money::fromVariant(list.dataSet()->value(0, QStringLiteral("BillMoney"))), Money::fromInt(27));
        // The display text carries two decimals even for a whole amount.
        QCOMPARE(list.dataSet()->displayText(0, list.dataSet()->columnOfField(QStringLiteral("BillMoney"))),
                 QStringLiteral("27.00"));

        // A double click views the bill.
        bool viewed = false;
        drv.script = [&](TfrmSxchBillBase *ed) {
            // Viewing opens the same editor class, in view mode with its own title.
            viewed = ed->windowTitle() == QStringLiteral("查看出库单") && ed->FOpt == otView;
        };
        // Emitting `rowActivated` is how the grid reports a double click on row 0.
        emit list.DBGridMain->rowActivated(0);
        QVERIFY(viewed);
        // Issues print through the delivery-note screen.
        list.btnPrint->click();
        // Printing an issue opens a report dialog rather than a bill editor.
        QCOMPARE(drv.others, QStringList({QStringLiteral("TfrmBillReport")}));
    }

    // Rights switch off the list's buttons when the page is shown.
    void rights()
    {
        // Only the local engine is used here, and the account set is not checked for availability.
        TestAccountSet ts(false);
        Tdm &dm = ts.dm();
        // Clears the pop-up right of two buttons for the admin user under module key 302.
        dm.exec(QStringLiteral("UPDATE ZlUserModule SET CanPop=0 WHERE UserCode='admin' AND UpKey=302 AND ModuleEnName "
                               "IN ('btnDel','btnSh')"));
        ScriptedPrompter pr;
        TfrmSXTH receipts(dm, nullptr);
        // Rights are applied when the page is shown, so the checks come after `show()`.
        receipts.show();
        QVERIFY(!receipts.btnDel->isEnabled());
        QVERIFY(!receipts.btnSh->isEnabled());
        // Unapprove keeps its right and stays enabled.
        QVERIFY(receipts.btnNoSh->isEnabled());
        TfrmSXCH issues(dm, nullptr);
        issues.show();
        // The rows under key 302 govern only the receipt list: the issue list's delete stays
        // enabled.
        QVERIFY(issues.btnDel->isEnabled());
    }
};

// The tests build widgets, so a GUI application main is used.
QTEST_MAIN(TstBillList)
#include "tst_billlist.moc"
