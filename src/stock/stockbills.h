#pragma once
// Stocktake bills (KCPD / KCPD_2, numbers "PD.") and warehouse transfer
// bills (CKDB / CKDB_2, numbers "DB."): what their editors' grids add to the
// bill rows of every kind (the stocktake difference, the lines a save
// stores and the rows of stored lines) and the stocktake's product lookup in
// the counted warehouse. Storing, checking and posting are those of every
// kind (documents/billstore.h, billgridtext.h, posting.h).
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

// The grid rows of the stocktake and transfer editors are bill rows
// (documents/billgridtext.h): a stocktake's counted quantity, quantity on
// record and difference stand in columns 5–7 (qty, price, amount). The
// number cells keep the exact value they were filled with (GridNumber): a
// stored draft opened and saved again stores what it stored, whatever the
// display masks show. Transfer amounts and totals are those of receipts
// (RecalcAmounts with needName, SumRows).

// --- stocktake -------------------------------------------------------------------------------

// Difference cell: counted − on record (unreadable text counts 0), shown
// with the quantity mask.
QString StocktakeDifferenceText(const QString &counted, const QString &system, const QString &countMask);
// Fills the difference (counted − on record, exact, shown with the quantity
// mask) of every row whose code, name, counted and on-record cells are all
// given; other rows keep theirs, and so does a difference whose counted and
// on-record values are still those it belongs to. Returns the rows whose
// difference changed.
QList<int> RecalcDifferences(QList<BillRow> &rows, const QString &countMask);

// Warehouse ID of an IdNameText ("3)主仓库"); -1 when blank or unreadable.
int WarehouseIdOf(const QString &idNameText);

// The lines a save stores: stocktake rows with code and difference,
// transfer rows with code and quantity; an unchanged number cell gives its
// exact value, a changed one is read from its text (a cell that is not a
// number fails with DbError naming it).
QList<BillLine> StockLinesFromGrid(BillKind kind, const QList<BillRow> &rows);
// Grid rows of stored lines, numbers shown with the masks and keeping their
// exact values.
QList<BillRow> StockGridFromLines(BillKind kind, const QList<BillLine> &lines, const RuntimeVars &v);

// --- stocktake product lookup -------------------------------------------------------------------

// A product with its stock row in a warehouse (the stocktake's fill).
struct StocktakeProduct {
    QString code, name, kg, dw, note;
    Money count;
};
// nullopt when the product has no stock row in the warehouse.
std::optional<StocktakeProduct> StocktakeLookup(Tdm &dm, const QString &code, int warehouseId);
