// Posting of stocktake and transfer bills on both engines and both roads
// (list and editor): the arithmetic, refusals, rollback on failure,
// transfers in both directions from several workstations at once, and
// kucunctl approve / unapprove with PD. and DB. numbers.
#include <QtTest>

#include "documents/posting.h"
#include "foundation/tdm.h"
#include "scriptedprompter.h"
#include "kucunctlrun.h"
#include "postingrace.h"
#include "testdb.h"

#include <atomic>
#include <map>
#include <random>
#include <thread>

// Stock rows are written "W:P=count@cost" (warehouse W, product P); lines of
// a stocktake "P counted system diff", of a transfer "P qty price amount".

namespace {

const int Counted = 3; // warehouse of the stocktakes
const int Source = 1;
const int Target = 2;

void putStock(Tdm &dm, int stockId, const QString &code, Money count, Money cost)
{
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) "
                           "VALUES (:iID, :sCode, '旧名', '旧规格', '旧单位', :c, :m, 7)"),
            {{QStringLiteral(":iID"), stockId},
             {QStringLiteral(":sCode"), code},
             {QStringLiteral(":c"), dm.dialect().moneyValue(count)},
             {QStringLiteral(":m"), dm.dialect().moneyValue(cost)}});
}

// "1:A=10@5;2:A=-10@3"
void putStocks(Tdm &dm, const QString &text)
{
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int id = part.section(QLatin1Char(':'), 0, 0).toInt();
        const QString rest = part.section(QLatin1Char(':'), 1);
        const QString code = rest.section(QLatin1Char('='), 0, 0);
        const QString v = rest.section(QLatin1Char('='), 1);
        putStock(dm, id, code, Money::fromString(v.section(QLatin1Char('@'), 0, 0)),
                 Money::fromString(v.section(QLatin1Char('@'), 1)));
    }
}

QString stockText(Tdm &dm)
{
    QStringList parts;
    for (const QVariantMap &r : dm.rows(QStringLiteral("SELECT * FROM StockInfo ORDER BY StockID, SpCode")))
        parts << QStringLiteral("%1:%2=%3@%4")
                     .arg(r.value(QStringLiteral("stockid")).toInt())
                     .arg(r.value(QStringLiteral("spcode")).toString(),
                          Money::fromVariant(r.value(QStringLiteral("spcount"))).toPlainString(),
                          Money::fromVariant(r.value(QStringLiteral("spmoney"))).toPlainString());
    return parts.join(QLatin1Char(';'));
}

QString lineName(const QString &code, int sh)
{
    return QStringLiteral("%1号品%2").arg(code).arg(sh);
}

// Lines go in last line first, so that only ORDER BY SH gives the bill order.
void putStocktake(Tdm &dm, const QString &billCode, bool approved, const QString &lines, int ck = Counted)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, IsSH, SHMan) VALUES (:sCode, :dDate, :iCK, "
                           "'张三', :bSH, '先前的人')"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":dDate"), d.dateValue(QDate(2026, 3, 1))},
             {QStringLiteral(":iCK"), ck},
             {QStringLiteral(":bSH"), d.boolValue(approved)}});
    const QStringList parts = lines.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        const QStringList f = parts[i].split(QLatin1Char(' '));
        dm.exec(
            QStringLiteral("INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) "
                           "VALUES (:sCode, :iSH, :sSp, :sName, '规格', '个', :a, :b, :c)"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":iSH"), i + 1},
             {QStringLiteral(":sSp"), f.value(0)},
             {QStringLiteral(":sName"), lineName(f.value(0), i + 1)},
             {QStringLiteral(":a"), d.moneyValue(Money::fromString(f.value(1)))},
             {QStringLiteral(":b"), d.moneyValue(Money::fromString(f.value(2)))},
             {QStringLiteral(":c"), d.moneyValue(Money::fromString(f.value(3)))}});
    }
}

void putTransfer(Tdm &dm, const QString &billCode, bool approved, const QString &lines, int out = Source,
                 int in = Target)
{
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, IsSH, SHMan) "
                           "VALUES (:sCode, :dDate, :iOut, :iIn, '出', '入', '张三', :bSH, '先前的人')"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":dDate"), d.dateValue(QDate(2026, 3, 1))},
             {QStringLiteral(":iOut"), out},
             {QStringLiteral(":iIn"), in},
             {QStringLiteral(":bSH"), d.boolValue(approved)}});
    const QStringList parts = lines.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        const QStringList f = parts[i].split(QLatin1Char(' '));
        dm.exec(QStringLiteral("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) "
                               "VALUES (:sCode, :iSH, :sSp, :sName, '规格', '个', :a, :b, :c)"),
                {{QStringLiteral(":sCode"), billCode},
                 {QStringLiteral(":iSH"), i + 1},
                 {QStringLiteral(":sSp"), f.value(0)},
                 {QStringLiteral(":sName"), lineName(f.value(0), i + 1)},
                 {QStringLiteral(":a"), d.moneyValue(Money::fromString(f.value(1)))},
                 {QStringLiteral(":b"), d.moneyValue(Money::fromString(f.value(2)))},
                 {QStringLiteral(":c"), d.moneyValue(Money::fromString(f.value(3)))}});
    }
}

struct Header {
    bool isSH = false;
    QString shMan;
};

Header header(Tdm &dm, const QString &table, const QString &billCode)
{
    const auto r = dm.rows(QStringLiteral("SELECT IsSH, SHMan FROM %1 WHERE BillCode=:sCode").arg(table),
                           {{QStringLiteral(":sCode"), billCode}});
    if (r.isEmpty())
        return {};
    return {r.first().value(QStringLiteral("issh")).toBool(), r.first().value(QStringLiteral("shman")).toString()};
}

QString engineName(bool network)
{
    return network ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

} // namespace

class TstStockPosting : public QObject {
    Q_OBJECT
private slots:
    void stocktake_data();
    void stocktake();
    void transfer_data();
    void transfer();
    void descriptiveFieldsAndCosQty_data() { testdb::addEngines(); }
    void descriptiveFieldsAndCosQty();
    void refusals_data();
    void refusals();
    void failureRollsBack_data() { testdb::addEngines(); }
    void failureRollsBack();
    void transfersBothWays_data() { testdb::addEngines(); }
    void transfersBothWays();
    void kucunctl_data() { testdb::addEngines(); }
    void kucunctl();
};

void TstStockPosting::stocktake_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("approved");   // stock after approving
    QTest::addColumn<QString>("unapproved"); // stock after unapproving again (list road)
    struct Case {
        const char *name, *stock, *lines, *approved, *unapproved;
    };
    const Case cases[] = {
        // Counted 8 against 10 on record; stock has meanwhile become 12: the
        // difference is added, not the count assigned.
        {"loss after later receipt", "3:A=12@5", "A 8 10 -2", "3:A=10@5", "3:A=12@5"},
        // The stored (rounded) difference is what is posted, exactly.
        {"stored difference exact", "3:A=0@2", "A 1.256 0 1.26", "3:A=1.26@2", "3:A=0@2"},
        {"fraction to four decimals", "3:A=1@2", "A 1.3333 0 0.3333", "3:A=1.3333@2", "3:A=1@2"},
        // No stock row any more: one is created with the difference and no cost.
        {"missing row created", "", "B 5 0 5", "3:B=5@0", "3:B=0@0"},
        // Two lines of one product post both differences; other warehouses untouched.
        {"two lines one product", "3:A=10@5;1:A=10@9", "A 8 10 -2;A 3 0 3", "1:A=10@9;3:A=11@5", "1:A=10@9;3:A=10@5"},
        {"no lines", "3:A=1@1", "", "3:A=1@1", "3:A=1@1"},
    };
    for (bool network : {false, true})
        for (bool editor : {false, true})
            for (const Case &c : cases)
                QTest::addRow("%s/%s/%s", qPrintable(engineName(network)), editor ? "editor" : "list", c.name)
                    << network << editor << QString::fromUtf8(c.stock) << QString::fromUtf8(c.lines)
                    << QString::fromUtf8(c.approved) << QString::fromUtf8(c.unapproved);
}

void TstStockPosting::stocktake()
{
    QFETCH(bool, network);
    QFETCH(bool, editor);
    QFETCH(QString, stock);
    QFETCH(QString, lines);
    QFETCH(QString, approved);
    QFETCH(QString, unapproved);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    dm.vars().CurUserName = QStringLiteral(" 李四 ");
    putStocks(dm, stock);
    putStocktake(dm, QStringLiteral("PD.1"), false, lines);

    Posting posting(dm);
    Outcome o = editor ? posting.ApproveBill(QStringLiteral("PD.1"), true, BillStocktake)
                       : posting.ConfirRecord(BillStocktake, QStringLiteral("PD.1"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    if (editor) {
        QCOMPARE(o.kind, Outcome::Kind::Ok);
    } else {
        QCOMPARE(o.text(), QStringLiteral("单据审核成功。"));
        QCOMPARE(o.caption, QStringLiteral("友情提示"));
    }
    QCOMPARE(stockText(dm), approved);
    QCOMPARE(header(dm, QStringLiteral("KCPD"), QStringLiteral("PD.1")).isSH, true);
    QCOMPARE(header(dm, QStringLiteral("KCPD"), QStringLiteral("PD.1")).shMan, QStringLiteral("李四"));

    o = posting.CancelRecord(BillStocktake, QStringLiteral("PD.1"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    QCOMPARE(o.text(), QStringLiteral("单据去审成功。"));
    QCOMPARE(stockText(dm), unapproved);
    QCOMPARE(header(dm, QStringLiteral("KCPD"), QStringLiteral("PD.1")).isSH, false);
}

void TstStockPosting::transfer_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("approved");
    QTest::addColumn<QString>("unapproved");
    struct Case {
        const char *name, *stock, *lines, *approved, *unapproved;
    };
    const Case cases[] = {
        // Target 10 at 5 receives 10 at 7 (amount 70): 20 at 6; the source
        // drops by 10 with its cost unchanged; unapproval restores both.
        {"moving average", "1:A=30@9;2:A=10@5", "A 10 7 70", "1:A=20@9;2:A=20@6", "1:A=30@9;2:A=10@5"},
        // No target row: created with the line's unit price as cost (not
        // amount ÷ quantity). No source row: created with -q and no cost.
        {"missing rows", "", "A 3 2.5 7.6", "1:A=-3@0;2:A=3@2.5", "1:A=0@0;2:A=0@2.5"},
        // Target at -10 receiving 10: count 0, cost unchanged. Unapproving
        // from count 0 takes the line's unit price as the cost.
        {"target to zero", "1:A=10@1;2:A=-10@4", "A 10 7 70", "1:A=0@1;2:A=0@4", "1:A=10@1;2:A=-10@7"},
        // (1 × 3 + 0.0001) ÷ 2 = 1.50005: the half goes to the even digit.
        {"quotient half to even down", "1:A=5@1;2:A=3@1", "A -1 0.0001 0.0001", "1:A=6@1;2:A=2@1.5", "1:A=5@1;2:A=3@1"},
        // (1.0001 × 1 + 1.0002) ÷ 2 = 1.00015 rounds up to the even 1.0002.
        {"quotient half to even up", "1:A=5@1;2:A=1@1.0001", "A 1 1.0002 1.0002", "1:A=4@1;2:A=2@1.0002",
         "1:A=5@1;2:A=1@1.0002"},
        // Two lines of one product: the second averages against the first.
        {"two lines one product", "1:A=0@0;2:A=10@5", "A 10 7 70;A 20 8 160", "1:A=-30@0;2:A=40@7", "1:A=0@0;2:A=10@5"},
        // Several products: each pair of rows on its own.
        {"two products", "1:A=5@1;1:B=5@1;2:B=1@3", "B 1 5 5;A 2 4 8", "1:A=3@1;1:B=4@1;2:A=2@4;2:B=2@4",
         "1:A=5@1;1:B=5@1;2:A=0@4;2:B=1@3"},
    };
    for (bool network : {false, true})
        for (bool editor : {false, true})
            for (const Case &c : cases)
                QTest::addRow("%s/%s/%s", qPrintable(engineName(network)), editor ? "editor" : "list", c.name)
                    << network << editor << QString::fromUtf8(c.stock) << QString::fromUtf8(c.lines)
                    << QString::fromUtf8(c.approved) << QString::fromUtf8(c.unapproved);
}

void TstStockPosting::transfer()
{
    QFETCH(bool, network);
    QFETCH(bool, editor);
    QFETCH(QString, stock);
    QFETCH(QString, lines);
    QFETCH(QString, approved);
    QFETCH(QString, unapproved);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    putStocks(dm, stock);
    putTransfer(dm, QStringLiteral("DB.1"), false, lines);

    Posting posting(dm);
    Outcome o = editor ? posting.ApproveBill(QStringLiteral("DB.1"), false, BillTransfer)
                       : posting.ConfirRecord(BillTransfer, QStringLiteral("DB.1"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    if (!editor)
        QCOMPARE(o.text(), QStringLiteral("单据审核成功。"));
    QCOMPARE(stockText(dm), approved);
    QCOMPARE(header(dm, QStringLiteral("CKDB"), QStringLiteral("DB.1")).isSH, true);

    o = posting.CancelRecord(BillTransfer, QStringLiteral("DB.1"));
    QVERIFY2(o.ok(), qPrintable(o.text()));
    QCOMPARE(o.text(), QStringLiteral("单据去核成功。"));
    QCOMPARE(stockText(dm), unapproved);
}

// Both kinds rewrite name, specification and unit from the line and leave
// SpCosQty alone; a stocktake leaves the cost alone even where it creates a
// row, a transfer's source keeps its cost.
void TstStockPosting::descriptiveFieldsAndCosQty()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    putStocks(dm, QStringLiteral("3:A=1@4;1:B=9@2;2:B=1@3"));
    putStocktake(dm, QStringLiteral("PD.1"), false, QStringLiteral("A 2 1 1"));
    putTransfer(dm, QStringLiteral("DB.1"), false, QStringLiteral("B 1 1 1"));
    Posting posting(dm);
    QVERIFY(posting.ConfirRecord(BillStocktake, QStringLiteral("PD.1")).ok());
    QVERIFY(posting.ApproveBill(QStringLiteral("DB.1"), false, BillTransfer).ok());
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM StockInfo ORDER BY StockID, SpCode"));
    QCOMPARE(rows.size(), 3);
    for (const QVariantMap &r : rows) {
        const QString code = r.value(QStringLiteral("spcode")).toString();
        QCOMPARE(r.value(QStringLiteral("spname")).toString(), lineName(code, 1));
        QCOMPARE(r.value(QStringLiteral("spkg")).toString(), QStringLiteral("规格"));
        QCOMPARE(r.value(QStringLiteral("spdw")).toString(), QStringLiteral("个"));
        QCOMPARE(Money::fromVariant(r.value(QStringLiteral("spcosqty"))).toPlainString(), QStringLiteral("7"));
    }
    QCOMPARE(stockText(dm), QStringLiteral("1:B=8@2;2:B=2@2;3:A=2@4"));
}

void TstStockPosting::refusals_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const QString tip = QStringLiteral("友情提示"), warn = QStringLiteral("系统警告");
    struct Case {
        const char *name, *op;
        int kind;
        const char *text;
        bool warning;
    };
    const Case cases[] = {
        {"stocktake list, no bill", "approve PD.9", BillStocktake, "当前没有商品库存盘点单据。", false},
        {"stocktake list, no current row", "approve ", BillStocktake, "当前没有商品库存盘点单据。", false},
        {"stocktake approve approved", "approve PD.A", BillStocktake, "单据已经处于审核状态，不需再执行此操作。", true},
        {"stocktake unapprove draft", "unapprove PD.D", BillStocktake, "单据已经处于未审核状态，不需执行此操作。",
         true},
        {"stocktake editor, not saved", "editor-add PD.9", BillStocktake, "本单据尚未保存，不能执行审核操作。", true},
        {"stocktake editor, nothing stored", "editor-add ", BillStocktake, "本单据尚未保存，不能执行审核操作。", true},
        {"stocktake editor, approved meanwhile", "editor PD.A", BillStocktake,
         "单据已经处于审核状态，不需再执行此操作。", true},
        {"transfer list, no bill", "unapprove DB.9", BillTransfer, "当前没有仓库调拨单据。", false},
        {"transfer approve approved", "approve DB.A", BillTransfer, "单据已经处于审核状态，不需再执行此操作。", true},
        {"transfer unapprove draft", "unapprove DB.D", BillTransfer, "单据已经处于去核状态，不需再执行此操作。", true},
        {"transfer editor, not saved", "editor-add DB.9", BillTransfer, "单据尚未保存，不能执行审核操作。", true},
        {"transfer list, same warehouses", "approve DB.S", BillTransfer,
         "调出与调入仓库相同，不能执行操作，请重新选择。", true},
        {"transfer editor, same warehouses", "editor DB.S", BillTransfer,
         "调出与调入仓库相同，不能执行操作，请重新选择。", true},
    };
    for (bool network : {false, true})
        for (const Case &c : cases)
            QTest::addRow("%s/%s", qPrintable(engineName(network)), c.name)
                << network << QString::fromUtf8(c.op) << c.kind << QString::fromUtf8(c.text)
                << (c.warning ? warn : tip);
}

// Refusals change nothing: no stock row, no header flag, no approver.
void TstStockPosting::refusals()
{
    QFETCH(bool, network);
    QFETCH(QString, op);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    putStocks(dm, QStringLiteral("1:A=5@2;2:A=1@1;3:A=4@4"));
    putStocktake(dm, QStringLiteral("PD.A"), true, QStringLiteral("A 1 0 1"));
    putStocktake(dm, QStringLiteral("PD.D"), false, QStringLiteral("A 1 0 1"));
    putTransfer(dm, QStringLiteral("DB.A"), true, QStringLiteral("A 1 1 1"));
    putTransfer(dm, QStringLiteral("DB.D"), false, QStringLiteral("A 1 1 1"));
    putTransfer(dm, QStringLiteral("DB.S"), false, QStringLiteral("A 1 1 1"), 1, 1);
    const QString before = stockText(dm);

    const QString verb = op.section(QLatin1Char(' '), 0, 0);
    const QString code = op.section(QLatin1Char(' '), 1);
    Posting posting(dm);
    const BillKind k = BillKind(kind);
    Outcome o;
    if (verb == QLatin1String("approve"))
        o = posting.ConfirRecord(k, code);
    else if (verb == QLatin1String("unapprove"))
        o = posting.CancelRecord(k, code);
    else
        o = posting.ApproveBill(code, verb == QLatin1String("editor-add"), k);
    QVERIFY(!o.ok());
    QCOMPARE(o.text(), text);
    QCOMPARE(o.caption, caption);
    QCOMPARE(stockText(dm), before);
    for (const QString &b : {QStringLiteral("PD.A"), QStringLiteral("PD.D")})
        QCOMPARE(header(dm, QStringLiteral("KCPD"), b).shMan, QStringLiteral("先前的人"));
    for (const QString &b : {QStringLiteral("DB.A"), QStringLiteral("DB.D"), QStringLiteral("DB.S")})
        QCOMPARE(header(dm, QStringLiteral("CKDB"), b).shMan, QStringLiteral("先前的人"));
    QCOMPARE(header(dm, QStringLiteral("CKDB"), QStringLiteral("DB.S")).isSH, false);
    QVERIFY(!dm.inTransaction());
}

// A database error on a later line leaves header and stock as they were,
// rows created by the posting included, on every road; the messages are
// those of the road.
void TstStockPosting::failureRollsBack()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    putStocks(dm, QStringLiteral("1:A=5@2;2:A=1@1;3:A=4@4"));
    putStocktake(dm, QStringLiteral("PD.1"), false, QStringLiteral("A 1 0 1;NEW 1 0 1;BAD 1 0 1"));
    putStocktake(dm, QStringLiteral("PD.2"), true, QStringLiteral("A 1 0 1;NEW 1 0 1;BAD 1 0 1"));
    putTransfer(dm, QStringLiteral("DB.1"), false, QStringLiteral("A 1 1 1;NEW 1 1 1;BAD 1 1 1"));
    putTransfer(dm, QStringLiteral("DB.2"), true, QStringLiteral("A 1 1 1;NEW 1 1 1;BAD 1 1 1"));
    if (network) {
        dm.exec(QStringLiteral("CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN "
                               "IF NEW.SpCode = 'BAD' THEN RAISE EXCEPTION 'BAD is locked'; END IF; "
                               "RETURN NEW; END $$ LANGUAGE plpgsql"));
        dm.exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE UPDATE ON StockInfo FOR EACH ROW "
                               "EXECUTE FUNCTION refuse_bad()"));
    } else {
        dm.exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE UPDATE ON StockInfo WHEN NEW.SpCode = 'BAD' "
                               "BEGIN SELECT RAISE(ABORT, 'BAD is locked'); END"));
    }
    const QString before = stockText(dm);
    Posting posting(dm);
    struct Case {
        BillKind kind;
        QString code;
        QString road; // list-approve, list-unapprove, editor
        QString head;
        Outcome::Kind outcome;
    };
    const Case cases[] = {
        {BillStocktake, QStringLiteral("PD.1"), QStringLiteral("list-approve"), QStringLiteral("单据审核失败。"),
         Outcome::Kind::Error},
        {BillStocktake, QStringLiteral("PD.2"), QStringLiteral("list-unapprove"), QStringLiteral("单据审核失败。"),
         Outcome::Kind::Error},
        {BillStocktake, QStringLiteral("PD.1"), QStringLiteral("editor"), QStringLiteral("错误："),
         Outcome::Kind::Error},
        {BillTransfer, QStringLiteral("DB.1"), QStringLiteral("list-approve"), QStringLiteral("单据审核失败。"),
         Outcome::Kind::Error},
        {BillTransfer, QStringLiteral("DB.2"), QStringLiteral("list-unapprove"), QStringLiteral("单据去核失败。"),
         Outcome::Kind::Error},
        {BillTransfer, QStringLiteral("DB.1"), QStringLiteral("editor"), QStringLiteral("提示："),
         Outcome::Kind::Warning},
    };
    for (const Case &c : cases) {
        Outcome o;
        if (c.road == QLatin1String("list-approve"))
            o = posting.ConfirRecord(c.kind, c.code);
        else if (c.road == QLatin1String("list-unapprove"))
            o = posting.CancelRecord(c.kind, c.code);
        else
            o = posting.ApproveBill(c.code, false, c.kind);
        const QString what = c.code + QLatin1Char(' ') + c.road + QLatin1Char(' ') + o.text();
        QVERIFY2(!o.ok(), qPrintable(what));
        QCOMPARE(o.kind, c.outcome);
        QVERIFY2(o.text().startsWith(c.head) && o.text().contains(QStringLiteral("BAD is locked")), qPrintable(what));
        QCOMPARE(stockText(dm), before);
        QVERIFY(!dm.inTransaction());
    }
    QCOMPARE(header(dm, QStringLiteral("KCPD"), QStringLiteral("PD.1")).isSH, false);
    QCOMPARE(header(dm, QStringLiteral("KCPD"), QStringLiteral("PD.2")).isSH, true);
    QCOMPARE(header(dm, QStringLiteral("CKDB"), QStringLiteral("DB.1")).isSH, false);
    QCOMPARE(header(dm, QStringLiteral("CKDB"), QStringLiteral("DB.2")).isSH, true);
    QCOMPARE(header(dm, QStringLiteral("CKDB"), QStringLiteral("DB.2")).shMan, QStringLiteral("先前的人"));
}

// Workstations approve and unapprove transfers in both directions between
// two warehouses at once (with stocktakes on the same rows). Every reported
// success is posted exactly once: each stock row's count equals the replay of
// the bills that end approved, and per bill the successful approvals exceed
// the unapprovals by its final state.
void TstStockPosting::transfersBothWays()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const QStringList products = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                  QStringLiteral("P4")};
    putStocks(dm, QStringLiteral("1:P1=100@2;2:P1=100@3;1:P2=50@1"));
    // The other rows do not exist yet: the first postings race to create them.

    struct BillDef {
        BillKind kind;
        QString code;
        int out = 0, in = 0;
        QList<std::pair<QString, int>> lines; // product, quantity (stocktake: difference)
    };
    QList<BillDef> bills;
    std::mt19937 gen(20261213);
    for (int b = 0; b < 14; ++b) {
        BillDef def;
        def.kind = b % 7 == 6 ? BillStocktake : BillTransfer;
        def.code =
            QStringLiteral("%1.%2").arg(def.kind == BillTransfer ? QStringLiteral("DB") : QStringLiteral("PD")).arg(b);
        def.out = b % 2 == 0 ? 1 : 2;
        def.in = 3 - def.out;
        QStringList order = products;
        std::shuffle(order.begin(), order.end(), gen);
        const int n = 2 + b % 3;
        QStringList text;
        for (int i = 0; i < n; ++i) {
            const int q = 1 + int(gen() % 9);
            def.lines << std::make_pair(order[i % order.size()], def.kind == BillStocktake ? q - 5 : q);
            if (def.kind == BillTransfer)
                text << QStringLiteral("%1 %2 2 %3").arg(order[i % order.size()]).arg(q).arg(q * 2);
            else
                text << QStringLiteral("%1 %2 5 %3").arg(order[i % order.size()]).arg(q).arg(q - 5);
        }
        if (def.kind == BillTransfer)
            putTransfer(dm, def.code, false, text.join(QLatin1Char(';')), def.out, def.in);
        else
            putStocktake(dm, def.code, false, text.join(QLatin1Char(';')), def.out);
        bills << def;
    }

    QList<RaceBill> race;
    for (const BillDef &def : bills)
        race << RaceBill{def.code, def.kind};
    const RaceResult result = RunPostingRace(ts, race, 4, 50, 700);
    QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));

    std::map<std::pair<int, QString>, int> expected;
    expected[{1, QStringLiteral("P1")}] = 100;
    expected[{2, QStringLiteral("P1")}] = 100;
    expected[{1, QStringLiteral("P2")}] = 50;
    for (int b = 0; b < bills.size(); ++b) {
        const bool approved =
            header(dm, bills[b].kind == BillTransfer ? QStringLiteral("CKDB") : QStringLiteral("KCPD"), bills[b].code)
                .isSH;
        QCOMPARE(result.net[b], approved ? 1 : 0);
        if (!approved)
            continue;
        for (const auto &[code, q] : bills[b].lines) {
            if (bills[b].kind == BillTransfer) {
                expected[{bills[b].in, code}] += q;
                expected[{bills[b].out, code}] -= q;
            } else {
                expected[{bills[b].out, code}] += q;
            }
        }
    }
    QVERIFY(result.successes > 0);
    for (int id : {1, 2})
        for (const QString &p : products) {
            const auto r = dm.rows(QStringLiteral("SELECT SpCount FROM StockInfo WHERE StockID=:i AND SpCode=:c"),
                                   {{QStringLiteral(":i"), id}, {QStringLiteral(":c"), p}});
            const Money have = r.isEmpty() ? Money() : Money::fromVariant(r.first().value(QStringLiteral("spcount")));
            const auto it = expected.find({id, p});
            const Money want = Money::fromInt(it == expected.end() ? 0 : it->second);
            QCOMPARE(have.toString() + QStringLiteral(" %1:%2").arg(id).arg(p),
                     want.toString() + QStringLiteral(" %1:%2").arg(id).arg(p));
        }
}

// kucunctl approve / unapprove take PD. and DB. numbers (the list road),
// with the same output and exit codes as for receipts and issues.
void TstStockPosting::kucunctl()
{
#ifndef KUCUNCTL_PATH
    QSKIP("kucunctl not built");
#else
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    dm.exec(QStringLiteral("INSERT INTO ZlUserInfo (UserCode, UserName, UseState) VALUES ('li4', '李四', 1)"));
    putStocks(dm, QStringLiteral("1:A=30@9;2:A=10@5;3:A=12@5"));
    putStocktake(dm, QStringLiteral("PD.20260301-00001"), false, QStringLiteral("A 8 10 -2"));
    putTransfer(dm, QStringLiteral("DB.20260301-00001"), false, QStringLiteral("A 10 7 70"));
    putTransfer(dm, QStringLiteral("DB.20260301-00002"), false, QStringLiteral("A 1 1 1"), 2, 2);

    auto run = [&](const QStringList &args) { return runKucunctl(ts, args, 60000); };
    const struct {
        QStringList args;
        int rc;
        QString out, err;
    } steps[] = {
        {{QStringLiteral("approve"), QStringLiteral("PD.20260301-00001"), QStringLiteral("--user"),
          QStringLiteral("li4")},
         0,
         QStringLiteral("单据审核成功。\n"),
         QString()},
        {{QStringLiteral("approve"), QStringLiteral("DB.20260301-00001")},
         0,
         QStringLiteral("单据审核成功。\n"),
         QString()},
        {{QStringLiteral("approve"), QStringLiteral("DB.20260301-00001")},
         1,
         QString(),
         QStringLiteral("单据已经处于审核状态，不需再执行此操作。\n")},
        {{QStringLiteral("approve"), QStringLiteral("DB.20260301-00002")},
         1,
         QString(),
         QStringLiteral("调出与调入仓库相同，不能执行操作，请重新选择。\n")},
        {{QStringLiteral("unapprove"), QStringLiteral("PD.20990101-00009")},
         1,
         QString(),
         QStringLiteral("当前没有商品库存盘点单据。\n")},
        {{QStringLiteral("unapprove"), QStringLiteral("DB.20990101-00009")},
         1,
         QString(),
         QStringLiteral("当前没有仓库调拨单据。\n")},
    };
    for (const auto &s : steps) {
        const CliRun r = run(s.args);
        const QString what = s.args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        QVERIFY2(r.code == s.rc, qPrintable(what));
        QCOMPARE(r.out, s.out);
        QCOMPARE(r.err, s.err);
    }
    QCOMPARE(header(dm, QStringLiteral("KCPD"), QStringLiteral("PD.20260301-00001")).shMan, QStringLiteral("李四"));
    QCOMPARE(header(dm, QStringLiteral("CKDB"), QStringLiteral("DB.20260301-00001")).shMan,
             QStringLiteral("超级管理员"));
    QCOMPARE(stockText(dm), QStringLiteral("1:A=20@9;2:A=20@6;3:A=10@5"));

    CliRun r = run({QStringLiteral("unapprove"), QStringLiteral("DB.20260301-00001")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("单据去核成功。\n"));
    r = run({QStringLiteral("unapprove"), QStringLiteral("PD.20260301-00001")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("单据去审成功。\n"));
    r = run({QStringLiteral("unapprove"), QStringLiteral("PD.20260301-00001")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("单据已经处于未审核状态，不需执行此操作。\n"));
    QCOMPARE(stockText(dm), QStringLiteral("1:A=30@9;2:A=10@5;3:A=12@5"));
#endif
}

QTEST_GUILESS_MAIN(TstStockPosting)
#include "tst_stockposting.moc"
