// The record editors of products, partners, employees and warehouses as a
// user meets them: Enter walks the boxes in the order they appear, a
// database failure during the duplicate check is shown and the inputs stay,
// and a previewed automatic code taken meanwhile does not stop the save.
#include "masterdata/employees.h"
#include "masterdata/partners.h"
#include "masterdata/pickerqueries.h"
#include "masterdata/products.h"
#include "masterdata/searchcondition.h"
#include "masterdata/ui/tfrmeditckinfo.h"
#include "masterdata/ui/tfrmeditcustom.h"
#include "masterdata/ui/tfrmeditemployee.h"
#include "masterdata/ui/tfrmeditsp.h"
#include "masterdata/ui/tfrmselectcustom.h"
#include "masterdata/ui/tfrmzlcustom.h"

#include "foundation/ui/dialogs.h"
#include "foundation/ui/tbuttonedit.h"

#include "scriptedprompter.h"
#include "testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
int addClass(Tdm &dm, const QString &name)
{
    dm.exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClsName) VALUES (0, :n)"), {{QStringLiteral(":n"), name}})
        .finish();
    return dm.scalar(QStringLiteral("SELECT MAX(MainID) FROM ZlSpClass")).toInt();
}

std::unique_ptr<TfrmBaseBaseInfoInput> makeEditor(const QString &kind, Tdm &dm)
{
    if (kind == QLatin1String("product"))
        return std::make_unique<TfrmEditSp>(dm);
    if (kind == QLatin1String("partner"))
        return std::make_unique<TfrmEditCustom>(dm);
    if (kind == QLatin1String("employee"))
        return std::make_unique<TfrmEditEmployee>(dm);
    return std::make_unique<TfrmEditCKInfo>(dm);
}

// Fills what the save of a new record needs (code typed by hand).
void fillRequired(const QString &kind, TfrmBaseBaseInfoInput *ed, int cls)
{
    ed->edtCode->setText(QStringLiteral("X001"));
    if (auto *sp = qobject_cast<TfrmEditSp *>(ed)) {
        sp->edtName->setText(QStringLiteral("扳手"));
        sp->cbbCls->setText(QStringLiteral("%1)五金").arg(cls));
    } else if (auto *cu = qobject_cast<TfrmEditCustom *>(ed)) {
        cu->edtName->setText(QStringLiteral("华联"));
    } else if (auto *em = qobject_cast<TfrmEditEmployee *>(ed)) {
        em->edtName->setText(QStringLiteral("张三"));
    } else if (auto *ck = qobject_cast<TfrmEditCKInfo *>(ed)) {
        ck->edtCKMan->setText(QStringLiteral("张三"));
        ck->edtLinkman->setText(QStringLiteral("李四"));
    }
    Q_UNUSED(kind);
}

// The table each editor's duplicate check reads, and its key column.
QPair<QString, QString> tableOf(const QString &kind)
{
    if (kind == QLatin1String("product"))
        return {QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode")};
    if (kind == QLatin1String("partner"))
        return {QStringLiteral("ZlCustom"), QStringLiteral("CusCode")};
    if (kind == QLatin1String("employee"))
        return {QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode")};
    return {QStringLiteral("ZlCKInfo"), QStringLiteral("CKName")};
}

void switchAutoCodesOff(Tdm &dm)
{
    dm.vars().AutoSpCode = false;
    dm.vars().AutoCusCode = false;
    dm.vars().AutoEmpCode = false;
}
} // namespace

class TestEditorFaults : public QObject {
    Q_OBJECT
private slots:
    void enterFollowsTheBoxes_data();
    void enterFollowsTheBoxes();
    void databaseFailureInTheDuplicateCheck_data();
    void databaseFailureInTheDuplicateCheck();
    void previewedProductCodeTakenMeanwhile_data() { testdb::addEngines(); }
    void previewedProductCodeTakenMeanwhile();
    void codesWhateverTheirCase_data() { testdb::addEngines(); }
    void codesWhateverTheirCase();
    void containmentSearches_data();
    void containmentSearches();
    void quickAddShowsOnTheOpenList();
};

void TestEditorFaults::enterFollowsTheBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("product") << QStringLiteral("product")
                             << QStringList{"edtCode", "edtSn", "edtName", "edtKG", "cbbCls", "cbbState"};
    QTest::newRow("partner") << QStringLiteral("partner")
                             << QStringList{"edtCode", "edtName", "edtMan", "edtPhone", "edtAddr", "edtFax", "edtEmail",
                                            "edtUrl", "edtBank", "edtAcc", "edtTax", "edtRemark", "cbbState", "btnSave"};
    QTest::newRow("employee") << QStringLiteral("employee")
                              << QStringList{"edtCode", "edtName", "cbbSex", "edtPhone", "edtAddr", "dDate", "cbbState",
                                             "mmNote"};
    QTest::newRow("warehouse") << QStringLiteral("warehouse")
                               << QStringList{"edtCode", "edtCKMan", "edtLinkman", "edtPhone", "edtAddr", "edtNote",
                                              "btnDefault"};
}

// Enter from the first box visits every box in the order shown and reaches
// 保存 only after the last one: nothing half-filled is saved by Enter.
void TestEditorFaults::enterFollowsTheBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, order);
    TestAccountSet ts(false);
    switchAutoCodesOff(ts.dm());
    ScriptedPrompter p;
    std::unique_ptr<TfrmBaseBaseInfoInput> ed = makeEditor(kind, ts.dm());
    QStringList visited;
    DialogScope scope([&](QDialog *d) {
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d, 300))
            QApplication::setActiveWindow(d);
        ed->edtCode->setFocus();
        for (int i = 0; i < order.size(); ++i) {
            QWidget *f = d->focusWidget();
            if (!f)
                break;
            // The line of an editable combo box stands for the box.
            if (f->parentWidget() && qobject_cast<QComboBox *>(f->parentWidget()))
                f = f->parentWidget();
            visited << f->objectName();
            // A button, a multi-line box and the typed state box keep Enter.
            auto *combo = qobject_cast<QComboBox *>(f);
            if (qobject_cast<QAbstractButton *>(f) || qobject_cast<QPlainTextEdit *>(f) || (combo && combo->isEditable()))
                break;
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        }
        return int(QDialog::Rejected);
    });
    ed->AddRecord();
    QCOMPARE(visited, order);
    // Nothing was stored on the way.
    QVERIFY(p.messages.isEmpty());
}

void TestEditorFaults::databaseFailureInTheDuplicateCheck_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"product", "partner", "employee", "warehouse"}) {
        QTest::newRow(qPrintable(QStringLiteral("sqlite %1").arg(QLatin1String(kind)))) << false << QString::fromLatin1(kind);
        QTest::newRow(qPrintable(QStringLiteral("postgres %1").arg(QLatin1String(kind)))) << true << QString::fromLatin1(kind);
    }
}

// The check fails inside the database (the table is gone, as after a
// dropped connection): the error is shown, the editor stays open with its
// inputs, and the same save works once the database answers again.
void TestEditorFaults::databaseFailureInTheDuplicateCheck()
{
    QFETCH(bool, network);
    QFETCH(QString, kind);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    switchAutoCodesOff(dm);
    const int cls = addClass(dm, QStringLiteral("五金"));
    const auto [table, key] = tableOf(kind);
    ScriptedPrompter p;
    std::unique_ptr<TfrmBaseBaseInfoInput> ed = makeEditor(kind, dm);
    bool stillOpen = false;
    QString typed;
    DialogScope scope([&](QDialog *) {
        fillRequired(kind, ed.get(), cls);
        dm.exec(QStringLiteral("ALTER TABLE %1 RENAME TO GoneForNow").arg(table)).finish();
        QTest::mouseClick(ed->btnSave, Qt::LeftButton);
        dm.exec(QStringLiteral("ALTER TABLE GoneForNow RENAME TO %1").arg(table)).finish();
        stillOpen = ed->isVisible();
        typed = ed->edtCode->text();
        if (p.messages.size() == 1 && p.last().startsWith(QStringLiteral("保存失败，错误信息：")))
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ed->AddRecord();
    QVERIFY(stillOpen);
    QCOMPARE(typed, QStringLiteral("X001"));
    QVERIFY2(p.messages.size() == 2, qPrintable(p.texts().join(QLatin1Char('|'))));
    QVERIFY(p.texts().first().startsWith(QStringLiteral("保存失败，错误信息：")));
    QVERIFY(p.texts().first().size() > 10);
    QCOMPARE(p.messages.first().caption, QStringLiteral("错误提示"));
    QCOMPARE(p.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2='X001'").arg(table, key)).toInt(), 1);
}

// With automatic codes the code box is disabled and shows a preview; when
// another workstation takes that code meanwhile, the product is stored
// under the next free code instead of being refused.
void TestEditorFaults::previewedProductCodeTakenMeanwhile()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    dm.vars().AutoSpCode = true;
    const int cls = addClass(dm, QStringLiteral("五金"));
    std::unique_ptr<Tdm> other = ts.openAnother();
    ScriptedPrompter p;
    TfrmEditSp ed(dm);
    QString preview;
    bool codeBoxEnabled = true;
    DialogScope scope([&](QDialog *) {
        preview = ed.edtCode->text();
        codeBoxEnabled = ed.edtCode->isEnabled();
        ProductRecord taken;
        taken.SpCode = preview;
        taken.SpName = QStringLiteral("别处录入");
        taken.SpClass = cls;
        taken.SpState = ProductStateActive;
        InsertProduct(*other, taken, false);
        ed.edtName->setText(QStringLiteral("扳手"));
        ed.cbbCls->setText(QStringLiteral("%1)五金").arg(cls));
        QTest::mouseClick(ed.btnSave, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ed.AddRecord();
    QVERIFY(!codeBoxEnabled);
    QCOMPARE(preview, QStringLiteral("S00001"));
    QCOMPARE(p.texts(), QStringList{QStringLiteral("保存成功，可继续录入下笔记录。")});
    QCOMPARE(dm.scalar(QStringLiteral("SELECT SpName FROM ZlSpInfo WHERE SpCode='S00002'")).toString(),
             QStringLiteral("扳手"));
}

// A code typed in lower case is the same code on both engines: the
// duplicate checks see it, and it steers the next automatic code.
void TestEditorFaults::codesWhateverTheirCase()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    PartnerRecord p;
    p.CusCode = QStringLiteral("k00050");
    p.CusName = QStringLiteral("小写");
    p.CusState = PartnerStateActive;
    InsertPartner(dm, p, false);
    QVERIFY(PartnerCodeExists(dm, QStringLiteral("K00050")));
    QVERIFY(PartnerCodeExists(dm, QStringLiteral(" k00050 ")));
    QVERIFY(!PartnerCodeExists(dm, QStringLiteral("K0005")));
    QCOMPARE(dm.GetAutoCode(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("K")),
             QStringLiteral("K00051"));
    // The automatic insert takes the next number, never a case twin.
    p.CusName = QStringLiteral("自动");
    QCOMPARE(InsertPartner(dm, p, true), QStringLiteral("K00051"));

    EmployeeRecord e;
    e.EmpCode = QStringLiteral("e00007");
    e.EmpName = QStringLiteral("王五");
    e.EmpSex = QStringLiteral("男性");
    e.EmpState = EmployeeStateActive;
    e.EmpInDate = QDate(2024, 1, 2);
    InsertEmployee(dm, e, false);
    QVERIFY(EmployeeCodeExists(dm, QStringLiteral("E00007")));
    QCOMPARE(dm.GetAutoCode(QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), QStringLiteral("E")),
             QStringLiteral("E00008"));

    // In the editor the duplicate is refused before anything is stored.
    dm.vars().AutoCusCode = false;
    ScriptedPrompter pr;
    TfrmEditCustom ed(dm);
    DialogScope scope([&](QDialog *) {
        ed.edtCode->setText(QStringLiteral("K00050"));
        ed.edtName->setText(QStringLiteral("大写"));
        QTest::mouseClick(ed.btnSave, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ed.AddRecord();
    QCOMPARE(pr.texts(), QStringList{QStringLiteral("系统已存在相同的编码，重新录入。")});
    QCOMPARE(dm.scalar(QStringLiteral("SELECT count(*) FROM ZlCustom WHERE UPPER(CusCode)='K00050'")).toInt(), 1);
}

void TestEditorFaults::containmentSearches_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("found");
    struct Row { const char *name, *keyword; QStringList found; };
    const Row rows[] = {
        {"any case", "abc", {"ABC公司", "abc商行"}},
        {"underscore literal", "a_b", {"a_b"}},
        {"percent literal", "50%", {"50%折扣"}},
        {"backslash literal", "c:\\d", {"c:\\d盘"}},
        {"plain", "折扣", {"50%折扣"}},
    };
    for (const Row &r : rows) {
        for (bool network : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(network ? "postgres" : "sqlite", r.name)))
                << network << QString::fromUtf8(r.keyword) << r.found;
    }
}

// The search bar of the lists and the picker's keyword box find the same
// rows on both engines: any case, and %, _ and \ as typed.
void TestEditorFaults::containmentSearches()
{
    QFETCH(bool, network);
    QFETCH(QString, keyword);
    QFETCH(QStringList, found);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    int n = 0;
    for (const QString &name : {QStringLiteral("ABC公司"), QStringLiteral("abc商行"), QStringLiteral("a_b"),
                                QStringLiteral("axb"), QStringLiteral("50%折扣"), QStringLiteral("500元"),
                                QStringLiteral("c:\\d盘"), QStringLiteral("c:d盘")}) {
        PartnerRecord p;
        p.CusCode = QStringLiteral("K%1").arg(++n, 5, 10, QLatin1Char('0'));
        p.CusName = name;
        p.CusState = PartnerStateActive;
        InsertPartner(dm, p, false);
    }
    const auto names = [&](const QString &sql, const SqlParams &params = {}) {
        QStringList out;
        for (const auto &r : dm.rows(sql, params))
            out << r.value(QStringLiteral("cusname")).toString();
        out.sort();
        return out;
    };
    found.sort();
    const SqlCondition cond = SearchCondition(dm.dialect(), QStringLiteral("CusName"), QStringLiteral("名称"), keyword, false);
    QCOMPARE(names(QStringLiteral("SELECT CusName FROM ZlCustom") + cond.where, cond.params), found);
    const PickerQuery q = PartnerPickerKeywordQuery(dm.dialect(), keyword);
    QCOMPARE(names(q.sql, q.params), found);
}

// A partner added from the picker's quick add appears on the open partners
// page at once, without pressing 刷新.
void TestEditorFaults::quickAddShowsOnTheOpenList()
{
    TestAccountSet ts(false);
    Tdm &dm = ts.dm();
    dm.vars().AutoCusCode = true;
    ScriptedPrompter pr;
    TfrmZlCustom list(dm, nullptr);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const int before = list.dataSet()->recordCount();
    TfrmSelectCustom picker(dm);
    DialogScope scope([&](QDialog *d) {
        if (auto *ed = qobject_cast<TfrmEditCustom *>(d)) {
            ed->edtName->setText(QStringLiteral("速加商行"));
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
        }
        return int(QDialog::Rejected);
    });
    picker.QuickAdd();
    QCOMPARE(pr.last(), QStringLiteral("保存成功，可继续录入下笔记录。"));
    QCOMPARE(list.dataSet()->recordCount(), before + 1);
    QStringList names;
    for (int r = 0; r < list.dataSet()->recordCount(); ++r)
        names << list.dataSet()->text(r, QStringLiteral("CusName"));
    QVERIFY(names.contains(QStringLiteral("速加商行")));
}

QTEST_MAIN(TestEditorFaults)
#include "tst_editorfaults.moc"
