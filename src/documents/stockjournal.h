#pragma once
// The posting journal (table StockJournal): one row for every stock row a
// posting changes, written in the posting's own transaction, never edited
// afterwards and emptied only together with StockInfo. It answers "why is my
// unit cost this?" and lets the ledger check replay every stock row from an
// empty table.
#include "foundation/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <set>
#include <utility>

class Tdm;

// What a journal row records.
enum JournalDirection {
    JournalApprove = 1,   // an approval posted the line
    JournalUnapprove = 2, // an unapproval took it back
    JournalOpening = 3,   // the row as it stood before its first journalled change
    JournalHand = 4,      // a change made by hand (cost tools, row deletion)
    JournalInit = 5,      // initialization emptied the bills or the stock table; the row as it stood then
};

// One change of one stock row.
struct StockJournalEntry {
    QString billCode;
    int billKind = 0; // BillKind of the bill, 0 for changes by hand
    int sh = 0;       // line number of the bill line
    int stockId = 0;
    QString spCode;
    int direction = JournalApprove;
    Money qtyChange;
    Money countBefore;
    Money costBefore;
    Money countAfter;
    Money costAfter;
};

// A journal row as stored.
struct StockJournalRow : StockJournalEntry {
    qint64 id = 0;
    QString operMan;
    QDateTime operTime;
};

// Writes the entries of one posting, in order, inside the caller's open
// transaction (throws DbError when there is none or a write fails). A stock
// row that held a quantity or cost before its first journalled change (made
// by hand, or before the journal existed) first gets a JournalOpening row
// that records that state, so that every row's history starts from nothing.
// Callers must have locked the stock rows (they have, to compute the
// entries), which keeps the rows of one stock row in commit order.
// journalled names stock rows the caller has seen to have journal rows
// already (a posting reads that with its locks); only the others are looked
// up.
using JournalledRows = std::set<std::pair<int, QString>>;
void WriteStockJournal(Tdm &dm, const QList<StockJournalEntry> &entries, const JournalledRows &journalled = {});

// Records a change of a stock row made outside any bill (cost tools,
// deleting a row); call it in the transaction that makes the change.
void RecordStockHandChange(Tdm &dm, int stockId, const QString &spCode, Money countBefore, Money costBefore,
                           Money countAfter, Money costAfter);

// Initialization empties tables the stock rows are checked against. These
// record why the stock no longer matches the bills afterwards: one
// JournalInit row (no change) per stock row concerned, in the caller's
// transaction, so that the ledger check reports such rows as notes.
// Before the bills of SXCH, KCPD or CKDB are emptied: every stock row that
// their approved lines changed gets a row recording its present state.
int MarkJournalBillsEmptied(Tdm &dm, const QString &billTable);
// After the stock table and the journal were emptied: every warehouse and
// product that approved lines of any kind still name gets a row from
// nothing to nothing.
int MarkJournalStockEmptied(Tdm &dm);

// Journal of one product in one warehouse, oldest first.
QList<StockJournalRow> LoadStockJournal(Tdm &dm, int stockId, const QString &spCode);

// Texts shown for a direction and a bill kind ("审核", "入库单", ...).
QString JournalDirectionText(int direction);
QString JournalBillKindText(int billKind);

// Column titles of the journal view, in display order.
QStringList StockJournalTitles();
// One display row per journal row (texts, and numbers as doubles of their
// four-decimal values), in the order of StockJournalTitles().
QList<QVariantList> StockJournalDisplayRows(const QList<StockJournalRow> &rows);
