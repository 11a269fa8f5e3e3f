// Movement detail and in/out/stock summary on both engines: the rows of each
// report against an independent computation in C++ over the raw bills, for a
// table of periods and filters; the summary read from the kept totals also
// against the plain statement over the lines; the edge cases of the reports.
#include "stockfixture.h"
#include "testdb.h"

#include "documents/posting.h"
#include "stock/inoutreports.h"
#include "stock/monthtotals.h"

#include <QSqlQuery>
#include <QtTest>
#include <map>
#include <random>

using namespace stockfx;

namespace {

// Shows a NULL variant as the marker "<null>" instead of its empty toString(), so a NULL cell and
// an empty-string cell stay different in the joined row text.
QString nullable(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// The summary rows of a statement as canonical text lines, sorted.
QStringList sumRows(Tdm &dm, const StockQuery &s)
{
    // Runs the statement with its bound parameters and turns each row into one '|'-joined line in
    // the fixed order of InOutSumTitles(). Expected and actual rows can then be compared as plain
    // strings, whatever column order the engine returns. Quantity and money cells go through Money
    // so both engines print them alike. "仓库ID" is printed as an integer, and every other cell goes
    // through nullable.
    QStringList out;
    QSqlQuery q = dm.exec(s.sql, s.params);
    const QStringList numbers = InOutSumQtyTitles() + InOutSumMoneyTitles();
    while (q.next()) {
        QStringList cells;
        for (const QString &t : InOutSumTitles()) {
            const QVariant v = q.value(t);
            if (numbers.contains(t))
                cells << Money::fromVariant(v).toString();
            else if (t == QStringLiteral("仓库ID"))
                cells << QString::number(v.toInt());
            else
                cells << nullable(v);
        }
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of the order in which the engine returns rows.
    out.sort();
    return out;
}

// Builds the same canonical text as sumRows for the detail statement, in the order of
// InOutDetailTitles(). "库存变动" goes through Money, "业务日期" goes through VariantDate to an ISO date,
// and "仓库ID" becomes an integer, so both engines yield identical lines.
QStringList detailRows(Tdm &dm, const StockQuery &s)
{
    QStringList out;
    QSqlQuery q = dm.exec(s.sql, s.params);
    while (q.next()) {
        QStringList cells;
        for (const QString &t : InOutDetailTitles()) {
            const QVariant v = q.value(t);
            if (t == QStringLiteral("库存变动"))
                cells << Money::fromVariant(v).toString();
            else if (t == QStringLiteral("业务日期"))
                cells << VariantDate(v).toString(Qt::ISODate);
            else if (t == QStringLiteral("仓库ID"))
                cells << QString::number(v.toInt());
            else
                cells << nullable(v);
        }
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// One movement as read back from the raw tables.
struct Move {
    QString bill;
    QDate date;
    // Comes from the header's IsSH flag, which the query has already turned into 1 or 0.
    bool approved;
    QString kindTitle; // 入库单 …
    // For receipt and issue bills this is the header's InOutType. For transfers and stocktakes it
    // is fixed text chosen from the column.
    QVariant inOutType;
    // For receipts, issues and stocktakes this is the header's CKID. For transfers it is InCK in
    // column 2 and OutCK in column 3.
    int ck;
    // Kept apart from ck because toInt() gives 0 for NULL, and a real warehouse filter must not
    // match such a line.
    bool ckNull;
    QVariant code, name, kg, dw;
    Money qty, money;
    // Issues (1) and transfer-outs (3) are the columns that get a negative sign in the detail. The
    // column also picks which pair of the nine summary sums a line adds to.
    int column; // 0 receipt, 1 issue, 2 transfer in, 3 transfer out, 4 stocktake
};

// Reads every bill line straight from the raw header and line tables, with one query per report
// column. Receipts and issues come from SXCH by BillType 2 and 1, each transfer line is read twice
// from CKDB, and stocktake lines come from KCPD. No period, filter or approval is applied here;
// callers do that in C++ through passes and the approved flag.
QList<Move> readMoves(Tdm &dm)
{
    const SqlDialect &d = dm.dialect();
    // The approval flag becomes a literal 1 or 0 via the dialect's iif and isTrue. Both engines
    // therefore return a comparable integer, whatever type IsSH has.
    const QString ok = d.iif(d.isTrue(QStringLiteral("h.IsSH")), QStringLiteral("1"), QStringLiteral("0"));
    QList<Move> moves;
    // sxch tells the lambda whether the query has an io column. Only the SXCH queries have one;
    // the other kinds get fixed text instead.
    auto read = [&](const QString &sql, int column, const QString &title, bool sxch) {
        QSqlQuery q = dm.exec(sql);
        while (q.next()) {
            Move m;
            m.bill = q.value(QStringLiteral("bc")).toString();
            m.date = VariantDate(q.value(QStringLiteral("dd")));
            m.approved = q.value(QStringLiteral("ok")).toInt() == 1;
            m.kindTitle = title;
            m.inOutType = sxch ? q.value(QStringLiteral("io"))
                               : QVariant(column == 4 ? QStringLiteral("盘点单") : QStringLiteral("调拨单"));
            // NULL must be tested before toInt(), which turns NULL into 0.
            m.ckNull = q.value(QStringLiteral("ck")).isNull();
            m.ck = q.value(QStringLiteral("ck")).toInt();
            m.code = q.value(QStringLiteral("code"));
            m.name = q.value(QStringLiteral("name"));
            m.kg = q.value(QStringLiteral("kg"));
            m.dw = q.value(QStringLiteral("dw"));
            m.qty = Money::fromVariant(q.value(QStringLiteral("qty")));
            m.money = Money::fromVariant(q.value(QStringLiteral("amt")));
            m.column = column;
            moves << m;
        }
    };
    // These columns are shared by all five queries, so the lambda reads the same aliases
    // everywhere. Each query adds only its own amount and warehouse column.
    const QString cols =
        QStringLiteral("h.BillCode AS bc, h.dDate AS dd, %1 AS ok, l.SpCode AS code, l.SpName AS name, "
                       "l.SpKg AS kg, l.SpDW AS dw, l.SpQty AS qty")
            .arg(ok);
    read(QStringLiteral("SELECT %1, l.SpMoney AS amt, h.CKID AS ck, h.InOutType AS io FROM SXCH h, SXCH_2 l WHERE "
                        "h.BillCode=l.BillCode AND h.BillType=2")
             .arg(cols),
         0, QStringLiteral("入库单"), true);
    read(QStringLiteral("SELECT %1, l.SpMoney AS amt, h.CKID AS ck, h.InOutType AS io FROM SXCH h, SXCH_2 l WHERE "
                        "h.BillCode=l.BillCode AND h.BillType=1")
             .arg(cols),
         1, QStringLiteral("出库单"), true);
    // Each transfer line is read here with InCK as column 2, and again below with OutCK as column
    // 3. A transfer of 5 thus shows as +5 in the receiving warehouse and -5 in the sending one,
    // which edgeCases checks.
    read(QStringLiteral("SELECT %1, l.SpMoney AS amt, h.InCK AS ck FROM CKDB h, CKDB_2 l WHERE h.BillCode=l.BillCode")
             .arg(cols),
         2, QStringLiteral("仓库调拨单"), false);
    read(QStringLiteral("SELECT %1, l.SpMoney AS amt, h.OutCK AS ck FROM CKDB h, CKDB_2 l WHERE h.BillCode=l.BillCode")
             .arg(cols),
         3, QStringLiteral("仓库调拨单"), false);
    // Stocktake lines carry no money, so 0 AS amt keeps the column set the same as the other
    // queries. Their quantity may be negative.
    read(
        QStringLiteral("SELECT %1, 0 AS amt, h.CKID AS ck FROM KCPD h, KCPD_2 l WHERE h.BillCode=l.BillCode").arg(cols),
        4, QStringLiteral("库存盘点单"), false);
    return moves;
}

// Applies the filter in C++. The date must be valid and lie within from and to, both ends
// inclusive, so a period with from after to lets nothing through. An empty text filter means any
// value. A set one rejects NULL and needs exact equality. A negative warehouse means any
// warehouse.
bool passes(const Move &m, const InOutFilter &f)
{
    if (!m.date.isValid() || m.date < f.from || m.date > f.to)
        return false;
    if (!f.code.isEmpty() && (m.code.isNull() || m.code.toString() != f.code))
        return false;
    if (!f.name.isEmpty() && (m.name.isNull() || m.name.toString() != f.name))
        return false;
    if (!f.kg.isEmpty() && (m.kg.isNull() || m.kg.toString() != f.kg))
        return false;
    if (f.warehouse >= 0 && (m.ckNull || m.ck != f.warehouse))
        return false;
    return true;
}

// The summary computed in C++: approved movements of the period grouped per
// product (code, name, specification, unit) and warehouse, joined to the
// stock rows.
QStringList expectedSummary(Tdm &dm, const InOutFilter &f)
{
    // Today's SpCount for each (warehouse id, product code). It decides which groups exist at all
    // and fills the last summary cell.
    std::map<std::pair<int, QString>, Money> stock;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT StockID, SpCode, SpCount FROM StockInfo"));
    while (q.next())
        stock[{q.value(0).toInt(), q.value(1).toString()}] = Money::fromVariant(q.value(2));
    // Nine sums in the report's order: receipt quantity and money, issue quantity and money,
    // transfer-in quantity and money, transfer-out quantity and money, and stocktake quantity.
    struct Acc {
        std::array<Money, 9> v{};
    };
    std::map<QString, Acc> groups;
    for (const Move &m : readMoves(dm)) {
        // Only approved lines that pass the filter and have both a code and a warehouse count, so
        // drafts never reach the summary.
        if (!m.approved || !passes(m, f) || m.code.isNull() || m.ckNull)
            continue;
        // A movement in a warehouse that has no stock row for its product is dropped, since the
        // summary is joined to the stock rows. P6 in the third warehouse of fillRandom hits this
        // case.
        if (!stock.count({m.ck, m.code.toString()}))
            continue;
        // Lines whose name, specification or unit differ form separate groups, and a NULL value
        // becomes "<null>". For example, "货品2(旧)" and "货品2" in the same warehouse give two rows.
        // The key is split again below to give the leading cells.
        const QString key =
            QStringList{m.code.toString(), nullable(m.name), nullable(m.kg), nullable(m.dw), QString::number(m.ck)}
                .join(QLatin1Char('|'));
        Acc &a = groups[key];
        switch (m.column) {
        case 0:
            a.v[0] += m.qty;
            a.v[1] += m.money;
            break;
        case 1:
            a.v[2] += m.qty;
            a.v[3] += m.money;
            break;
        case 2:
            a.v[4] += m.qty;
            a.v[5] += m.money;
            break;
        case 3:
            a.v[6] += m.qty;
            a.v[7] += m.money;
            break;
        case 4: a.v[8] += m.qty; break;
        }
    }
    QStringList out;
    for (const auto &[key, a] : groups) {
        const QStringList parts = key.split(QLatin1Char('|'));
        // Stocktake counts as incoming quantity but adds no money. In edgeCases, warehouse w1
        // gives in 0+10+(-2)=8, out 5+4=9 and period stock 8-9=-1.
        const Money inTotal = a.v[4] + a.v[0] + a.v[8];
        const Money inMoney = a.v[5] + a.v[1];
        const Money outTotal = a.v[6] + a.v[2];
        const Money outMoney = a.v[7] + a.v[3];
        QStringList cells = parts;
        // The row has the five key cells, then the nine raw sums, then six derived cells: 20 cells
        // in all, as in the expected strings of edgeCases.
        for (const Money &m : a.v)
            cells << m.toString();
        cells << inTotal.toString() << inMoney.toString() << outTotal.toString() << outMoney.toString()
              << (inTotal - outTotal).toString() << stock[{parts[4].toInt(), parts[0]}].toString();
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// Unlike the summary, this keeps lines without a stock row or a product code. The state selects
// approved lines, draft lines or both.
QStringList expectedDetail(Tdm &dm, const InOutFilter &f, InOutState state)
{
    QStringList out;
    for (const Move &m : readMoves(dm)) {
        if (!passes(m, f))
            continue;
        if ((state == InOutState::Approved && !m.approved) || (state == InOutState::Draft && m.approved))
            continue;
        // Issues and transfer-outs lower the stock and so are shown negative. A stocktake keeps
        // its own sign, so PD.1 with -2 shows "-2.0000".
        const Money change = (m.column == 1 || m.column == 3) ? -m.qty : m.qty;
        out << QStringList{m.bill,
                           m.date.toString(Qt::ISODate),
                           m.kindTitle,
                           m.approved ? QStringLiteral("已审核") : QStringLiteral("未审核"),
                           change.toString(),
                           nullable(m.code),
                           nullable(m.name),
                           nullable(m.inOutType),
                           nullable(m.kg),
                           QString::number(m.ck)}
                   .join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// A few months of mixed bills around a year's end: three warehouses, six
// products, names and specifications that vary between lines (and are
// sometimes NULL), a tenth of the bills unapproved, one product moved in a
// warehouse that has no stock row.
void fillRandom(Tdm &dm, QList<int> *warehouses)
{
    // A fixed seed gives every run, and both engines, the same bills, so a failure can be
    // reproduced.
    std::mt19937 gen(7);
    for (int i = 1; i <= 3; ++i)
        warehouses->append(addWarehouse(dm, QStringLiteral("仓%1").arg(i)));
    for (int p = 1; p <= 6; ++p) {
        addProduct(dm, QStringLiteral("P%1").arg(p), QStringLiteral("货品%1").arg(p));
        // Every product gets a stock row in every warehouse, holding p*10 plus the warehouse id,
        // except P6 in the third warehouse. That gap gives moves with no stock row.
        for (int w : std::as_const(*warehouses))
            if (!(p == 6 && w == warehouses->at(2)))
                addStock(dm, w, QStringLiteral("P%1").arg(p), Money::fromInt(p * 10 + w));
    }
    const QDate start(2025, 11, 1);
    for (int b = 0; b < 90; ++b) {
        // The offset runs from 0 to 150 days. 2025-11-01 plus 150 days is 2026-03-31, so the data
        // crosses the year's end.
        const QDate date = start.addDays(int(gen() % 151)); // to 2026-03-31
        const int kindPick = int(gen() % 4);
        // Picks one of the first four Kind values with equal odds.
        const Kind kind = Kind(kindPick);
        const int ck = warehouses->at(int(gen() % 3));
        int inCk = warehouses->at(int(gen() % 3));
        // The second warehouse must differ from ck. If the draw matches, the next warehouse in the
        // list is taken, wrapping after the third.
        if (inCk == ck)
            inCk = warehouses->at((warehouses->indexOf(ck) + 1) % 3);
        // Roughly one bill in ten is left unapproved.
        const bool approved = gen() % 10 != 0;
        QList<Line> lines;
        const int n = 1 + int(gen() % 4);
        for (int i = 0; i < n; ++i) {
            Line l;
            const int p = 1 + int(gen() % 6);
            l.code = QStringLiteral("P%1").arg(p);
            // Quantities are raw values from 0 to 199999. Stocktake lines are shifted down by
            // 100000, so some of them are negative.
            l.qty = Money::fromRaw(int64_t(gen() % 200000) - (kind == Stocktake ? 100000 : 0));
            l.price = Money::fromRaw(int64_t(gen() % 900000));
            // About one line in seven carries the old name, which splits the summary groups and
            // gives the "old name" filter something to match.
            l.name = gen() % 7 == 0 ? QVariant(QStringLiteral("货品%1(旧)").arg(p))
                                    : QVariant(QStringLiteral("货品%1").arg(p));
            // About one line in six gets a NULL specification: a null QVariant typed as QString.
            if (gen() % 6 == 0)
                l.kg = QVariant(QMetaType::fromType<QString>());
            lines << l;
        }
        const QString prefix = kind == Receipt     ? QStringLiteral("RK.")
                               : kind == Issue     ? QStringLiteral("CK.")
                               : kind == Stocktake ? QStringLiteral("PD.")
                                                   : QStringLiteral("DB.");
        // The code is the prefix plus b padded to five digits. For example, b=7 as a receipt gives
        // "RK.00007".
        addBill(dm, kind, prefix + QStringLiteral("%1").arg(b, 5, 10, QLatin1Char('0')), date, ck, approved, lines,
                inCk);
    }
    // Something on the last day of the data.
    addBill(dm, Transfer, QStringLiteral("DB.LAST"), QDate(2026, 3, 31), warehouses->at(0), true,
            {{QStringLiteral("P1"), M("1.5"), M("2")}}, warehouses->at(1));
}

} // namespace

class TestInOutReports : public QObject {
    Q_OBJECT
private slots:
    void periodSplit_data();
    void periodSplit();
    void randomBillsAgainstIndependentRows_data() { testdb::addEngines(); }
    void randomBillsAgainstIndependentRows();
    void edgeCases_data() { testdb::addEngines(); }
    void edgeCases();
};

// Each row gives a period, the whole years and months SplitInOutPeriod should take from the kept
// totals, the day ranges to read from the lines, and the keys and ranges to subtract. In "partial
// ends", 2025-12-15..2027-02-10 takes 2026 whole and 2027-01 whole, and reads the two partial
// months from the lines.
void TestInOutReports::periodSplit_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QStringList>("minusKeys");
    QTest::addColumn<QString>("minusRanges");
    const QStringList none;
    QTest::newRow("year") << QDate(2025, 1, 1) << QDate(2025, 12, 31) << QStringList{QStringLiteral("2025")}
                          << QString() << none << QString();
    QTest::newRow("quarter") << QDate(2025, 4, 1) << QDate(2025, 6, 30)
                             << QStringList{QStringLiteral("2025-04"), QStringLiteral("2025-05"),
                                            QStringLiteral("2025-06")}
                             << QString() << none << QString();
    QTest::newRow("partial ends") << QDate(2025, 12, 15) << QDate(2027, 2, 10)
                                  << QStringList{QStringLiteral("2026"), QStringLiteral("2027-01")}
                                  << QStringLiteral("2025-12-15..2025-12-31 2027-02-01..2027-02-10") << none
                                  << QString();
    QTest::newRow("inside a month") << QDate(2026, 2, 3) << QDate(2026, 2, 27) << QStringList()
                                    << QStringLiteral("2026-02-03..2026-02-27") << none << QString();
    QTest::newRow("leap february") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QStringList{QStringLiteral("2024-02")}
                                   << QString() << none << QString();
    // A period with from after to yields no keys and no ranges at all.
    QTest::newRow("reversed") << QDate(2026, 2, 1) << QDate(2026, 1, 1) << QStringList() << QString() << none
                              << QString();
    // Most of a year: the year less what lies outside the period.
    QTest::newRow("most of a year") << QDate(2025, 3, 10) << QDate(2026, 2, 20)
                                    << QStringList{QStringLiteral("2025"), QStringLiteral("2026-01")}
                                    << QStringLiteral("2026-02-01..2026-02-20")
                                    << QStringList{QStringLiteral("2025-01"), QStringLiteral("2025-02")}
                                    << QStringLiteral("2025-03-01..2025-03-09");
    QTest::newRow("a year but its last days")
        << QDate(2025, 1, 1) << QDate(2025, 12, 20) << QStringList{QStringLiteral("2025")} << QString() << none
        << QStringLiteral("2025-12-21..2025-12-31");
}

void TestInOutReports::periodSplit()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, keys);
    QFETCH(QString, ranges);
    QFETCH(QStringList, minusKeys);
    QFETCH(QString, minusRanges);
    const InOutPeriodSplit s = SplitInOutPeriod(from, to);
    QCOMPARE(s.keys, keys);
    QCOMPARE(s.minusKeys, minusKeys);
    // Ranges print as "from..to" joined by spaces, so an empty list compares equal to an empty
    // QString.
    const auto text = [](const QList<QPair<QDate, QDate>> &list) {
        QStringList r;
        for (const auto &p : list)
            r << p.first.toString(Qt::ISODate) + QStringLiteral("..") + p.second.toString(Qt::ISODate);
        return r.join(QLatin1Char(' '));
    };
    QCOMPARE(text(s.lineRanges), ranges);
    QCOMPARE(text(s.minusRanges), minusRanges);
}

// Fills random bills, then checks, for every case, that both summary statements and all three
// detail states give exactly the rows computed in C++ from the raw tables.
void TestInOutReports::randomBillsAgainstIndependentRows()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    QList<int> wh;
    fillRandom(dm, &wh);
    // The kept totals must pass CheckMoveTotals before the fast summary reads them, or a mismatch
    // below could come from the totals rather than the statement.
    QVERIFY(CheckMoveTotals(dm).ok());

    struct Case {
        const char *name;
        QDate from, to;
        QString code, spName, kg;
        int warehouse;
    };
    // The cases cover whole years, whole months, partial ends, a year less some of its months and
    // days, and each filter. A warehouse of -1 means any warehouse.
    const Case cases[] = {
        {"all time", QDate(2024, 1, 1), QDate(2026, 12, 31), {}, {}, {}, -1},
        {"year 2025", QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}, {}, -1},
        {"whole months", QDate(2025, 12, 1), QDate(2026, 2, 28), {}, {}, {}, -1},
        {"one whole month", QDate(2026, 1, 1), QDate(2026, 1, 31), {}, {}, {}, -1},
        {"partial ends", QDate(2025, 11, 15), QDate(2026, 2, 10), {}, {}, {}, -1},
        {"inside a month", QDate(2026, 1, 10), QDate(2026, 1, 20), {}, {}, {}, -1},
        {"one last day", QDate(2026, 3, 31), QDate(2026, 3, 31), {}, {}, {}, -1},
        {"reversed", QDate(2026, 2, 1), QDate(2026, 1, 1), {}, {}, {}, -1},
        // Read as a year's totals less months and days outside the period.
        {"a year less its first days", QDate(2026, 1, 20), QDate(2026, 12, 31), {}, {}, {}, -1},
        {"a year less a month and its last days", QDate(2025, 2, 1), QDate(2025, 12, 10), {}, {}, {}, -1},
        {"two years less their ends", QDate(2025, 2, 1), QDate(2026, 11, 15), {}, {}, {}, -1},
        {"a year less its ends, one product",
         QDate(2026, 1, 20),
         QDate(2026, 11, 15),
         QStringLiteral("P3"),
         {},
         {},
         -1},
        {"a year less its ends, one warehouse", QDate(2026, 1, 20), QDate(2026, 11, 15), {}, {}, {}, wh.at(1)},
        {"one warehouse", QDate(2025, 11, 3), QDate(2026, 3, 31), {}, {}, {}, wh.at(1)},
        {"one product", QDate(2025, 12, 1), QDate(2026, 3, 20), QStringLiteral("P3"), {}, {}, -1},
        {"product and warehouse", QDate(2025, 11, 1), QDate(2026, 3, 31), QStringLiteral("P6"), {}, {}, wh.at(2)},
        {"old name", QDate(2025, 11, 1), QDate(2026, 3, 31), {}, QStringLiteral("货品2(旧)"), {}, -1},
        {"specification", QDate(2026, 1, 1), QDate(2026, 3, 31), {}, {}, QStringLiteral("规格"), -1},
        {"no such product", QDate(2025, 1, 1), QDate(2026, 12, 31), QStringLiteral("P9"), {}, {}, -1},
    };
    for (const Case &c : cases) {
        InOutFilter f{c.from, c.to, c.code, c.spName, c.kg, c.warehouse};
        const QStringList expected = expectedSummary(dm, f);
        // Guards against a comparison of two empty lists passing. Only three cases may expect
        // nothing: the reversed period, the unknown P9, and P6 in the third warehouse, whose moves
        // are all dropped for lack of a stock row.
        QVERIFY2(!expected.isEmpty() || QByteArray(c.name) == "reversed" || QByteArray(c.name) == "no such product"
                     || QByteArray(c.name) == "product and warehouse",
                 c.name);
        // The two statements take different routes but must produce the same rows as the C++
        // computation.
        const QStringList fast = sumRows(dm, InOutSumStatement(dm.dialect(), f));
        const QStringList plain = sumRows(dm, InOutSumPlainStatement(dm.dialect(), f));
        // Prints both lists before the check fails, so the differing rows show in the log.
        if (fast != expected)
            qWarning() << c.name << "\nfast:" << fast << "\nexpected:" << expected;
        QVERIFY2(fast == expected, c.name);
        QVERIFY2(plain == expected, c.name);
        // The detail is compared for each approval state against the same filter.
        for (InOutState st : {InOutState::Approved, InOutState::Draft, InOutState::All})
            QVERIFY2(detailRows(dm, InOutDetailStatement(dm.dialect(), f, st)) == expectedDetail(dm, f, st), c.name);
    }
}

// Small hand-made data where each number in the reports can be traced by hand.
void TestInOutReports::edgeCases()
{
    QFETCH(bool, network);
    TestAccountSet ts(network);
    TESTDB_REQUIRE(ts);
    Tdm &dm = ts.dm();
    const int w1 = addWarehouse(dm, QStringLiteral("一号库"));
    const int w2 = addWarehouse(dm, QStringLiteral("二号库"));
    addProduct(dm, QStringLiteral("A"), QStringLiteral("货品A"));
    addProduct(dm, QStringLiteral("B"), QStringLiteral("货品B"));
    addStock(dm, w1, QStringLiteral("A"), M("37"));
    // This gives A in w1 a stock row of 37 and A in w2 one of 5, and no row for B, so B's receipt
    // tests the stock-row join.
    addStock(dm, w2, QStringLiteral("A"), M("5"));
    // B has no stock row in w1 (deleted there).
    const QDate d1(2026, 4, 1), last(2026, 4, 30);
    addBill(dm, Receipt, QStringLiteral("RK.1"), d1, w1, true, {{QStringLiteral("A"), M("10"), M("2")}});
    addBill(dm, Issue, QStringLiteral("CK.1"), QDate(2026, 4, 10), w1, true, {{QStringLiteral("A"), M("4"), M("3")}});
    addBill(dm, Transfer, QStringLiteral("DB.1"), QDate(2026, 4, 12), w1, true, {{QStringLiteral("A"), M("5"), M("2")}},
            w2);
    addBill(dm, Stocktake, QStringLiteral("PD.1"), last, w1, true, {{QStringLiteral("A"), M("-2"), Money()}});
    addBill(dm, Receipt, QStringLiteral("RK.2"), QDate(2026, 4, 20), w1, false,
            {{QStringLiteral("A"), M("100"), M("1")}});
    addBill(dm, Receipt, QStringLiteral("RK.3"), QDate(2026, 4, 21), w1, true, {{QStringLiteral("B"), M("8"), M("1")}});
    // The whole of April, both ends included, with no product or warehouse filter.
    const InOutFilter april{d1, last, {}, {}, {}, -1};

    // Detail: the transfer as +5 in w2 and -5 in w1; the stocktake as -2; the
    // draft receipt only under 未审核 and 全部; B still listed.
    const QStringList all = detailRows(dm, InOutDetailStatement(dm.dialect(), april, InOutState::All));
    // The transfer must appear from both warehouse sides, with opposite signs.
    QVERIFY(all.contains(QStringLiteral("DB.1|2026-04-12|仓库调拨单|已审核|5.0000|A|货品|调拨单|规格|%1").arg(w2)));
    QVERIFY(all.contains(QStringLiteral("DB.1|2026-04-12|仓库调拨单|已审核|-5.0000|A|货品|调拨单|规格|%1").arg(w1)));
    QVERIFY(all.contains(QStringLiteral("PD.1|2026-04-30|库存盘点单|已审核|-2.0000|A|货品|盘点单|规格|%1").arg(w1)));
    QVERIFY(all.contains(QStringLiteral("RK.2|2026-04-20|入库单|未审核|100.0000|A|货品|采购入库|规格|%1").arg(w1)));
    QVERIFY(all.contains(QStringLiteral("RK.3|2026-04-21|入库单|已审核|8.0000|B|货品|采购入库|规格|%1").arg(w1)));
    const QStringList drafts = detailRows(dm, InOutDetailStatement(dm.dialect(), april, InOutState::Draft));
    // RK.2 is the only unapproved bill, so Draft yields exactly that one line.
    QCOMPARE(drafts.size(), 1);
    QVERIFY(drafts.first().startsWith(QStringLiteral("RK.2|")));
    QVERIFY(!detailRows(dm, InOutDetailStatement(dm.dialect(), april, InOutState::Approved))
                 .join(QString())
                 .contains(QStringLiteral("RK.2")));

    // Summary: receipts 10 and issues 4, transfer out 5, stocktake -2 in w1:
    // 入库总数量 8, 出库总数量 9, 本期库存量 -1; 现有库存量 today's 37; the
    // draft never counts; B without a stock row is missing; w2 gets +5.
    const QStringList sum = sumRows(dm, InOutSumStatement(dm.dialect(), april));
    // For w1: receipt 10 at price 2 (money 20), issue 4 at 3 (12), transfer-out 5 at 2 (10) and
    // stocktake -2. For w2, the transfer-in of 5 is worth 10, and its stock row holds 5.
    QCOMPARE(sum, (QStringList{QStringLiteral("A|货品|规格|个|%1|10.0000|20.0000|4.0000|12.0000|0.0000|0.0000|5.0000|"
                                              "10.0000|-2.0000|8.0000|20.0000|9.0000|22.0000|-1.0000|37.0000")
                                   .arg(w1),
                               QStringLiteral("A|货品|规格|个|%1|0.0000|0.0000|0.0000|0.0000|5.0000|10.0000|0.0000|0."
                                              "0000|0.0000|5.0000|10.0000|0.0000|0.0000|5.0000|5.0000")
                                   .arg(w2)}));
    // The plain statement over the lines must agree with the fast one row for row.
    QCOMPARE(sumRows(dm, InOutSumPlainStatement(dm.dialect(), april)), sum);

    // Receipts 10 and issues 4 without transfer and stocktake: 6.
    const InOutFilter early{d1, QDate(2026, 4, 11), QStringLiteral("A"), {}, {}, w1};
    const QStringList six = sumRows(dm, InOutSumStatement(dm.dialect(), early));
    QCOMPARE(six.size(), 1);
    // Zero-based cells 18 and 19 are the period stock, 10-4=6, and the current stock, 37.
    QCOMPARE(six.first().section(QLatin1Char('|'), 18, 19), QStringLiteral("6.0000|37.0000"));

    // The last day of the period is included; the day after is not.
    const InOutFilter lastDay{last, last, {}, {}, {}, -1};
    // Only PD.1 falls on the last day, giving one detail line and one summary row.
    QCOMPARE(detailRows(dm, InOutDetailStatement(dm.dialect(), lastDay, InOutState::All)).size(), 1);
    QCOMPARE(sumRows(dm, InOutSumStatement(dm.dialect(), lastDay)).size(), 1);
    const InOutFilter after{last.addDays(1), last.addDays(1), {}, {}, {}, -1};
    // The day after the data must give no summary rows.
    QVERIFY(sumRows(dm, InOutSumStatement(dm.dialect(), after)).isEmpty());
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestInOutReports)
#include "tst_inoutreports.moc"
