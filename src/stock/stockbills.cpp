/*
 * Converts between the editor grid rows of stocktake and transfer bills and the bill lines a save
 * stores, keeps the stocktake difference column current, and looks up a product's stock in one
 * warehouse. Number cells are GridNumbers. storedMoney takes their value and fails the save when
 * it cannot be read, while the live difference uses cellMoney or orZero, so blank or bad text
 * counts as zero. A difference cell records the counted and on-record values it came from, which
 * lets RecalcDifferences skip rows whose inputs have not moved.
 */
#include "stockbills.h"
#include "documents/billstore.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"
#include "foundation/moneyops.h"

#include <QDateTime>

namespace {
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// A cell read as a number for the live figures: unreadable text counts 0.
Money cellMoney(const QString &text)
{
    bool ok = false;
    Money m = Money::fromString(text.trimmed(), &ok);
    return ok ? m : Money();
}

Money orZero(const GridNumber &n)
{
    return n.value().value_or(Money());
}

// A cell a save stores: its exact value while unchanged, else its text;
// unreadable text fails the save.
Money storedMoney(const GridNumber &n, const QString &what)
{
    const std::optional<Money> m = n.value();
    if (!m)
        throw DbError(QStringLiteral("%1不是有效的数字：%2").arg(what, n.text.trimmed()));
    return *m;
}

// A computed cell (difference or amount) with the two values it came from;
// empty when the result does not fit.
GridNumber computedCell(const std::function<Money()> &compute, const QString &mask, Money a, Money b)
{
    // A MoneyOverflow yields an empty cell rather than an error. basisQty and basisPrice record
    // the inputs so that the next recalculation can tell the cell is still current.
    try {
        GridNumber n = GridNumber::of(compute(), mask);
        n.basisQty = a;
        n.basisPrice = b;
        return n;
    } catch (const MoneyOverflow &) {
        return GridNumber();
    }
}

bool sameCell(const GridNumber &a, const GridNumber &b)
{
    // Compares the text, the exact value and both basis values; a row is reported as changed only
    // when one of these differs.
    return a.text == b.text && a.exact == b.exact && a.basisQty == b.basisQty && a.basisPrice == b.basisPrice;
}

} // namespace

int WarehouseIdOf(const QString &idNameText)
{
    if (blank(idNameText))
        return -1;
    return ParseIdName(idNameText).id().value_or(-1);
}

// --- stocktake ------------------------------------------------------------------------------------

QString StocktakeDifferenceText(const QString &counted, const QString &system, const QString &countMask)
{
    // Example: counted "12" and system "10.5" give 1.5 in countMask's form; counted "x" counts as
    // 0 and gives -10.5.
    return (cellMoney(counted) - cellMoney(system)).format(countMask);
}

QList<int> RecalcDifferences(QList<BillRow> &rows, const QString &countMask)
{
    QList<int> changed;
    for (int i = 0; i < rows.size(); ++i) {
        BillRow &r = rows[i];
        if (blank(r.code) || blank(r.name) || r.qty.blank() || r.price.blank())
            continue;
        const Money counted = orZero(r.qty);
        const Money system = orZero(r.price);
        // A difference that is still unchanged and whose recorded inputs equal the current cells
        // is left alone, so a stored draft keeps the exact value it stored.
        if (r.amount.unchanged() && r.amount.basisQty == counted && r.amount.basisPrice == system)
            continue;
        // MoneySub runs inside computedCell, so an overflowing difference becomes an empty cell.
        const GridNumber diff = computedCell([&] { return MoneySub(counted, system); }, countMask, counted, system);
        if (!sameCell(diff, r.amount)) {
            r.amount = diff;
            changed << i;
        }
    }
    return changed;
}

// --- grid <-> lines -------------------------------------------------------------------------------

QList<BillLine> StockLinesFromGrid(BillKind kind, const QList<BillRow> &rows)
{
    QList<BillLine> out;
    for (const BillRow &r : rows) {
        if (blank(r.code))
            continue;
        // Transfer rows need a quantity and stocktake rows a difference; rows without them, or
        // without a code, are left out rather than rejected.
        if (kind == BillTransfer ? r.qty.blank() : r.amount.blank())
            continue;
        BillLine l;
        bool okSh = false;
        l.sh = r.sh.trimmed().toInt(&okSh);
        // The line number must parse as a positive integer; zero, negative or non-numeric text
        // throws, with the text shown.
        if (!okSh || l.sh <= 0)
            throw DbError(QStringLiteral("序号不是整数：") + r.sh);
        l.code = r.code.trimmed();
        l.name = r.name.trimmed();
        l.kg = r.kg.trimmed();
        l.dw = r.dw.trimmed();
        l.note = r.note.trimmed();
        if (kind == BillTransfer) {
            l.qty = storedMoney(r.qty, QStringLiteral("数量"));
            l.price = storedMoney(r.price, QStringLiteral("单价"));
            l.amount = storedMoney(r.amount, QStringLiteral("金额"));
        } else {
            // In a stocktake the qty, price and amount cells hold the counted quantity, the
            // on-record quantity and the difference; the difference is stored as the line's qty.
            l.countedQty = storedMoney(r.qty, QStringLiteral("实际库存"));
            l.systemQty = storedMoney(r.price, QStringLiteral("系统库存"));
            l.qty = storedMoney(r.amount, QStringLiteral("损溢数量"));
        }
        out << l;
    }
    return out;
}

QList<BillRow> StockGridFromLines(BillKind kind, const QList<BillLine> &lines, const RuntimeVars &v)
{
    QList<BillRow> out;
    for (const BillLine &l : lines) {
        BillRow r;
        r.sh = QString::number(l.sh);
        r.code = l.code;
        r.name = l.name;
        r.kg = l.kg;
        r.dw = l.dw;
        r.note = l.note;
        if (kind == BillTransfer) {
            r.qty = GridNumber::of(l.qty, v.CountSet);
            r.price = GridNumber::of(l.price, v.PriceSet);
            r.amount = GridNumber::of(l.amount, v.MoneySet);
            r.amount.basisQty = l.qty;
            r.amount.basisPrice = l.price;
        } else {
            // For a stocktake all three cells use the quantity mask. The difference's basis is set
            // to the counted and on-record values, so RecalcDifferences leaves it alone until one
            // of them is edited.
            r.qty = GridNumber::of(l.countedQty, v.CountSet);
            r.price = GridNumber::of(l.systemQty, v.CountSet);
            r.amount = GridNumber::of(l.qty, v.CountSet);
            r.amount.basisQty = l.countedQty;
            r.amount.basisPrice = l.systemQty;
        }
        out << r;
    }
    return out;
}

// --- stocktake product lookup ------------------------------------------------------------------------

std::optional<StocktakeProduct> StocktakeLookup(Tdm &dm, const QString &code, int warehouseId)
{
    // Joins the product record to its stock row in the given warehouse; if the join yields several
    // rows, only the first is used, read by lowercase keys.
    const auto r =
        dm.rows(QStringLiteral("SELECT a.SpCode, a.SpName, a.SpColor, a.Spkg, a.SpNote, a.SpDW, b.StockID, b.SpCount  "
                               "FROM ZlSpInfo a, StockInfo b WHERE a.SpCode=b.SpCode AND a.SpCode=:sCode AND "
                               "b.StockID=:iID"),
                {{QStringLiteral(":sCode"), code.trimmed()}, {QStringLiteral(":iID"), warehouseId}});
    if (r.isEmpty())
        return std::nullopt;
    const QVariantMap &x = r.first();
    StocktakeProduct p;
    p.code = x.value(QStringLiteral("spcode")).toString().trimmed();
    p.name = x.value(QStringLiteral("spname")).toString().trimmed();
    p.kg = x.value(QStringLiteral("spkg")).toString().trimmed();
    p.dw = x.value(QStringLiteral("spdw")).toString().trimmed();
    p.note = x.value(QStringLiteral("spnote")).toString().trimmed();
    p.count = Money::fromVariant(x.value(QStringLiteral("spcount")));
    return p;
}
