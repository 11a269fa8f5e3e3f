#pragma once
// The totals of approved stock movements that the database keeps per month
// and per year (table StockMoveTotals; its triggers live in the account-set
// schema). These functions verify them against the bill lines and rebuild
// them; the in/out/stock summary reads them (inoutreports.h).
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QList>
#include <QString>

// One figure of a totals row that differs: its title ("入库数量", "笔数", or
// "整行" for a row that is missing or should not be there), the value the
// bill lines give and the value stored.
struct MoveTotalsFigureDiff {
    QString title;
    QString expected;
    QString found;
};

// One row of the totals that differs from what the bill lines give.
struct MoveTotalsDifference {
    QString periodKey; // 'yyyy-mm' or 'yyyy'
    int ckid = 0;
    QString code;
    QString name, kg, dw; // null texts stay null
    // What differs, e.g. "入库数量 10.0000 ≠ 12.0000", "缺少此行", "多余此行".
    QString what;
    QList<MoveTotalsFigureDiff> figures; // the same, figure by figure
};

struct MoveTotalsCheckResult {
    int rowsChecked = 0;                     // groups recounted from the lines
    int differenceCount = 0;                 // all differences found
    QList<MoveTotalsDifference> differences; // the first ones (up to the limit)
    bool ok() const { return differenceCount == 0; }
};

// Recounts the totals of every month and year from the approved bill lines of
// the four kinds (with statements of its own, not the triggers' views) and
// compares them with the stored rows: every figure and the count of
// movements. Keeps the first `limit` differences. Throws DbError.
MoveTotalsCheckResult CheckMoveTotals(Tdm &dm, int limit = 100);

// Recounts the stored totals from the bills in one transaction (what opening
// an account set without the triggers does). Throws DbError.
void RebuildMoveTotals(Tdm &dm);

// Name of the totals table, for the initialization that empties the bill
// tables (it must empty this one with them).
inline QString MoveTotalsTable()
{
    return QStringLiteral("StockMoveTotals");
}
