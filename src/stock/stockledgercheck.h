#pragma once
// The whole ledger check of an account set: the stock table against the
// posting journal and the approved lines (documents/ledgercheck.h), then the
// per-month and per-year movement totals against the lines
// (stock/monthtotals.h). kucunctl check and the "数据一致性检查" of the
// system menu both run this one.
#include "documents/ledgercheck.h"

#include <QList>
#include <QString>
#include <functional>

class Tdm;

// Runs both checks on the data module's connection (read only). A totals row
// that differs gives one finding per differing figure, marked `totals`;
// beyond `totalsLimit` differing rows one more finding says how many were
// left out. Throws DbError when a statement fails.
LedgerCheckResult RunStockLedgerCheck(Tdm &dm, const std::function<void(const QString &)> &progress = {},
                                      int totalsLimit = 200);

// A bill whose date is stored in another form than the program writes
// (SqlDialect::dateFormDiffers): its header table, number and stored text.
// The whole check lists each as a difference.
struct BillDateForm {
    QString table;
    QString billCode;
    QString stored;
};
QList<BillDateForm> FindBillDateForms(Tdm &dm);

// Whether any finding is about the movement totals: those are derived from
// the bills and can be recounted (RepairMoveTotals) without touching a bill
// or a stock row.
bool HasTotalsFindings(const LedgerCheckResult &r);

// Recounts the movement totals from the approved bills in one transaction.
// Throws DbError.
void RepairMoveTotals(Tdm &dm);
