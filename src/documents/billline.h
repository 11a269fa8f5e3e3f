#pragma once
// The typed bill: one header and one line type shared by storage, posting,
// printing and the bill editors of every kind (receipt, issue, stocktake,
// transfer). Quantities, prices and amounts are Money, warehouses integer IDs.
// Text is parsed and formatted only at the edge of the editor grid.
#include "foundation/money.h"

#include <QDate>
#include <QList>
#include <QString>

// The four bill kinds. Issue and receipt are the BillType values of SXCH;
// stocktakes live in KCPD/KCPD_2 and transfers in CKDB/CKDB_2.
enum BillKind { BillIssue = 1, BillReceipt = 2, BillStocktake = 3, BillTransfer = 4 };

// One line of a bill, as stored in SXCH_2, KCPD_2 or CKDB_2. Values are the
// stored ones, exact to four decimals; nothing here is display text.
struct BillLine {
    int sh = 0;       // line number, 1-based, unique within the bill
    QString code;     // SpCode
    QString name;     // SpName
    QString kg;       // SpKg (specification)
    QString dw;       // SpDW (unit)
    Money qty;        // SpQty: quantity; for a stocktake the difference (counted - on record)
    Money price;      // SpPrice (receipt, issue, transfer)
    Money amount;     // SpMoney (receipt, issue, transfer)
    Money countedQty; // SpPDQty: stocktake only, the counted quantity
    Money systemQty;  // SpSysQty: stocktake only, the quantity on record when the line was filled
    QString note;     // SpNote
    // Stored with the line but not entered in the editors (kept as stored,
    // printed by the bill templates).
    QString color;       // SpColor
    int discount = 0;    // JK: discount in percent (receipt, issue)
    Money discountPrice; // JKPrice: the price after the discount (receipt, issue)
    bool isLine() const { return !code.trimmed().isEmpty(); }
};

// The header of a bill of any kind; fields a kind does not use stay empty.
struct BillHeader {
    QString billCode;
    BillKind kind = BillReceipt;
    QDate date;
    QString man;    // SXMan / PDMan / DBMan: the handler
    QString note;   // SxNote / PDNote / DBNote
    QString remark; // PDRemark (stocktake)
    int ckId = 0;   // warehouse of a receipt, issue or stocktake
    // receipt and issue
    QString inOutType;
    QString unitCode;
    QString theUnit;
    QString unitAddr, unitPhone, unitMan;
    // transfer
    int outCk = 0;
    int inCk = 0;
    QString outCkName, inCkName;
    // order number and carrier of a receipt or issue, as stored (not entered
    // in the editors; printed by the delivery notes)
    QString orderCode; // DBillCode
    QString wlUnit, wlMan, wlPhone, wlBillCode;
    Money wlMoney;
    // totals of a receipt, issue or transfer (BillQty, BillMoney), as stored
    Money billQty;
    Money billMoney;
    // state, as stored
    bool approved = false; // IsSH
    QString shMan;
    QString operMan;
};

struct TypedBill {
    BillHeader header;
    QList<BillLine> lines; // ordered by sh
};
