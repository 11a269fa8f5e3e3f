#pragma once
// The edge between the bill editor's grid and the typed bill. The grid holds
// text cells; here typed lines become cell texts (through the display masks)
// and cell texts become typed lines. No other part of the program parses or
// formats a bill line.
//
// A number cell filled from a typed value remembers that value and the text
// it was shown as: while the text is unchanged the cell stands for the exact
// value, so a stored 2.5 shown as "3" with the mask "0." is saved and posted
// as 2.5. A cell the user changed is read from its new text.
#include "documents/billline.h"
#include "foundation/outcome.h"

#include <QList>
#include <QString>
#include <optional>

struct GridNumber {
    QString text;
    std::optional<Money> exact; // the value the cell was filled with
    QString shown;              // the text it was filled with
    // Amount cells: the quantity and price the amount belongs to (a stored
    // amount to its stored quantity and price). While both still hold those
    // values the amount is kept as it is.
    std::optional<Money> basisQty, basisPrice;

    // A cell showing m with the mask (plain exact text when the mask is empty).
    static GridNumber of(Money m, const QString &mask = QString());
    // A cell holding typed text only.
    static GridNumber typed(const QString &text);

    bool blank() const { return text.trimmed().isEmpty(); }
    bool unchanged() const { return exact.has_value() && text == shown; }
    // The exact value while unchanged, else the text read as a number;
    // nullopt for a blank or unreadable cell.
    std::optional<Money> value() const;
};

// Grid columns 0–8 of a bill line, of every kind. Columns 5–7 are the
// kind's number cells: quantity, price and amount of a receipt, issue or
// transfer; the counted quantity, the quantity on record and the difference
// of a stocktake (in qty, price and amount).
struct BillRow {
    QString sh, code, name, kg, dw;
    GridNumber qty, price, amount;
    QString note;
    bool isLine() const { return !code.trimmed().isEmpty(); }
};

// The display masks of quantities, prices and amounts (CountSet, PriceSet,
// MoneySet).
struct BillMasks {
    QString count;
    QString price;
    QString money;
};

// A stored line as grid cells: quantity, price and amount shown with their
// masks, each keeping its exact value.
BillRow RowFromLine(const BillLine &l, const BillMasks &masks);

// The lines to store: every row whose code and amount cells are not blank,
// top to bottom. False with the reason when a cell of such a row cannot be
// read (line number, quantity, price or amount).
bool LinesFromRows(const QList<BillRow> &rows, QList<BillLine> *lines, QString *error);

// A number as typed, pasted or committed by an input method, made plain:
// full-width digits and signs become ASCII, the Chinese full stop a ".",
// blanks and thousands separators are dropped.
QString NormalizeNumberText(const QString &text);
// Whether a normalised text may stand in a number cell while being typed:
// digits with at most one "." and a leading "-" ("", "-" and "." included).
bool IsNumberEntry(const QString &normalized);

// Amount of every row whose code, quantity and price (and, with needName,
// name) are given: quantity ×
// price rounded once to the price mask, halves away from zero, as it is
// shown and stored (3 × 1.335 → 4.01 with "0.00"); an unreadable quantity or
// price counts as 0. An amount whose quantity and price still hold the values
// it belongs to is kept (a stored amount survives an edit). An amount beyond
// the range is left blank. Returns the rows whose amount changed.
QList<int> RecalcAmounts(QList<BillRow> &rows, const QString &priceMask, bool needName = false);

struct BillTotals {
    Money qty;
    Money money;
    bool overflow = false; // a sum does not fit: the totals are not shown
};
// Sum of quantity and amount over the rows whose code, quantity, price and
// amount are all given (unreadable cells count as 0).
BillTotals SumRows(const QList<BillRow> &rows);

// The line rule: at least one line; every line has name, quantity, price
// and amount.
bool LinesComplete(const QList<BillRow> &rows);

// The header boxes of a bill editor as shown, for the save check; boxes a
// kind does not have stay empty.
struct BillForm {
    QString code, emp;
    QString partner, type;             // receipt, issue
    QString warehouse;                 // receipt, issue, stocktake
    QString inWarehouse, outWarehouse; // transfer
};
// The one check before a save, in the order of the kind (receipt: partner
// before type; issue: type before partner; transfer: target, source, then
// one warehouse twice): ok, or a warning naming the control to focus
// (Outcome::field). The stock question is asked separately.
Outcome CheckBillForm(BillKind kind, const BillForm &form, const QList<BillRow> &rows);
