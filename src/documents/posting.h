#pragma once
// Stock posting of bills: approving applies every line of a bill to
// StockInfo (receipts move the moving-average cost, issues change the
// quantity only); unapproving applies the reverse. Two roads, the bill lists
// and the bill editors, post the same thing: the bill as it is stored (its
// typed lines and its header's warehouse), read under the header's row lock
// inside the posting transaction.
//
// Every write of a stock row goes through the one private writeStockRow, so
// that whatever must accompany a change of stock is done in one place.
//
// Every posting, of every kind, takes its locks in one order (posting_p.h,
// PostingLockOrder), so that approvals of bills sharing products wait for
// each other on the server instead of deadlocking.
//
// Screens pass the bill and show the returned outcome (ShowOutcome); no
// message box is opened from here.
#include "documents/billline.h"
#include "foundation/outcome.h"
#include "foundation/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>

class Tdm;

class PostTx;
class Posting {
public:
    explicit Posting(Tdm &dm);

    // Approve / unapprove the bill selected in a bill list, of any kind.
    // listKind is the list's kind (BillKind; an unknown value counts as an
    // issue); billCode the number of the current row, empty when the list
    // has no current bill. The approval state is read from the database
    // inside the posting transaction. A receipt moves the moving-average
    // cost, an issue changes the quantity only; a stocktake adds each line's
    // stored difference to the counted warehouse and never touches the cost;
    // a transfer moves each line's quantity into the target warehouse with
    // the moving-average cost of the line's amount and out of the source by
    // quantity only, target row before source row. Approving a transfer
    // whose two warehouses are the same is refused.
    Outcome ConfirRecord(int listKind, const QString &billCode);
    Outcome CancelRecord(int listKind, const QString &billCode);

    // Approve the bill an editor has stored: its number, whether the editor
    // is in add mode and the editor's kind. What is posted is the stored
    // bill: its lines exactly as stored and the warehouses of its stored
    // header. On success ok is true and there is no message (the editor shows
    // its own); on failure the outcome carries the kind's message to show.
    Outcome ApproveBill(const QString &billCode, bool addMode, int kind);

    // Attempts of one posting when the server aborts it with a serialization
    // failure or deadlock (or the local file stays busy).
    int maxAttempts = 5;

    // Moving-average cost rule of one receipt line (approval, or the reversal
    // when reverse): count c0 and cost k0 of the stock row, line quantity q,
    // price p, amount m. Returns the new count and cost. Throws
    // MoneyOverflow when a result does not fit.
    struct StockState {
        Money count;
        Money cost;
    };
    static StockState receiptLine(StockState before, Money q, Money p, Money m, bool reverse);

    // One change of one stock row by one bill line.
    struct StockWrite {
        QString billCode;
        BillKind kind = BillReceipt;
        int sh = 0;          // line number
        bool approve = true; // false: the reversal of an unapproval
        int warehouseId = 0;
        QString code, name, kg, dw; // the line's product, copied into the row
        StockState before;
        StockState after;
        bool writeCost = true; // false: the row's cost stays (issues, stocktakes)
    };

private:
    enum class Road { List, Editor };
    struct Request {
        Road road = Road::List;
        QString billCode;
        bool approve = true;
        BillKind kind = BillReceipt; // the list's or the editor's kind
    };
    Outcome listPost(int listKind, const QString &billCode, bool approve);
    // Runs one posting transaction, retried on transient conflicts. Returns
    // the outcome of the refusal checks made inside it, or ok.
    Outcome runPosting(const Request &req);
    // The one posting body of every kind.
    Outcome postOnce(const Request &req);

    // The stock rows of a posting, per warehouse and product code.
    using StockRows = std::map<int, std::map<QString, StockState>>;
    // Locks the stock rows of the given products in the given warehouses in
    // the posting's lock order (warehouse, then product code by code point),
    // creating the missing ones empty first in the same order; returns their
    // count and cost.
    StockRows lockStockRows(PostTx &tx, const std::map<int, QStringList> &codesByWarehouse);
    // Writes one stock row (the only place a posting writes StockInfo).
    void writeStockRow(PostTx &tx, const StockWrite &w);

    Tdm &m_dm;
};
