#pragma once
// Stocktake bills (KCPD / KCPD_2, numbers "PD.") and warehouse transfer
// bills (CKDB / CKDB_2, numbers "DB."): the grid rows of their editors as
// text, the checks before a save, the stocktake difference and the transfer
// amounts and totals, storing, loading and deleting, the list statements and
// the stocktake's product lookup in the counted warehouse. Posting lives in
// the one posting component (documents/posting.h).
#include "documents/billgridtext.h"
#include "documents/billline.h"
#include "documents/billsearch.h"
#include "documents/billstore.h"
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One line row of the stocktake or transfer grid, columns 0–8. Stocktake:
// c5 counted, c6 on record, c7 difference. Transfer: c5 quantity, c6 unit
// price, c7 amount. The number cells keep the exact value they were filled
// with (GridNumber): a stored draft opened and saved again stores what it
// stored, whatever the display masks show.
struct StockGridRow {
    QString sh, code, name, kg, dw;
    GridNumber c5, c6, c7;
    QString note;
    bool isLine() const { return !code.trimmed().isEmpty(); }
};

// --- stocktake -------------------------------------------------------------------------------

// Difference cell: counted − on record (unreadable text counts 0), shown
// with the quantity mask.
QString StocktakeDifferenceText(const QString &counted, const QString &system, const QString &countMask);
// Fills the difference (counted − on record, exact, shown with the quantity
// mask) of every row whose code, name, counted and on-record cells are all
// given; other rows keep theirs, and so does a difference whose counted and
// on-record values are still those it belongs to. Returns the rows whose
// difference changed.
QList<int> RecalcDifferences(QList<StockGridRow> &rows, const QString &countMask);

// --- transfer -----------------------------------------------------------------------------------

// Amount cell: quantity × price (unreadable text counts 0) rounded once to
// the price mask, as receipts do; filled for rows with code, name, quantity
// and price. An amount whose quantity and price still hold the values it
// belongs to is kept (a stored amount survives an edit). Returns the rows
// whose amount changed.
QList<int> RecalcTransferAmounts(QList<StockGridRow> &rows, const QString &priceMask);
struct TransferTotals {
    Money qty;
    Money money;
    bool overflow = false; // a sum does not fit: the totals are not shown
};
// Sums over rows with code, quantity, price and amount.
TransferTotals SumTransferRows(const QList<StockGridRow> &rows);

// --- checks -------------------------------------------------------------------------------------

struct StockBillCheck {
    bool ok = true;
    QString message;
    QString focus;         // objectName of the control to focus
    bool dropDown = false; // the control is a list to drop down
};
StockBillCheck CheckStocktakeBill(const QString &code, const QString &emp, const QString &warehouseText,
                                  const QList<StockGridRow> &rows);
// Everything but the stock question (asked by the editor when NotOutStock
// is on).
StockBillCheck CheckTransferBill(const QString &code, const QString &emp, const QString &inText, const QString &outText,
                                 const QList<StockGridRow> &rows);

// Warehouse ID of an IdNameText ("3)主仓库"); -1 when blank or unreadable.
int WarehouseIdOf(const QString &idNameText);

// The lines a save stores: stocktake rows with code and difference,
// transfer rows with code and quantity; an unchanged number cell gives its
// exact value, a changed one is read from its text (a cell that is not a
// number fails with DbError naming it).
QList<BillLine> StockLinesFromGrid(BillKind kind, const QList<StockGridRow> &rows);
// Grid rows of stored lines, numbers shown with the masks and keeping their
// exact values.
QList<StockGridRow> StockGridFromLines(BillKind kind, const QList<BillLine> &lines, const RuntimeVars &v);

// --- stocktake product lookup -------------------------------------------------------------------

// A product with its stock row in a warehouse (the stocktake's fill).
struct StocktakeProduct {
    QString code, name, kg, dw, note;
    Money count;
};
// nullopt when the product has no stock row in the warehouse.
std::optional<StocktakeProduct> StocktakeLookup(Tdm &dm, const QString &code, int warehouseId);
