// Screens hold no SQL: every statement lives in a logic library, where a
// test reaches it without a window. This test reads the sources of every
// ui/ folder and fails on a string literal that holds statement text.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The contents of the string literals of a C++ source, one entry per
// literal; comments and character literals are skipped.
QStringList stringLiterals(const QString &src)
{
    QStringList out;
    const qsizetype n = src.size();
    // Each branch consumes one whole construct (a comment, a character literal or a string
    // literal) and leaves i on its last character, so the loop's ++i resumes just after it; any
    // other character is passed over one at a time.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = src.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && src.at(i + 1) == QLatin1Char('/')) {
            // The newline itself is left for the loop's ++i, so nothing inside a line comment can
            // open a literal.
            while (i < n && src.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && src.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = src.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('\'')) {
            // Character literals are skipped so that '"' does not open a string literal. A
            // backslash also skips the escaped character, so '\'' ends at its real closing quote.
            for (++i; i < n && src.at(i) != QLatin1Char('\''); ++i)
                if (src.at(i) == QLatin1Char('\\'))
                    ++i;
        } else if (c == QLatin1Char('"')) {
            QString text;
            for (++i; i < n && src.at(i) != QLatin1Char('"'); ++i) {
                if (src.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                text += src.at(i);
            }
            // Adjacent literals stay separate entries. A statement split over several literals is
            // still caught because a single piece, such as "SELECT a, b ", already matches.
            out << text;
        }
    }
    return out;
}

// Statement text as this program writes it: the keywords in capitals.
const QRegularExpression &statementText()
{
    // Matching is case-sensitive, so only capitalised keywords count. "cbbSelectAll" and Chinese
    // captions never match. A piece such as " WHERE BillCode=:sCode" matches through the
    // WHERE-name-operator branch even without a SELECT. The expression is built once and shared
    // between calls.
    static const QRegularExpression re(QStringLiteral(
        "\\b(SELECT\\s|INSERT\\s+INTO\\b|DELETE\\s+FROM\\b|UPDATE\\s+\\w+\\s+SET\\b|"
        "(CREATE|DROP|ALTER)\\s+(TABLE|VIEW|INDEX|TRIGGER|DATABASE)\\b|"
        "(WHERE|FROM|JOIN)\\s+\\w+(\\.\\w+)?\\s*(=|<|>|\\bLIKE\\b|\\bIN\\b|\\bON\\b|\\bWHERE\\b|\\bORDER\\b)|"
        "\\bORDER\\s+BY\\s+\\w|\\bGROUP\\s+BY\\s+\\w)"));
    return re;
}

// Returns the text of each literal in the source that looks like statement text; an empty list
// means the source is clean.
QStringList statementLiterals(const QString &src)
{
    QStringList hits;
    for (const QString &lit : stringLiterals(src))
        if (statementText().match(lit).hasMatch())
            hits << lit;
    return hits;
}

} // namespace

class TestNoSqlInScreens : public QObject {
    Q_OBJECT
private slots:
    void scanner_data()
    {
        // Each row pairs a small source fragment with whether the scanner must report it, covering
        // both statement pieces and text that only looks close.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("found");
        QTest::newRow("select") << QStringLiteral("dm.rows(QStringLiteral(\"SELECT * FROM %1\"));") << true;
        QTest::newRow("split statement") << QStringLiteral("x(\"SELECT a, b \"\n  \"FROM SXCH\");") << true;
        QTest::newRow("condition piece") << QStringLiteral("w += \" WHERE BillCode=:sCode\";") << true;
        QTest::newRow("order piece") << QStringLiteral("s += \" ORDER BY SH\";") << true;
        QTest::newRow("update") << QStringLiteral("s = \"UPDATE ZlSpInfo SET SpName=:s\";") << true;
        QTest::newRow("delete") << QStringLiteral("s = \"DELETE FROM KCPD_2\";") << true;
        QTest::newRow("caption") << QStringLiteral("ShowTip(QStringLiteral(\"请选择仓库。\"));") << false;
        QTest::newRow("chinese") << QStringLiteral("setText(\"从仓库选择货品，再按【确定】\");") << false;
        // Keywords inside line and block comments must be ignored, because the scan drops comments
        // before it looks at literals.
        QTest::newRow("comment") << QStringLiteral("// SELECT ... FROM StockInfo WHERE x=1\nint a;") << false;
        QTest::newRow("block comment") << QStringLiteral("/* DELETE FROM SXCH */ f(\"ok\");") << false;
        // The character literal '"' must not open a string; here only "a" and "b" should be read
        // as literals.
        QTest::newRow("quote char") << QStringLiteral("c == '\"' ? \"a\" : \"b\";") << false;
        QTest::newRow("object name") << QStringLiteral("setObjectName(\"cbbSelectAll\");") << false;
    }
    void scanner()
    {
        QFETCH(QString, source);
        QFETCH(bool, found);
        QCOMPARE(!statementLiterals(source).isEmpty(), found);
    }

    // Every source file under src/**/ui/.
    void screensHoldNoStatements()
    {
        // The data folder of these tests need not exist: the path is folded first.
        const QDir src(QDir::cleanPath(QStringLiteral(KUCUN_TEST_DATA "/../../../src")));
        // The folded path is only taken as the source root if a file known to be there exists; the
        // failure message prints the path that was tried.
        QVERIFY2(src.exists(QStringLiteral("foundation/tdm.h")), qPrintable(src.absolutePath()));
        QStringList faults;
        int files = 0;
        QDirIterator it(src.absolutePath(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Every .cpp and .h under the root is visited, but only those whose path relative to
            // the root passes through a ui folder are read.
            const QString path = it.next();
            const QString rel = src.relativeFilePath(path);
            if (!rel.contains(QStringLiteral("/ui/")))
                continue;
            QFile f(path);
            // Sources are read as UTF-8, so Chinese captions reach the scanner intact, and these
            // never match the capitalised keywords.
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++files;
            for (const QString &lit : statementLiterals(QString::fromUtf8(f.readAll())))
                faults << rel + QStringLiteral(": \"") + lit + QLatin1Char('"');
        }
        // Without this check, a wrong root or an empty tree would find no faults and pass
        // silently.
        QVERIFY2(files > 0, "no screen sources found");
        // All offending literals are collected across every file before the test fails, so one run
        // lists each file and literal at once.
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("SQL in screens:\n") + faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestNoSqlInScreens)
#include "tst_nosqlinscreens.moc"
