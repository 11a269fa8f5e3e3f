#pragma once
// The stock table and its tools: the list statement with its conditions, the
// deletion of stock rows no bill refers to, the unit-cost tools and the
// recomputation of unit costs from the approved receipts. Every statement is
// built with bound parameters.
#include "inoutreports.h"

#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QList>
#include <QStringList>
#include <optional>

// Search fields of the stock table (items of cbbField, in order).
QStringList StockSearchFields();

// Conditions of one load of the stock table.
struct StockListCondition {
    // Warehouse ID (b.StockID); negative: every warehouse.
    int warehouse = -1;
    // Category IDs (the chosen node and all below it); empty: every category.
    QList<int> classIds;
    // Search: index into StockSearchFields() and the text (trimmed); an
    // empty text adds no condition. exact: "=" instead of LIKE '%…%'.
    int searchField = -1;
    QString key;
    bool exact = false;
    // Setting ShowZero: hide rows whose quantity is 0.
    bool hideZero = false;
};

// The list statement: the columns 仓库名称 … 库存金额 and, for the limit
// colours, the product's lower and upper limits as 库存下限 and 库存上限.
StockQuery StockListStatement(const SqlDialect &d, const StockListCondition &c);
// Titles of the shown columns, in grid order.
QStringList StockListTitles();

// Warehouse ID of a warehouse name (the first match); 0 when there is none.
int GetCKID(Tdm &dm, const QString &name);

// Whether any bill refers to the product in the warehouse: receipt and issue
// bills of any state, stocktakes, and transfers into the warehouse.
bool StockRowReferenced(Tdm &dm, int ckid, const QString &code);
// Deletes one stock row; returns whether a row was deleted.
bool DeleteStockRow(Tdm &dm, int ckid, const QString &code);

// Unit-cost tools. Each returns the number of stock rows changed.
int SetStockCost(Tdm &dm, int ckid, const QString &code, Money cost);
// The product's preset purchase price (ZlSpInfo.SpPrice); 0 when the product
// has no row.
Money PresetPrice(Tdm &dm, const QString &code);
// Unit price of the latest entered approved receipt line of the product into
// the warehouse; nothing when there is none.
std::optional<Money> LastReceiptPrice(Tdm &dm, int ckid, const QString &code);

struct StockRowRef {
    int ckid = 0;
    QString code;
};
// Batch tools over the rows of the list, in one transaction (all or nothing).
// Preset price: every warehouse holding each product. Returns rows changed.
int BatchSetPresetCost(Tdm &dm, const QList<StockRowRef> &rows);
// Last receipt price of each row's own warehouse; rows without one are
// skipped. Returns rows changed.
int BatchSetLastReceiptCost(Tdm &dm, const QList<StockRowRef> &rows);

// Recomputation of unit costs: per warehouse and product, the total quantity
// Q and amount M of all approved receipt lines; the stock row gets SpCosQty =
// Q and SpMoney = M ÷ Q (four decimals, halves to even). Groups whose Q is 0
// have no average and are left alone. One transaction.
struct RecomputeResult {
    int updated = 0;        // stock rows changed
    int skippedZeroQty = 0; // groups skipped because Q is 0
};
RecomputeResult RecomputeStockCosts(Tdm &dm);

// Text colour of a stock row. Red when the low-stock alarm is on and the
// quantity is below its threshold; then blue above a non-zero upper limit
// (setting ShowBlue) and green below a non-zero lower limit (ShowGreen),
// which win over red.
enum class StockRowColour { Normal, Red, Blue, Green };
StockRowColour StockRowColourOf(Money qty, const std::optional<Money> &alarmThreshold, Money low, Money high,
                                bool showBlue, bool showGreen);
// The alarm threshold typed in edtCount: nothing when empty or not a number.
std::optional<Money> ParseAlarmThreshold(const QString &text);
