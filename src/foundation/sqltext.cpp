/*
 * Splits typed SQL text into tokens in one left-to-right scan and builds the statement-level
 * helpers on top of those tokens. SqlTokens skips whitespace and comments and classifies each
 * remaining stretch by its first one or two characters; quotedEnd finds where each quoted stretch
 * closes. SqlStatements, SqlFirstWord, IsTransactionControl and IsRowStatement decide only from
 * token kinds and texts, so a ";" or a keyword inside quotes, comments or dollar bodies cannot
 * mislead them. SqlStatements slices each statement from the original text by token positions.
 */
#include "sqltext.h"

namespace {

bool isWordStart(QChar c)
{
    // Any character at or above 0x80 counts as a letter, so a name in Chinese or another non-ASCII
    // script reads as one word.
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool isWordChar(QChar c)
{
    // '$' is allowed inside a word but not at its start, where the tokenizer reads it as a
    // parameter or a dollar quote.
    return isWordStart(c) || c.isDigit() || c == QLatin1Char('$');
}

// End of a quoted stretch that starts at `from` (just after the opening
// quote) and closes with `close`; a doubled closing quote stands for one.
// With backslash, a backslash escapes the next character (E'...').
qsizetype quotedEnd(const QString &s, qsizetype from, QChar close, bool backslash = false)
{
    // Returns the position just past the closing quote, or the end of the text when nothing closes
    // it. For example, in 'it''s' the doubled '' is skipped and scanning stops after the last
    // quote.
    qsizetype i = from;
    while (i < s.size()) {
        if (backslash && s[i] == QLatin1Char('\\')) {
            i += 2;
            continue;
        }
        if (s[i] == close) {
            // Inside [ ] a doubled "]]" is not an escape; the first "]" closes the name.
            if (i + 1 < s.size() && s[i + 1] == close && close != QLatin1Char(']')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

const char *const TwoCharSymbols[] = {"::", "||", "<=", ">=", "<>", "!=", "==", "->", "<<", ">>"};

} // namespace

QString SqlToken::name() const
{
    // Tokens shorter than two characters, such as a lone unclosed quote, come back unchanged.
    if (kind != QuotedName || text.size() < 2)
        return text;
    const QChar open = text.front();
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    QString inner = text.mid(1, text.size() - 2);
    // Undoes doubling, so the token "a""b" gives a"b. A bracketed name only loses its brackets.
    if (close != QLatin1Char(']'))
        inner.replace(QString(2, close), QString(close));
    return inner;
}

bool SqlToken::isWord(const char *word) const
{
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QList<SqlToken> SqlTokens(const QString &s)
{
    QList<SqlToken> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Records a token and moves the scan to its end, so the branches that call add never advance i
    // themselves.
    auto add = [&](SqlToken::Kind kind, qsizetype begin, qsizetype end) {
        SqlToken t;
        t.kind = kind;
        t.begin = begin;
        t.end = std::min(end, n);
        t.text = s.mid(begin, t.end - begin);
        out << t;
        i = t.end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // Stops at the newline without consuming it; the space branch skips the newline next.
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // The server nests block comments; a comment that nests nothing
            // reads the same on both engines.
            int depth = 0;
            while (i < n) {
                if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('\'')) {
            add(SqlToken::String, i, quotedEnd(s, i + 1, QLatin1Char('\'')));
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && next == QLatin1Char('\'')) {
            add(SqlToken::String, i, quotedEnd(s, i + 2, QLatin1Char('\''), true));
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            add(SqlToken::QuotedName, i, quotedEnd(s, i + 1, c));
        } else if (c == QLatin1Char('[')) {
            add(SqlToken::QuotedName, i, quotedEnd(s, i + 1, QLatin1Char(']')));
        } else if (c == QLatin1Char('$')) {
            // $tag$ ... $tag$ (a body or a string), else a parameter $1.
            qsizetype j = i + 1;
            // Collects a possible tag of letters, digits and underscores. A digit right after "$"
            // ends the scan at once, so "$1" is never a tag.
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')) && !(j == i + 1 && s[j].isDigit()))
                ++j;
            // "$body$" runs to the next "$body$" inclusive, or to the end when it is unclosed;
            // "$$" is a tag of its own.
            if (j < n && s[j] == QLatin1Char('$')) {
                const QString tag = s.mid(i, j - i + 1);
                const qsizetype close = s.indexOf(tag, j + 1);
                add(SqlToken::String, i, close < 0 ? n : close + tag.size());
            } else {
                j = i + 1;
                while (j < n && isWordChar(s[j]))
                    ++j;
                add(SqlToken::Parameter, i, j);
            }
        } else if ((c == QLatin1Char(':') && next != QLatin1Char(':') && isWordStart(next)
                    && !(i > 0 && s[i - 1] == QLatin1Char(':')))
                   || c == QLatin1Char('@')) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            add(SqlToken::Parameter, i, j);
        } else if (c == QLatin1Char('?')) {
            qsizetype j = i + 1;
            while (j < n && s[j].isDigit())
                ++j;
            add(SqlToken::Parameter, i, j);
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            qsizetype j = i;
            // Digits, letters and dots, plus a sign directly after e or E, so "1.5e-3" stays one
            // Number token.
            while (j < n
                   && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('.')
                       || ((s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')) && j > i
                           && (s[j - 1] == QLatin1Char('e') || s[j - 1] == QLatin1Char('E')))))
                ++j;
            add(SqlToken::Number, i, j);
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j]))
                ++j;
            add(SqlToken::Word, i, j);
        } else {
            qsizetype len = 1;
            // Two-character operators are tried first, so "<=" is one token while a lone "<" is a
            // one-character symbol.
            for (const char *sym : TwoCharSymbols) {
                if (c == QLatin1Char(sym[0]) && next == QLatin1Char(sym[1])) {
                    len = 2;
                    break;
                }
            }
            add(SqlToken::Symbol, i, i + len);
        }
    }
    return out;
}

QStringList SqlStatements(const QString &text)
{
    const QList<SqlToken> tokens = SqlTokens(text);
    QStringList out;
    qsizetype start = -1; // first token of the current statement
    bool trigger = false; // CREATE ... TRIGGER: BEGIN ... END holds statements
    int depth = 0;        // open BEGIN / CASE blocks of a trigger body
    auto finish = [&](qsizetype endPos) {
        if (start >= 0) {
            // Slices from the first token's start to endPos, so inner comments and spacing
            // survive. Text made only of comments has no tokens and yields nothing.
            const QString stmt = text.mid(tokens[start].begin, endPos - tokens[start].begin).trimmed();
            if (!stmt.isEmpty())
                out << stmt;
        }
        start = -1;
        trigger = false;
        depth = 0;
    };
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const SqlToken &t = tokens[k];
        // Inside a trigger body depth is above 0, so ";" does not split there. In "CREATE TRIGGER
        // t AFTER INSERT ON a BEGIN UPDATE b SET x=1; END; SELECT 1", BEGIN raises depth to 1 and
        // the inner ";" is kept; END lowers it to 0 and the next ";" gives two statements.
        if (t.isSymbol(";") && depth == 0) {
            finish(t.begin);
            continue;
        }
        if (start < 0)
            start = k;
        // Only a statement whose first token is CREATE counts, so "DROP TRIGGER x" splits
        // normally.
        if (t.isWord("TRIGGER") && tokens[start].isWord("CREATE"))
            trigger = true;
        // CASE is counted because it also closes with END; otherwise a CASE inside the body would
        // end the BEGIN block early.
        if (trigger && (t.isWord("BEGIN") || t.isWord("CASE")))
            ++depth;
        else if (trigger && t.isWord("END") && depth > 0)
            --depth;
    }
    if (start >= 0)
        finish(tokens.last().end);
    return out;
}

QString SqlFirstWord(const QString &statement)
{
    // Only leading "(" tokens are skipped, so "((SELECT 1))" gives SELECT; any other leading token
    // gives empty text.
    for (const SqlToken &t : SqlTokens(statement)) {
        if (t.kind == SqlToken::Word)
            return t.text.toUpper();
        if (!t.isSymbol("("))
            break;
    }
    return QString();
}

bool IsTransactionControl(const QString &statement)
{
    QList<SqlToken> words;
    // Collects at most two leading words and stops at the first token that is not a word.
    for (const SqlToken &t : SqlTokens(statement)) {
        if (t.kind != SqlToken::Word)
            break;
        words << t;
        if (words.size() == 2)
            break;
    }
    if (words.isEmpty())
        return false;
    for (const char *w : {"BEGIN", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE"})
        if (words[0].isWord(w))
            return true;
    // START TRANSACTION; PREPARE TRANSACTION 'x' (a prepared statement,
    // PREPARE name AS ..., is no transaction control).
    return words.size() == 2 && (words[0].isWord("START") || words[0].isWord("PREPARE"))
           && words[1].isWord("TRANSACTION");
}

bool IsRowStatement(const QString &statement)
{
    const QString first = SqlFirstWord(statement);
    if (first == QLatin1String("PRAGMA")) {
        for (const SqlToken &t : SqlTokens(statement))
            if (t.isSymbol("="))
                return false;
        return true;
    }
    for (const char *w : {"SELECT", "WITH", "VALUES", "TABLE", "SHOW", "EXPLAIN"})
        if (first == QLatin1String(w))
            return true;
    return false;
}
