// Entering lines in the four bill editors (receipt, issue, stocktake,
// transfer) with keys and the mouse, where they share the bill framework:
// a code typed over another and left in any way fills the line from its
// product again; a code that names no product is refused and goes back; the
// keyboard alone gets through the picker to the next line; a retyped number
// is what is stored; 开单 after deleting lines gives 50 lines again; header
// texts stay within their columns on both engines. The stores refuse what a
// save must never store, on both engines.
#include "documents/billstore.h"
#include "documents/posting.h"
#include "documents/ui/tbillgrid.h"
#include "documents/ui/tfrmshthbill.h"
#include "documents/ui/tfrmsxchbill.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tbuttonedit.h"
#include "stock/stockbills.h"
#include "stock/ui/tfrmckdbbill.h"
#include "stock/ui/tfrmkcpdbill.h"
#include "stockfixture.h"

#include "guidriver.h"
#include "billdriver.h"
#include "pickerdriver.h"
#include "screenfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

enum Kind { Receipt, Issue, Stocktake, Transfer };

const char *kindName(Kind k)
{
    static const char *names[] = {"receipt", "issue", "stocktake", "transfer"};
    return names[k];
}

BillKind billKind(Kind k)
{
    static const BillKind kinds[] = {BillReceipt, BillIssue, BillStocktake, BillTransfer};
    return kinds[k];
}

// Warehouses 1 主仓库 (the default) and 2 副仓库; products S00001–S00004
// (pinyin codes LSD, BS, QZ, QZTZ; barcodes 6901–6904), each with 5 in the
// main warehouse at cost 2; partner K00001; employee 张三 (the default).
void seed(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库')"));
    dm.exec(QStringLiteral("INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库')"));
    const char *products[][7] = {
        {"S00001", "螺丝刀", "小号", "把", "6901", "6", "LSD"},
        {"S00002", "扳手", "10mm", "把", "6902", "10", "BS"},
        {"S00003", "钳子", "尖嘴", "把", "6903", "4", "QZ"},
        {"S00004", "钳子套装", "三件", "套", "6904", "12", "QZTZ"},
    };
    for (const auto &p : products) {
        const QString code = QString::fromUtf8(p[0]);
        dm.exec(QStringLiteral(
                    "INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPrice, SpOutPrice, SpState, SpNote, "
                    "IMCode, SpClass) VALUES (:c, :n, :k, :d, :s, :p, 9, '启用', :note, :im, 0)"),
                {{QStringLiteral(":c"), code},
                 {QStringLiteral(":n"), QString::fromUtf8(p[1])},
                 {QStringLiteral(":k"), QString::fromUtf8(p[2])},
                 {QStringLiteral(":d"), QString::fromUtf8(p[3])},
                 {QStringLiteral(":s"), QString::fromUtf8(p[4])},
                 {QStringLiteral(":p"), d.moneyValue(Money::fromString(QString::fromUtf8(p[5])))},
                 {QStringLiteral(":note"), QStringLiteral("备注") + code.right(1)},
                 {QStringLiteral(":im"), QString::fromUtf8(p[6])}});
        stockfx::addStock(dm, 1, code, stockfx::M("5"), stockfx::M("2"), QString::fromUtf8(p[1]));
    }
    dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusState) VALUES ('K00001', '华联商厦', '启用')"));
    dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState) VALUES ('E00001', '张三', '在职')"));
    dm.vars().DefaultCK = QStringLiteral("主仓库");
    dm.vars().DefaultEmp = QStringLiteral("张三");
}

QString cells(TBillGrid *g, int row)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << g->cell(row, c);
    return out.join(QLatin1Char('|'));
}

using Driver = BillDriver<TfrmBaseBillInput>;

struct Shop : ScreenFixture {
    explicit Shop(bool network) : ScreenFixture(network)
    {
        if (ts.ok())
            seed(dm());
    }
    Driver drv;

    // Runs a new bill (or, with code, the stored draft) of the kind in its
    // editor; the script gets the editor with its header filled.
    void run(Kind kind, const std::function<void(TfrmBaseBillInput *)> &script, const QString &code = QString())
    {
        bool ran = false;
        drv.script = [&](TfrmBaseBillInput *ed) {
            ran = true;
            if (auto *s = qobject_cast<TfrmSxchBillBase *>(ed)) {
                s->edtCustomName->setText(QStringLiteral("K00001)华联商厦"));
                s->cbbType->setText(kind == Receipt ? QStringLiteral("采购入库") : QStringLiteral("销售出库"));
            }
            if (auto *t = qobject_cast<TfrmCKDBBill *>(ed); t && code.isEmpty())
                chooseItem(t->cbbInCK, QStringLiteral("2)副仓库"));
            script(ed);
        };
        DialogScope scope([this](QDialog *d) { return drv(d); });
        auto open = [&code](auto &ed) {
            if (code.isEmpty())
                ed.AddRecord();
            else
                ed.EditRecord(code);
        };
        switch (kind) {
        case Receipt: {
            TfrmSHTHBill ed(dm());
            open(ed);
            break;
        }
        case Issue: {
            TfrmSXCHBill ed(dm());
            open(ed);
            break;
        }
        case Stocktake: {
            TfrmKCPDBill ed(dm());
            open(ed);
            break;
        }
        case Transfer: {
            TfrmCKDBBill ed(dm());
            open(ed);
            break;
        }
        }
        drv.script = nullptr;
        QVERIFY2(ran, "the editor did not open");
    }

    // A stored draft of the kind with one line of S00001: quantity (or the
    // counted quantity of a stocktake) qty, price 6.
    QString storeDraft(Kind kind, const QString &qty)
    {
        BillHeader h;
        h.kind = billKind(kind);
        h.date = QDate::currentDate();
        h.man = QStringLiteral("张三");
        h.inOutType = kind == Receipt ? QStringLiteral("采购入库") : QStringLiteral("销售出库");
        h.unitCode = QStringLiteral("K00001");
        h.theUnit = QStringLiteral("华联商厦");
        h.ckId = 1;
        h.outCk = 1;
        h.inCk = 2;
        BillLine l;
        l.sh = 1;
        l.code = QStringLiteral("S00001");
        l.name = QStringLiteral("螺丝刀");
        if (kind == Stocktake) {
            l.countedQty = Money::fromString(qty);
            l.systemQty = Money::fromInt(5);
            l.qty = l.countedQty - l.systemQty;
            return BillStore(dm(), BillStocktake).insertBill(h, {l});
        }
        l.qty = Money::fromString(qty);
        l.price = Money::fromInt(6);
        l.amount = l.qty * l.price;
        if (kind == Transfer)
            return BillStore(dm(), BillTransfer).insertBill(h, {l});
        return BillStore(dm(), h.kind).insertBill(h, {l});
    }
};

void addKindRows()
{
    QTest::addColumn<int>("kind");
    for (Kind k : {Receipt, Issue, Stocktake, Transfer})
        QTest::newRow(kindName(k)) << int(k);
}

void addEngineKindRows()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("kind");
    for (bool network : {false, true})
        for (Kind k : {Receipt, Issue, Stocktake, Transfer})
            QTest::addRow("%s/%s", network ? "network" : "local", kindName(k)) << network << int(k);
}

// Keys delivered to a window as the window system delivers them (to its
// focus widget, whatever that is).
void typeKeys(QWindow *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::keyClick(w, ch.toLatin1());
}

QPoint cellCenter(TBillGrid *g, int row, int col)
{
    return g->visualRect(g->model()->index(row, col)).center();
}

// Opens a cell for typing with the mouse: a click makes it current, a
// second click on it opens it.
QLineEdit *openCell(TBillGrid *g, int row, int col)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, row, col));
    if (!g->indexWidget(g->model()->index(row, col)))
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, row, col));
    return qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(row, col)));
}

// Line 1 from the picker through the "..." button.
void pickOnto(TfrmBaseBillInput *ed, Driver &drv, int row, const QString &code)
{
    ed->strGrid->setCurrentCell(row, 1);
    drv.answers << code;
    ed->btnSelectSP->click();
}

// What a line of S00003 (钳子) shows once filled, by kind.
QString s3Line(Kind kind)
{
    switch (kind) {
    case Receipt:
    case Transfer: return QStringLiteral("1|S00003|钳子|尖嘴|把|1|4|4.00|备注3"); // purchase price
    case Issue: return QStringLiteral("1|S00003|钳子|尖嘴|把|1|2|2.00|备注3");    // cost in the warehouse
    case Stocktake: return QStringLiteral("1|S00003|钳子|尖嘴|把||5||备注3");     // on record
    }
    return QString();
}

// The line table and the header column of the remark, by kind.
QString lineTable(Kind kind)
{
    return kind == Stocktake  ? QStringLiteral("KCPD_2")
           : kind == Transfer ? QStringLiteral("CKDB_2")
                              : QStringLiteral("SXCH_2");
}

} // namespace

class TstBillLineEntry : public QObject {
    Q_OBJECT
private slots:
    // A code typed over the code of a filled line and left with a click
    // elsewhere, with Tab, or pasted and left: the line is the new product's.
    void typedOverCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (Kind k : {Receipt, Issue, Stocktake, Transfer})
            for (const char *how : {"click", "tab", "paste"})
                QTest::addRow("%s/%s", kindName(k), how) << int(k) << QString::fromLatin1(how);
    }
    void typedOverCode()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        Shop f(false);
        QVERIFY(f.ts.ok());
        f.run(Kind(kind), [&](TfrmBaseBillInput *ed) {
            TBillGrid *g = ed->strGrid;
            pickOnto(ed, f.drv, 1, QStringLiteral("S00002"));
            QCOMPARE(g->cell(1, 2), QStringLiteral("扳手"));
            QLineEdit *e = openCell(g, 1, 1);
            QVERIFY(e);
            e->selectAll();
            if (how == QLatin1String("paste")) {
                QApplication::clipboard()->setText(QStringLiteral("S00003"));
                e->paste();
            } else {
                QTest::keyClicks(e, QStringLiteral("S00003"));
            }
            if (how == QLatin1String("tab"))
                QTest::keyClick(e, Qt::Key_Tab);
            else
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 4, 8));
            QCOMPARE(cells(g, 1), s3Line(Kind(kind)));
            QCOMPARE(f.drv.pickers, 1); // an exact code needs no picker
            QVERIFY(f.pr.messages.isEmpty());
        });
    }

    // A code that names no product, left with a click or entered with
    // Enter: refused with a message, the cell holds what it held.
    void unknownCode_data() { addKindRows(); }
    void unknownCode()
    {
        QFETCH(int, kind);
        Shop f(false);
        QVERIFY(f.ts.ok());
        f.run(Kind(kind), [&](TfrmBaseBillInput *ed) {
            TBillGrid *g = ed->strGrid;
            pickOnto(ed, f.drv, 1, QStringLiteral("S00002"));
            QLineEdit *e = openCell(g, 1, 1);
            QVERIFY(e);
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("xq"));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 4, 8));
            QCOMPARE(f.pr.texts(), QStringList{TfrmBaseBillInput::NoSuchProductText(QStringLiteral("xq"))});
            QCOMPARE(g->cell(1, 1) + g->cell(1, 2), QStringLiteral("S00002扳手"));
            f.pr.clear();
            typeCell(g, 2, 1, QStringLiteral("xq"), true);
            QCOMPARE(f.pr.texts(), QStringList{TfrmBaseBillInput::NoSuchProductText(QStringLiteral("xq"))});
            QVERIFY(g->cell(2, 1).isEmpty());
            QCOMPARE(f.drv.pickers, 1);
        });
    }

    // Keys only, delivered as the window system delivers them: part of a
    // pinyin code, Enter, Enter in the picker, the quantity, Enter three
    // times; the next line's code cell then takes typing and Enter.
    void keyboardRoadThroughThePicker_data() { addKindRows(); }
    void keyboardRoadThroughThePicker()
    {
        QFETCH(int, kind);
        Shop f(false);
        QVERIFY(f.ts.ok());
        f.run(Kind(kind), [&](TfrmBaseBillInput *ed) {
            TBillGrid *g = ed->strGrid;
            QWindow *w = ed->windowHandle();
            QVERIFY(w);
            g->setFocus();
            g->setCurrentCell(1, 1);
            QCoreApplication::processEvents(); // what choosing the target warehouse left behind
            f.drv.answers << QStringLiteral("<Enter>");
            typeKeys(w, QStringLiteral("bs"));
            QTest::keyClick(w, Qt::Key_Return);
            QCOMPARE(f.drv.pickers, 1);
            QCOMPARE(g->cell(1, 1) + g->cell(1, 2), QStringLiteral("S00002扳手"));
            QCOMPARE(g->currentColumn(), 5);
            typeKeys(w, QStringLiteral("4"));
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(w, Qt::Key_Return);
            QCOMPARE(g->cell(1, 5), QStringLiteral("4"));
            QCOMPARE(g->currentRow(), 2);
            QCOMPARE(g->currentColumn(), 1);
            typeKeys(w, QStringLiteral("lsd"));
            QCOMPARE(g->cell(2, 1), QStringLiteral("lsd"));
            f.drv.answers << QStringLiteral("<Enter>");
            QTest::keyClick(w, Qt::Key_Return);
            QCOMPARE(f.drv.pickers, 2);
            QCOMPARE(g->cell(2, 1) + g->cell(2, 2), QStringLiteral("S00001螺丝刀"));
            QVERIFY(f.pr.messages.isEmpty());
        });
    }

    // A stored 2.5 is shown as "3" with the mask "0."; typing "3" there
    // stores 3.
    void retypingTheShownValue_data() { addKindRows(); }
    void retypingTheShownValue()
    {
        QFETCH(int, kind);
        Shop f(false);
        QVERIFY(f.ts.ok());
        f.dm().vars().CountSet = QStringLiteral("0.");
        const QString code = f.storeDraft(Kind(kind), QStringLiteral("2.5"));
        f.run(
            Kind(kind),
            [&](TfrmBaseBillInput *ed) {
                TBillGrid *g = ed->strGrid;
                QCOMPARE(g->cell(1, 5), QStringLiteral("3"));
                QLineEdit *e = openCell(g, 1, 5);
                QVERIFY(e);
                e->selectAll();
                QTest::keyClicks(e, QStringLiteral("3"));
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 4, 8));
                f.pr.answers << false; // stays a draft
                ed->btnSave->click();
                QCOMPARE(f.pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
            },
            code);
        const QString qtyColumn = Kind(kind) == Stocktake ? QStringLiteral("SpPDQty") : QStringLiteral("SpQty");
        const QVariant stored =
            f.dm().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode=:c").arg(qtyColumn, lineTable(Kind(kind))),
                          {{QStringLiteral(":c"), code}});
        QCOMPARE(Money::fromVariant(stored).toPlainString(), QStringLiteral("3"));
    }

    // Lines deleted with 删除选中行, the bill saved, 开单: the next bill has
    // its 50 lines again.
    void fiftyLinesAfterDeletingThenNewBill_data() { addKindRows(); }
    void fiftyLinesAfterDeletingThenNewBill()
    {
        QFETCH(int, kind);
        Shop f(false);
        QVERIFY(f.ts.ok());
        f.run(Kind(kind), [&](TfrmBaseBillInput *ed) {
            TBillGrid *g = ed->strGrid;
            pickOnto(ed, f.drv, 1, QStringLiteral("S00001"));
            pickOnto(ed, f.drv, 2, QStringLiteral("S00002"));
            if (Kind(kind) == Stocktake)
                typeCell(g, 1, 5, QStringLiteral("4"));
            g->setCurrentCell(2, 1);
            f.pr.answers << true;
            ed->mmDel->trigger();
            QCOMPARE(g->rowCount(), 50);
            f.pr.answers << false;
            ed->btnSave->click();
            QCOMPARE(f.pr.last(), QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"));
            ed->btnAdd->click();
            QCOMPARE(g->rowCount(), 51);
            QCOMPARE(g->cell(50, 0), QStringLiteral("50"));
            QVERIFY(g->isCellEditable(50, 1));
            QVERIFY(g->cell(1, 1).isEmpty());
        });
    }

    // 300 characters typed into the remark: the box takes what its column
    // holds, and the bill is stored with that on both engines.
    void longRemark_data() { addEngineKindRows(); }
    void longRemark()
    {
        QFETCH(bool, network);
        QFETCH(int, kind);
        Shop f(network);
        TESTDB_REQUIRE(f.ts);
        QString code;
        f.run(Kind(kind), [&](TfrmBaseBillInput *ed) {
            pickOnto(ed, f.drv, 1, QStringLiteral("S00001"));
            if (Kind(kind) == Stocktake)
                typeCell(ed->strGrid, 1, 5, QStringLiteral("4"));
            typeInto(ed->edtRemark, QString(300, QChar(0x957f))); // 长
            QCOMPARE(ed->edtRemark->text().size(), 255);
            f.pr.answers << false;
            ed->btnSave->click();
            QCOMPARE(f.pr.texts(),
                     QStringList{QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？")});
            code = ed->storedBillCode();
        });
        const QString column = Kind(kind) == Stocktake  ? QStringLiteral("PDRemark")
                               : Kind(kind) == Transfer ? QStringLiteral("DBNote")
                                                        : QStringLiteral("SxNote");
        QString table = lineTable(Kind(kind));
        table.chop(2);
        QCOMPARE(f.dm()
                     .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode=:c").arg(column, table),
                             {{QStringLiteral(":c"), code}})
                     .toString(),
                 QString(255, QChar(0x957f)));
    }

    // What a save must never store, refused by the stores of every kind with
    // the field or line named: a text longer than its column, a line whose
    // code is no product, a warehouse that is no warehouse. Nothing is stored.
    void storesRefuse_data() { addEngineKindRows(); }
    void storesRefuse()
    {
        QFETCH(bool, network);
        QFETCH(int, kind);
        Shop f(network);
        TESTDB_REQUIRE(f.ts);
        Tdm &dm = f.dm();
        auto store = [&](BillHeader h, const QList<BillLine> &lines) -> QString {
            h.kind = billKind(Kind(kind));
            h.date = QDate::currentDate();
            try {
                if (Kind(kind) == Stocktake || Kind(kind) == Transfer)
                    BillStore(dm, billKind(Kind(kind))).insertBill(h, lines);
                else
                    BillStore(dm, h.kind).insertBill(h, lines);
            } catch (const DbError &e) {
                return e.message();
            }
            return QStringLiteral("stored");
        };
        BillHeader h;
        h.ckId = 1;
        h.outCk = 1;
        h.inCk = 2;
        BillLine good;
        good.sh = 1;
        good.code = QStringLiteral("S00001");
        good.qty = Money::fromInt(1);
        BillLine stray = good;
        stray.sh = 2;
        stray.code = QStringLiteral("x");

        BillHeader longNote = h;
        (Kind(kind) == Stocktake ? longNote.remark : longNote.note) = QString(300, QLatin1Char('a'));
        QCOMPARE(store(longNote, {good}), QStringLiteral("“摘要说明”最多只能输入255个字符（现有300个），请修改。"));
        BillLine longLineNote = good;
        longLineNote.note = QString(256, QLatin1Char('b'));
        QCOMPARE(store(h, {longLineNote}), QStringLiteral("第1行“备注”最多只能输入255个字符（现有256个），请修改。"));
        QCOMPARE(store(h, {good, stray}), NotAProductText(QStringLiteral("2"), QStringLiteral("x")));
        BillHeader noWarehouse = h;
        noWarehouse.ckId = 9;
        noWarehouse.inCk = 9;
        QCOMPARE(store(noWarehouse, {good}),
                 NotAWarehouseText(WarehouseFieldName(billKind(Kind(kind))), QStringLiteral("9")));
        const QString table = Kind(kind) == Stocktake  ? QStringLiteral("KCPD")
                              : Kind(kind) == Transfer ? QStringLiteral("CKDB")
                                                       : QStringLiteral("SXCH");
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(store(h, {good}), QStringLiteral("stored"));
    }

    // A bill stored by other means (SQL) with a line whose product is not in
    // the master data still approves by the posting arithmetic.
    void billsStoredByOtherMeansStillApprove_data() { testdb::addEngines(); }
    void billsStoredByOtherMeansStillApprove()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        seed(dm);
        stockfx::addBill(dm, stockfx::Receipt, QStringLiteral("RK.20260301-00001"), QDate(2026, 3, 1), 1, false,
                         {{QStringLiteral("OLD1"), stockfx::M("3"), stockfx::M("2")}});
        QVERIFY(Posting(dm).ConfirRecord(BillReceipt, QStringLiteral("RK.20260301-00001")).ok());
        QCOMPARE(Money::fromVariant(dm.scalar(QStringLiteral("SELECT SpCount FROM StockInfo WHERE SpCode='OLD1'"))),
                 Money::fromInt(3));
    }
};

QTEST_MAIN(TstBillLineEntry)
#include "tst_billlineentry.moc"
