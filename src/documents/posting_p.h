#pragma once
// Pieces of one posting transaction shared by the posting sources of every
// bill kind (posting.cpp and the files beside it). Not part of the
// interface of Posting.
#include "documents/posting.h"
#include "documents/stockjournal.h"
#include "foundation/dialect.h"
#include "foundation/tdm.h"

#include <list>

namespace posting_detail {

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
    // together just before the commit (writeJournal).
    QList<StockJournalEntry> journal;
    void writeJournal() { WriteStockJournal(m_dm, journal); }

private:
    Tdm &m_dm;
    std::list<SqlStatement> m_statements;
    std::list<std::pair<QString, SqlStatement *>> m_cache;
};
