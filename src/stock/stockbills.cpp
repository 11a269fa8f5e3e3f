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
    return a.text == b.text && a.exact == b.exact && a.basisQty == b.basisQty && a.basisPrice == b.basisPrice;
}

const QString TextIncomplete = QStringLiteral("表格中的商品资料填写不完整。");
const QString TextTransferIncomplete = QStringLiteral("表格中的商品资料填写不完整。如数量,单价等");
} // namespace

int WarehouseIdOf(const QString &idNameText)
{
    if (blank(idNameText))
        return -1;
    bool ok = false;
    const int id = TextBefore(idNameText, QStringLiteral(")")).trimmed().toInt(&ok);
    return ok ? id : -1;
}

// --- stocktake ------------------------------------------------------------------------------------

QString StocktakeDifferenceText(const QString &counted, const QString &system, const QString &countMask)
{
    return (cellMoney(counted) - cellMoney(system)).format(countMask);
}

QList<int> RecalcDifferences(QList<StockGridRow> &rows, const QString &countMask)
{
    QList<int> changed;
    for (int i = 0; i < rows.size(); ++i) {
        StockGridRow &r = rows[i];
        if (blank(r.code) || blank(r.name) || r.c5.blank() || r.c6.blank())
            continue;
        const Money counted = orZero(r.c5);
        const Money system = orZero(r.c6);
        if (r.c7.unchanged() && r.c7.basisQty == counted && r.c7.basisPrice == system)
            continue;
        const GridNumber diff = computedCell([&] { return MoneySub(counted, system); }, countMask, counted, system);
        if (!sameCell(diff, r.c7)) {
            r.c7 = diff;
            changed << i;
        }
    }
    return changed;
}

// --- transfer -------------------------------------------------------------------------------------

QList<int> RecalcTransferAmounts(QList<StockGridRow> &rows, const QString &priceMask)
{
    QList<int> changed;
    const int decimals = MaskDecimals(priceMask);
    for (int i = 0; i < rows.size(); ++i) {
        StockGridRow &r = rows[i];
        if (blank(r.code) || blank(r.name) || r.c5.blank() || r.c6.blank())
            continue;
        const Money qty = orZero(r.c5);
        const Money price = orZero(r.c6);
        if (r.c7.unchanged() && r.c7.basisQty == qty && r.c7.basisPrice == price)
            continue;
        const GridNumber amount =
            computedCell([&] { return MoneyMulShown(qty, price, decimals); }, priceMask, qty, price);
        if (!sameCell(amount, r.c7)) {
            r.c7 = amount;
            changed << i;
        }
    }
    return changed;
}

TransferTotals SumTransferRows(const QList<StockGridRow> &rows)
{
    TransferTotals t;
    try {
        for (const StockGridRow &r : rows) {
            if (blank(r.code) || r.c5.blank() || r.c6.blank() || r.c7.blank())
                continue;
            t.qty = MoneyAdd(t.qty, orZero(r.c5));
            t.money = MoneyAdd(t.money, orZero(r.c7));
        }
    } catch (const MoneyOverflow &) {
        t = TransferTotals();
        t.overflow = true;
    }
    return t;
}

// --- checks ---------------------------------------------------------------------------------------

StockBillCheck CheckStocktakeBill(const QString &code, const QString &emp, const QString &warehouseText,
                                  const QList<StockGridRow> &rows)
{
    if (blank(code))
        return {false, QStringLiteral("单据编号不能为空。"), QStringLiteral("edtCode")};
    if (blank(emp))
        return {false, QStringLiteral("请选择经手人。"), QStringLiteral("edtEmp")};
    if (blank(warehouseText))
        return {false, QStringLiteral("请选择盘点的仓库。"), QStringLiteral("cbbInStock"), true};
    bool any = false;
    for (const StockGridRow &r : rows) {
        if (blank(r.code))
            continue;
        any = true;
        if (blank(r.name) || r.c5.blank() || r.c6.blank() || r.c7.blank())
            return {false, TextIncomplete, QStringLiteral("strGrid")};
    }
    if (!any)
        return {false, TextIncomplete, QStringLiteral("strGrid")};
    return {};
}

StockBillCheck CheckTransferBill(const QString &code, const QString &emp, const QString &inText, const QString &outText,
                                 const QList<StockGridRow> &rows)
{
    if (blank(code))
        return {false, QStringLiteral("单据编号不能为空。"), QStringLiteral("edtCode")};
    if (blank(emp))
        return {false, QStringLiteral("请选择经手人。"), QStringLiteral("edtEmp")};
    if (blank(inText))
        return {false, QStringLiteral("请选择调入的仓库。"), QStringLiteral("cbbInCK"), true};
    if (blank(outText))
        return {false, QStringLiteral("请选择调出的仓库。"), QStringLiteral("cbbOutCK"), true};
    if (TextBefore(outText, QStringLiteral(")")).trimmed() == TextBefore(inText, QStringLiteral(")")).trimmed())
        return {false, SameWarehouseText(), QStringLiteral("cbbInCK"), true};
    bool any = false;
    for (const StockGridRow &r : rows) {
        if (blank(r.code))
            continue;
        any = true;
        if (blank(r.name) || r.c5.blank() || r.c6.blank() || r.c7.blank())
            return {false, TextTransferIncomplete, QStringLiteral("strGrid")};
    }
    if (!any)
        return {false, TextTransferIncomplete, QStringLiteral("strGrid")};
    return {};
}

// --- grid <-> lines -------------------------------------------------------------------------------

QList<BillLine> StockLinesFromGrid(BillKind kind, const QList<StockGridRow> &rows)
{
    QList<BillLine> out;
    for (const StockGridRow &r : rows) {
        if (blank(r.code))
            continue;
        if (kind == BillTransfer ? r.c5.blank() : r.c7.blank())
            continue;
        BillLine l;
        bool okSh = false;
        l.sh = r.sh.trimmed().toInt(&okSh);
        if (!okSh || l.sh <= 0)
            throw DbError(QStringLiteral("序号不是整数：") + r.sh);
        l.code = r.code.trimmed();
        l.name = r.name.trimmed();
        l.kg = r.kg.trimmed();
        l.dw = r.dw.trimmed();
        l.note = r.note.trimmed();
        if (kind == BillTransfer) {
            l.qty = storedMoney(r.c5, QStringLiteral("数量"));
            l.price = storedMoney(r.c6, QStringLiteral("单价"));
            l.amount = storedMoney(r.c7, QStringLiteral("金额"));
        } else {
            l.countedQty = storedMoney(r.c5, QStringLiteral("实际库存"));
            l.systemQty = storedMoney(r.c6, QStringLiteral("系统库存"));
            l.qty = storedMoney(r.c7, QStringLiteral("损溢数量"));
        }
        out << l;
    }
    return out;
}

QList<StockGridRow> StockGridFromLines(BillKind kind, const QList<BillLine> &lines, const RuntimeVars &v)
{
    QList<StockGridRow> out;
    for (const BillLine &l : lines) {
        StockGridRow r;
        r.sh = QString::number(l.sh);
        r.code = l.code;
        r.name = l.name;
        r.kg = l.kg;
        r.dw = l.dw;
        r.note = l.note;
        if (kind == BillTransfer) {
            r.c5 = GridNumber::of(l.qty, v.CountSet);
            r.c6 = GridNumber::of(l.price, v.PriceSet);
            r.c7 = GridNumber::of(l.amount, v.MoneySet);
            r.c7.basisQty = l.qty;
            r.c7.basisPrice = l.price;
        } else {
            r.c5 = GridNumber::of(l.countedQty, v.CountSet);
            r.c6 = GridNumber::of(l.systemQty, v.CountSet);
            r.c7 = GridNumber::of(l.qty, v.CountSet);
            r.c7.basisQty = l.countedQty;
            r.c7.basisPrice = l.systemQty;
        }
        out << r;
    }
    return out;
}

// --- stocktake product lookup ------------------------------------------------------------------------

std::optional<StocktakeProduct> StocktakeLookup(Tdm &dm, const QString &code, int warehouseId)
{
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
