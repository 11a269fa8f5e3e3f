/*
 * Tests stock posting by the Posting class on a fresh account set, once on SQLite and once on
 * Postgres, chosen by the network flag. Helpers seed StockInfo rows and bill headers and lines
 * from the compact text form, read the stock back as text, and read a bill header's approval
 * state. Each test seeds data, calls ConfirRecord or CancelRecord (the list road) or ApproveBill
 * (the editor road), then checks the Outcome's kind, text and caption, the resulting stock and the
 * header. Further tests check rollback on failure, concurrent posting through RunPostingRace, and
 * the kucunctl command-line program run against the same database.
 */
#include <QtTest>

#include "documents/posting.h"
#include "foundation/ui/showoutcome.h"
#include "foundation/tdm.h"
#include "scriptedprompter.h"
#include "kucunctlrun.h"
#include "postingrace.h"
#include "testdb.h"

#include <atomic>
#include <map>
#include <random>
#include <thread>

// Bills and stock rows are written in a compact text form:
//   stock    "A=-2@5;B=0@9"          product=count@cost (rows present before)
//   lines    "A 10 6 60;B 3 2 x"     code qty price amount, in bill order
//   expected "A=8@6.25;B=-3@0"       every StockInfo row after the posting

namespace {

// Default warehouse for every helper; tests use Warehouse + 1 as a second warehouse that a posting
// must leave alone, or as a transfer target.
const int Warehouse = 3;

// One bill line as the four text fields of the compact form; Money::fromString parses them only
// when the line is inserted.
struct LineDef {
    QString code, qty, price, amount;
};

// Splits on ';' and drops empty parts, so an empty text gives a bill with no lines; fields are
// split on single spaces, and a missing field comes back from value() as an empty string.
QList<LineDef> parseLines(const QString &text)
{
    QList<LineDef> out;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(' '));
        out << LineDef{f.value(0), f.value(1), f.value(2), f.value(3)};
    }
    return out;
}

struct StockDef {
    Money count, cost;
};

// The code is the text before the first '=', the count comes before '@' and the cost after it. A
// repeated code keeps its last entry, and std::map keeps codes sorted, the same order stockText
// produces.
std::map<QString, StockDef> parseStock(const QString &text)
{
    std::map<QString, StockDef> out;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString code = part.section(QLatin1Char('='), 0, 0);
        const QString v = part.section(QLatin1Char('='), 1);
        out[code] = {Money::fromString(v.section(QLatin1Char('@'), 0, 0)),
                     Money::fromString(v.section(QLatin1Char('@'), 1))};
    }
    return out;
}

// The name depends on the code and the 1-based SH, so the test can tell which line's description
// reached StockInfo; code "A" at SH 2 gives "A号品2".
QString lineName(const QString &code, int sh)
{
    return QStringLiteral("%1号品%2").arg(code).arg(sh);
}

// Name, spec, unit and SpCosQty 7 are fixed markers: postsLines checks that posting replaces the
// descriptions only for products on the bill and never touches SpCosQty.
void putStock(Tdm &dm, int stockId, const QString &code, Money count, Money cost)
{
    dm.exec(QStringLiteral("INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) "
                           "VALUES (:iID, :sCode, '旧名', '旧规格', '旧单位', :c, :m, 7)"),
            {{QStringLiteral(":iID"), stockId},
             {QStringLiteral(":sCode"), code},
             {QStringLiteral(":c"), dm.dialect().moneyValue(count)},
             {QStringLiteral(":m"), dm.dialect().moneyValue(cost)}});
}

// Stores a bill; lines are inserted last line first so that only ORDER BY SH
// gives the bill order.
void putBill(Tdm &dm, const QString &billCode, int billType, bool approved, const QList<LineDef> &lines,
             int stockId = Warehouse)
{
    // SHMan is set to a marker so tests can see whether a posting wrote the approver; each line
    // gets unit '个' and spec "规格N" from its SH.
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, BillType, dDate, CKID, IsSH, SHMan) "
                           "VALUES (:sCode, :iType, :dDate, :iID, :bSH, '先前的人')"),
            {{QStringLiteral(":sCode"), billCode},
             {QStringLiteral(":iType"), billType},
             {QStringLiteral(":dDate"), d.dateValue(QDate(2026, 3, 1))},
             {QStringLiteral(":iID"), stockId},
             {QStringLiteral(":bSH"), d.boolValue(approved)}});
    // SH stays i + 1, so the first bill line is still SH 1 even though it is inserted last.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const LineDef &l = lines[i];
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) "
                               "VALUES (:sCode, :iSH, :sSp, :sName, :sKg, '个', :q, :p, :m)"),
                {{QStringLiteral(":sCode"), billCode},
                 {QStringLiteral(":iSH"), i + 1},
                 {QStringLiteral(":sSp"), l.code},
                 {QStringLiteral(":sName"), lineName(l.code, i + 1)},
                 {QStringLiteral(":sKg"), QStringLiteral("规格%1").arg(i + 1)},
                 {QStringLiteral(":q"), d.moneyValue(Money::fromString(l.qty))},
                 {QStringLiteral(":p"), d.moneyValue(Money::fromString(l.price))},
                 {QStringLiteral(":m"), d.moneyValue(Money::fromString(l.amount))}});
    }
}

// One StockInfo row as read back, including the description fields and SpCosQty.
struct StockRowDb {
    Money count, cost, cosQty;
    QString name, kg, dw;
};

// Keys rows by product code, reading columns by lower-case name; rows of other warehouses are
// excluded by the StockID filter.
std::map<QString, StockRowDb> readStock(Tdm &dm, int stockId = Warehouse)
{
    std::map<QString, StockRowDb> out;
    const auto rows =
        dm.rows(QStringLiteral("SELECT * FROM StockInfo WHERE StockID=:iID"), {{QStringLiteral(":iID"), stockId}});
    for (const QVariantMap &r : rows) {
        StockRowDb s;
        s.count = Money::fromVariant(r.value(QStringLiteral("spcount")));
        s.cost = Money::fromVariant(r.value(QStringLiteral("spmoney")));
        s.cosQty = Money::fromVariant(r.value(QStringLiteral("spcosqty")));
        s.name = r.value(QStringLiteral("spname")).toString();
        s.kg = r.value(QStringLiteral("spkg")).toString();
        s.dw = r.value(QStringLiteral("spdw")).toString();
        out[r.value(QStringLiteral("spcode")).toString()] = s;
    }
    return out;
}

// Formats every row of one warehouse in code order as code=count@cost; a warehouse with no rows
// gives an empty string.
QString stockText(Tdm &dm, int stockId = Warehouse)
{
    QStringList parts;
    for (const auto &[code, s] : readStock(dm, stockId))
        parts << QStringLiteral("%1=%2@%3").arg(code, s.count.toString(), s.cost.toString());
    return parts.join(QLatin1Char(';'));
}

QString expectedText(const QString &text)
{
    QStringList parts;
    for (const auto &[code, s] : parseStock(text))
        parts << QStringLiteral("%1=%2@%3").arg(code, s.count.toString(), s.cost.toString());
    return parts.join(QLatin1Char(';'));
}

struct Header {
    bool isSH = false;
    QString shMan;
};

// A missing bill gives the default Header: not approved and an empty approver.
Header header(Tdm &dm, const QString &billCode)
{
    const auto r = dm.rows(QStringLiteral("SELECT IsSH, SHMan FROM SXCH WHERE BillCode=:sCode"),
                           {{QStringLiteral(":sCode"), billCode}});
    if (r.isEmpty())
        return {};
    return {r.first().value(QStringLiteral("issh")).toBool(), r.first().value(QStringLiteral("shman")).toString()};
}

// Used as the first part of each data row's name so failures show the engine.
QString engineName(bool network)
{
    return network ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

} // namespace

// Each test slot has a _data slot that supplies its rows, at least one per engine.
class TestPosting : public QObject {
    Q_OBJECT
private slots:
    void postsLines_data();
    void postsLines();
    void refusals_data();
    void refusals();
    void editorRoad_data();
    void editorRoad();
    void failureRollsBack_data();
    void failureRollsBack();
    void parallelWorkstations_data();
    void parallelWorkstations();
    void kucunctl_data();
    void kucunctl();
};

// Each row posts one bill into Warehouse and compares every StockInfo row there with the expected
// text.
void TestPosting::postsLines_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<int>("billType");
    QTest::addColumn<bool>("approve");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("expected");

    // One posting scenario: the bill kind, whether it is approved (true) or unapproved (false),
    // and stock, lines and expected stock in the compact form.
    struct Case {
        const char *name;
        int billType;
        bool approve;
        const char *stock, *lines, *expected;
    };
    // Receipt example: -2@5 plus 10 for amount 60 gives count 8 and cost (-2*5 + 60) / 8 = 6.25.
    // When the row is missing or its count is 0, the line's price is taken rather than amount/qty:
    // 3 for 7 gives 2.5, not 2.33. In "lines in bill order", A 5 brings -5 to 0 and keeps cost 1,
    // B gives (1 + 3) / 2 = 2, then A 5 at price 2 starts from 0 and so takes 2.
    const Case cases[] = {
        {"receipt 10@6 into -2@5", BillReceipt, true, "A=-2@5", "A 10 6 60", "A=8@6.25"},
        {"receipt into missing row takes the price", BillReceipt, true, "", "A 3 2.5 7", "A=3@2.5"},
        {"receipt into row at 0 takes the price", BillReceipt, true, "A=0@9", "A 3 2.5 7", "A=3@2.5"},
        {"receipt bringing count to 0 keeps cost", BillReceipt, true, "A=-4@7", "A 4 10 40", "A=0@7"},
        {"average rounds once, halves to even", BillReceipt, true, "A=3@1", "A 1 0 0.0006", "A=4@0.7502"},
        {"product kept unrounded in the average", BillReceipt, true, "A=0.5@0.0001", "A 0.5 0.0002 0.0001",
         "A=1@0.0002"},
        {"two lines of one product", BillReceipt, true, "", "A 10 6 60;A 10 8 80", "A=20@7"},
        {"lines in bill order", BillReceipt, true, "A=-5@1;B=1@1", "A 5 4 20;B 1 3 3;A 5 2 10", "A=5@2;B=2@2"},
        {"other rows untouched", BillReceipt, true, "A=1@1;Z=5@5", "A 1 3 3", "A=2@2;Z=5@5"},
        {"empty bill posts nothing", BillReceipt, true, "A=1@1", "", "A=1@1"},
        {"issue of never-stocked product", BillIssue, true, "", "A 5 9 45", "A=-5@0"},
        {"issue keeps the cost", BillIssue, true, "A=10@3.5", "A 4 9 36;A 1 9 9", "A=5@3.5"},
        {"unapprove receipt", BillReceipt, false, "A=8@6.25", "A 10 6 60", "A=-2@5"},
        {"unapprove receipt after stock dropped to 0", BillReceipt, false, "A=0@4.5", "A 10 6 60", "A=-10@6"},
        {"unapprove receipt to exactly 0 keeps cost", BillReceipt, false, "A=10@7", "A 10 6 60", "A=0@7"},
        {"unapprove receipt into missing row", BillReceipt, false, "", "A 2 3 6", "A=-2@3"},
        {"unapprove issue", BillIssue, false, "A=-5@2", "A 5 9 45", "A=0@2"},
    };
    // 12 approving cases give a list row and an editor row, and 5 unapproving cases give only a
    // list row: 29 rows per engine.
    for (bool network : {false, true}) {
        for (const Case &c : cases) {
            for (bool editor : {false, true}) {
                if (editor && !c.approve)
                    continue; // editors only approve
                QTest::addRow("%s/%s/%s", qPrintable(engineName(network)), c.name, editor ? "editor" : "list")
                    << network << editor << c.billType << c.approve << QString::fromUtf8(c.stock)
                    << QString::fromUtf8(c.lines) << QString::fromUtf8(c.expected);
            }
        }
    }
}

void TestPosting::postsLines()
{
    QFETCH(bool, network);
    QFETCH(bool, editor);
    QFETCH(int, billType);
    QFETCH(bool, approve);
    QFETCH(QString, stock);
    QFETCH(QString, lines);
    QFETCH(QString, expected);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // The approver name is padded; the header check below expects it stored without the spaces.
    dm.vars().CurUserName = QStringLiteral(" 张三 ");

    for (const auto &[code, s] : parseStock(stock))
        putStock(dm, Warehouse, code, s.count, s.cost);
    // Same product code in another warehouse, which must end unchanged at 50@1.
    putStock(dm, Warehouse + 1, QStringLiteral("A"), Money::fromInt(50), Money::fromInt(1)); // other warehouse
    const QList<LineDef> lineDefs = parseLines(lines);
    const QString billCode =
        billType == BillReceipt ? QStringLiteral("RK.20260301-00001") : QStringLiteral("CK.20260301-00001");
    // The header is stored in the opposite state from the one requested, so the call is never
    // refused as redundant.
    putBill(dm, billCode, billType, !approve, lineDefs);

    Posting posting(dm);
    Outcome o;
    // false is the edit-mode road on a bill that is already stored.
    if (editor)
        o = posting.ApproveBill(billCode, false, billType);
    else
        o = approve ? posting.ConfirRecord(billType, billCode) : posting.CancelRecord(billType, billCode);

    QVERIFY2(o.ok(), qPrintable(o.text()));
    if (editor) {
        // The editor road is checked only for its kind; the list road must also give the fixed
        // success text and caption.
        QCOMPARE(o.kind, Outcome::Kind::Ok);
    } else {
        QCOMPARE(o.kind, Outcome::Kind::Ok);
        QCOMPARE(o.text(), approve ? QStringLiteral("单据审核成功。") : QStringLiteral("单据去审核成功。"));
        QCOMPARE(o.caption, QStringLiteral("友情提示"));
    }
    QCOMPARE(stockText(dm), expectedText(expected));
    QCOMPARE(stockText(dm, Warehouse + 1), QStringLiteral("A=50.0000@1.0000"));

    const Header h = header(dm, billCode);
    QCOMPARE(h.isSH, approve);
    QCOMPARE(h.shMan, QStringLiteral("张三"));

    // Descriptions come from the last line of each product; SpCosQty is
    // left alone; rows the bill does not touch keep theirs.
    const auto rows = readStock(dm);
    for (const auto &[code, row] : rows) {
        // last is the 1-based SH of the product's last line, or 0 when the bill has no line for
        // it; "A 10 6 60;A 10 8 80" gives 2, so the expected name is "A号品2".
        int last = 0;
        for (int i = 0; i < lineDefs.size(); ++i) {
            if (lineDefs[i].code == code)
                last = i + 1;
        }
        const bool existed = parseStock(stock).count(code) > 0;
        // Rows seeded by putStock keep SpCosQty 7; rows created by the posting must hold Money().
        QCOMPARE(row.cosQty, existed ? Money::fromInt(7) : Money());
        if (last == 0) {
            QCOMPARE(row.name, QStringLiteral("旧名"));
            continue;
        }
        QCOMPARE(row.name, lineName(code, last));
        QCOMPARE(row.kg, QStringLiteral("规格%1").arg(last));
        QCOMPARE(row.dw, QStringLiteral("个"));
    }
}

// Each row names a refusing operation and the exact kind, text and caption expected; the
// unapproval texts for receipts and issues differ in wording and are both checked.
void TestPosting::refusals_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const int tip = int(Outcome::Kind::Info), warning = int(Outcome::Kind::Warning);
    const QString sysWarn = QStringLiteral("系统警告"), friendly = QStringLiteral("友情提示");
    for (bool network : {false, true}) {
        const QByteArray e = engineName(network).toUtf8();
        // The row name is also the op column that refusals() dispatches on.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s/%s", e.constData(), name) << network << QString::fromLatin1(name);
        };
        row("approve approved receipt") << warning << QStringLiteral("单据已经处于审核状态，不需执行此操作。")
                                        << sysWarn;
        row("approve approved issue") << warning << QStringLiteral("单据已经处于审核状态，不需执行此操作。") << sysWarn;
        row("unapprove draft receipt") << warning << QStringLiteral("单据已经处于去审状态，不需执行此操作。")
                                       << sysWarn;
        row("unapprove draft issue") << warning << QStringLiteral("单据已经处于去审核状态，不需执行此操作。")
                                     << sysWarn;
        // An empty code, a whitespace-only code, a code not in the table, or a receipt's code used
        // on the issue list all give the "no bill" tip of the list's kind.
        row("receipt list without bill") << tip << QStringLiteral("当前没有入库单据。") << friendly;
        row("issue list without bill") << tip << QStringLiteral("当前没有出库单。") << friendly;
        row("receipt list, bill deleted meanwhile") << tip << QStringLiteral("当前没有入库单据。") << friendly;
        row("issue list, receipt bill") << tip << QStringLiteral("当前没有出库单。") << friendly;
        row("editor, unsaved bill in add mode")
            << warning << QStringLiteral("单据尚未保存，不能执行审核操作。") << sysWarn;
        row("editor, bill approved meanwhile")
            << warning << QStringLiteral("单据已经处于审核状态，不需执行此操作。") << sysWarn;
    }
}

void TestPosting::refusals()
{
    QFETCH(bool, network);
    QFETCH(QString, op);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();

    putStock(dm, Warehouse, QStringLiteral("A"), Money::fromInt(3), Money::fromInt(2));
    const QList<LineDef> lines = parseLines(QStringLiteral("A 10 6 60"));
    // Four bills cover both kinds in both states, so every refusal leaves the other three visible
    // for the checks below.
    putBill(dm, QStringLiteral("RK.1"), BillReceipt, false, lines);
    putBill(dm, QStringLiteral("RK.2"), BillReceipt, true, lines);
    putBill(dm, QStringLiteral("CK.1"), BillIssue, false, lines);
    putBill(dm, QStringLiteral("CK.2"), BillIssue, true, lines);
    // Snapshot for the check that a refusal posts nothing.
    const QString before = stockText(dm);

    Posting posting(dm);
    Outcome o;
    if (op == QLatin1String("approve approved receipt"))
        o = posting.ConfirRecord(BillReceipt, QStringLiteral("RK.2"));
    else if (op == QLatin1String("approve approved issue"))
        o = posting.ConfirRecord(BillIssue, QStringLiteral("CK.2"));
    else if (op == QLatin1String("unapprove draft receipt"))
        o = posting.CancelRecord(BillReceipt, QStringLiteral("RK.1"));
    else if (op == QLatin1String("unapprove draft issue"))
        o = posting.CancelRecord(BillIssue, QStringLiteral("CK.1"));
    else if (op == QLatin1String("receipt list without bill"))
        o = posting.ConfirRecord(BillReceipt, QString());
    else if (op == QLatin1String("issue list without bill"))
        o = posting.CancelRecord(BillIssue, QStringLiteral("  "));
    else if (op == QLatin1String("receipt list, bill deleted meanwhile"))
        o = posting.ConfirRecord(BillReceipt, QStringLiteral("RK.9"));
    else if (op == QLatin1String("issue list, receipt bill"))
        o = posting.ConfirRecord(BillIssue, QStringLiteral("RK.1"));
    else if (op == QLatin1String("editor, unsaved bill in add mode"))
        o = posting.ApproveBill(QStringLiteral("RK.9"), true, BillReceipt);
    else if (op == QLatin1String("editor, bill approved meanwhile"))
        o = posting.ApproveBill(QStringLiteral("RK.2"), false, BillReceipt);
    else
        QFAIL("unknown case");

    // Every refusal must fail, leave the stock as it was, write no approver into any header and
    // flip no approval flag.
    QVERIFY(!o.ok());
    QCOMPARE(int(o.kind), kind);
    QCOMPARE(o.text(), text);
    QCOMPARE(o.caption, caption);
    QCOMPARE(stockText(dm), before);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE SHMan<>'先前的人'")).toInt(), 0);
    QCOMPARE(header(dm, QStringLiteral("RK.1")).isSH, false);
    QCOMPARE(header(dm, QStringLiteral("RK.2")).isSH, true);
    QCOMPARE(header(dm, QStringLiteral("CK.1")).isSH, false);
    QCOMPARE(header(dm, QStringLiteral("CK.2")).isSH, true);

    // The screens show the outcome through the Prompter as it is.
    ScriptedPrompter prompter;
    // The prompter is read only after ShowOutcome, which must have recorded exactly one message
    // with the outcome's text and caption.
    ShowOutcome(o);
    QCOMPARE(prompter.messages.size(), 1);
    // An Info outcome is shown as a tip; every warning case here is shown as a warning.
    QCOMPARE(prompter.messages.first().kind,
             kind == int(Outcome::Kind::Info) ? Prompter::Kind::Tip : Prompter::Kind::Warning);
    QCOMPARE(prompter.last(), text);
    QCOMPARE(prompter.lastCaption(), caption);
}

void TestPosting::editorRoad_data()
{
    // One data row per engine, giving the network column fetched below.
    testdb::addEngines();
}

// The editor road posts the stored bill: its lines exactly as stored
// (fractional quantities included, whatever the display masks) and its
// stored warehouse; the list's unapproval then reverses exactly that.
void TestPosting::editorRoad()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // Display masks for whole counts and two-decimal prices; the stored fractions must still be
    // posted in full.
    dm.vars().CountSet = QStringLiteral("0.");
    dm.vars().PriceSet = QStringLiteral("0.00");
    // Warehouse 8 has no rows yet, so A takes its price 0.125 and C takes 2.
    putBill(dm, QStringLiteral("RK.1"), BillReceipt, false,
            parseLines(QStringLiteral("A 2.5 0.125 0.3125;C 0.4 2 0.8")), 8);

    Posting posting(dm);
    // Called with true, as in the add-mode refusal case, but RK.1 is stored, so it posts.
    const Outcome o = posting.ApproveBill(QStringLiteral("RK.1"), true, BillReceipt);
    QVERIFY2(o.ok(), qPrintable(o.text()));
    QCOMPARE(stockText(dm, 8), QStringLiteral("A=2.5000@0.1250;C=0.4000@2.0000"));
    const auto s = readStock(dm, 8);
    QCOMPARE(s.at(QStringLiteral("A")).name, lineName(QStringLiteral("A"), 1));
    QCOMPARE(header(dm, QStringLiteral("RK.1")).isSH, true);
    QCOMPARE(stockText(dm), QString()); // nothing in any other warehouse

    // Reversing the receipt brings both counts to 0, and a count of exactly 0 keeps the cost:
    // 0.1250 and 2.0000.
    const Outcome back = posting.CancelRecord(BillReceipt, QStringLiteral("RK.1"));
    QVERIFY2(back.ok(), qPrintable(back.text()));
    QCOMPARE(stockText(dm, 8), QStringLiteral("A=0.0000@0.1250;C=0.0000@2.0000"));

    // An issue through the editor, into the same rows.
    putBill(dm, QStringLiteral("CK.1"), BillIssue, false, parseLines(QStringLiteral("C 0.5 9 4.5")), 8);
    // An issue of 0.5 from C at 0 gives -0.5 and keeps cost 2.
    const Outcome o2 = posting.ApproveBill(QStringLiteral("CK.1"), false, BillIssue);
    QVERIFY2(o2.ok(), qPrintable(o2.text()));
    QCOMPARE(stockText(dm, 8), QStringLiteral("A=0.0000@0.1250;C=-0.5000@2.0000"));

    // A bill the editor believes stored (edit mode) but that is gone, or one
    // of the other kind: a failure, nothing posted.
    for (const auto &[code, kind] :
         {std::pair{QStringLiteral("RK.7"), int(BillReceipt)}, std::pair{QStringLiteral("RK.1"), int(BillIssue)}}) {
        // RK.7 is absent and RK.1 is not an issue; both fail as a Warning whose text starts with
        // "提示：".
        const Outcome o3 = posting.ApproveBill(code, false, kind);
        QVERIFY(!o3.ok());
        QCOMPARE(o3.kind, Outcome::Kind::Warning);
        QVERIFY2(o3.text().startsWith(QStringLiteral("提示：")), qPrintable(o3.text()));
        QCOMPARE(o3.caption, QStringLiteral("系统警告"));
    }
    QCOMPARE(stockText(dm, 8), QStringLiteral("A=0.0000@0.1250;C=-0.5000@2.0000"));
}

void TestPosting::failureRollsBack_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("how");
    for (bool network : {false, true}) {
        const QByteArray e = engineName(network).toUtf8();
        // overflow and listoverflow push BAD past the money range through the editor and the list;
        // approve and unapprove make a trigger refuse the write of BAD.
        QTest::addRow("%s/editor, result beyond the range", e.constData()) << network << QStringLiteral("overflow");
        QTest::addRow("%s/list, result beyond the range", e.constData()) << network << QStringLiteral("listoverflow");
        QTest::addRow("%s/list approve, database error on a later line", e.constData())
            << network << QStringLiteral("approve");
        QTest::addRow("%s/list unapprove, database error on a later line", e.constData())
            << network << QStringLiteral("unapprove");
    }
}

// Any failure inside the posting leaves header and stock as they were,
// including rows the posting had created.
void TestPosting::failureRollsBack()
{
    QFETCH(bool, network);
    QFETCH(QString, how);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();

    putStock(dm, Warehouse, QStringLiteral("A"), Money::fromInt(1), Money::fromInt(1));
    // Only the unapprove row starts from an approved header; the others start as drafts.
    const bool approve = how != QLatin1String("unapprove");
    const bool overflow = how.endsWith(QLatin1String("overflow"));
    // Overflow: stock of 9e14 plus a receipt of 5e13 does not fit the money
    // type; it must fail, never store a wrapped (negative) count.
    if (overflow)
        putStock(dm, Warehouse, QStringLiteral("BAD"), Money::fromString(QStringLiteral("900000000000000")),
                 Money::fromInt(1));
    // BAD comes after A, which is updated, and NEW, which is created, so the failure happens after
    // two writes and rollback must undo both, including the new NEW row.
    QList<LineDef> lines = parseLines(overflow ? QStringLiteral("A 10 6 60;NEW 1 1 1;BAD 50000000000000 0 0")
                                               : QStringLiteral("A 10 6 60;NEW 1 1 1;BAD 1 1 1"));
    putBill(dm, QStringLiteral("RK.1"), BillReceipt, !approve, lines);
    // The trigger aborts any UPDATE of a StockInfo row whose new SpCode is BAD; the test expects
    // its message in the outcome text.
    if (how == QLatin1String("approve") || how == QLatin1String("unapprove")) {
        // The write of product BAD fails in the engine.
        if (network) {
            // Postgres needs a separate trigger function that raises the error.
            dm.exec(QStringLiteral("CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN "
                                   "IF NEW.SpCode = 'BAD' THEN RAISE EXCEPTION 'BAD is locked'; END IF; "
                                   "RETURN NEW; END $$ LANGUAGE plpgsql"));
            dm.exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE UPDATE ON StockInfo FOR EACH ROW "
                                   "EXECUTE FUNCTION refuse_bad()"));
        } else {
            // SQLite filters with WHEN and aborts the statement with RAISE(ABORT).
            dm.exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE UPDATE ON StockInfo WHEN NEW.SpCode = 'BAD' "
                                   "BEGIN SELECT RAISE(ABORT, 'BAD is locked'); END"));
        }
    }
    const QString before = stockText(dm);

    Posting posting(dm);
    Outcome o;
    // The range message names the product and the warehouse.
    const QString rangeText = QStringLiteral("货品【BAD】在仓库 3 的库存数量或成本超出了系统能保存的范围");
    // The editor reports the overflow as a Warning with the "提示：" prefix; the list road below
    // reports it as an Error under its failure heading.
    if (how == QLatin1String("overflow")) {
        o = posting.ApproveBill(QStringLiteral("RK.1"), false, BillReceipt);
        QCOMPARE(o.kind, Outcome::Kind::Warning);
        QVERIFY2(o.text().startsWith(QStringLiteral("提示：")) && o.text().contains(rangeText), qPrintable(o.text()));
        QCOMPARE(o.caption, QStringLiteral("系统警告"));
    } else if (how == QLatin1String("listoverflow")) {
        o = posting.ConfirRecord(BillReceipt, QStringLiteral("RK.1"));
        QCOMPARE(o.kind, Outcome::Kind::Error);
        QVERIFY2(o.text().startsWith(QStringLiteral("单据审核失败。")) && o.text().contains(rangeText),
                 qPrintable(o.text()));
    } else {
        // A database error is an Error whose text starts with the failure heading and carries the
        // engine's message.
        o = approve ? posting.ConfirRecord(BillReceipt, QStringLiteral("RK.1"))
                    : posting.CancelRecord(BillReceipt, QStringLiteral("RK.1"));
        QCOMPARE(o.kind, Outcome::Kind::Error);
        const QString head = approve ? QStringLiteral("单据审核失败。") : QStringLiteral("单据去审核失败。");
        QVERIFY2(o.text().startsWith(head) && o.text().contains(QStringLiteral("BAD is locked")), qPrintable(o.text()));
        QCOMPARE(o.caption, QStringLiteral("错误提示"));
    }
    QVERIFY(!o.ok());
    // Stock, approval flag and approver are all as before, and no transaction is left open.
    QCOMPARE(stockText(dm), before);
    QCOMPARE(header(dm, QStringLiteral("RK.1")).isSH, !approve);
    QCOMPARE(header(dm, QStringLiteral("RK.1")).shMan, QStringLiteral("先前的人"));
    QVERIFY(!dm.inTransaction());

    // The connection is usable again afterwards.
    dm.exec(QStringLiteral("DELETE FROM SXCH_2 WHERE SpCode<>'A'"));
    // Leaves only product A as 1 at price 3. In the approve rows the bill is still a draft, so A
    // goes from 1@1 to (1 + 3) / 2 = 2 → 2@2. In the unapprove row the bill is approved, so the
    // outcome is not checked.
    dm.exec(QStringLiteral("UPDATE SXCH_2 SET SpQty=1, SpPrice=3, SpMoney=3"));
    const Outcome again = posting.ApproveBill(QStringLiteral("RK.1"), false, BillReceipt);
    if (approve) {
        QVERIFY2(again.ok(), qPrintable(again.text()));
        // A sorts before BAD and NEW, so the first part of the stock text is A.
        QCOMPARE(stockText(dm).section(QLatin1Char(';'), 0, 0), QStringLiteral("A=2.0000@2.0000"));
    }
}

void TestPosting::parallelWorkstations_data()
{
    testdb::addEngines();
}

// Several workstations approve and unapprove bills of every kind on the same
// products at the same time, from the lists and from the editors. Every
// success must be posted exactly once: the final stock of both warehouses
// equals the lines of the bills that end approved, and per bill the
// successful approvals exceed the unapprovals by its final state.
void TestPosting::parallelWorkstations()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const SqlDialect &d = dm.dialect();
    const int target = Warehouse + 1; // where transfers go

    const QStringList products = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                  QStringLiteral("P4"), QStringLiteral("P5"), QStringLiteral("P6")};
    // Only P1 and P2 start with stock; every other row is created during the race.
    putStock(dm, Warehouse, QStringLiteral("P1"), Money::fromInt(100), Money::fromInt(2));
    putStock(dm, Warehouse, QStringLiteral("P2"), Money::fromInt(100), Money::fromInt(2));
    // P3..P6 do not exist yet (nor does any row of the target): the first
    // postings race to create them.

    struct BillDef {
        QString code;
        BillKind kind;
        QString table;
        QList<LineDef> lines; // a stocktake's quantity is its difference
    };
    QList<BillDef> bills;
    // A fixed seed makes the bills the same on every run.
    std::mt19937 gen(20260301);
    // Five kinds cycle over 16 bills, receipts twice per cycle.
    const BillKind kinds[] = {BillReceipt, BillReceipt, BillIssue, BillStocktake, BillTransfer};
    for (int b = 0; b < 16; ++b) {
        BillDef def;
        def.kind = kinds[b % 5];
        // Indexed by the kind's numeric value to pick the code prefix.
        const char *prefix[] = {"", "CK", "RK", "PD", "DB"};
        def.code = QStringLiteral("%1.%2").arg(QLatin1String(prefix[def.kind])).arg(b);
        QStringList order = products;
        std::shuffle(order.begin(), order.end(), gen);
        // 3 to 6 lines over 6 shuffled products, so a product appears at most once per bill.
        const int n = 3 + b % 4;
        for (int i = 0; i < n; ++i) {
            const int qty = 1 + int(gen() % 9);
            const int price = 1 + int(gen() % 5);
            // A stocktake line's quantity is its difference from 5 on record, qty - 5, from -4 to
            // 4.
            def.lines << LineDef{order[i % order.size()], QString::number(def.kind == BillStocktake ? qty - 5 : qty),
                                 QString::number(price), QString::number(qty * price)};
        }
        if (def.kind == BillReceipt || def.kind == BillIssue) {
            def.table = QStringLiteral("SXCH");
            putBill(dm, def.code, def.kind, false, def.lines);
        } else {
            const bool take = def.kind == BillStocktake;
            def.table = take ? QStringLiteral("KCPD") : QStringLiteral("CKDB");
            // Stocktakes go to KCPD for Warehouse; transfers go to CKDB from Warehouse into
            // target; both start unapproved.
            dm.exec(take ? QStringLiteral("INSERT INTO KCPD (BillCode, dDate, CKid, IsSH) VALUES (:c, :d, %1, :b)")
                               .arg(Warehouse)
                         : QStringLiteral("INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, IsSH) "
                                          "VALUES (:c, :d, %1, %2, :b)")
                               .arg(Warehouse)
                               .arg(target),
                    {{QStringLiteral(":c"), def.code},
                     {QStringLiteral(":d"), d.dateValue(QDate(2026, 3, 1))},
                     {QStringLiteral(":b"), d.boolValue(false)}});
            for (int i = 0; i < def.lines.size(); ++i) {
                const LineDef &l = def.lines[i];
                // A stocktake counted the quantity against 5 on record.
                const Money q = Money::fromString(l.qty);
                // A stocktake line counted q + 5 against 5 on record: qty 7 stores SpQty 2,
                // SpPDQty 7, SpSysQty 5. A transfer line stores price and amount instead.
                dm.exec(
                    QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode, SpName, SpQty, %2) "
                                   "VALUES (:c, :h, :s, :n, :q, :x, :y)")
                        .arg(def.table,
                             take ? QStringLiteral("SpPDQty, SpSysQty") : QStringLiteral("SpPrice, SpMoney")),
                    {{QStringLiteral(":c"), def.code},
                     {QStringLiteral(":h"), i + 1},
                     {QStringLiteral(":s"), l.code},
                     {QStringLiteral(":n"), lineName(l.code, i + 1)},
                     {QStringLiteral(":q"), d.moneyValue(q)},
                     {QStringLiteral(":x"), d.moneyValue(take ? q + Money::fromInt(5) : Money::fromString(l.price))},
                     {QStringLiteral(":y"), d.moneyValue(take ? Money::fromInt(5) : Money::fromString(l.amount))}});
            }
        }
        bills << def;
    }

    QList<RaceBill> race;
    for (const BillDef &def : bills)
        race << RaceBill{def.code, def.kind};
    // failures collects every unexpected outcome across the workers; net holds, per bill,
    // successful approvals minus successful unapprovals.
    const RaceResult result = RunPostingRace(ts, race, 4, 60, 1000);
    QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));

    std::map<std::pair<int, QString>, Money> expected;
    expected[{Warehouse, QStringLiteral("P1")}] = Money::fromInt(100);
    expected[{Warehouse, QStringLiteral("P2")}] = Money::fromInt(100);
    for (int b = 0; b < bills.size(); ++b) {
        const bool approved = dm.scalar(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode=:c").arg(bills[b].table),
                                        {{QStringLiteral(":c"), bills[b].code}})
                                  .toBool();
        // A bill that ends approved must have been approved once more than unapproved, and one
        // that ends as a draft just as often.
        QCOMPARE(result.net[b], approved ? 1 : 0);
        if (!approved)
            continue;
        for (const LineDef &l : bills[b].lines) {
            const Money q = Money::fromString(l.qty);
            // Issues and transfers take from Warehouse; receipts and stocktakes add their
            // quantity; a transfer also adds to target.
            const bool out = bills[b].kind == BillIssue || bills[b].kind == BillTransfer;
            expected[{Warehouse, l.code}] += out ? -q : q;
            if (bills[b].kind == BillTransfer)
                expected[{target, l.code}] += q;
        }
    }
    QVERIFY(result.successes > 0);
    for (int w : {Warehouse, target}) {
        const auto stock = readStock(dm, w);
        for (const QString &p : products) {
            // A product with no row, or with nothing expected, compares as Money().
            const Money want = expected.count({w, p}) ? expected[{w, p}] : Money();
            const Money have = stock.count(p) ? stock.at(p).count : Money();
            // Warehouse and product are in both strings, so a mismatch names the row.
            QCOMPARE(QStringLiteral("%1/%2 %3").arg(w).arg(p, have.toString()),
                     QStringLiteral("%1/%2 %3").arg(w).arg(p, want.toString()));
        }
    }
}

void TestPosting::kucunctl_data()
{
    testdb::addEngines();
}

// kucunctl approve / unapprove / stock on the same account set, as another
// program would run them.
void TestPosting::kucunctl()
{
#ifndef KUCUNCTL_PATH
    // The test is skipped when the build provides no path to kucunctl.
    QSKIP("kucunctl not built");
#else
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    // Active user li4 is passed with --user below; its name must land in SHMan.
    dm.exec(QStringLiteral("INSERT INTO ZlUserInfo (UserCode, UserName, UseState) VALUES ('li4', '李四', 1)"));
    putStock(dm, Warehouse, QStringLiteral("A"), Money::fromInt(-2), Money::fromInt(5));
    putStock(dm, 1, QStringLiteral("Z"), Money::fromInt(1), Money::fromString(QStringLiteral("0.5")));
    putBill(dm, QStringLiteral("RK.1"), BillReceipt, false, parseLines(QStringLiteral("A 10 6 60;B 1 2.5 2.5")));
    putBill(dm, QStringLiteral("CK.1"), BillIssue, false, parseLines(QStringLiteral("B 3 9 27")));

    auto run = [&](const QStringList &args) { return runKucunctl(ts, args, 60000); };

    CliRun r =
        run({QStringLiteral("approve"), QStringLiteral("RK.1"), QStringLiteral("--user"), QStringLiteral("li4")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("单据审核成功。\n"));
    QCOMPARE(header(dm, QStringLiteral("RK.1")).shMan, QStringLiteral("李四"));
    // Without --user the approver stored is 超级管理员.
    r = run({QStringLiteral("approve"), QStringLiteral("CK.1")});
    QCOMPARE(r.code, 0);
    QCOMPARE(header(dm, QStringLiteral("CK.1")).shMan, QStringLiteral("超级管理员"));

    r = run({QStringLiteral("stock")});
    QCOMPARE(r.code, 0);
    // The listing is a header line and then rows ordered by warehouse and code; B is 1 received
    // minus 3 issued = -2 and keeps cost 2.5.
    QCOMPARE(r.out, QStringLiteral("StockID\tSpCode\tSpName\tSpKg\tSpDW\tSpCount\tSpMoney\n"
                                   "1\tZ\t旧名\t旧规格\t旧单位\t1.0000\t0.5000\n"
                                   "3\tA\tA号品1\t规格1\t个\t8.0000\t6.2500\n"
                                   "3\tB\tB号品1\t规格1\t个\t-2.0000\t2.5000\n"));
    r = run({QStringLiteral("stock"), QStringLiteral("--warehouse"), QStringLiteral("1")});
    // Only the header line and Z's row for warehouse 1.
    QCOMPARE(r.out.count(QLatin1Char('\n')), 2);

    // Refusals and failures: the message on standard error, a non-zero exit,
    // nothing changed.
    const QString before = stockText(dm);
    // Each refusal must exit non-zero with nothing on standard output; an empty err entry requires
    // only some message on standard error, as for the unknown user.
    const struct {
        QStringList args;
        QString err;
    } refusals[] = {
        {{QStringLiteral("approve"), QStringLiteral("RK.1")},
         QStringLiteral("单据已经处于审核状态，不需执行此操作。\n")},
        {{QStringLiteral("unapprove"), QStringLiteral("RK.9")}, QStringLiteral("当前没有入库单据。\n")},
        {{QStringLiteral("approve"), QStringLiteral("CK.9")}, QStringLiteral("当前没有出库单。\n")},
        {{QStringLiteral("unapprove"), QStringLiteral("RK.1"), QStringLiteral("--user"), QStringLiteral("nobody")},
         QString()},
    };
    for (const auto &c : refusals) {
        r = run(c.args);
        QVERIFY2(r.code != 0, qPrintable(c.args.join(QLatin1Char(' '))));
        QVERIFY(r.out.isEmpty());
        if (c.err.isEmpty())
            QVERIFY(!r.err.isEmpty());
        else
            QCOMPARE(r.err, c.err);
    }
    QCOMPARE(stockText(dm), before);
    QCOMPARE(header(dm, QStringLiteral("RK.1")).isSH, true);

    // Reversing the issue brings B back from -2 to 1.
    r = run({QStringLiteral("unapprove"), QStringLiteral("CK.1")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("单据去审核成功。\n"));
    r = run({QStringLiteral("unapprove"), QStringLiteral("CK.1")});
    // A second unapproval is refused with exit code 1.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("单据已经处于去审核状态，不需执行此操作。\n"));
    // Final warehouse 3 stock: the receipt stays approved and the issue is undone.
    QCOMPARE(stockText(dm), QStringLiteral("A=8.0000@6.2500;B=1.0000@2.5000"));
#endif
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
