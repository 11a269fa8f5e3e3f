/*
 * Converts between stored bill lines and the editor grid's text rows, and checks an edited bill
 * before it is saved. RowFromLine fills the number cells through GridNumber::of, so each cell
 * keeps its exact value and the text it was shown as. GridNumber::value returns that exact value
 * until the text is edited; after an edit it reads the text through NormalizeNumberText.
 * LinesFromRows turns rows back into lines and stops at the first unreadable number.
 * RecalcAmounts, SumRows and LinesComplete work on the same rows, and CheckBillForm checks the
 * header boxes in the kind's order before it calls LinesComplete.
 */
#include "billgridtext.h"
#include "billstore.h"
#include "foundation/helpers.h"
#include "foundation/moneyops.h"

namespace {
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// A blank or unreadable cell gives a default-constructed Money, so recalculation and totals treat
// it as zero instead of failing.
Money orZero(const GridNumber &n)
{
    return n.value().value_or(Money());
}
} // namespace

GridNumber GridNumber::of(Money m, const QString &mask)
{
    GridNumber n;
    // A blank mask gives the plain exact text. Any other mask may round: a stored 2.5 with "0." is
    // shown as "3" while exact still holds 2.5.
    n.text = mask.trimmed().isEmpty() ? m.toPlainString() : m.format(mask);
    n.exact = m;
    // shown keeps the text the cell was filled with, so unchanged() can tell an edit by comparing
    // the current text against it.
    n.shown = n.text;
    return n;
}

GridNumber GridNumber::typed(const QString &text)
{
    // No exact value is set, so value() always parses the text of a typed cell.
    GridNumber n;
    n.text = text;
    return n;
}

std::optional<Money> GridNumber::value() const
{
    // While the text is still the filled text, the exact value is returned instead of reparsing
    // text that the mask may have rounded.
    if (unchanged())
        return exact;
    // Blanks and separators are dropped first, so a cell holding only spaces or commas becomes
    // empty and has no value.
    const QString t = NormalizeNumberText(text);
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // On failure ok stays false and m is discarded, so text that cannot be parsed becomes nullopt
    // rather than zero.
    const Money m = Money::fromString(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

// Works one character at a time: full-width digits, stops and signs become ASCII, blanks and
// commas are dropped, and anything else is kept. For example "１，２３４．５" becomes "1234.5", while a
// stray letter survives and makes the later parse fail.
QString NormalizeNumberText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) // ０–９
            out += QChar(char16_t(u'0' + (u - 0xFF10)));
        else if (u == 0xFF0E || u == 0x3002 || u == 0xFF61) // ．。｡
            out += QLatin1Char('.');
        else if (u == 0xFF0D || u == 0x2212) // －−
            out += QLatin1Char('-');
        else if (u == 0xFF0B) // ＋
            out += QLatin1Char('+');
        else if (ch.isSpace() || u == ',' || u == 0xFF0C) // blanks, "," and "，"
            continue;
        else
            out += ch;
    }
    return out;
}

// Accepts partial entries while typing. "" passes because the loop never runs, and "-", "." and
// "-.5" pass too. "1.2.3" fails at the second dot, "5-" fails because a minus is allowed only at
// index 0, and "+" is always rejected.
bool IsNumberEntry(const QString &t)
{
    bool dot = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('.') && !dot) {
            dot = true;
            continue;
        }
        if (c == QLatin1Char('-') && i == 0)
            continue;
        return false;
    }
    return true;
}

// The amount's basis is set to the stored quantity and price, so RecalcAmounts keeps the stored
// amount while those two cells still read the same values.
BillRow RowFromLine(const BillLine &l, const BillMasks &masks)
{
    BillRow r;
    r.sh = QString::number(l.sh);
    r.code = l.code.trimmed();
    r.name = l.name.trimmed();
    r.kg = l.kg.trimmed();
    r.dw = l.dw.trimmed();
    r.qty = GridNumber::of(l.qty, masks.count);
    r.price = GridNumber::of(l.price, masks.price);
    r.amount = GridNumber::of(l.amount, masks.money);
    r.amount.basisQty = l.qty;
    r.amount.basisPrice = l.price;
    r.note = l.note.trimmed();
    return r;
}

bool LinesFromRows(const QList<BillRow> &rows, QList<BillLine> *lines, QString *error)
{
    // The lines are built locally and copied to *lines only after every row has passed, so on
    // failure *lines is left as it was.
    QList<BillLine> out;
    for (const BillRow &r : rows) {
        if (blank(r.code) || r.amount.blank())
            continue;
        bool okSh = false;
        // The line number must be an integer after trimming; otherwise the whole conversion fails
        // and the error shows the untrimmed cell text.
        const int sh = r.sh.trimmed().toInt(&okSh);
        if (!okSh) {
            *error = QStringLiteral("序号不是整数：") + r.sh;
            return false;
        }
        // Reads one number cell. If the cell has no value, it writes an error naming the row's
        // line number, the column caption and the trimmed text.
        const auto number = [&](const GridNumber &n, const QString &what, Money *m) {
            const std::optional<Money> v = n.value();
            if (!v) {
                *error = QStringLiteral("第%1行的%2不是有效的数字：%3").arg(sh).arg(what, n.text.trimmed());
                return false;
            }
            *m = *v;
            return true;
        };
        BillLine l;
        l.sh = sh;
        l.code = r.code.trimmed();
        l.name = r.name.trimmed();
        l.kg = r.kg.trimmed();
        l.dw = r.dw.trimmed();
        l.note = r.note.trimmed();
        // Short-circuits: quantity, then price, then amount, and the first unreadable cell decides
        // the error.
        if (!number(r.qty, QStringLiteral("数量"), &l.qty) || !number(r.price, QStringLiteral("单价"), &l.price)
            || !number(r.amount, QStringLiteral("金额"), &l.amount))
            return false;
        out << l;
    }
    *lines = out;
    return true;
}

// Rows missing a code, quantity or price (or a name when needName is set) keep their amount
// untouched. The decimal count comes from the price mask, not the money mask.
QList<int> RecalcAmounts(QList<BillRow> &rows, const QString &priceMask, bool needName)
{
    QList<int> changed;
    const int decimals = MaskDecimals(priceMask);
    for (int i = 0; i < rows.size(); ++i) {
        BillRow &r = rows[i];
        if (blank(r.code) || (needName && blank(r.name)) || r.qty.blank() || r.price.blank())
            continue;
        const Money qty = orZero(r.qty);
        const Money price = orZero(r.price);
        // A stored line with quantity 2, price 1.5 and amount 2.99 keeps 2.99 while both cells
        // still read 2 and 1.5. Changing the quantity to 3 recomputes the amount. An amount the
        // user has typed over is no longer unchanged, so it is recomputed as well.
        if (r.amount.unchanged() && r.amount.basisQty == qty && r.amount.basisPrice == price)
            continue;
        GridNumber amount;
        try {
            // The rounded product becomes both the exact value and, through the same mask, the
            // shown text, so the new cell counts as unchanged on the next pass.
            amount = GridNumber::of(MoneyMulShown(qty, price, decimals), priceMask);
            amount.basisQty = qty;
            amount.basisPrice = price;
        } catch (const MoneyOverflow &) {
            // On overflow the cell becomes empty: blank text, no exact value and no basis. The row
            // is still reported as changed if its old amount differed.
            amount = GridNumber();
        }
        // The cells are compared field by field, with shown left out. Only real differences are
        // reported, so a second call on a settled grid returns an empty list.
        if (amount.text != r.amount.text || amount.exact != r.amount.exact || amount.basisQty != r.amount.basisQty
            || amount.basisPrice != r.amount.basisPrice) {
            r.amount = amount;
            changed << i;
        }
    }
    return changed;
}

BillTotals SumRows(const QList<BillRow> &rows)
{
    BillTotals t;
    // A row counts only when its code, quantity, price and amount are all non-blank.
    try {
        for (const BillRow &r : rows) {
            if (blank(r.code) || r.qty.blank() || r.price.blank() || r.amount.blank())
                continue;
            t.qty = MoneyAdd(t.qty, orZero(r.qty));
            t.money = MoneyAdd(t.money, orZero(r.amount));
        }
    } catch (const MoneyOverflow &) {
        // Any overflow throws away the partial sums and returns zero totals with overflow set.
        t = BillTotals();
        t.overflow = true;
    }
    return t;
}

// Rows with a blank code are ignored. Only blankness is checked, not readability, so a cell
// holding "1x" counts as filled. A grid with no coded row fails.
bool LinesComplete(const QList<BillRow> &rows)
{
    bool any = false;
    for (const BillRow &r : rows) {
        if (blank(r.code))
            continue;
        any = true;
        if (blank(r.name) || r.qty.blank() || r.price.blank() || r.amount.blank())
            return false;
    }
    return any;
}

Outcome CheckBillForm(BillKind kind, const BillForm &f, const QList<BillRow> &rows)
{
    // Every failure returns a warning that focuses the named control. Only the first failing check
    // is reported.
    auto fail = [](const QString &msg, const char *focus) {
        return Outcome::warning(msg).focusing(QString::fromLatin1(focus));
    };
    if (blank(f.code))
        return fail(QStringLiteral("单据编号不能为空。"), "edtCode");
    if (blank(f.emp))
        return fail(QStringLiteral("请选择经手人。"), "edtEmp");
    // This is the message for receipts and issues; stocktakes and transfers replace it below.
    QString incomplete = QStringLiteral("表格中的货品资料填写不完整。如：数量、单价等货品信息");
    switch (kind) {
    case BillReceipt:
        if (blank(f.partner))
            return fail(QStringLiteral("请选择供货方。"), "edtCustomName");
        if (blank(f.type))
            return fail(QStringLiteral("请选择入库类型。"), "cbbType");
        if (blank(f.warehouse))
            return fail(QStringLiteral("请选择收货仓。"), "cbbStock");
        break;
    case BillIssue:
        if (blank(f.type))
            return fail(QStringLiteral("请选择出库类型。"), "cbbType");
        if (blank(f.partner))
            return fail(QStringLiteral("请选择提货方。"), "edtCustomName");
        if (blank(f.warehouse))
            return fail(QStringLiteral("请选择发货仓。"), "cbbStock");
        break;
    case BillStocktake:
        if (blank(f.warehouse))
            return fail(QStringLiteral("请选择盘点的仓库。"), "cbbInStock");
        incomplete = QStringLiteral("表格中的商品资料填写不完整。");
        break;
    case BillTransfer:
        if (blank(f.inWarehouse))
            return fail(QStringLiteral("请选择调入的仓库。"), "cbbInCK");
        if (blank(f.outWarehouse))
            return fail(QStringLiteral("请选择调出的仓库。"), "cbbOutCK");
        // Only the keys from ParseIdName are compared, so two box texts with the same key count as
        // one warehouse even if their names differ.
        if (ParseIdName(f.outWarehouse).key == ParseIdName(f.inWarehouse).key)
            return fail(SameWarehouseText(), "cbbInCK");
        incomplete = QStringLiteral("表格中的商品资料填写不完整。如数量,单价等");
        break;
    }
    if (!LinesComplete(rows))
        return fail(incomplete, "strGrid");
    return Outcome::done();
}
