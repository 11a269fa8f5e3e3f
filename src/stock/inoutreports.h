#pragma once
// Statements of the two stock-movement reports: the movement detail (every
// bill line as a signed change of one warehouse's stock) and the in/out/stock
// summary (approved movements summed per product and warehouse). Both are
// built by the dialect with bound parameters.
//
// The summary is answered from the totals the database keeps per month and
// year (table StockMoveTotals, kept by triggers) for the whole months and
// years of the period, and from the bill lines for the days of partial
// months only; InOutSumPlainStatement is the same report computed from the
// lines alone, kept for comparison and benchmarks.
#include "foundation/tdm.h"

#include <QDate>
#include <QStringList>

struct StockQuery {
    QString sql;
    SqlParams params;
};

// Filters of the left panel. Empty texts and a negative warehouse add no
// condition.
struct InOutFilter {
    QDate from;
    QDate to;
    QString code;
    QString name;
    QString kg;
    int warehouse = -1;
};

enum class InOutState { Approved, Draft, All };

// Column titles in grid order.
QStringList InOutDetailTitles();
QStringList InOutSumTitles();
// Quantity and amount columns of the summary (summed in the footer), and the
// ones painted light green (receipt side) and light yellow (issue side).
QStringList InOutSumQtyTitles();
QStringList InOutSumMoneyTitles();
QStringList InOutSumGreenTitles();
QStringList InOutSumYellowTitles();

StockQuery InOutDetailStatement(const SqlDialect &d, const InOutFilter &f, InOutState state);
StockQuery InOutSumStatement(const SqlDialect &d, const InOutFilter &f);
StockQuery InOutSumPlainStatement(const SqlDialect &d, const InOutFilter &f);

// The parts of a period the summary reads from the totals ('yyyy' and
// 'yyyy-mm' keys) and from the lines (day ranges). Most of a year is read as
// the year's totals less the months and days outside the period, which
// touches far fewer rows than adding up its months.
struct InOutPeriodSplit {
    QStringList keys;                       // totals added
    QStringList minusKeys;                  // months taken off a year of `keys`
    QList<QPair<QDate, QDate>> lineRanges;  // days added from the lines
    QList<QPair<QDate, QDate>> minusRanges; // days taken off a year of `keys`, from the lines
};
InOutPeriodSplit SplitInOutPeriod(const QDate &from, const QDate &to);

// Values bound for the start and the end of a period of business dates: the
// whole end day is included on both engines.
QVariant PeriodStartValue(const SqlDialect &d, const QDate &day);
QVariant PeriodEndValue(const SqlDialect &d, const QDate &day);
