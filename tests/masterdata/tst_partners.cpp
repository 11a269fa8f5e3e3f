// Partners: storing with automatic codes, the code change with its cascade
// into the bills (all or nothing, on both engines), and the list page with
// its editor driven as a user would.
#include "masterdata/partners.h"
#include "masterdata/autocodeinsert.h"
#include "masterdata/ui/tfrmeditcustom.h"
#include "masterdata/ui/tfrmzlcustom.h"

#include "foundation/griddataset.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"

#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Stores one bill in SXCH for the partner code `unitCode`. The date and the IsSH flag go through
// the dialect, so the same statement runs on both engines. Only UnitCode matters to these tests.
// It is the column a code change must rewrite, and a bill on a partner is what makes that partner
// count as in use.
void addBill(Tdm &dm, const QString &billCode, const QString &unitCode)
{
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, SXMan, UnitCode, TheUnit, IsSH) "
                           "VALUES (:sCode, 2, :dDate, 1, '张三', :sUnit, '', :bSH)"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":dDate"), dm.dialect().dateValue(QDate(2024, 3, 1))},
             {QStringLiteral(":sUnit"), unitCode},
             {QStringLiteral(":bSH"), dm.dialect().boolValue(false)}})
        .finish();
}

// Builds the smallest record the inserts need. The state defaults to PartnerStateActive, so a
// partner made without a state is one that lists and pickers offer.
PartnerRecord partner(const QString &code, const QString &name, const QString &state = PartnerStateActive)
{
    PartnerRecord r;
    r.CusCode = code;
    r.CusName = name;
    r.CusState = state;
    return r;
}

// Takes the first column of every row as text. The query's ORDER BY alone fixes the order that the
// QCOMPARE calls rely on.
QStringList column(Tdm &dm, const QString &sql)
{
    QStringList out;
    for (const auto &r : dm.rows(sql))
        out << r.first().toString();
    return out;
}

// Reads CusCode from each record the grid's data set holds, in display order. It shows what the
// page displays, not what the table stores, so the tests can tell a missing refresh from a missing
// save.
QStringList shownCodes(TGridDataSet *ds)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->text(r, QStringLiteral("CusCode"));
    return out;
}

// A local account set with automatic codes and the scripted prompter;
// open() shows the partners page on what the test stored.
struct PartnerPage : ScreenFixture {
    // Turns automatic codes on only when the account set opened. A failed open is left for the
    // test's own QVERIFY(f.ts.ok()) to report.
    PartnerPage()
    {
        if (ts.ok())
            dm().vars().AutoCusCode = true;
    }
    // Builds the page only when called, so a test can store its rows first and the page's first
    // load shows them. A second call replaces the earlier page. The unique_ptr keeps the page
    // alive as long as the fixture.
    TfrmZlCustom &open()
    {
        list = std::make_unique<TfrmZlCustom>(dm(), nullptr);
        list->show();
        return *list;
    }
    std::unique_ptr<TfrmZlCustom> list;
};

// 华联商厦 (K00001) and 东方公司 (K00002), as two saves in the editor leave them.
void addTwoPartners(Tdm &dm)
{
    PartnerRecord first = partner(QStringLiteral("K00001"), QStringLiteral("华联商厦"));
    first.CusPhone = QStringLiteral("0571-888");
    // With false the record is stored under the code it carries. autoCodeTakenMeanwhile shows that
    // true makes InsertPartner choose and return an automatic code instead.
    InsertPartner(dm, first, false);
    InsertPartner(dm, partner(QStringLiteral("K00002"), QStringLiteral("东方公司")), false);
}

} // namespace

class TstPartners : public QObject {
    Q_OBJECT
private slots:
    // Each row added here sets the `network` column that the test fetches, so the test runs once
    // per engine.
    void codeChangeCascade_data() { testdb::addEngines(); }
    void codeChangeCascade();
    void autoCodeTakenMeanwhile_data() { testdb::addEngines(); }
    void autoCodeTakenMeanwhile();
    void addTwoPartnersInOneSession();
    void editPartnerSetsTheKindBack();
    void viewPartnerIsReadOnly();
    void searchSortDelete();
    void editorChecks();
    void codeChangeFromEditor();
};

// Two partners and three bills, two of them on K1. Renaming K1 must move both of its bills and
// leave K2's bill alone.
void TstPartners::codeChangeCascade()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    InsertPartner(dm, partner(QStringLiteral("K1"), QStringLiteral("甲")), false);
    InsertPartner(dm, partner(QStringLiteral("K2"), QStringLiteral("乙")), false);
    addBill(dm, QStringLiteral("RK.1"), QStringLiteral("K1"));
    addBill(dm, QStringLiteral("RK.2"), QStringLiteral("K1"));
    addBill(dm, QStringLiteral("RK.3"), QStringLiteral("K2"));

    // Trace: RK.1 and RK.2 go from K1 to K9, RK.3 keeps K2, and the partner table then holds K2
    // and K9 in code order.
    ChangePartnerCode(dm, QStringLiteral("K1"), QStringLiteral("K9"));
    QCOMPARE(column(dm, QStringLiteral("SELECT UnitCode FROM SXCH ORDER BY BillCode")),
             QStringList({QStringLiteral("K9"), QStringLiteral("K9"), QStringLiteral("K2")}));
    QCOMPARE(column(dm, QStringLiteral("SELECT CusCode FROM ZlCustom ORDER BY CusCode")),
             QStringList({QStringLiteral("K2"), QStringLiteral("K9")}));

    // Moving onto a code that is taken fails at the partner row, after the
    // bills were rewritten: the bills must be as before.
    QVERIFY_THROWS_EXCEPTION(DbError, ChangePartnerCode(dm, QStringLiteral("K9"), QStringLiteral("K2")));
    // The bills read exactly as before the failed call. The rewrite of RK.1 and RK.2 to K2 was
    // undone along with the failed partner update.
    QCOMPARE(column(dm, QStringLiteral("SELECT UnitCode FROM SXCH ORDER BY BillCode")),
             QStringList({QStringLiteral("K9"), QStringLiteral("K9"), QStringLiteral("K2")}));
    // No transaction may stay open after the exception, or the next statement on this connection
    // would run inside it.
    QVERIFY(!dm.inTransaction());

    // K9 is in use through its two bills. K3 is stored but no bill names it.
    QVERIFY(PartnerInUse(dm, QStringLiteral("K9")));
    InsertPartner(dm, partner(QStringLiteral("K3"), QStringLiteral("丙")), false);
    QVERIFY(!PartnerInUse(dm, QStringLiteral("K3")));
}

void TstPartners::autoCodeTakenMeanwhile()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // On an empty table the first automatic code is the prefix K followed by five digits, starting
    // at 1.
    QCOMPARE(InsertPartner(dm, partner(QString(), QStringLiteral("甲")), true), QStringLiteral("K00001"));

    // Another workstation stores the next number between our preview and
    // our insert: the partner gets the number after it.
    auto other = ts.openAnother();
    // The callback can run more than once. Only on its first run does the other connection take
    // the code `c`, so our insert of the same `c` collides. Trace: K00001 is ours, K00002 is
    // previewed, the other connection stores K00002, and the test expects our partner to end up at
    // K00003.
    bool first = true;
    const QString code = InsertWithAutoCode(dm, QStringLiteral("ZlCustom"), QStringLiteral("CusCode"),
                                            QStringLiteral("K"), true, QString(), [&](const QString &c) {
                                                if (first) {
                                                    first = false;
                                                    InsertPartner(*other, partner(c, QStringLiteral("他人")), false);
                                                }
                                                InsertPartner(dm, partner(c, QStringLiteral("乙")), false);
                                            });
    // The retry landed on the number after the one that was taken. It did not overwrite the other
    // workstation's row, which the next check confirms.
    QCOMPARE(code, QStringLiteral("K00003"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT CusName FROM ZlCustom WHERE CusCode='K00002'")).toString(),
             QStringLiteral("他人"));
}

void TstPartners::addTwoPartnersInOneSession()
{
    PartnerPage f;
    QVERIFY(f.ts.ok());
    Tdm &dm = f.dm();
    ScriptedPrompter &p = f.pr;
    // The fixture's table is empty, so the page opens with zero records but with its data set
    // already open.
    TfrmZlCustom &list = f.open();
    QVERIFY(list.dataSet()->isOpen());
    QCOMPARE(list.dataSet()->recordCount(), 0);

    // Add two partners in one editor session.
    {
        // Every dialog shown while the scope lives is handed to this lambda instead of waiting for
        // a user. The int it returns is the result the dialog ends with.
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditCustom *>(d);
            // Any other dialog is rejected at once so it cannot block the test.
            if (!ed)
                return int(QDialog::Rejected);
            // QCOMPARE and QVERIFY leave their function on failure. Wrapping them in a void lambda
            // lets a failed check end only the lambda, while the handler still returns an int.
            [&] {
                QCOMPARE(ed->windowTitle(), QStringLiteral("新增记录"));
                // With automatic codes on, the code field is locked and already shows the preview
                // of the next free code.
                QVERIFY(!ed->edtCode->isEnabled());
                QCOMPARE(ed->edtCode->text(), QStringLiteral("K00001"));
                QCOMPARE(ed->cbbState->currentText(), QStringLiteral("启用"));
                ed->edtName->setText(QStringLiteral("华联商厦"));
                // The short code is filled from the name as soon as the name is set, before any
                // save.
                QCOMPARE(ed->edtIMCode->text(), QStringLiteral("HLSS"));
                // The phone is typed with spaces on both sides. The stored row later expects it
                // without them, so saving trims the field.
                QTest::keyClicks(ed->edtPhone, QStringLiteral(" 0571-888 "));
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                QCOMPARE(p.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
                // Ready for the next one, with the next automatic code.
                QCOMPARE(ed->FOpt, otAdd);
                QCOMPARE(ed->edtName->text(), QString());
                QCOMPARE(ed->edtCode->text(), QStringLiteral("K00002"));
                ed->edtName->setText(QStringLiteral("东方公司"));
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
            }();
            // Rejected here does not undo anything: both saves were already stored when the
            // buttons were clicked.
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    }
    // The row maps are keyed by lower-case column names, as every lookup below uses.
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCustom ORDER BY CusCode"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(QStringLiteral("cusname")).toString(), QStringLiteral("华联商厦"));
    QCOMPARE(rows[0].value(QStringLiteral("cusphone")).toString(), QStringLiteral("0571-888"));
    // Neither the kind nor the operator was entered in the editor, so saving filled them in.
    QCOMPARE(rows[0].value(QStringLiteral("custype")).toString(), QStringLiteral("我的客户"));
    QCOMPARE(rows[0].value(QStringLiteral("imcode")).toString(), QStringLiteral("HLSS"));
    QCOMPARE(rows[0].value(QStringLiteral("operman")).toString(), QStringLiteral("超级管理员"));
    QCOMPARE(rows[0].value(QStringLiteral("cusstate")).toString(), QStringLiteral("启用"));
    // The list shows them without a requery.
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("K00001"), QStringLiteral("K00002")}));
}

// Edit the first: the kind is set back to "我的客户" whatever it was.
void TstPartners::editPartnerSetsTheKindBack()
{
    // Opening the page after addTwoPartners lets its first load show both partners.
    PartnerPage f;
    QVERIFY(f.ts.ok());
    Tdm &dm = f.dm();
    ScriptedPrompter &p = f.pr;
    addTwoPartners(dm);
    TfrmZlCustom &list = f.open();

    // The kind is changed straight in the table, to something the editor must overwrite on the
    // next save.
    dm.exec(QStringLiteral("UPDATE ZlCustom SET CusType='供应商' WHERE CusCode='K00001'")).finish();
    // Row 0 is K00001, since the page lists partners in code order.
    list.grid()->setCurrentRow(0);
    {
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditCustom *>(d);
            [&] {
                QVERIFY(ed);
                QCOMPARE(ed->windowTitle(), QStringLiteral("修改记录"));
                QVERIFY(!ed->edtCode->isEnabled());
                // btn1 is the button that changes the code (see codeChangeFromEditor). It is
                // visible here in modify mode.
                QVERIFY(ed->btn1->isVisible());
                QCOMPARE(ed->edtName->text(), QStringLiteral("华联商厦"));
                ed->edtMan->setText(QStringLiteral("李经理"));
                QTest::mouseClick(ed->btnSave, Qt::LeftButton);
                // Unlike add mode, a save in modify mode closes the editor, and the next line
                // checks that it is hidden.
                QCOMPARE(p.last(), QStringLiteral("保存成功，即将关闭该窗口。"));
                QVERIFY(!ed->isVisible());
            }();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(list.btnMod, Qt::LeftButton);
    }
    QCOMPARE(dm.scalar(QStringLiteral("SELECT CusMan FROM ZlCustom WHERE CusCode='K00001'")).toString(),
             QStringLiteral("李经理"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT CusType FROM ZlCustom WHERE CusCode='K00001'")).toString(),
             QStringLiteral("我的客户"));
    // The page's row shows the new contact without the test requerying it.
    QCOMPARE(list.dataSet()->text(0, QStringLiteral("CusMan")), QStringLiteral("李经理"));
}

// View shows the record read-only.
void TstPartners::viewPartnerIsReadOnly()
{
    PartnerPage f;
    QVERIFY(f.ts.ok());
    addTwoPartners(f.dm());
    f.dm().exec(QStringLiteral("UPDATE ZlCustom SET CusMan='李经理' WHERE CusCode='K00001'")).finish();
    TfrmZlCustom &list = f.open();
    list.grid()->setCurrentRow(0);
    {
        // `seen` proves the handler ran. Without it, a View button that opened no dialog would
        // pass silently.
        bool seen = false;
        DialogScope scope([&](QDialog *d) {
            auto *ed = qobject_cast<TfrmEditCustom *>(d);
            [&] {
                QVERIFY(ed);
                QCOMPARE(ed->windowTitle(), QStringLiteral("查看记录"));
                QCOMPARE(ed->edtMan->text(), QStringLiteral("李经理"));
                // In view mode saving is disabled while closing stays possible.
                QVERIFY(!ed->btnSave->isEnabled());
                QVERIFY(ed->btnClose->isEnabled());
                seen = true;
            }();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(list.btnView, Qt::LeftButton);
        QVERIFY(seen);
    }
}

void TstPartners::searchSortDelete()
{
    // Only the local engine is used, so no TESTDB_REQUIRE check is made.
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    // A name with an apostrophe checks that a quote in the search value is matched as typed.
    InsertPartner(dm, partner(QStringLiteral("K1"), QStringLiteral("O'Brien 商行")), false);
    InsertPartner(dm, partner(QStringLiteral("K2"), QStringLiteral("阿里公司")), false);
    InsertPartner(dm, partner(QStringLiteral("K3"), QStringLiteral("Zeta")), false);
    // The bill on K2 is what makes its delete be refused further down.
    addBill(dm, QStringLiteral("CK.1"), QStringLiteral("K2"));
    ScriptedPrompter p;
    TfrmZlCustom list(dm, nullptr);
    list.show();
    QCOMPARE(shownCodes(list.dataSet()),
             QStringList({QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")}));

    // Search by name with a quote in the value.
    list.cbbField->showPopup();
    list.cbbField->hidePopup();
    // The search field is picked by its visible text, as a user would pick it.
    list.cbbField->setCurrentIndex(list.cbbField->findText(QStringLiteral("名称")));
    // Lower-case "o'b" finds O'Brien, so the name search ignores case and keeps the quote literal.
    QTest::keyClicks(list.edtKey, QStringLiteral("o'b"));
    QTest::mouseClick(list.btnSearch, Qt::LeftButton);
    QCOMPARE(shownCodes(list.dataSet()), QStringList({QStringLiteral("K1")}));
    // A blank value lists everything again.
    list.edtKey->clear();
    QTest::mouseClick(list.btnSearch, Qt::LeftButton);
    QCOMPARE(list.dataSet()->recordCount(), 3);

    // Title clicks sort ascending, then descending.
    const int nameCol = list.dataSet()->columnOfField(QStringLiteral("CusName"));
    // The first click sorts ascending and the second descending. With three distinct names, the
    // code first in ascending order must be last, at index 2.
    list.grid()->clickTitle(nameCol);
    const QString firstAsc = list.dataSet()->text(0, QStringLiteral("CusCode"));
    list.grid()->clickTitle(nameCol);
    QCOMPARE(list.dataSet()->text(2, QStringLiteral("CusCode")), firstAsc);

    // A partner on a bill is refused; another one is deleted after Yes.
    auto selectCode = [&](const QString &code) {
        list.grid()->setCurrentRow(shownCodes(list.dataSet()).indexOf(code));
    };
    selectCode(QStringLiteral("K2"));
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    // K2 is refused before any question: no answer was queued, and the refusal is the last
    // message.
    QCOMPARE(p.last(), QStringLiteral("该信息已经开始使用，不能删除，如不使用请修改为停用状态。"));
    selectCode(QStringLiteral("K3"));
    // Answers are taken from the queue in order. This No keeps K3, and the next Yes deletes it.
    p.answers << false;
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("是否真的要删除当前选中的信息。"));
    QVERIFY(PartnerCodeExists(dm, QStringLiteral("K3")));
    p.answers << true;
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("删除成功。"));
    QVERIFY(!PartnerCodeExists(dm, QStringLiteral("K3")));
    // The deleted row leaves the page at once, so 3 records become 2 without a requery.
    QCOMPARE(list.dataSet()->recordCount(), 2);

    // Pinyin batch fills the short codes of the rows shown.
    dm.exec(QStringLiteral("UPDATE ZlCustom SET IMCode=''")).finish();
    QTest::mouseClick(list.btnPY, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("生成拼音简码成功。"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT IMCode FROM ZlCustom WHERE CusCode='K2'")).toString(),
             QStringLiteral("ALGS"));

    // On an empty list the buttons say so.
    list.RefreshRecord({QStringLiteral(" WHERE 1=2"), {}});
    QTest::mouseClick(list.btnMod, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("当前没有资料记录。"));
    QTest::mouseClick(list.btnView, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("当前没有记录。"));
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    QCOMPARE(p.last(), QStringLiteral("当前没有记录。"));
}

void TstPartners::editorChecks()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    // With automatic codes off the code must be typed, so the field is enabled and an empty code
    // can be tested.
    dm.vars().AutoCusCode = false;
    InsertPartner(dm, partner(QStringLiteral("K1"), QStringLiteral("甲")), false);
    ScriptedPrompter p;
    TfrmEditCustom ed(dm);
    DialogScope scope([&](QDialog *) {
        [&] {
            QVERIFY(ed.edtCode->isEnabled());
            // The checks come in this order: an empty code, then an empty name, then a duplicate
            // code. Each one stops the save before the next is reached.
            QTest::mouseClick(ed.btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("编码不能为空。"));
            // " K1 " is caught as a duplicate of K1, so the code is trimmed before the check.
            ed.edtCode->setText(QStringLiteral(" K1 "));
            QTest::mouseClick(ed.btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("名称不能为空。"));
            ed.edtName->setText(QStringLiteral("乙"));
            QTest::mouseClick(ed.btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("系统已存在相同的编码，重新录入。"));
            // Deactivating asks; No abandons the save.
            ed.edtCode->setText(QStringLiteral("K2"));
            ed.cbbState->setCurrentText(QStringLiteral("停用"));
            // This No to the deactivation question abandons the save, so K2 is not stored. The Yes
            // that follows stores it.
            p.answers << false;
            QTest::mouseClick(ed.btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("是否要停用该信息？停用后在业务单据中将不能使用本信息，继续吗？"));
            QVERIFY(!PartnerCodeExists(dm, QStringLiteral("K2")));
            p.answers << true;
            QTest::mouseClick(ed.btnSave, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        }();
        return int(QDialog::Rejected);
    });
    // AddRecord shows the editor in add mode, and the scope's handler runs the checks while it is
    // open.
    ed.AddRecord();
    QCOMPARE(dm.scalar(QStringLiteral("SELECT CusState FROM ZlCustom WHERE CusCode='K2'")).toString(),
             QStringLiteral("停用"));
}

void TstPartners::codeChangeFromEditor()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    InsertPartner(dm, partner(QStringLiteral("K1"), QStringLiteral("甲")), false);
    InsertPartner(dm, partner(QStringLiteral("K2"), QStringLiteral("乙")), false);
    addBill(dm, QStringLiteral("RK.1"), QStringLiteral("K1"));
    ScriptedPrompter p;
    TfrmZlCustom list(dm, nullptr);
    list.show();
    // Row 0 is K1, the partner that owns bill RK.1.
    list.grid()->setCurrentRow(0);
    DialogScope scope([&](QDialog *d) {
        auto *ed = qobject_cast<TfrmEditCustom *>(d);
        [&] {
            QVERIFY(ed);
            // A taken code is refused before any question.
            p.inputs << QStringLiteral("K2");
            QTest::mouseClick(ed->btn1, Qt::LeftButton);
            // K2 is refused with no question asked; no answer was queued for this click.
            QCOMPARE(p.last(), QStringLiteral("系统已存在该编码，请输入另一个。"));
            // No to the question changes nothing.
            p.inputs << QStringLiteral("K7");
            p.answers << false;
            QTest::mouseClick(ed->btn1, Qt::LeftButton);
            QVERIFY(p.last().startsWith(QStringLiteral("将对所有与该资料相关的信息更新")));
            QVERIFY(PartnerCodeExists(dm, QStringLiteral("K1")));
            // The spaces around K7 are trimmed. After Yes the cascade moves RK.1 to K7 and the
            // editor closes.
            p.inputs << QStringLiteral(" K7 ");
            p.answers << true;
            QTest::mouseClick(ed->btn1, Qt::LeftButton);
            QCOMPARE(p.last(), QStringLiteral("编码更新成功，将关闭该窗口。"));
            QVERIFY(!ed->isVisible());
        }();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(list.btnMod, Qt::LeftButton);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT UnitCode FROM SXCH WHERE BillCode='RK.1'")).toString(),
             QStringLiteral("K7"));
    // The page shows the new code once the editor is accepted.
    QVERIFY(shownCodes(list.dataSet()).contains(QStringLiteral("K7")));
}

QTEST_MAIN(TstPartners)
#include "tst_partners.moc"
