/*
 * Gives the column names of a server query as the SQLite schema spells them, so that results of
 * both engines carry the same headers; local results pass through unchanged. A dictionary of
 * tables and views with their columns is built once from the two SQLite schema scripts. Namer
 * walks the tokens of a SELECT, including WITH blocks, subqueries and joins, and yields one Slot
 * for each item of the list. ResultColumnNames lines those slots up with the engine's names,
 * expanding stars to their sources' columns. When the shapes do not fit, it falls back to a
 * case-insensitive lookup of each engine name in the dictionary.
 */
#include "sqlheaders.h"
#include "dialect.h"
#include "schema.h"
#include "sqltext.h"

#include <QHash>
#include <QMap>
#include <mutex>

namespace {

using Tokens = QList<SqlToken>;
// Table or view (lower case) -> its columns as the local schema writes them.
using Dictionary = QMap<QString, QStringList>;

bool isOneOf(const SqlToken &t, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (t.isWord(w))
            return true;
    return false;
}

bool isName(const SqlToken &t)
{
    // Quoted names count as names alongside plain words.
    return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName;
}

// Words that end a select list or a FROM list at the top level.
bool endsClause(const SqlToken &t)
{
    // FROM is included here; from() stops at every word in this list except FROM itself.
    return t.isSymbol(";")
           || isOneOf(t, {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "OFFSET", "UNION", "INTERSECT",
                          "EXCEPT", "WINDOW", "FETCH", "FOR", "RETURNING"});
}

bool startsJoin(const SqlToken &t)
{
    // A comma counts as a join, so "FROM a, b" yields two sources.
    return t.isSymbol(",") || isOneOf(t, {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL"});
}

// Index just after the ")" that closes the "(" at i (or the end).
qsizetype afterParens(const Tokens &t, qsizetype i, qsizetype end)
{
    // The token at i must be the "(". For "( a , ( b ) ) x" starting at 0, depth returns to zero
    // at index 6, so 7 is returned; unbalanced input returns end.
    int depth = 0;
    for (; i < end; ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")") && --depth == 0)
            return i + 1;
    }
    return end;
}

int indexIn(const QStringList &names, const QString &name)
{
    // Case-insensitive; the first match wins.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

struct Source {
    // Matching against aliases and tables uses these lower-case forms.
    QString alias; // lower case; the table's name when it has no alias
    QString table; // lower case; empty for a subquery
    // Empty when the table is unknown to the dictionary.
    QStringList columns;
};

// One column, or a star standing for several.
struct Slot {
    QString name;
    bool star = false;
    QStringList starColumns; // what the star stands for, as far as known
    // False when the columns of any source the star covers are unknown.
    bool starKnown = false;
};

class Namer {
public:
    // Holds references only; the text, the tokens and the dictionary must outlive the Namer.
    Namer(const QString &text, const Tokens &tokens, const Dictionary &dict) : m_text(text), m_t(tokens), m_dict(dict)
    {
    }

    // The columns of the SELECT in [b, e). topLevel: a plain column is named
    // as the schema writes it (the local engine does so for the outer
    // statement, and names a subquery's columns as they are written).
    QList<Slot> select(qsizetype b, qsizetype e, bool topLevel, QHash<QString, QStringList> ctes = {})
    {
        qsizetype i = b;
        // Leading parentheses are skipped, so the first branch of a parenthesized UNION names the
        // result.
        while (i < e && m_t[i].isSymbol("(")) // (SELECT ...) UNION ...
            ++i;
        if (i < e && m_t[i].isWord("WITH")) {
            ++i;
            if (i < e && m_t[i].isWord("RECURSIVE"))
                ++i;
            // Each CTE is a name, an optional column list, AS with optional NOT MATERIALIZED, and
            // a body in parentheses, separated by commas.
            while (i < e && isName(m_t[i])) {
                const QString cte = m_t[i].name().toLower();
                ++i;
                QStringList explicitNames;
                if (i < e && m_t[i].isSymbol("(")) {
                    const qsizetype close = afterParens(m_t, i, e);
                    for (qsizetype k = i + 1; k < close - 1; ++k)
                        if (isName(m_t[k]))
                            explicitNames << m_t[k].name();
                    i = close;
                }
                while (i < e && (m_t[i].isWord("AS") || m_t[i].isWord("NOT") || m_t[i].isWord("MATERIALIZED")))
                    ++i;
                // A malformed WITH yields an empty list, which ResultColumnNames treats as not
                // understood.
                if (i >= e || !m_t[i].isSymbol("("))
                    return {};
                const qsizetype close = afterParens(m_t, i, e);
                QStringList names = explicitNames;
                // Without explicit names, the body's own columns are used, read with the CTEs
                // defined before it; stars expand to the columns known for them.
                if (names.isEmpty())
                    for (const Slot &s : select(i + 1, close - 1, false, ctes))
                        names << (s.star ? s.starColumns : QStringList{s.name});
                // ctes is passed by value, so these names reach only this SELECT and what it
                // contains.
                ctes.insert(cte, names);
                i = close;
                if (i >= e || !m_t[i].isSymbol(","))
                    break;
                ++i;
            }
        }
        if (i >= e || !m_t[i].isWord("SELECT"))
            return {};
        ++i;
        if (i < e && m_t[i].isWord("DISTINCT")) {
            ++i;
            if (i < e && m_t[i].isWord("ON") && i + 1 < e)
                i = afterParens(m_t, i + 1, e);
        } else if (i < e && m_t[i].isWord("ALL")) {
            ++i;
        }
        // The items of the list.
        QList<QPair<qsizetype, qsizetype>> items;
        qsizetype start = i;
        int depth = 0;
        // Items are split at top-level commas, so commas inside function calls do not split; the
        // loop stops at the first top-level clause word.
        for (; i < e; ++i) {
            const SqlToken &t = m_t[i];
            if (t.isSymbol("("))
                ++depth;
            else if (t.isSymbol(")"))
                --depth;
            if (depth == 0 && t.isSymbol(",")) {
                items << qMakePair(start, i);
                start = i + 1;
            } else if (depth == 0 && endsClause(t)) {
                break;
            }
        }
        // The last item has no comma after it.
        if (start < i)
            items << qMakePair(start, i);
        // Sources are read only when the list ended at FROM.
        const QList<Source> sources = (i < e && m_t[i].isWord("FROM")) ? from(i + 1, e, ctes) : QList<Source>();

        QList<Slot> result;
        for (const auto &[a, z] : items)
            result << item(a, z, sources, topLevel);
        return result;
    }

private:
    QList<Source> from(qsizetype i, qsizetype e, const QHash<QString, QStringList> &ctes)
    {
        QList<Source> out;
        while (i < e && !(endsClause(m_t[i]) && !m_t[i].isWord("FROM"))) {
            if (startsJoin(m_t[i])) {
                ++i;
                continue;
            }
            // A join condition is skipped up to the next top-level join word or clause word.
            if (m_t[i].isWord("ON")) { // a join condition, up to the next join
                int depth = 0;
                for (++i; i < e; ++i) {
                    if (m_t[i].isSymbol("("))
                        ++depth;
                    else if (m_t[i].isSymbol(")"))
                        --depth;
                    else if (depth == 0 && (startsJoin(m_t[i]) || endsClause(m_t[i])))
                        break;
                }
                continue;
            }
            if (m_t[i].isWord("USING") && i + 1 < e) {
                i = afterParens(m_t, i + 1, e);
                continue;
            }
            Source s;
            // A subquery source has no table; its columns come from its own select list, and any
            // alias after it is taken below.
            if (m_t[i].isSymbol("(")) {
                const qsizetype close = afterParens(m_t, i, e);
                for (const Slot &slot : select(i + 1, close - 1, false, ctes))
                    s.columns << (slot.star ? slot.starColumns : QStringList{slot.name});
                i = close;
            } else if (isName(m_t[i])) {
                s.table = m_t[i].name().toLower();
                ++i;
                // Only the last part of a dotted name is kept, so public.tbill becomes tbill.
                while (i + 1 < e && m_t[i].isSymbol(".") && isName(m_t[i + 1])) { // schema.table
                    s.table = m_t[i + 1].name().toLower();
                    i += 2;
                }
                // A CTE name hides a schema table of the same name.
                s.columns = ctes.contains(s.table) ? ctes.value(s.table) : m_dict.value(s.table);
                s.alias = s.table;
            } else {
                // Any other token is skipped one at a time.
                ++i;
                continue;
            }
            if (i < e && m_t[i].isWord("AS"))
                ++i;
            // Join words, clause words, ON and USING are not taken as aliases, so in "FROM a LEFT
            // JOIN b" LEFT is not read as a's alias.
            if (i < e && isName(m_t[i]) && !startsJoin(m_t[i]) && !endsClause(m_t[i])
                && !isOneOf(m_t[i], {"ON", "USING"})) {
                s.alias = m_t[i].name().toLower();
                ++i;
            }
            out << s;
        }
        return out;
    }

    // A non-empty qualifier limits the search to sources with that alias or table; the first
    // source holding the column gives its spelling, and an unknown column keeps its written name.
    QString columnName(const QString &qualifier, const QString &name, const QList<Source> &sources) const
    {
        for (const Source &s : sources) {
            if (!qualifier.isEmpty() && s.alias != qualifier && s.table != qualifier)
                continue;
            const int k = indexIn(s.columns, name);
            if (k >= 0)
                return s.columns[k];
        }
        return name;
    }

    Slot item(qsizetype a, qsizetype z, const QList<Source> &sources, bool topLevel) const
    {
        Slot slot;
        // A bare star covers every source in order and is known only when every source's columns
        // are.
        if (z - a == 1 && m_t[a].isSymbol("*")) {
            slot.star = true;
            slot.starKnown = true;
            for (const Source &s : sources) {
                slot.starKnown = slot.starKnown && !s.columns.isEmpty();
                slot.starColumns << s.columns;
            }
            return slot;
        }
        // For "t.*" the star takes the columns of the first source named t; with no such source it
        // stays unknown with no columns.
        if (z - a >= 3 && m_t[z - 1].isSymbol("*") && m_t[z - 2].isSymbol(".")) {
            slot.star = true;
            const QString q = m_t[z - 3].name().toLower();
            for (const Source &s : sources) {
                if (s.alias == q || s.table == q) {
                    slot.starColumns = s.columns;
                    slot.starKnown = !s.columns.isEmpty();
                    break;
                }
            }
            return slot;
        }
        // An alias, with AS or without.
        if (z - a >= 3 && m_t[z - 2].isWord("AS") && isName(m_t[z - 1])) {
            slot.name = m_t[z - 1].name();
            return slot;
        }
        // An implicit alias is a trailing non-keyword name after a word or ")". So "sum(x) total"
        // gives total, while in "x COLLATE nocase" the word before the last rules it out.
        if (z - a >= 2 && isName(m_t[z - 1]) && !isKeyword(m_t[z - 1])
            && (m_t[z - 2].kind != SqlToken::Symbol || m_t[z - 2].isSymbol(")"))
            && !isOneOf(m_t[z - 2], {"COLLATE", "IS", "NOT", "AND", "OR", "LIKE", "ILIKE", "GLOB", "IN", "BETWEEN",
                                     "THEN", "ELSE", "WHEN", "CASE", "ESCAPE", "DISTINCT", "INTERVAL"})) {
            slot.name = m_t[z - 1].name();
            return slot;
        }
        // A column, perhaps in parentheses: the local engine names it as the
        // schema does.
        qsizetype ca = a, cz = z;
        // Enclosing parentheses are stripped only when the first "(" closes at the end:
        // "((t.code))" becomes t.code, but "(a)+(b)" is left alone.
        while (cz - ca >= 3 && m_t[ca].isSymbol("(") && afterParens(m_t, ca, cz) == cz) {
            ++ca;
            --cz;
        }
        const bool plain = cz - ca == 1 && isName(m_t[ca]) && !isKeyword(m_t[ca]);
        // An odd length of three or more ending in "." and a name covers both "t.code" and
        // "s.t.code".
        const bool qualified = cz - ca >= 3 && (cz - ca) % 2 == 1 && isName(m_t[cz - 1]) && m_t[cz - 2].isSymbol(".");
        if (plain || qualified) {
            const QString name = m_t[cz - 1].name();
            const QString qualifier = qualified ? m_t[cz - 3].name().toLower() : QString();
            // Only a top-level column takes the schema's spelling; inner ones keep the spelling as
            // written, as the Namer comment says the local engine does.
            slot.name = topLevel ? columnName(qualifier, name, sources) : name;
            return slot;
        }
        // An expression: its text as written.
        slot.name = m_text.mid(m_t[a].begin, m_t[z - 1].end - m_t[a].begin);
        return slot;
    }

    static bool isKeyword(const SqlToken &t)
    {
        // Words that cannot be a column or an alias.
        return t.kind == SqlToken::Word && isOneOf(t, {"END",          "NULL",         "TRUE",
                                                       "FALSE",        "AND",          "OR",
                                                       "NOT",          "IS",           "IN",
                                                       "LIKE",         "ILIKE",        "BETWEEN",
                                                       "ELSE",         "THEN",         "WHEN",
                                                       "CASE",         "DISTINCT",     "ALL",
                                                       "ASC",          "DESC",         "ESCAPE",
                                                       "COLLATE",      "OVER",         "FILTER",
                                                       "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"});
    }

    const QString &m_text;
    const Tokens &m_t;
    const Dictionary &m_dict;
};

// The tables and views of the local schema with their columns as written.
Dictionary buildDictionary()
{
    Dictionary dict;
    QStringList statements;
    // If either script cannot be read or split, the dictionary is empty, and every name then falls
    // back to the engine's own.
    try {
        statements = SplitSqlScript(SchemaScript(QStringLiteral("sqlite.sql")))
                     + SplitSqlScript(SchemaScript(QStringLiteral("upgrade_sqlite.sql")));
    } catch (...) {
        return dict;
    }
    for (const QString &sql : statements) {
        const Tokens t = SqlTokens(sql);
        qsizetype i = 0;
        // A usable statement needs at least CREATE, TABLE or VIEW, a name and one more token.
        if (t.size() < 4 || !t[0].isWord("CREATE"))
            continue;
        ++i;
        // TEMP and OR REPLACE may come between CREATE and the kind.
        while (i < t.size() && isOneOf(t[i], {"TEMP", "TEMPORARY", "OR", "REPLACE"}))
            ++i;
        const bool table = i < t.size() && t[i].isWord("TABLE");
        const bool view = i < t.size() && t[i].isWord("VIEW");
        if (!table && !view)
            continue;
        ++i;
        if (i + 2 < t.size() && t[i].isWord("IF") && t[i + 1].isWord("NOT") && t[i + 2].isWord("EXISTS"))
            i += 3;
        if (i >= t.size() || !isName(t[i]))
            continue;
        const QString name = t[i].name().toLower();
        ++i;
        QStringList columns;
        // The first name token of each top-level item is a column, unless it starts a constraint:
        // "(sCode TEXT, nQty REAL, PRIMARY KEY(sCode))" gives sCode and nQty.
        if (table && i < t.size() && t[i].isSymbol("(")) {
            const qsizetype close = afterParens(t, i, t.size());
            bool itemStart = true;
            int depth = 0;
            for (qsizetype k = i + 1; k < close - 1; ++k) {
                if (t[k].isSymbol("("))
                    ++depth;
                else if (t[k].isSymbol(")"))
                    --depth;
                if (itemStart && isName(t[k])
                    && !isOneOf(t[k], {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "CONSTRAINT"}))
                    columns << t[k].name();
                // True only right after a top-level comma; it starts true for the first token
                // after "(".
                itemStart = depth == 0 && t[k].isSymbol(",");
            }
        } else if (view && i < t.size() && t[i].isWord("AS")) {
            // A view is read with the dictionary built so far, so it knows only tables and views
            // created before it in the scripts.
            Namer namer(sql, t, dict);
            for (const Slot &s : namer.select(i + 1, t.size(), true))
                columns << (s.star ? s.starColumns : QStringList{s.name});
        }
        // Names with no columns found are left out; a later statement with the same name replaces
        // the earlier entry.
        if (!columns.isEmpty())
            dict.insert(name, columns);
    }
    return dict;
}

const Dictionary &dictionary()
{
    // Built once, at the first call, even when several threads call at the same time.
    static std::once_flag once;
    static Dictionary dict;
    std::call_once(once, [] { dict = buildDictionary(); });
    return dict;
}

} // namespace

QStringList ResultColumnNames(const SqlDialect &d, const QString &statement, const QStringList &engineNames)
{
    // The local engine already names columns as the schema does.
    if (!d.isNetwork())
        return engineNames;
    const Tokens tokens = SqlTokens(statement);
    Namer namer(statement, tokens, dictionary());
    const QList<Slot> result = namer.select(0, tokens.size(), true);

    int fixed = 0, stars = 0;
    for (const Slot &s : result)
        s.star ? ++stars : ++fixed;
    const qsizetype n = engineNames.size();
    QStringList out;
    // The result fits when there are no stars and the counts match, or when stars leave room for
    // the fixed items.
    if (!result.isEmpty() && ((stars == 0 && fixed == n) || (stars > 0 && fixed <= n))) {
        // The columns a star stands for: all that the fixed ones leave when
        // there is one star, else as many as each star's source has.
        qsizetype left = n - fixed;
        bool ok = true;
        for (const Slot &s : result) {
            if (!s.star) {
                out << s.name;
                continue;
            }
            // With several stars each must know its columns; an unknown one sends the whole result
            // to the fallback.
            const qsizetype count = stars == 1 ? left : (s.starKnown ? s.starColumns.size() : -1);
            if (count < 0 || count > left) {
                ok = false;
                break;
            }
            for (qsizetype k = 0; k < count; ++k) {
                // The engine name at the same position is spelled as the star's source spells it,
                // when the source has it.
                const QString engine = engineNames.value(out.size());
                const int match = indexIn(s.starColumns, engine);
                out << (match >= 0 ? s.starColumns[match] : engine);
            }
            left -= count;
        }
        // The result is accepted only when every engine column is covered exactly once.
        if (ok && out.size() == n)
            return out;
    }
    // The statement was not understood: the engine's names, spelled as the
    // schema spells them where it knows them.
    out.clear();
    for (const QString &engine : engineNames) {
        QString name = engine;
        // The first table, in key order, that holds a case-insensitive match gives the spelling.
        for (const QStringList &columns : dictionary()) {
            const int match = indexIn(columns, engine);
            if (match >= 0) {
                name = columns[match];
                break;
            }
        }
        out << name;
    }
    return out;
}
