#pragma once
// Pieces of one posting transaction shared by the posting sources of every
// bill kind (posting.cpp and the files beside it). Not part of the
// interface of Posting.
#include "documents/posting.h"
#include "documents/stockjournal.h"
#include "foundation/dialect.h"
#include "foundation/tdm.h"

#include <algorithm>
#include <list>

// The lock order of a posting. Every posting of every bill kind takes its
// locks in this one order, so that two workstations approving bills with
// products in common wait for each other instead of deadlocking (the server
// then aborts one of them and the posting has to be run again):
//
//   1. the bill's header row (SELECT ... FOR UPDATE), before anything else;
//   2. the stock rows of all its lines, sorted by warehouse and then product
//      code (by code point): the missing rows are created empty first, in
//      that order, and then all of them are locked in that order
//      (lockStockRows). Lines are applied in bill order only once every row
//      they touch is held;
//   3. the movement totals: the header's IsSH is changed only after the stock
//      rows are written, and its trigger (smt_apply_sorted, written by
//      scripts/gen-movetotals.py) upserts the totals rows sorted by warehouse,
//      product, name, specification, unit and period;
//   4. the journal rows, in the same sorted order (PostTx::writeJournal).
//
// Whoever changes a posting body (or folds the bodies of the kinds into one)
// must keep this order; the loaded concurrency test (tst_postingload) shows a
// change that breaks it.

namespace posting_detail {

// The order of product codes in the lock order: by code point, the order of
// the server's "C" collation (SqlDialect::codePointOrder).
inline bool CodePointLess(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

// A refusal found inside the posting transaction (the transaction is rolled
// back and the refusal shown instead of an error).
struct Refusal {
    Outcome outcome;
};

} // namespace posting_detail

// The statements of one posting transaction. They outlive the transaction:
// after a failure the server frees them only once the rollback has ended the
// aborted transaction. Statements asked for by key are prepared once.
class PostTx {
public:
    explicit PostTx(Tdm &dm) : m_dm(dm) {}
    SqlStatement &prepare(const QString &sql) { return m_statements.emplace_back(m_dm.conn(), sql); }
    SqlStatement &cached(const QString &sql)
    {
        for (auto &[text, stmt] : m_cache)
            if (text == sql)
                return *stmt;
        SqlStatement &s = prepare(sql);
        m_cache.emplace_back(sql, &s);
        return s;
    }
    Tdm &dm() { return m_dm; }

    // Journal rows of the stock rows written so far, in order; written
    // together just before the commit (writeJournal), sorted by warehouse and
    // product like the other locks (each stock row's own rows keep their
    // order).
    QList<StockJournalEntry> journal;
    // Stock rows (warehouse, code) seen to have journal rows already.
    JournalledRows journalled;
    void writeJournal()
    {
        std::stable_sort(journal.begin(), journal.end(), [](const StockJournalEntry &a, const StockJournalEntry &b) {
            if (a.stockId != b.stockId)
                return a.stockId < b.stockId;
            return posting_detail::CodePointLess(a.spCode, b.spCode);
        });
        WriteStockJournal(m_dm, journal, journalled);
    }

private:
    Tdm &m_dm;
    std::list<SqlStatement> m_statements;
    std::list<std::pair<QString, SqlStatement *>> m_cache;
};
