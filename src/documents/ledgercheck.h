#pragma once
// The ledger check: proves that the stock table is what the postings made
// of it.
//
// 1. Replays the posting journal from an empty stock table, row by row in
//    the order written, and compares every stock row's quantity and unit
//    cost to the last of four decimals. A journal row whose "before" does not
//    continue the replayed state shows a missing or altered journal row.
// 2. Compares every stock row's quantity with the approved lines of all four
//    bill kinds (receipts and transfers in add, issues and transfers out
//    subtract, stocktakes add their difference).
// 3. On the local engine, runs the engine's integrity check.
//
// Stock rows entered by hand (no posting made them) are reported as such,
// not as faults. Stock rows and approved lines whose product or warehouse is
// not in the master data are warnings: nothing to recount, but goods no
// screen shows.
#include <QList>
#include <QString>
#include <functional>

class Tdm;

struct LedgerFinding {
    int stockId = 0;   // 0 for findings about the whole database
    QString warehouse; // "3)主仓库", or the ID when the warehouse is gone
    QString spCode;
    QString what; // what differs
    QString expected;
    QString found;
    bool fault = true;    // false: a note (stock entered by hand) or a warning
    bool warning = false; // a stock row or approved line naming no product or warehouse
    bool totals = false;  // about the movement totals, which can be recounted from the bills
};

struct LedgerCheckResult {
    QList<LedgerFinding> findings;
    int faults() const;
    int warnings() const;
    int notes() const; // neither faults nor warnings
};

// Runs the whole check on the data module's connection (read only).
// progress, when set, receives a short description of each step.
// Throws DbError when a statement fails.
LedgerCheckResult RunLedgerCheck(Tdm &dm, const std::function<void(const QString &)> &progress = {});

// Column titles of a finding, in the order of LedgerFindingRow.
QStringList LedgerFindingTitles();
QStringList LedgerFindingRow(const LedgerFinding &f);
// One line summing up a result ("数据一致，未发现差异。" or the count).
QString LedgerSummary(const LedgerCheckResult &r);
