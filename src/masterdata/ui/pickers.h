#pragma once
// What other screens call to let the operator pick master data. Every
// picker offers only active records (products and partners "启用",
// employees "在职") and returns an empty result when cancelled.
#include "foundation/tdm.h"

#include <QString>
#include <QStringList>

class QWidget;

// No warehouse: the product picker shows no stock strip.
inline constexpr int NoWarehouse = -100;

// Product picker "商品选择". Returns the codes of the chosen products: with
// multi false the chosen one only; with multi true every selected row (in
// list order, the current row included). warehouseId: the warehouse whose
// stock the strip shows (NoWarehouse for none).
QStringList PickProducts(Tdm &dm, QWidget *parent, int warehouseId = NoWarehouse, bool multi = false);
// The same over the rows of the caller's own statement (a scanned barcode,
// a code typed into a bill line): exactly those rows are offered, inactive
// ones included if the statement selects them.
QStringList PickProductsFrom(Tdm &dm, QWidget *parent, const QString &sql, const SqlParams &params,
                             int warehouseId = NoWarehouse, bool multi = false);

// Partner picker "往来单位选择": CusCode + ")" + CusName ("K00001)华联商厦"),
// as IdNameText shows a keyed choice; TextBefore/TextAfter with ")" split it.
QString PickPartner(Tdm &dm, QWidget *parent);

// Employee picker "员工选择": the chosen employee's name (EmpName).
QString PickEmployee(Tdm &dm, QWidget *parent);

// Lookup-list dialog on a kind (lookuplists.h: LookupBrands, LookupSpecs,
// LookupUnits, LookupInOutTypes, LookupColours): the name chosen by a double
// click, empty when none.
QString PickLookupName(Tdm &dm, QWidget *parent, int tableType);
