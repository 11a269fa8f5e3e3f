// Both engines build an account set with the same tables, the same columns
// with the same text widths, and the same indexes on the same columns.
// The two schema files are written by hand; this keeps them in step.
#include "foundation/tdm.h"
#include "testdb.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

// Both readers fill this in one form, with lowercased names and one text line per index, so two
// Schema values can be compared entry by entry using plain integer and string equality.
struct Schema {
    // table -> column -> text width (0 for columns that are not text of a fixed width)
    QMap<QString, QMap<QString, int>> columns;
    // index name -> "table(col1,col2)" ("unique " in front for unique ones)
    QMap<QString, QString> indexes;
};

// Reads a text width from a SQLite declared type. CHAR(n), VARCHAR(n), CHARACTER(n) and CHARACTER
// VARYING(n) match in any letter case; capture group 4 holds the digits. So "varchar(40)" gives
// 40, while "TEXT" or "INTEGER" give 0, the same 0 PostgreSQL reports through COALESCE.
int widthOf(const QString &declared)
{
    // Static, so the pattern is compiled once and reused on every call.
    static const QRegularExpression re(QStringLiteral("^\\s*(VAR)?CHAR(ACTER)?(\\s+VARYING)?\\s*\\((\\d+)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(declared);
    return m.hasMatch() ? m.captured(4).toInt() : 0;
}

Schema readSqlite(Tdm &dm)
{
    Schema s;
    const auto tables = dm.rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const auto &t : tables) {
        const QString table = t.value(QStringLiteral("name")).toString();
        // operator[] creates the entry, so a table is listed even before any of its columns is
        // added.
        auto &cols = s.columns[table.toLower()];
        for (const auto &c :
             dm.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"), {{QStringLiteral(":t"), table}}))
            cols.insert(c.value(QStringLiteral("name")).toString().toLower(),
                        widthOf(c.value(QStringLiteral("type")).toString()));
        for (const auto &i : dm.rows(QStringLiteral("SELECT name, [unique] AS u, origin FROM pragma_index_list(:t)"),
                                     {{QStringLiteral(":t"), table}})) {
            // Primary-key indexes are skipped here, as indisprimary ones are on the PostgreSQL
            // side, so only secondary indexes are compared.
            if (i.value(QStringLiteral("origin")).toString() == QLatin1String("pk"))
                continue;
            const QString index = i.value(QStringLiteral("name")).toString();
            // Indexes that SQLite names itself are skipped along with the pk ones, leaving only
            // indexes that have a declared name.
            if (index.startsWith(QLatin1String("sqlite_autoindex")))
                continue;
            QStringList cs;
            // seqno order keeps the key order, so an index on (a,b) and one on (b,a) produce
            // different text.
            for (const auto &c : dm.rows(QStringLiteral("SELECT name FROM pragma_index_info(:i) ORDER BY seqno"),
                                         {{QStringLiteral(":i"), index}}))
                cs << c.value(QStringLiteral("name")).toString().toLower();
            // Example: a unique index IX_A on table Foo over columns A and B is stored as "ix_a"
            // -> "unique foo(a,b)". [unique] is bracketed because UNIQUE is a keyword.
            s.indexes.insert(index.toLower(),
                             (i.value(QStringLiteral("u")).toInt() ? QStringLiteral("unique ") : QString())
                                 + table.toLower() + QLatin1Char('(') + cs.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
    }
    return s;
}

// Reads every column of the current schema in one query. character_maximum_length is null for
// types without a length, and COALESCE turns that into 0 to match widthOf.
Schema readPostgres(Tdm &dm)
{
    Schema s;
    for (const auto &c :
         dm.rows(QStringLiteral("SELECT table_name, column_name, COALESCE(character_maximum_length, 0) AS w FROM "
                                "information_schema.columns "
                                "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"))) {
        s.columns[c.value(QStringLiteral("table_name")).toString().toLower()].insert(
            c.value(QStringLiteral("column_name")).toString().toLower(), c.value(QStringLiteral("w")).toInt());
    }
    // Views show up among the columns too; keep base tables only.
    const auto tables = dm.rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                               "current_schema() AND table_type='BASE TABLE'"));
    QSet<QString> base;
    for (const auto &t : tables)
        base.insert(t.value(QStringLiteral("table_name")).toString().toLower());
    // erase returns the next iterator, so the loop advances either by erasing or with std::next,
    // and it never steps past a removed entry.
    for (auto it = s.columns.begin(); it != s.columns.end();)
        it = base.contains(it.key()) ? std::next(it) : s.columns.erase(it);

    // One row per index in the current schema: its name, its table, the unique and primary flags,
    // and its column names. unnest WITH ORDINALITY keeps indkey's order, and the names are joined
    // with commas so the text matches the SQLite form.
    for (const auto &i : dm.rows(QStringLiteral(
             "SELECT ic.relname AS index_name, t.relname AS table_name, ix.indisunique AS u, ix.indisprimary AS p, "
             "array_to_string(ARRAY(SELECT a.attname FROM unnest(ix.indkey) WITH ORDINALITY k(attnum, n) "
             "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum ORDER BY k.n), ',') AS cols "
             "FROM pg_index ix JOIN pg_class ic ON ic.oid = ix.indexrelid JOIN pg_class t ON t.oid = ix.indrelid "
             "JOIN pg_namespace ns ON ns.oid = t.relnamespace WHERE ns.nspname = current_schema()"))) {
        if (i.value(QStringLiteral("p")).toBool())
            continue;
        s.indexes.insert(i.value(QStringLiteral("index_name")).toString().toLower(),
                         (i.value(QStringLiteral("u")).toBool() ? QStringLiteral("unique ") : QString())
                             + i.value(QStringLiteral("table_name")).toString().toLower() + QLatin1Char('(')
                             + i.value(QStringLiteral("cols")).toString().toLower() + QLatin1Char(')'));
    }
    return s;
}

} // namespace

class TestSchemaParity : public QObject {
    Q_OBJECT
private slots:
    // Builds one account set read as SQLite and one read as PostgreSQL. Every table, column width
    // and index is then compared, and all mismatches are collected into one failure message.
    void enginesAgree()
    {
        TestAccountSet local(false);
        TestAccountSet server(true);
        TESTDB_REQUIRE(server);
        const Schema a = readSqlite(local.dm());
        const Schema b = readPostgres(server.dm());

        QStringList differences;
        // The names from both sides are merged into a QSet, so each name is visited once.
        // Iteration order does not matter because the list is sorted before it is reported.
        const QStringList tables = QStringList(a.columns.keys()) + b.columns.keys();
        for (const QString &t : QSet<QString>(tables.begin(), tables.end())) {
            // A table present on only one side is reported once, and its columns are not compared.
            if (!a.columns.contains(t) || !b.columns.contains(t)) {
                differences
                    << QStringLiteral("table %1 only on %2").arg(t, a.columns.contains(t) ? "SQLite" : "PostgreSQL");
                continue;
            }
            const auto &ca = a.columns[t];
            const auto &cb = b.columns[t];
            const QStringList cols = QStringList(ca.keys()) + cb.keys();
            for (const QString &c : QSet<QString>(cols.begin(), cols.end())) {
                if (!ca.contains(c) || !cb.contains(c))
                    differences
                        << QStringLiteral("%1.%2 only on %3").arg(t, c, ca.contains(c) ? "SQLite" : "PostgreSQL");
                else if (ca[c] != cb[c])
                    differences
                        << QStringLiteral("%1.%2 width %3 on SQLite, %4 on PostgreSQL").arg(t, c).arg(ca[c]).arg(cb[c]);
            }
        }
        const QStringList indexes = QStringList(a.indexes.keys()) + b.indexes.keys();
        for (const QString &i : QSet<QString>(indexes.begin(), indexes.end())) {
            // value() returns an empty string for a missing key. An index found on only one side
            // therefore shows '' for the other side, and same-named indexes that differ in table,
            // columns or uniqueness are reported too.
            if (a.indexes.value(i) != b.indexes.value(i))
                differences << QStringLiteral("index %1: SQLite '%2', PostgreSQL '%3'")
                                   .arg(i, a.indexes.value(i), b.indexes.value(i));
        }
        // Sorting gives the message a stable order no matter how the QSet iterates.
        differences.sort();
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        // Stops the test from passing when both sides read no tables and so trivially agree.
        QVERIFY(a.columns.size() >= 22);
    }
};

QTEST_MAIN(TestSchemaParity)
#include "tst_schemaparity.moc"
