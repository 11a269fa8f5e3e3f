#pragma once
// Reading SQL text that a person typed (the SQL console, kucunctl sql): the
// words it is made of and the statements it holds, with quotes, comments and
// $-quoted bodies understood as both engines read them. Nothing here runs a
// statement.
#include <QList>
#include <QString>
#include <QStringList>

struct SqlToken {
    enum Kind {
        Word,       // a keyword or a name as written: SELECT, ZlCKInfo
        QuotedName, // "name", [name] or `name`
        String,     // 'text', E'text' or $tag$text$tag$
        Number,
        Parameter, // :name, ?, $1, @name
        Symbol,    // ( ) , ; . * :: || <= and the like
    };
    Kind kind = Symbol;
    QString text;        // as written, quotes included
    qsizetype begin = 0; // position in the text read
    qsizetype end = 0;   // one past the last character

    // The name a Word or QuotedName stands for (without its quotes).
    QString name() const;
    // A Word equal to word without regard to case.
    bool isWord(const char *word) const;
    bool isSymbol(const char *symbol) const { return kind == Symbol && text == QLatin1String(symbol); }
};

// The tokens of a text; comments (-- and /* */) are left out. An unclosed
// quote or comment runs to the end of the text.
QList<SqlToken> SqlTokens(const QString &text);

// The statements of a text, separated by ";" outside quotes, comments and
// bodies (a $-quoted body, a trigger's BEGIN ... END): each trimmed, without
// its ";"; empty ones (a lone ";", a comment) are left out.
QStringList SqlStatements(const QString &text);

// The first word of a statement, upper case ("SELECT"); empty when there is
// none.
QString SqlFirstWord(const QString &statement);

// Whether a statement begins, ends or marks a transaction (BEGIN, COMMIT,
// END, ROLLBACK, ABORT, SAVEPOINT, RELEASE, START TRANSACTION, PREPARE
// TRANSACTION and their variants).
bool IsTransactionControl(const QString &statement);

// Whether a statement is of a kind that returns rows (SELECT, WITH, VALUES,
// TABLE, SHOW, EXPLAIN, a PRAGMA that sets nothing).
bool IsRowStatement(const QString &statement);
