// Conditions of the search bar on both engines.
#include "masterdata/searchcondition.h"

#include "foundation/dialect.h"

#include <QTest>

class TestSearchCondition : public QObject {
    Q_OBJECT
private slots:
    void conditions_data();
    void conditions();
};

// Each row gives the engine, the column caption, the entered value and the exact flag, then the
// expected text with its bound values after "|", and whether the date is flagged bad; blank values
// and a bad date give an empty condition.
void TestSearchCondition::conditions_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("badDate");
    QTest::newRow("blank value") << false << "货品名称" << "   " << true << "" << false;
    QTest::newRow("exact, trimmed") << false << "货品名称" << " 螺丝 " << true << " WHERE Col = :sFind|螺丝" << false;
    QTest::newRow("contains, quote bound") << false << "货品名称" << "O'B" << false
                                           << " WHERE Col LIKE :sFind ESCAPE '\\'|%O'B%" << false;
    QTest::newRow("contains, network") << true << "货品名称" << "O'B" << false << " WHERE Col ILIKE :sFind ESCAPE '\\'|%O'B%"
                                       << false;
    QTest::newRow("contains, wildcards literal") << true << "货品名称" << "5%_\\x" << false
                                                << " WHERE Col ILIKE :sFind ESCAPE '\\'|%5\\%\\_\\\\x%" << false;
    QTest::newRow("date, local") << false << "入职日期" << "2011-01-01" << false
                                 << " WHERE Col BETWEEN '2011-01-01' AND '2011-01-01'" << false;
    QTest::newRow("date, network") << true << "入职日期" << "2011-01-01" << true
                                   << " WHERE Col BETWEEN '2011-01-01 00:00:00' AND '2011-01-01 23:59:59'" << false;
    QTest::newRow("bad date") << false << "入职日期" << "2011-13-01" << false << "" << true;
    QTest::newRow("blank date") << false << "入职日期" << "" << false << "" << false;
}

void TestSearchCondition::conditions()
{
    QFETCH(bool, network);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QString, condition);
    QFETCH(bool, badDate);
    const auto dialect = SqlDialect::create(network);
    // bad starts as the opposite of the expected flag, so the comparison passes only if
    // SearchCondition sets it, whichever way the row expects.
    bool bad = !badDate;
    // The condition, and after "|" the value it binds.
    const SqlCondition c = SearchCondition(*dialect, QStringLiteral("Col"), caption, value, exact, &bad);
    QString got = c.where;
    // Bound values are appended in order, each after a "|", so the text and its parameters are
    // checked in a single comparison.
    for (const auto &p : c.params)
        got += QLatin1Char('|') + p.second.toString();
    QCOMPARE(got, condition);
    QCOMPARE(bad, badDate);
}

QTEST_GUILESS_MAIN(TestSearchCondition)
#include "tst_searchcondition.moc"
