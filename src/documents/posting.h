#pragma once
// Stock posting of receipt and issue bills: approving applies every line of a
// bill to StockInfo (receipts move the moving-average cost, issues change the
// quantity only); unapproving applies the reverse. Two roads share the
// arithmetic: the bill lists post the stored lines of SXCH_2, the bill
// editors post the lines as they stand in the grid.
//
// Screens pass the bill and show the returned outcome (ShowOutcome); no
// message box is opened from here.
#include "documents/billline.h"
#include "foundation/money.h"

#include <QList>
#include <QString>

class Tdm;

// One grid row of a bill editor, every cell as text.
struct GridLine {
    QString code;
    QString name;
    QString kg;
    QString dw;
    QString qty;
    QString price;
    QString amount;
};

// What a posting operation ended with: success or not, and the message the
// screen shows (none when kind is None).
struct PostOutcome {
    enum class Kind { None, Tip, Warning, Error };
    bool ok = false;
    Kind kind = Kind::None;
    QString text;
    QString caption;
};


class Posting {
public:
    explicit Posting(Tdm &dm);

    // Approve / unapprove the bill selected in a bill list. listBillType is
    // the list's kind (BillReceipt or BillIssue); billCode the number of the
    // current row, empty when the list has no current bill. The approval
    // state is read from the database inside the posting transaction.
    PostOutcome ConfirRecord(int listBillType, const QString &billCode);
    PostOutcome CancelRecord(int listBillType, const QString &billCode);

    // Approve the bill shown in an editor: its number box, whether the editor
    // is in add mode, the warehouse box's IdNameText ("3)主仓库") and the grid
    // rows from the first line row down. On success ok is true and there is
    // no message (the editor shows its own); on failure the outcome carries
    // the warning to show.
    PostOutcome ApproveBill(const QString &billCode, bool addMode, const QString &warehouseIdNameText,
                            const QList<GridLine> &rows, int billType);

    // Sends an outcome through the installed Prompter (nothing for Kind::None).
    static void ShowOutcome(const PostOutcome &outcome);

    // Attempts of one posting when the server aborts it with a serialization
    // failure or deadlock (or the local file stays busy).
    int maxAttempts = 5;

    // Moving-average cost rule of one receipt line (approval, or the reversal
    // when reverse): count c0 and cost k0 of the stock row, line quantity q,
    // price p, amount m. Returns the new count and cost.
    struct StockState {
        Money count;
        Money cost;
    };
    static StockState receiptLine(StockState before, Money q, Money p, Money m, bool reverse);

private:
    struct Line {
        int sh = 0;
        QString code;
        QString name;
        QString kg;
        QString dw;
        Money qty;
        Money price;
        Money amount;
    };
    enum class Road { List, Editor };
    struct Request {
        Road road = Road::List;
        QString billCode;
        bool approve = true;
        int listBillType = BillReceipt;
        // editor road
        int warehouseId = 0;
        int billType = BillReceipt;
        QList<Line> lines;
    };
    PostOutcome listPost(int listBillType, const QString &billCode, bool approve);
    // Runs one posting transaction, retried on transient conflicts. Returns
    // the outcome of the refusal checks made inside it, or ok.
    PostOutcome runPosting(const Request &req);
    PostOutcome postOnce(const Request &req);

    Tdm &m_dm;
};
