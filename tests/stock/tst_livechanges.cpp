// Another workstation's work seen on this one, on both engines: kucunctl,
// a second program on the same account set, approves a receipt while the
// stock table and the receipt list are open here; an open editor does not
// overwrite a bill approved elsewhere; a burst of approvals refreshes a page
// a bounded number of times; nothing is said while the setting is off.
#include "kucunctlrun.h"
#include "screenfixture.h"

#include "documents/posting.h"
#include "documents/ui/tfrmbasedataleftmanager.h"
#include "documents/ui/tfrmshthbill.h"
#include "documents/ui/tfrmsxth.h"
#include "foundation/datachanges.h"
#include "foundation/inifile.h"
#include "foundation/ui/changewatch.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"
#include "stock/ui/tfrmviewstock.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <optional>

namespace {

const QDate BillDay(2026, 3, 10);

QString receiptCode(int n)
{
    return QStringLiteral("RK.20260310-%1").arg(n, 5, 10, QLatin1Char('0'));
}

// A draft receipt of product S00001 into warehouse 1: quantity 2 at 6.
void putDraftReceipt(Tdm &dm, const QString &code)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH, TheUnit, UnitCode, SXMan, "
                           "InOutType, BillQty, BillMoney) VALUES (:c, 2, :d, 1, :sh, '五金批发', 'K00001', '张三', "
                           "'采购入库', 2, 12)"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":d"), d.dateValue(BillDay)},
             {QStringLiteral(":sh"), d.boolValue(false)}});
    dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                           "VALUES (:c, 1, 'S00001', 'S00001', 2, 6, 12)"),
            {{QStringLiteral(":c"), code}});
}

// The shop with drafts receipts and the pages of this workstation.
struct LiveShop : ScreenFixture {
    explicit LiveShop(int drafts = 1)
    {
        if (!ts.ok())
            return;
        testdb::addBillMasters(dm(), {QStringLiteral("S00001"), QStringLiteral("S00002")});
        for (int i = 1; i <= drafts; ++i)
            putDraftReceipt(dm(), receiptCode(i));
    }
    // The stock table and the receipt list of the bill day, shown.
    void openPages()
    {
        stock.emplace(dm(), nullptr);
        stock->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*stock));
        stock->btnRefresh->click();
        list.emplace(dm(), nullptr);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*list));
    }
    QString stockQty(const QString &code)
    {
        TGridDataSet *ds = stock->dataSet();
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->text(r, QStringLiteral("编码")) == code)
                return ds->text(r, QStringLiteral("库存数量"));
        return QString();
    }
    CliRun approveElsewhere(const QString &code) { return runKucunctl(ts, {QStringLiteral("approve"), code}); }

    TfrmBaseDataLeftManager::TodayScope today{BillDay};
    std::optional<TfrmViewStock> stock;
    std::optional<TfrmSXTH> list;
};

} // namespace

class TstLiveChanges : public QObject {
    Q_OBJECT
private slots:
    void approvalElsewhereShowsTheStrip_data() { testdb::addEngines(); }
    void approvalElsewhereShowsTheStrip()
    {
        LiveShop f;
        TESTDB_REQUIRE(f.ts);
        f.openPages();
        QVERIFY(f.stock->changeWatch());
        QVERIFY(f.list->changeWatch());
        QPushButton *stockStrip = f.stock->changeWatch()->strip();
        QPushButton *listStrip = f.list->changeWatch()->strip();
        QVERIFY(!stockStrip->isVisible());
        QVERIFY(!listStrip->isVisible());
        QCOMPARE(f.stockQty(QStringLiteral("S00001")), QString());
        const int row = f.list->currentRow();
        QVERIFY(row >= 0);
        QCOMPARE(f.list->dataSet()->text(row, QStringLiteral("BillCode")), receiptCode(1));
        QVERIFY(!f.list->dataSet()->value(row, QStringLiteral("IsSH")).toBool());

        const CliRun run = f.approveElsewhere(receiptCode(1));
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QTRY_VERIFY_WITH_TIMEOUT(stockStrip->isVisible() && listStrip->isVisible(), 5000);
        QCOMPARE(stockStrip->text(), QStringLiteral("数据已被其他工作站更改，点击刷新"));
        // The pages still show what they read until the user asks.
        QCOMPARE(f.stockQty(QStringLiteral("S00001")), QString());

        QTest::mouseClick(stockStrip, Qt::LeftButton);
        QVERIFY(!stockStrip->isVisible());
        QCOMPARE(f.stockQty(QStringLiteral("S00001")), QStringLiteral("2"));
        QTest::mouseClick(listStrip, Qt::LeftButton);
        QCOMPARE(f.list->currentRow(), row);
        QVERIFY(f.list->dataSet()->value(row, QStringLiteral("IsSH")).toBool());
        QCOMPARE(f.stock->changeWatch()->refreshes(), 1);
    }

    // A refresh keeps the current row (found by its first column) and the
    // scroll position of a long list.
    void refreshKeepsThePlace_data() { testdb::addEngines(); }
    void refreshKeepsThePlace()
    {
        LiveShop f(60);
        TESTDB_REQUIRE(f.ts);
        f.openPages();
        f.list->resize(700, 300);
        QTest::qWait(50);
        TDBGridEh *grid = f.list->DBGridMain;
        grid->setCurrentIndex(grid->model()->index(40, 0));
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
        const int scroll = grid->verticalScrollBar()->value();
        const QVariant key = grid->model()->index(40, 0).data();
        QVERIFY(scroll > 0);

        const CliRun run = f.approveElsewhere(receiptCode(41));
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QTRY_VERIFY_WITH_TIMEOUT(f.list->changeWatch()->strip()->isVisible(), 5000);
        f.list->changeWatch()->refreshNow();
        QCOMPARE(grid->currentIndex().row(), 40);
        QCOMPARE(grid->model()->index(40, 0).data(), key);
        QCOMPARE(grid->verticalScrollBar()->value(), scroll);
    }

    void editorDoesNotOverwriteABillApprovedElsewhere_data() { testdb::addEngines(); }
    void editorDoesNotOverwriteABillApprovedElsewhere()
    {
        LiveShop f;
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        QSignalSpy heard(dm.changes(), &ChangeListener::changed);
        bool ran = false;
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmSHTHBill *>(d);
            if (!ed)
                return int(QDialog::Rejected);
            ran = true;
            const CliRun run = f.approveElsewhere(receiptCode(1));
            if (run.code != 0)
                return int(QDialog::Rejected);
            QElapsedTimer t;
            t.start();
            while (heard.count() == 0 && t.elapsed() < 5000)
                heard.wait(100);
            ed->btnSave->click();
            return int(QDialog::Accepted);
        });
        TfrmSHTHBill ed(dm);
        ed.EditRecord(receiptCode(1));
        QVERIFY(ran);
        QCOMPARE(f.pr.last(), QStringLiteral("单据“%1”已被其他工作站审核，本窗口中的内容不能再保存或审核，以免覆盖。"
                                             "请关闭本窗口，刷新列表后重新打开。")
                                  .arg(receiptCode(1)));
        // The approval elsewhere stands: one posting of quantity 2.
        QCOMPARE(
            dm.scalar(QStringLiteral("SELECT SpCount FROM StockInfo WHERE SpCode='S00001' AND StockID=1")).toDouble(),
            2.0);
    }

    // Many approvals in a row on another workstation: with refreshing by
    // itself on, the page refreshes about once a second, not once a bill.
    void aBurstRefreshesABoundedNumberOfTimes_data() { testdb::addEngines(); }
    void aBurstRefreshesABoundedNumberOfTimes()
    {
        const int bills = 500;
        LiveShop f(bills);
        TESTDB_REQUIRE(f.ts);
        f.dm().vars().AutoRefresh = true;
        f.openPages();
        QStringList codes;
        for (int i = 1; i <= bills; ++i)
            codes << receiptCode(i);
        // The other workstation approves them one after another as fast as
        // it can, while this one goes on between two approvals.
        std::unique_ptr<Tdm> other = f.ts.openAnother();
        Posting posting(*other);
        QElapsedTimer t;
        t.start();
        for (const QString &code : codes) {
            QVERIFY(posting.ConfirRecord(BillReceipt, code).ok());
            QCoreApplication::processEvents();
        }
        QTest::qWait(TChangeWatch::MinGapMs + 500);
        const int refreshes = f.stock->changeWatch()->refreshes();
        const int bound = int(t.elapsed() / TChangeWatch::MinGapMs) + 2;
        QVERIFY2(refreshes >= 1 && refreshes <= bound,
                 qPrintable(QStringLiteral("%1 refreshes in %2 ms").arg(refreshes).arg(t.elapsed())));
        QCOMPARE(f.stockQty(QStringLiteral("S00001")), QString::number(2 * bills));
    }

    // The setting off on the approving side: nothing is sent, nothing shows.
    void nothingIsSentWhenTheSwitchIsOff_data() { testdb::addEngines(); }
    void nothingIsSentWhenTheSwitchIsOff()
    {
        LiveShop f;
        TESTDB_REQUIRE(f.ts);
        f.openPages();
        IniFile ini(f.ts.vars().SysSetPath());
        ini.writeBool(QStringLiteral("SysSet"), QStringLiteral("ChangeTip"), false);
        QVERIFY(ini.save());
        const CliRun run = f.approveElsewhere(receiptCode(1));
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QTest::qWait(TChangeWatch::MinGapMs + 500);
        QVERIFY(!f.stock->changeWatch()->strip()->isVisible());
        QVERIFY(!f.list->changeWatch()->strip()->isVisible());
    }
};

QTEST_MAIN(TstLiveChanges)
#include "tst_livechanges.moc"
