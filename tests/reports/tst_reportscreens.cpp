// The report screens headless with real widgets: each opens from its menu
// item and builds, filters change what it shows, the footer sums its rows,
// export, print, the chart, the drill-down from a statistic to its detail
// and the read-only opening of bills.
#include <optional>
#include "reportfixture.h"
#include "guidriver.h"
#include "screenfixture.h"

#include "documents/ui/tfrmsxchbillbase.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"
#include "screens/ui/tfrmbasemanager.h"
#include "printing/ui/tfrmreport.h"
#include "reports/reportperiod.h"
#include "reports/ui/billviewers.h"
#include "reports/ui/registerreportscreens.h"
#include "reports/ui/tfrmckdbdetail.h"
#include "reports/ui/tfrmdaysale.h"
#include "reports/ui/tfrmempsum.h"
#include "reports/ui/tfrmkcpddetail.h"
#include "reports/ui/tfrmkhsum.h"
#include "reports/ui/tfrmmonthsale.h"
#include "reports/ui/tfrmsxchdetail.h"
#include "reports/ui/tfrmyearsale.h"
#include "reports/ui/tfrmysgetcount.h"
#include "reports/ui/treportchart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

using namespace reptest;

namespace {

// Sum of a column of the grid's rows, as the footer shows it.
QString columnSum(TfrmBaseQueryManager *s, const QString &title)
{
    // The title is mapped to a column index and the index to its field, because values are read
    // per field; formatting with that column's mask yields the same string form as the footer, so
    // the two can be compared as text.
    TGridDataSet *ds = s->dataSet();
    const int col = ds->columnOfTitle(title);
    Money sum;
    for (int r = 0; r < ds->recordCount(); ++r)
        sum += Money::fromVariant(ds->value(r, ds->columnField(col)));
    return sum.format(ds->columns().value(col).mask);
}

// Collects the shown text of one field for every row in grid order, trimmed, so comparisons ignore
// surrounding spaces; callers compare whole ordered lists or only the count.
QStringList texts(TGridDataSet *ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->text(r, field).trimmed();
    return out;
}

// The daily statistics on the shop of the report tests (local engine), shown.
struct DaySale : ScreenFixture {
    // The false argument selects the local engine. When the account set fails to open, the
    // constructor returns with frm still empty, so each test checks t.ts before dereferencing frm.
    DaySale() : ScreenFixture(false)
    {
        if (!ts.ok())
            return;
        // Seeding comes before the screen is built, so the build at construction already sees the
        // seeded bills.
        seed(ts.dm());
        frm.emplace(ts.dm(), nullptr);
        frm->resize(1000, 600);
        frm->show();
    }
    // Receipts, approved only, counted.
    void receiptsApproved()
    {
        // Index 1 of the type box selects receipts. The state box must be ticked, because an
        // unticked box adds nothing to the build whatever text it holds. The Count click then
        // rebuilds the grid and the chart.
        frm->cbbType->setCurrentIndex(1);
        frm->chkSh->setChecked(true);
        frm->cbbSh->setCurrentText(QStringLiteral("已审核"));
        QTest::mouseClick(frm->btnCount, Qt::LeftButton);
    }

    // Kept optional so that no screen is constructed when the test database could not be opened.
    std::optional<TfrmDaySale> frm;
};

} // namespace

// Each slot builds its own account set and screens, so the tests do not depend on one another's
// data. The only state they share is the fixed today, the file opener and the screen registry.
class TstReportScreens : public QObject {
    Q_OBJECT

    std::optional<ReportTodayScope> today;
    // Swapped for a handler that ignores the path, so an export never launches a file during the
    // run.
    std::optional<TfrmBaseManager::FileOpenerScope> opener;
    // Filled once in initTestCase and then used by every test: find(menu name) returns the command
    // that opens that report's page in a host.
    ScreenRegistry screens;

private slots:
    // Today is pinned to 2026-01-20 before any screen is built, so every default period falls in
    // January 2026 or the year 2026, as the later date checks expect.
    void initTestCase()
    {
        today.emplace(QDate(2026, 1, 20));
        RegisterReportScreens(screens);
        opener.emplace([](const QString &) {});
    }
    // The scopes are released in the reverse order of their creation.
    void cleanupTestCase()
    {
        opener.reset();
        today.reset();
    }

    // Adds a network column, with one row for each engine, so the test runs once against each.
    void everyMenuItemOpensItsReport_data() { testdb::addEngines(); }
    // Opens each report from its menu item, then checks the caption, object name, column order and
    // footer sums, and that a second open returns the same page.
    void everyMenuItemOpensItsReport()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ScriptedPrompter prompter;
        FakeHost host(ts.dm());
        // Every report id is visited, so a report without a registered menu command fails at the
        // QVERIFY2 below, which prints the menu name.
        for (ReportId id : AllReports()) {
            const ReportInfo &info = GetReportInfo(id);
            const QString menu = ReportMenuName(id);
            MenuCommand cmd = screens.find(menu);
            QVERIFY2(cmd, qPrintable(menu));
            // The command places the page in host.pages under its menu name, which is the key the
            // lookups below use.
            cmd(host);
            auto *s = qobject_cast<TfrmReportBase *>(host.pages.value(menu));
            QVERIFY(s);
            QCOMPARE(s->windowTitle(), info.caption);
            QCOMPARE(s->objectName(), info.className);
            // The data set is already open right after the page is opened, without any button
            // press, because opening builds the report.
            QVERIFY2(s->dataSet()->isOpen(), qPrintable(menu));
            // The grid shows the report's columns in its order, amounts
            // summed in the footer under "合计".
            QStringList titles;
            // The grid's visible column indexes are turned into titles, so the check covers both
            // which columns are hidden and their order against the report's visible columns.
            for (int c : s->DBGrid->visibleColumnsInOrder())
                titles << s->dataSet()->columnTitle(c);
            QStringList want;
            for (const auto &c : info.columns)
                if (c.visible)
                    want << c.title;
            QCOMPARE(titles, want);
            // The footer list is separated by commas, and each title in it must show the sum of
            // its own rows in that column's format.
            for (const QString &t : info.footer.split(QLatin1Char(',')))
                QCOMPARE(s->DBGrid->footerText(s->dataSet()->columnOfTitle(t)), columnSum(s, t));
            // A second open brings the same page forward.
            cmd(host);
            QCOMPARE(host.pages.value(menu), s);
        }
        // Checked after the loop, so no report may raise any prompt while it opens and builds.
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        // Start periods: the current month; the yearly report the year.
        auto *day = qobject_cast<TfrmDaySale *>(host.pages.value(QStringLiteral("mmDaySaleReport")));
        // With today pinned to 2026-01-20, the default period is that whole month, from the 1st to
        // the 31st.
        QCOMPARE(day->dDate1->date(), QDate(2026, 1, 1));
        QCOMPARE(day->dDate2->date(), QDate(2026, 1, 31));
        // The daily report keeps its view button hidden.
        QVERIFY(!day->isToolVisible(day->btnView));
        auto *year = qobject_cast<TfrmYearSale *>(host.pages.value(QStringLiteral("mmYearSaleReport")));
        // The yearly report's default period ends on the last day of the pinned year.
        QCOMPARE(year->dDate2->date(), QDate(2026, 12, 31));
        // By handler counts every state until one is chosen.
        auto *emp = qobject_cast<TfrmEmpSum *>(host.pages.value(QStringLiteral("mmempsum")));
        // Before a state is chosen, the report by handler counts all states and gives three rows;
        // clicking rbSh rebuilds for that state and leaves two.
        QCOMPARE(texts(emp->dataSet(), QStringLiteral("SXMan")).size(), 3);
        QTest::mouseClick(emp->rbSh, Qt::LeftButton);
        QCOMPARE(texts(emp->dataSet(), QStringLiteral("SXMan")).size(), 2);
    }

    void dailyFiltersFooterAndChart()
    {
        DaySale t;
        TESTDB_REQUIRE(t.ts);
        TfrmDaySale &frm = *t.frm;
        // The seeded January bills give five rows with the default filters.
        QCOMPARE(frm.dataSet()->recordCount(), 5);
        // A point for every day of the period: zero where there are no bills.
        const QStringList days = frm.chtReport->labels();
        // The chart has one label per day of January, so value index n is the (n+1)th day: index 0
        // is Jan 1, index 14 is Jan 15 and index 30 is Jan 31.
        QCOMPARE(days.size(), 31);
        QCOMPARE(days.first(), QStringLiteral("2026-01-01"));
        QCOMPARE(days.last(), QStringLiteral("2026-01-31"));
        QCOMPARE(frm.chtReport->values().value(0), 35.0);
        QCOMPARE(frm.chtReport->values().value(1), 0.0);
        QCOMPARE(frm.chtReport->values().value(14), 10.0);
        QCOMPARE(frm.chtReport->values().value(30), 20.0);

        // Receipts, approved only.
        t.receiptsApproved();
        // Approved receipts leave two goods rows, and their amounts sum to the footer's 280.00.
        QCOMPARE(texts(frm.dataSet(), QStringLiteral("商品编码")), (QStringList{"S01", "S02"}));
        const int money = frm.dataSet()->columnOfTitle(QStringLiteral("总金额"));
        QCOMPARE(frm.DBGrid->footerText(money), QStringLiteral("280.00"));
        // Every day of the period keeps its point; only index 9, which is Jan 10, carries the 280.
        QList<double> received(31, 0.0);
        received[9] = 280.0;
        QCOMPARE(frm.chtReport->values(), received);

        // An unticked box adds nothing, whatever it holds.
        frm.cbbMan->setText(QStringLiteral("无此人"));
        QTest::mouseClick(frm.btnCount, Qt::LeftButton);
        QCOMPARE(frm.dataSet()->recordCount(), 2);
        // Once the box is ticked the unknown name matches nothing. The footer then shows zero, and
        // the chart drops all labels and series and shows its empty message instead.
        frm.chkMan->setChecked(true);
        QTest::mouseClick(frm.btnCount, Qt::LeftButton);
        QCOMPARE(frm.dataSet()->recordCount(), 0);
        QCOMPARE(frm.DBGrid->footerText(money), QStringLiteral("0.00"));
        QVERIFY(frm.chtReport->labels().isEmpty());
        QCOMPARE(frm.chtReport->message(), TReportChart::emptyMessage());
        QVERIFY(frm.chtReport->chartView()->chart()->series().isEmpty());
    }

    // The daily chart's ticks stand on whole days (Mondays for a month,
    // first days of months for half a year), its value ticks are round.
    void dailyChartTicks()
    {
        DaySale t;
        TESTDB_REQUIRE(t.ts);
        TfrmDaySale &frm = *t.frm;
        // Each category label is paired with its end value, which is the day's index counted from
        // the period start. For example, Jan 5 is index 4 and gives "01-05@4". An empty list means
        // the chart has no category axis.
        const auto ticks = [&frm] {
            QStringList out;
            const auto axes = frm.chtReport->chartView()->chart()->axes(Qt::Horizontal);
            auto *x = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first());
            if (!x)
                return out;
            for (const QString &label : x->categoriesLabels())
                out << label + QLatin1Char('@') + QString::number(x->endValue(label));
            return out;
        };
        // January: the Mondays, issues up to 35 on a scale to 40 in tens.
        QCOMPARE(ticks(), (QStringList{"01-05@4", "01-12@11", "01-19@18", "01-26@25"}));
        auto *y = qobject_cast<QValueAxis *>(frm.chtReport->chartView()->chart()->axes(Qt::Vertical).first());
        // A peak of 35 rounds up to a top of 40 with a step of 10, which gives 5 ticks (0, 10, 20,
        // 30 and 40) labelled without decimals.
        QCOMPARE(QList<double>({y->min(), y->max(), double(y->tickCount())}), QList<double>({0, 40, 5}));
        QCOMPARE(y->labelFormat(), QStringLiteral("%.0f"));
        // Six days: every day.
        frm.setPeriod(QDate(2026, 1, 10), QDate(2026, 1, 15));
        QTest::mouseClick(frm.btnCount, Qt::LeftButton);
        QCOMPARE(ticks(), (QStringList{"01-10@0", "01-11@1", "01-12@2", "01-13@3", "01-14@4", "01-15@5"}));
        QCOMPARE(frm.chtReport->values(), (QList<double>{0, 0, 0, 0, 0, 10}));
        // Half a year: the first day of each month.
        frm.setPeriod(QDate(2026, 1, 1), QDate(2026, 6, 30));
        QTest::mouseClick(frm.btnCount, Qt::LeftButton);
        QCOMPARE(ticks(), (QStringList{"01-01@0", "02-01@31", "03-01@59", "04-01@90", "05-01@120", "06-01@151"}));
        QCOMPARE(frm.chtReport->labels().size(), 181);
    }

    // Each expected row lists, in this order, the axis low, high, step, tick count and decimals.
    // For example, 0 to 1234 gives a step of 500 and a top of 1500, so (1500-0)/500+1 = 4 ticks;
    // -20 to 50 gives a step of 20 and a top of 60, so 5 ticks; an all-zero range is widened to 0
    // to 1 in steps of 0.2.
    void roundValueTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("expected"); // lo, hi, step, count, decimals
        QTest::newRow("tens") << 0.0 << 35.0 << QList<double>{0, 40, 10, 5, 0};
        QTest::newRow("fifties") << 0.0 << 50.0 << QList<double>{0, 50, 10, 6, 0};
        QTest::newRow("hundreds") << 0.0 << 1234.0 << QList<double>{0, 1500, 500, 4, 0};
        QTest::newRow("fractions") << 0.0 << 0.5 << QList<double>{0, 0.5, 0.1, 6, 1};
        QTest::newRow("negative") << -20.0 << 50.0 << QList<double>{-20, 60, 20, 5, 0};
        QTest::newRow("all zero") << 0.0 << 0.0 << QList<double>{0, 1, 0.2, 6, 1};
    }
    void roundValueTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, expected);
        const TValueTicks t = RoundValueTicks(low, high);
        const QList<double> got{t.lo, t.hi, t.step, double(t.count), double(t.decimals)};
        // 1 is added to both sides because qFuzzyCompare cannot compare a value with zero, and
        // several expected values are 0; the failure message names the index of the field that
        // differs.
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(qFuzzyCompare(1 + got[i], 1 + expected[i]), qPrintable(QString::number(i)));
    }

    // Builds an empty daily report, then checks that export and print each refuse with a warning
    // instead of producing output.
    void emptyReportRefusesExportAndPrint()
    {
        DaySale t;
        TESTDB_REQUIRE(t.ts);
        TfrmDaySale &frm = *t.frm;
        t.receiptsApproved();
        frm.cbbMan->setText(QStringLiteral("无此人"));
        frm.chkMan->setChecked(true);
        QTest::mouseClick(frm.btnCount, Qt::LeftButton);
        QCOMPARE(frm.dataSet()->recordCount(), 0);
        // The prompter is cleared before each button, so texts() holds only that button's own
        // message.
        for (auto *b : {frm.btnExcel, frm.btnPrint}) {
            t.pr.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(t.pr.texts(), QStringList{b == frm.btnExcel ? QStringLiteral("没有数据可导出。")
                                                                 : QStringLiteral("没有数据可打印。")});
            QCOMPARE(t.pr.lastCaption(), QStringLiteral("系统警告"));
        }
    }

    // The rows go to a workbook named after the caption.
    void reportExportsWorkbook()
    {
        // The queued file name has no extension; the export appends .xlsx, and the queued false
        // declines the offer to open the file afterwards.
        DaySale t;
        TESTDB_REQUIRE(t.ts);
        t.receiptsApproved();
        QTemporaryDir dir;
        t.pr.clear();
        t.pr.fileNames.enqueue(dir.filePath(QStringLiteral("日报")));
        t.pr.answers.enqueue(false);
        QTest::mouseClick(t.frm->btnExcel, Qt::LeftButton);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("日报.xlsx"))));
        QCOMPARE(t.pr.last(), QStringLiteral("文件已经成功导出，是否现在打开该文件？"));
    }

    // The chart hides from its menu and the toolbar, and saves as PNG.
    void reportChartHidesAndSaves()
    {
        // A hide request from the chart hides it and unchecks the toolbar button, and clicking the
        // button shows the chart again. SaveAsImage takes its path from the prompter's queue and
        // appends .png.
        DaySale t;
        TESTDB_REQUIRE(t.ts);
        TfrmDaySale &frm = *t.frm;
        t.receiptsApproved();
        QTemporaryDir dir;
        QVERIFY(frm.chartVisible());
        emit frm.chtReport->hideRequested();
        QVERIFY(!frm.chartVisible());
        QVERIFY(!frm.btnChart->isChecked());
        frm.btnChart->click();
        QVERIFY(frm.chartVisible());
        t.pr.fileNames.enqueue(dir.filePath(QStringLiteral("chart")));
        frm.chtReport->SaveAsImage();
        QImage png(dir.filePath(QStringLiteral("chart.png")));
        QVERIFY(!png.isNull());
    }

    // Print: the report output screen with the report kind, the period and
    // the in/out type.
    void reportPrintOpensOutputScreen()
    {
        DaySale t;
        TESTDB_REQUIRE(t.ts);
        t.receiptsApproved();
        // These start at values the check does not expect, so the asserts pass only if a report
        // output dialog really appeared; rows becomes 1 only inside that branch.
        TBillType kind = btSXCH;
        QString inOut;
        int rows = -1;
        // Every dialog that opens in this scope is answered with Rejected, so the output screen
        // closes again without printing.
        DialogScope scope([&](QDialog *d) {
            if (auto *r = qobject_cast<TfrmReport *>(d)) {
                kind = r->billType();
                inOut = r->FInOutType;
                rows = 1;
            }
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(t.frm->btnPrint, Qt::LeftButton);
        QVERIFY(kind == btDayReport);
        QCOMPARE(inOut, QStringLiteral("统计入库报表"));
        QCOMPARE(rows, 1);
    }

    // The previous month from January 2026 starts on 2025-12-01; two steps forward from there
    // reach February 2026, which ends on the 28th because 2026 is not a leap year.
    void monthlyChoicesAndYears()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ScriptedPrompter prompter;
        TfrmMonthSale frm(ts.dm(), nullptr);
        frm.show();
        QCOMPARE(frm.lblDate1->text(), QStringLiteral("起日 "));
        frm.ChooseMonth(QStringLiteral("上月"));
        QCOMPARE(frm.dDate1->date(), QDate(2025, 12, 1));
        frm.ChooseMonth(QStringLiteral("下月"));
        frm.ChooseMonth(QStringLiteral("下月"));
        QCOMPARE(frm.dDate2->date(), QDate(2026, 2, 28));
        // Choosing only sets the dates; a build over two years keeps the
        // month of each year apart.
        frm.setPeriod(QDate(2025, 1, 1), QDate(2027, 12, 31));
        QTest::mouseClick(frm.btnRefresh, Qt::LeftButton);
        QStringList months = texts(frm.dataSet(), QStringLiteral("月份"));
        months.removeDuplicates();
        QCOMPARE(months, (QStringList{"2025-12", "2026-01", "2027-01"}));
        // The chart shows every month of the three years, zero where there
        // were no bills, with a label every three months.
        const QStringList shown = frm.chtReport->labels();
        QCOMPARE(shown.size(), 36);
        QCOMPARE(shown.first(), QStringLiteral("2025-01"));
        QCOMPARE(shown.last(), QStringLiteral("2027-12"));
        QCOMPARE(frm.chtReport->values().value(shown.indexOf(QStringLiteral("2026-06"))), 0.0);
        QVERIFY(frm.chtReport->values().value(shown.indexOf(QStringLiteral("2025-12"))) > 0);
        auto *x = qobject_cast<QCategoryAxis *>(frm.chtReport->chartView()->chart()->axes(Qt::Horizontal).first());
        QCOMPARE(x->categoriesLabels().size(), 12);
        QCOMPARE(x->categoriesLabels().value(1), QStringLiteral("2025<br>4"));
        QCOMPARE(x->endValue(QStringLiteral("2025<br>4")), 3.0);
        QCOMPARE(x->titleText(), QStringLiteral("月份"));
        // A period without bills: an empty chart that says so.
        frm.setPeriod(QDate(2030, 1, 1), QDate(2030, 12, 31));
        QTest::mouseClick(frm.btnRefresh, Qt::LeftButton);
        QCOMPARE(frm.dataSet()->recordCount(), 0);
        QVERIFY(frm.chtReport->chartView()->chart()->series().isEmpty());
        QVERIFY(frm.chtReport->chartView()->chart()->axes().isEmpty());
        QCOMPARE(frm.chtReport->message(), TReportChart::emptyMessage());
    }

    // The yearly chart has every year of the period.
    void yearlyChartHasEveryYear()
    {
        // Years without bills still get a point: 2024 shows 0, 2027 shows 50, and no message is
        // shown while there is data.
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ScriptedPrompter prompter;
        TfrmYearSale frm(ts.dm(), nullptr);
        frm.show();
        frm.setPeriod(QDate(2024, 1, 1), QDate(2027, 12, 31));
        QTest::mouseClick(frm.btnRefresh, Qt::LeftButton);
        QCOMPARE(frm.chtReport->labels(), (QStringList{"2024", "2025", "2026", "2027"}));
        QCOMPARE(frm.chtReport->values().value(0), 0.0);
        QCOMPARE(frm.chtReport->values().value(3), 50.0);
        QVERIFY(frm.chtReport->message().isEmpty());
    }

    // Adds a network column, with one row for each engine, so the drill-down runs against each.
    void drillDownToBills_data() { testdb::addEngines(); }
    void drillDownToBills()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        // The customer is added so that the detail screen can fill the partner box with both the
        // code and the name.
        ts.dm().exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName) VALUES ('K00001', '华联商厦')"));
        ScriptedPrompter prompter;
        FakeHost host(ts.dm());
        screens.find(QStringLiteral("mmkhsum"))(host);
        auto *kh = qobject_cast<TfrmKhSum *>(host.pages.value(QStringLiteral("mmkhsum")));
        // Issues of January, approved (the default state): one partner.
        QCOMPARE(texts(kh->dataSet(), QStringLiteral("UnitCode")), QStringList{"K00001"});
        // The current row is set and rowActivated is emitted, as a double click would, to drill
        // from the statistic into its detail page.
        kh->DBGrid->setCurrentRow(0);
        emit kh->DBGrid->rowActivated(0);
        auto *detail = qobject_cast<TfrmSXCHDetail *>(host.pages.value(QStringLiteral("mmSXCHDetail")));
        QVERIFY(detail);
        QVERIFY(detail->chkUnit->isChecked());
        // The partner box reads as the partner picker fills it.
        QCOMPARE(detail->cbbUnit->text(), QStringLiteral("K00001)华联商厦"));
        QVERIFY(detail->stateFilter() == BillStateFilter::Approved);
        QCOMPARE(texts(detail->dataSet(), QStringLiteral("BillCode")),
                 (QStringList{"CK.20260101-00001", "CK.20260115-00001"}));

        // A double click on a line opens its bill read-only.
        QString title;
        bool saveHidden = false;
        {
            // The scope is kept inside this block, so it only handles the bill dialog opened here;
            // it records the dialog's title and whether the save button is hidden.
            DialogScope scope([&](QDialog *d) {
                title = d->windowTitle();
                if (auto *ed = qobject_cast<TfrmSxchBillBase *>(d))
                    saveHidden = ed->btnSave->isHidden();
                return int(QDialog::Rejected);
            });
            detail->DBGrid->setCurrentRow(1);
            emit detail->DBGrid->rowActivated(1);
        }
        QCOMPARE(title, QStringLiteral("查看出库单"));
        QVERIFY(saveHidden);

        // The second drill-down reuses the open detail page.
        kh->ComboBox2->setCurrentIndex(1);
        QTest::mouseClick(kh->rbAll, Qt::LeftButton);
        QCOMPARE(kh->dataSet()->recordCount(), 2);
        kh->DBGrid->setCurrentRow(0);
        QVERIFY(kh->DrillDown());
        auto *receipts = qobject_cast<TfrmReportBase *>(host.pages.value(QStringLiteral("mmSXTHDetail")));
        QVERIFY(receipts);
        QVERIFY(receipts->stateFilter() == BillStateFilter::All);
        QVERIFY(receipts->dataSet()->recordCount() > 0);
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
    }

    // A detail screen reads every ticked filter into its criteria (an
    // unticked box adds nothing, whatever it holds), and criteria handed
    // over set the boxes back, as a drill-down does.
    void detailFiltersReadAndSetBack()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ScriptedPrompter prompter;
        TfrmSXCHDetail from(ts.dm(), nullptr);
        // A filter only counts when its box is ticked, so each filter is ticked as well as filled.
        const auto put = [](QCheckBox *chk, TButtonEdit *box, const QString &text) {
            chk->setChecked(true);
            box->setText(text);
        };
        put(from.chkUnit, from.cbbUnit, QStringLiteral("K00001)华联"));
        put(from.chkMan, from.cbbMan, QStringLiteral("张三"));
        put(from.chkSpCode, from.cbbSpCode, QStringLiteral("S01"));
        put(from.chkSpName, from.cbbSpName, QStringLiteral("扳手"));
        put(from.chkKg, from.cbbkg, QStringLiteral("10mm"));
        put(from.chkClass, from.cbbClass, QStringLiteral("2)扳手类"));
        put(from.chkType, from.cbbInOutType, QStringLiteral("销售出库"));
        QCOMPARE(from.cbbCK->count(), 2);
        from.chkCK->setChecked(true);
        from.cbbCK->setCurrentIndex(1);
        from.rbAll->setChecked(true);
        // The unit code is the part before ")", the class id is the number before ")", and the
        // warehouse id comes from the second entry of the box, so each of these yields 2.
        const ReportCriteria c = from.Criteria();
        QCOMPARE(c.from, QDate(2026, 1, 1));
        QCOMPARE(c.to, QDate(2026, 1, 31));
        QCOMPARE(c.unitCode, QStringLiteral("K00001"));
        QVERIFY(c.unitGiven);
        QCOMPARE(QStringList({c.man, c.spCode, c.spName, c.spKg, c.inOutType}),
                 QStringList({"张三", "S01", "扳手", "10mm", "销售出库"}));
        QCOMPARE(c.classId, 2);
        QCOMPARE(c.warehouseId, 2);
        QVERIFY(c.state == BillStateFilter::All);

        // A fresh screen given the criteria gets its boxes ticked and filled. The unit box shows
        // only "K00001)", since the criteria carry just the code, while the class and warehouse
        // boxes show their full entries.
        TfrmSXCHDetail to(ts.dm(), nullptr);
        to.ApplyCriteria(c);
        QVERIFY(to.chkUnit->isChecked() && to.chkClass->isChecked() && to.chkCK->isChecked());
        QCOMPARE(QStringList({to.cbbUnit->text(), to.cbbMan->text(), to.cbbSpCode->text(), to.cbbSpName->text(),
                              to.cbbkg->text(), to.cbbClass->text(), to.cbbInOutType->text(), to.cbbCK->currentText()}),
                 QStringList({"K00001)", "张三", "S01", "扳手", "10mm", "2)扳手类", "销售出库", "2)副仓库"}));
        QVERIFY(to.stateFilter() == BillStateFilter::All);

        // With every box unticked the criteria carry no filters: the text fields are empty and
        // both ids are -1. Applying them then unticks the boxes on the other screen.
        for (QCheckBox *chk : {from.chkUnit, from.chkMan, from.chkSpCode, from.chkSpName, from.chkKg, from.chkClass,
                               from.chkType, from.chkCK})
            chk->setChecked(false);
        const ReportCriteria none = from.Criteria();
        QVERIFY(!none.unitGiven);
        QVERIFY((none.man + none.spCode + none.spName + none.spKg + none.inOutType).isEmpty());
        QCOMPARE(none.classId, -1);
        QCOMPARE(none.warehouseId, -1);
        // Criteria without filters untick the boxes again.
        to.ApplyCriteria(none);
        QVERIFY(!to.chkUnit->isChecked() && !to.chkMan->isChecked() && !to.chkClass->isChecked()
                && !to.chkCK->isChecked());
        QVERIFY(prompter.messages.isEmpty());
    }

    void stocktakeAndTransferBills()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ScriptedPrompter prompter;
        TfrmKCPDDetail take(ts.dm(), nullptr);
        take.show();
        // The two January stocktake rows sum to a loss of 1, and the footer formats that sum with
        // the account's count format.
        QCOMPARE(take.dataSet()->recordCount(), 2);
        const int loss = take.dataSet()->columnOfTitle(QStringLiteral("损溢数量"));
        QCOMPARE(take.dataSet()->columnSum(loss), Money::fromInt(1));
        QCOMPARE(take.DBGrid->footerText(loss), Money::fromInt(1).format(ts.dm().vars().CountSet));
        // The warehouse box lists every warehouse; choosing 2 empties January.
        QCOMPARE(take.cbbCK->count(), 2);
        // Ticking the second warehouse leaves January empty, and the view button then refuses with
        // a message; unticking and rebuilding restores the rows for the steps below.
        take.chkCK->setChecked(true);
        take.cbbCK->setCurrentIndex(1);
        QTest::mouseClick(take.btnCount, Qt::LeftButton);
        QCOMPARE(take.dataSet()->recordCount(), 0);
        QTest::mouseClick(take.btnView, Qt::LeftButton);
        QCOMPARE(prompter.last(), QStringLiteral("没有数据可查看。"));
        take.chkCK->setChecked(false);
        QTest::mouseClick(take.btnCount, Qt::LeftButton);

        // Without a stocktake editor registered the user is told so; with
        // one, it gets the row's bill number.
        prompter.clear();
        take.DBGrid->setCurrentRow(0);
        QTest::mouseClick(take.btnView, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("该功能正在建设中。")});
        QString opened;
        // The registered viewer records the bill code it is given. It is reset to an empty
        // function afterwards, so later tests do not reach this lambda.
        RegisterBillViewer(BillTransfer, [&](Tdm &, QWidget *, const QString &code) { opened = code; });
        TfrmCKDBDetail move(ts.dm(), nullptr);
        move.show();
        QCOMPARE(texts(move.dataSet(), QStringLiteral("SpCode")), (QStringList{"S01", "S09"}));
        QCOMPARE(texts(move.dataSet(), QStringLiteral("InCkName")), (QStringList{"副仓库", "副仓库"}));
        move.DBGrid->setCurrentRow(1);
        QTest::mouseClick(move.btnView, Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("DB.20260115-00001"));
        RegisterBillViewer(BillTransfer, {});

        // Printing the transfer detail uses its own template.
        TBillType kind = btSXCH;
        DialogScope scope([&](QDialog *d) {
            if (auto *r = qobject_cast<TfrmReport *>(d))
                kind = r->billType();
            return int(QDialog::Rejected);
        });
        prompter.clear();
        QTest::mouseClick(move.btnPrint, Qt::LeftButton);
        QVERIFY(kind == btCKDBDetail);
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));

        // A failing build warns with the report's text and leaves the grid empty.
        ts.dm().exec(QStringLiteral("DROP TABLE KCPD_2"));
        prompter.clear();
        QTest::mouseClick(take.btnRefresh, Qt::LeftButton);
        QVERIFY(prompter.last().startsWith(QStringLiteral("生成库存盘点明细报表出错,请重试：")));
        QCOMPARE(prompter.lastCaption(), QStringLiteral("系统警告"));
        QVERIFY(!take.dataSet()->isOpen());
        QVERIFY(!take.hasRows());
    }

    // The statement lists one issue bill and one receipt; viewing each row opens that bill's own
    // read-only dialog, with titles recorded in row order.
    void statementOpensBillsByKind()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        seed(ts.dm());
        ScriptedPrompter prompter;
        TfrmYsGetCount frm(ts.dm(), nullptr);
        frm.show();
        QCOMPARE(texts(frm.dataSet(), QStringLiteral("BillCode")),
                 (QStringList{"CK.20260101-00001", "RK.20260110-00001"}));
        QStringList titles;
        DialogScope scope([&](QDialog *d) {
            titles << d->windowTitle();
            return int(QDialog::Rejected);
        });
        for (int r = 0; r < 2; ++r) {
            frm.DBGrid->setCurrentRow(r);
            QTest::mouseClick(frm.btnView, Qt::LeftButton);
        }
        QCOMPARE(titles, (QStringList{"查看出库单", "查看入库单"}));
    }
};

// QTEST_MAIN creates the application object and runs every private slot of the class.
QTEST_MAIN(TstReportScreens)
#include "tst_reportscreens.moc"
