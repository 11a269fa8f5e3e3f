#pragma once
// Pieces of one posting transaction shared by the posting sources of every
// bill kind (posting.cpp and the files beside it). Not part of the
// interface of Posting.
#include "documents/posting.h"
#include "documents/stockjournal.h"
#include "foundation/dialect.h"
#include "foundation/tdm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <list>

namespace posting_detail {

// A statement prepared once and run many times on the data module's
// connection.
class Stmt {
public:
    Stmt(Tdm &dm, const QString &sql) : m_q(dm.ADOCon()), m_d(dm.dialect())
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql))
            ThrowSqlError(m_q.lastError(), m_d);
    }
    Stmt &bind(const QString &name, const QVariant &v)
    {
        m_q.bindValue(name, v);
        return *this;
    }
    QSqlQuery &run()
    {
        if (!m_q.exec())
            ThrowSqlError(m_q.lastError(), m_d);
        return m_q;
    }
    QSqlQuery &query() { return m_q; }

private:
    QSqlQuery m_q;
    const SqlDialect &m_d;
};

// A refusal found inside the posting transaction (the transaction is rolled
// back and the refusal shown instead of an error).
struct Refusal {
    PostOutcome outcome;
};

} // namespace posting_detail

// The statements of one posting transaction. They outlive the transaction:
// after a failure the server frees them only once the rollback has ended the
// aborted transaction. Statements asked for by key are prepared once.
class PostTx {
public:
    explicit PostTx(Tdm &dm) : m_dm(dm) {}
    posting_detail::Stmt &prepare(const QString &sql) { return m_statements.emplace_back(m_dm, sql); }
    posting_detail::Stmt &cached(const QString &sql)
    {
        for (auto &[text, stmt] : m_cache)
            if (text == sql)
                return *stmt;
        posting_detail::Stmt &s = prepare(sql);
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
    std::list<posting_detail::Stmt> m_statements;
    std::list<std::pair<QString, posting_detail::Stmt *>> m_cache;
};
