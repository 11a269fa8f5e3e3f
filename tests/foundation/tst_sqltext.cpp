// Reading SQL that a person typed: where statements end, which statements
// control transactions, which return rows.
#include "foundation/sqltext.h"

#include <QTest>

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs typed text with the list SqlStatements must return. Statements are trimmed,
    // the separating semicolons are dropped, and text holding no statement yields none.
    void statements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("one") << "SELECT 1" << QStringList{"SELECT 1"};
        QTest::newRow("trailing semicolon") << "  DELETE FROM t ;  " << QStringList{"DELETE FROM t"};
        QTest::newRow("two") << "SELECT 1; SELECT 2" << QStringList{"SELECT 1", "SELECT 2"};
        // A doubled quote inside a literal is an escaped quote and does not end the text, so the
        // semicolons inside it do not split.
        QTest::newRow("semicolon in a text")
            << "INSERT INTO t VALUES ('a;b', 'it''s;')" << QStringList{"INSERT INTO t VALUES ('a;b', 'it''s;')"};
        QTest::newRow("semicolon in a name")
            << "SELECT \"a;b\", [c;d], `e;f` FROM t" << QStringList{"SELECT \"a;b\", [c;d], `e;f` FROM t"};
        // Comments stay inside the statement text they belong to, but a trailing part that holds
        // only a comment produces no statement.
        QTest::newRow("comments") << "SELECT 1 -- ; not here\n/* ; nor here */ ; -- only a comment"
                                  << QStringList{"SELECT 1 -- ; not here\n/* ; nor here */"};
        QTest::newRow("only a comment") << "-- x; y" << QStringList{};
        // Semicolons inside a $$ body or a tagged $x$ body do not split.
        QTest::newRow("dollar body") << "DO $$ BEGIN PERFORM 1; END $$; SELECT 2"
                                     << QStringList{"DO $$ BEGIN PERFORM 1; END $$", "SELECT 2"};
        QTest::newRow("tagged body") << "SELECT $x$a;b$x$" << QStringList{"SELECT $x$a;b$x$"};
        // In an E'' string a backslash escapes the quote, so \' does not end the literal.
        QTest::newRow("escape string") << "SELECT E'a\\';b'" << QStringList{"SELECT E'a\\';b'"};
        // The semicolons between BEGIN and END of a trigger body stay inside it, and the END of a
        // CASE does not close that body.
        QTest::newRow("trigger body")
            << "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET c=CASE WHEN 1 THEN 2 END; DELETE FROM d; END; "
               "SELECT 1"
            << QStringList{"CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET c=CASE WHEN 1 THEN 2 END; DELETE "
                           "FROM d; END",
                           "SELECT 1"};
        // The double colon of a cast must not upset the split, and a :p parameter is kept as
        // typed.
        QTest::newRow("cast is no parameter")
            << "SELECT x::int; SELECT :p" << QStringList{"SELECT x::int", "SELECT :p"};
    }
    void statements()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, statements);
        QCOMPARE(SqlStatements(text), statements);
    }

    // Each statement is checked twice: once with IsTransactionControl and once with
    // IsRowStatement.
    void kinds_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("transaction");
        QTest::addColumn<bool>("rows");
        QTest::newRow("begin") << "begin" << true << false;
        QTest::newRow("begin immediate") << "BEGIN IMMEDIATE TRANSACTION" << true << false;
        QTest::newRow("commit") << "Commit Work" << true << false;
        QTest::newRow("end") << "END" << true << false;
        QTest::newRow("rollback to") << "ROLLBACK TO SAVEPOINT a" << true << false;
        QTest::newRow("savepoint") << "SAVEPOINT a" << true << false;
        QTest::newRow("release") << "RELEASE a" << true << false;
        QTest::newRow("abort") << "ABORT" << true << false;
        QTest::newRow("start transaction") << "START TRANSACTION ISOLATION LEVEL SERIALIZABLE" << true << false;
        QTest::newRow("prepare transaction") << "PREPARE TRANSACTION 'x'" << true << false;
        // Leading comments of both kinds are skipped before the first keyword is judged.
        QTest::newRow("after a comment") << "/* x */ -- y\n COMMIT" << true << false;
        // PREPARE followed by a name is not transaction control; only PREPARE TRANSACTION is.
        QTest::newRow("prepared statement") << "PREPARE q AS SELECT 1" << false << false;
        QTest::newRow("select") << "select 1" << false << true;
        // A leading parenthesis still counts as a query that returns rows.
        QTest::newRow("select in parentheses") << "(SELECT 1) UNION (SELECT 2)" << false << true;
        QTest::newRow("with") << "WITH a AS (SELECT 1) SELECT * FROM a" << false << true;
        QTest::newRow("values") << "VALUES (1)" << false << true;
        QTest::newRow("explain") << "EXPLAIN SELECT 1" << false << true;
        QTest::newRow("pragma read") << "PRAGMA table_info(ZlDW)" << false << true;
        QTest::newRow("pragma set") << "PRAGMA foreign_keys = OFF" << false << false;
        QTest::newRow("delete") << "DELETE FROM t" << false << false;
        // A quoted "begin" is a column name, not a keyword, so this update is neither transaction
        // control nor a statement that returns rows.
        QTest::newRow("a column named begin") << "UPDATE t SET \"begin\"=1" << false << false;
    }
    void kinds()
    {
        QFETCH(QString, statement);
        QFETCH(bool, transaction);
        QFETCH(bool, rows);
        QCOMPARE(IsTransactionControl(statement), transaction);
        QCOMPARE(IsRowStatement(statement), rows);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
