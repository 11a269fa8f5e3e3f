/*
 * Recounts the approved stock movements per month and per year from the bill lines, compares them
 * with the rows of StockMoveTotals, and rebuilds that table from the schema's own statements.
 * sources() gives one grouped query per bill kind and direction. CheckMoveTotals folds each result
 * row twice, once into its month and once into its year, through addTo into a hash keyed by keyOf.
 * It then walks the stored rows, matches each by the same key and erases it once compared, so
 * whatever stays in the hash is a row the table lacks. Differences are counted in full but listed
 * only up to the caller's limit.
 */
#include "monthtotals.h"
#include "foundation/schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>

namespace {

// Indexes into Group::figures, FigureTitles and FigureColumns; FigureCount must stay last, and
// both arrays must keep this order, so that one index names the same figure everywhere.
enum Figure { InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, FigureCount };

const char *const FigureTitles[FigureCount] = {"入库数量",     "入库金额",     "出库数量",
                                               "出库金额",     "调拨入库数量", "调拨入库金额",
                                               "调拨出库数量", "调拨出库金额", "盘点盈亏"};
const char *const FigureColumns[FigureCount] = {"InQty",     "InMoney",  "OutQty",     "OutMoney", "DbInQty",
                                                "DbInMoney", "DbOutQty", "DbOutMoney", "PdQty"};

// Holds either the recounted or the stored totals of one period, warehouse and product text;
// figures start at zero and count sums the per-group line counts.
struct Group {
    QString periodKey;
    int ckid = 0;
    QVariant code, name, kg, dw;
    std::array<Money, FigureCount> figures{};
    qint64 count = 0;
};

QString keyOf(const QString &period, int ck, const QVariant &code, const QVariant &name, const QVariant &kg,
              const QVariant &dw)
{
    // A null text and an empty text are different keys.
    auto t = [](const QVariant &v) { return v.isNull() ? QStringLiteral("\x01") : v.toString(); };
    // The fields are separated by a control character, and the period is part of the key, so a
    // month row and its year row never share a key.
    return period + QLatin1Char('\x02') + QString::number(ck) + QLatin1Char('\x02') + t(code) + QLatin1Char('\x02')
           + t(name) + QLatin1Char('\x02') + t(kg) + QLatin1Char('\x02') + t(dw);
}

// One source of movements: the approved lines of a bill kind, grouped per
// month, warehouse and product.
struct Source {
    QString sql;
    Figure qty;
    int money; // -1: the kind carries no amount
};

QList<Source> sources(const SqlDialect &d)
{
    // Builds one grouped statement: header joined to lines on BillCode, only headers whose IsSH is
    // true in the dialect's form plus the optional extra condition, and rows lacking a warehouse,
    // date or code dropped. Without money the amount column is the constant 0.
    auto sql = [&](const QString &head, const QString &line, const QString &ck, const QString &extra, bool money) {
        return QStringLiteral("SELECT %1 AS ym, h.%2 AS ck, l.SpCode AS code, l.SpName AS name, l.SpKg AS kg, "
                              "l.SpDW AS dw, SUM(l.SpQty) AS qty, %3 AS amount, COUNT(*) AS cnt "
                              "FROM %4 h JOIN %5 l ON l.BillCode=h.BillCode "
                              "WHERE %6%7 AND h.%2 IS NOT NULL AND h.dDate IS NOT NULL AND l.SpCode IS NOT NULL "
                              "GROUP BY %1, h.%2, l.SpCode, l.SpName, l.SpKg, l.SpDW")
            .arg(d.yearMonth(QStringLiteral("h.dDate")), ck,
                 money ? QStringLiteral("SUM(l.SpMoney)") : QStringLiteral("0"), head, line,
                 d.isTrue(QStringLiteral("h.IsSH")), extra);
    };
    // SXCH is read twice, with BillType 2 for the in figures and BillType 1 for the out figures;
    // CKDB is read once by InCK and once by OutCK; KCPD fills only PdQty and carries no amount.
    return {
        {sql(QStringLiteral("SXCH"), QStringLiteral("SXCH_2"), QStringLiteral("CKID"),
             QStringLiteral(" AND h.BillType=2"), true),
         InQty, InMoney},
        {sql(QStringLiteral("SXCH"), QStringLiteral("SXCH_2"), QStringLiteral("CKID"),
             QStringLiteral(" AND h.BillType=1"), true),
         OutQty, OutMoney},
        {sql(QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QStringLiteral("InCK"), QString(), true), DbInQty,
         DbInMoney},
        {sql(QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QStringLiteral("OutCK"), QString(), true), DbOutQty,
         DbOutMoney},
        {sql(QStringLiteral("KCPD"), QStringLiteral("KCPD_2"), QStringLiteral("CKID"), QString(), false), PdQty, -1},
    };
}

void addTo(QHash<QString, Group> &groups, const QString &period, int ck, const QVariant &code, const QVariant &name,
           const QVariant &kg, const QVariant &dw, Figure qf, int mf, Money qty, Money amount, qint64 count)
{
    // operator[] inserts a default Group the first time a key is seen, and the identity fields are
    // then copied once from the first row that lands there.
    Group &g = groups[keyOf(period, ck, code, name, kg, dw)];
    if (g.count == 0 && g.periodKey.isEmpty()) {
        g.periodKey = period;
        g.ckid = ck;
        g.code = code;
        g.name = name;
        g.kg = kg;
        g.dw = dw;
    }
    // Figures accumulate because several sources can feed one key when the same product moved in
    // several ways in that period.
    g.figures[qf] += qty;
    if (mf >= 0)
        g.figures[mf] += amount;
    g.count += count;
}

// The stored name, kg and dw come back as text. KeyNulls is a bitmask (1, 2, 4) telling which of
// them the row holds as null, and for those a null QString variant is returned, so keyOf builds
// the same null marker as on the recounted side.
QVariant textOrNull(const QSqlQuery &q, const char *field, int nullBit)
{
    const int keyNulls = q.value(QStringLiteral("KeyNulls")).toInt();
    if (keyNulls & nullBit)
        return QVariant(QMetaType::fromType<QString>());
    return q.value(QString::fromLatin1(field)).toString();
}

} // namespace

MoveTotalsCheckResult CheckMoveTotals(Tdm &dm, int limit)
{
    QHash<QString, Group> expected;
    for (const Source &src : sources(dm.dialect())) {
        QSqlQuery q = dm.exec(src.sql);
        while (q.next()) {
            // The dialect's yearMonth is cut to seven characters for the month key, and its first
            // four characters give the year key, so each line is counted into both.
            const QString ym = q.value(QStringLiteral("ym")).toString().left(7);
            const int ck = q.value(QStringLiteral("ck")).toInt();
            const QVariant code = q.value(QStringLiteral("code"));
            const QVariant name = q.value(QStringLiteral("name"));
            const QVariant kg = q.value(QStringLiteral("kg"));
            const QVariant dw = q.value(QStringLiteral("dw"));
            const Money qty = Money::fromVariant(q.value(QStringLiteral("qty")));
            const Money amount = Money::fromVariant(q.value(QStringLiteral("amount")));
            const qint64 cnt = q.value(QStringLiteral("cnt")).toLongLong();
            addTo(expected, ym, ck, code, name, kg, dw, src.qty, src.money, qty, amount, cnt);
            addTo(expected, ym.left(4), ck, code, name, kg, dw, src.qty, src.money, qty, amount, cnt);
        }
    }

    MoveTotalsCheckResult result;
    // Taken before any stored row is matched, so it is the number of recounted month and year
    // groups.
    result.rowsChecked = int(expected.size());
    auto report = [&](const Group &g, const QString &what, const QList<MoveTotalsFigureDiff> &figures) {
        ++result.differenceCount;
        // differenceCount keeps growing past the limit; only the list is capped.
        if (result.differences.size() < limit)
            result.differences.append({g.periodKey, g.ckid, g.code.toString(), g.name.toString(), g.kg.toString(),
                                       g.dw.toString(), what, figures});
    };
    const QString wholeRow = QStringLiteral("整行");

    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM StockMoveTotals"));
    while (q.next()) {
        Group stored;
        stored.periodKey = q.value(QStringLiteral("PeriodKey")).toString();
        stored.ckid = q.value(QStringLiteral("CKID")).toInt();
        stored.code = q.value(QStringLiteral("SpCode")).toString();
        stored.name = textOrNull(q, "SpName", 1);
        stored.kg = textOrNull(q, "SpKg", 2);
        stored.dw = textOrNull(q, "SpDW", 4);
        for (int f = 0; f < FigureCount; ++f)
            stored.figures[f] = Money::fromVariant(q.value(QString::fromLatin1(FigureColumns[f])));
        stored.count = q.value(QStringLiteral("LineCnt")).toLongLong();
        const QString key = keyOf(stored.periodKey, stored.ckid, stored.code, stored.name, stored.kg, stored.dw);
        auto it = expected.find(key);
        // A stored row with no recounted group is reported as extra, with its line count as the
        // found value.
        if (it == expected.end()) {
            report(stored, QStringLiteral("多余此行"),
                   {{wholeRow, QStringLiteral("无此行"), QStringLiteral("%1 笔").arg(stored.count)}});
            continue;
        }
        QStringList diffs;
        QList<MoveTotalsFigureDiff> figures;
        for (int f = 0; f < FigureCount; ++f) {
            // Each differing figure adds "stored ≠ recounted" to the text and a pair with the
            // recounted value as expected and the stored value as found.
            if (stored.figures[f] != it->figures[f]) {
                const QString title = QString::fromUtf8(FigureTitles[f]);
                diffs
                    << QStringLiteral("%1 %2 ≠ %3").arg(title, stored.figures[f].toString(), it->figures[f].toString());
                figures.append({title, it->figures[f].toString(), stored.figures[f].toString()});
            }
        }
        if (stored.count != it->count) {
            diffs << QStringLiteral("笔数 %1 ≠ %2").arg(stored.count).arg(it->count);
            figures.append({QStringLiteral("笔数"), QString::number(it->count), QString::number(stored.count)});
        }
        if (!diffs.isEmpty())
            report(stored, diffs.join(QStringLiteral("；")), figures);
        // Erasing the matched group leaves only the missing rows in the hash for the loop below.
        expected.erase(it);
    }
    // Each group the table lacks is reported with its recounted line count as the expected value.
    for (const Group &g : std::as_const(expected))
        report(g, QStringLiteral("缺少此行"),
               {{wholeRow, QStringLiteral("%1 笔").arg(g.count), QStringLiteral("无此行")}});
    return result;
}

void RebuildMoveTotals(Tdm &dm)
{
    const QStringList statements = SchemaSection(dm.dialect(), QStringLiteral("movetotals-rebuild"));
    if (statements.isEmpty())
        throw DbError(QStringLiteral("找不到重算库存变动合计的语句。"));
    // commit is reached only after every statement of the section has run without throwing.
    DbTransaction tx(dm);
    for (const QString &sql : statements)
        dm.exec(sql);
    tx.commit();
    // Every row is new: the engine's picture of the table (how many rows a
    // month holds) decides how the summary reads it, so take it afresh.
    dm.exec(QStringLiteral("ANALYZE StockMoveTotals"));
}
