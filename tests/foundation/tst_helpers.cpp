/*
 * Qt Test cases, driven by data tables, for the free helper functions in foundation/helpers.h and
 * the password functions in foundation/passwords.h. Each _data slot declares named columns and
 * adds named rows. QtTest then runs the matching slot once per row; that slot fetches the columns
 * with QFETCH and compares the helper's result with the expected value. quotedStr and passwords
 * have no table and check fixed inputs. QTEST_GUILESS_MAIN builds a main that runs every private
 * slot without a GUI application.
 */
#include <QtTest>

#include "foundation/helpers.h"
#include "foundation/passwords.h"

// Each private slot is a test; a slot with the _data suffix supplies the rows for the slot of the
// same name without it.
class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void smallToBig_data();
    void smallToBig();
    void isIPv4Address_data();
    void isIPv4Address();
    void textBeforeAfter_data();
    void textBeforeAfter();
    void splitToUpperList_data();
    void splitToUpperList();
    void sqlBeforeWhere_data();
    void sqlBeforeWhere();
    void isValidDate_data();
    void isValidDate();
    void lastDayOfMonth_data();
    void lastDayOfMonth();
    void quotedStr();
    void passwords();
};

// Amounts are rounded to the cent, halves away from zero, using the decimal value as written
// rather than the nearest double, so 1.005 gives one cent and 2.675 gives eight. Every digit place
// down to the cent is spelled out, zeros included, so 100 also names its tens, yuan, jiao and fen
// places.
void TestHelpers::smallToBig_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("零元零角零分");
    QTest::newRow("hundred keeps every zero") << 100.0 << QStringLiteral("壹佰零拾零元零角零分");
    QTest::newRow("negative") << -3.5 << QStringLiteral("负叁元伍角零分");
    QTest::newRow("1234.56") << 1234.56 << QStringLiteral("壹仟贰佰叁拾肆元伍角陆分");
    QTest::newRow("half cent rounds up") << 0.005 << QStringLiteral("零元零角壹分");
    QTest::newRow("1.005 as written") << 1.005 << QStringLiteral("壹元零角壹分");
    QTest::newRow("2.675 as written") << 2.675 << QStringLiteral("贰元陆角捌分");
    QTest::newRow("below half a cent") << 0.0049 << QStringLiteral("零元零角零分");
    // The sign survives when rounding leaves a cent, but -0.001 rounds to zero and is shown
    // without one.
    QTest::newRow("negative half cent") << -0.005 << QStringLiteral("负零元零角壹分");
    QTest::newRow("negative rounding to nothing") << -0.001 << QStringLiteral("零元零角零分");
    // 9.995 rounds to 10.00, so the carry moves up into the tens place.
    QTest::newRow("rounding carries into yuan") << 9.995 << QStringLiteral("壹拾零元零角零分");
    // The yuan part is written in groups of four digits under the wan and yi units: 102030405
    // splits as 1 | 0203 | 0405.
    QTest::newRow("wan and yi units") << 102030405.06 << QStringLiteral("壹亿零仟贰佰零拾叁万零仟肆佰零拾伍元零角陆分");
    QTest::newRow("twelve digits") << 987654321012.34
                                   << QStringLiteral("玖仟捌佰柒拾陆亿伍仟肆佰叁拾贰万壹仟零佰壹拾贰元叁角肆分");
    // Only yuan parts below 1e12 are written, and the limit applies after rounding, so
    // 999999999999.996 fails too; like NaN, it yields a null QString.
    QTest::newRow("1e12 is too large") << 1e12 << QString();
    QTest::newRow("rounds up to 1e12") << 999999999999.996 << QString();
    QTest::newRow("not a number") << std::nan("") << QString();
}

void TestHelpers::smallToBig()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(SmallToBig(amount), text);
}

// Valid text is exactly four dot-separated decimal parts from 0 to 255 with a nonzero first part;
// in these rows, blanks, signs, letters, a hex prefix or a line break anywhere make it invalid.
void TestHelpers::isIPv4Address_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("private") << "192.168.0.1" << true;
    QTest::newRow("top") << "255.255.255.255" << true;
    // A leading zero does not reject the part: 01 counts as 1.
    QTest::newRow("leading zero reads as number") << "01.2.3.4" << true;
    QTest::newRow("first part zero") << "0.0.0.0" << false;
    QTest::newRow("256") << "256.1.1.1" << false;
    QTest::newRow("three parts") << "1.2.3" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("empty part") << "1..3.4" << false;
    QTest::newRow("line break") << "1.2.3.4\n" << false;
    QTest::newRow("trailing blank") << "1.2.3.4 " << false;
    QTest::newRow("leading blank") << " 1.2.3.4" << false;
    QTest::newRow("plus sign") << "+1.2.3.4" << false;
    QTest::newRow("minus sign") << "1.-2.3.4" << false;
    QTest::newRow("letters") << "1.2.3.a" << false;
    QTest::newRow("hex") << "0x1.2.3.4" << false;
    // An overlong part is rejected rather than wrapping into range.
    QTest::newRow("huge number") << "1.2.3.99999999999999999999" << false;
    QTest::newRow("host name") << "localhost" << false;
    QTest::newRow("empty") << "" << false;
    // Date-like texts are not addresses, since hyphens are not separators.
    QTest::newRow("one-digit month and day") << "2024-1-5" << false;
    QTest::newRow("one-digit day") << "2024-01-5" << false;
    QTest::newRow("two-digit year") << "24-01-05" << false;
    QTest::newRow("full-width digits") << "２０２４-01-05" << false;
}

void TestHelpers::isIPv4Address()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsIPv4Address(text), valid);
}

// TextBefore and TextAfter split at the first ')' and keep blanks, giving empty strings when there
// is no ')'. ParseIdName gives the same parts trimmed, and its id() has a value only when the
// trimmed key reads as an integer, so K0001 and an empty key give none.
void TestHelpers::textBeforeAfter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("id"); // -1: no number
    QTest::newRow("warehouse") << "12)主仓库"
                               << "12"
                               << "主仓库" << 12;
    QTest::newRow("first separator only") << "3)a)b"
                                          << "3"
                                          << "a)b" << 3;
    QTest::newRow("no separator") << "主仓库"
                                  << ""
                                  << "" << -1;
    QTest::newRow("empty name") << "7)"
                                << "7"
                                << "" << 7;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << -1;
    QTest::newRow("partner code") << "K0001)客户甲"
                                  << "K0001"
                                  << "客户甲" << -1;
    QTest::newRow("blanks around the parts") << " 5 ) 主仓库 "
                                             << " 5 "
                                             << " 主仓库 " << 5;
    QTest::newRow("no key") << ")主仓库"
                            << ""
                            << "主仓库" << -1;
}

// Each row goes through three readers of the same text, so they must agree: the raw split, the
// trimmed split and the numeric key.
void TestHelpers::textBeforeAfter()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, id);
    QCOMPARE(TextBefore(text, QStringLiteral(")")), before);
    QCOMPARE(TextAfter(text, QStringLiteral(")")), after);
    // The reader of "ID)名称" texts: the same parts, trimmed.
    const IdName parsed = ParseIdName(text);
    QCOMPARE(parsed.key, before.trimmed());
    QCOMPARE(parsed.name, after.trimmed());
    // value_or(-1) maps an absent id to the table's -1.
    QCOMPARE(parsed.id().value_or(-1), id);
    // The display form splits back into its key and name.
    const QString shown = IdNameText(12, QStringLiteral("主仓库"));
    // This round trip does not use the row's data, so it repeats with the same fixed values on
    // every row.
    QCOMPARE(shown, QStringLiteral("12)主仓库"));
    QCOMPARE(ParseIdName(shown).id(), std::optional<int>(12));
    QCOMPARE(ParseIdName(shown).name, QStringLiteral("主仓库"));
}

// Every piece but the last is uppercased. Empty pieces are dropped except the last, which is kept
// as is even when empty, so "a,b," ends with an empty string and "" gives one empty piece. Chinese
// text has no case and passes through unchanged.
void TestHelpers::splitToUpperList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("trailing separator") << "a,b," << QStringList{"A", "B", ""};
    QTest::newRow("titles") << "数量,单价,金额" << QStringList{"数量", "单价", "金额"};
    QTest::newRow("last piece unchanged") << "ab,cd" << QStringList{"AB", "cd"};
    QTest::newRow("empty pieces dropped, blanks kept") << ",x,, y" << QStringList{"X", " y"};
    QTest::newRow("no separator") << "abc" << QStringList{"abc"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestHelpers::splitToUpperList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(SplitToUpperList(text, QStringLiteral(",")), pieces);
}

// The text before the first WHERE, matched in any case, comes back uppercased with its trailing
// blank, so a WHERE inside a subquery is never reached. Without WHERE, the query comes back
// untouched, case included.
void TestHelpers::sqlBeforeWhere_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("result");
    QTest::newRow("with where") << "select * from ZlSpInfo where SpCode='s1'"
                                << "SELECT * FROM ZLSPINFO ";
    QTest::newRow("first where") << "Select a From t Where x=1 and y in (select b from u where c=2)"
                                 << "SELECT A FROM T ";
    QTest::newRow("no where keeps case") << "select * from ZlSpInfo order by SpCode"
                                         << "select * from ZlSpInfo order by SpCode";
}

void TestHelpers::sqlBeforeWhere()
{
    QFETCH(QString, sql);
    QFETCH(QString, result);
    QCOMPARE(SqlBeforeWhere(sql), result);
}

// Only yyyy-MM-dd dates that exist on the calendar pass, after outer blanks are trimmed; a time
// part or other separators fail.
void TestHelpers::isValidDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("date") << "2024-02-29" << true;
    QTest::newRow("blanks trimmed") << "  2023-12-31 " << true;
    QTest::newRow("no leap day") << "2023-02-29" << false;
    QTest::newRow("month 13") << "2023-13-01" << false;
    QTest::newRow("other format") << "2023/01/05" << false;
    QTest::newRow("with time") << "2023-01-05 10:00:00" << false;
    QTest::newRow("empty") << "" << false;
}

void TestHelpers::isValidDate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidDate(text), valid);
}

// The result keeps the year and month. The rows cover the Gregorian leap rules: 2024 and 2000 have
// 29 February, while 2023 and 1900 do not.
void TestHelpers::lastDayOfMonth_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("last");
    QTest::newRow("December") << QDate(2023, 12, 5) << QDate(2023, 12, 31);
    QTest::newRow("February leap year") << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("February") << QDate(2023, 2, 28) << QDate(2023, 2, 28);
    QTest::newRow("2000 is a leap year") << QDate(2000, 2, 10) << QDate(2000, 2, 29);
    QTest::newRow("1900 is not") << QDate(1900, 2, 10) << QDate(1900, 2, 28);
    QTest::newRow("April") << QDate(2023, 4, 30) << QDate(2023, 4, 30);
}

void TestHelpers::lastDayOfMonth()
{
    QFETCH(QDate, date);
    QFETCH(QDate, last);
    QCOMPARE(LastDayOfMonth(date), last);
}

// Each single quote inside is doubled and the whole is wrapped in single quotes, so two adjacent
// quotes become four; a null string gives just the two quotes.
void TestHelpers::quotedStr()
{
    QCOMPARE(QuotedStr(QStringLiteral("abc")), QStringLiteral("'abc'"));
    QCOMPARE(QuotedStr(QStringLiteral("O'Brien''s")), QStringLiteral("'O''Brien''''s'"));
    QCOMPARE(QuotedStr(QString()), QStringLiteral("''"));
}

// Because each call uses a new salt, hashes are checked through VerifyPassword rather than
// compared with each other, except to show that two hashes of one password differ.
void TestHelpers::passwords()
{
    const QString hash = HashPassword(QStringLiteral("密码 abc"));
    QVERIFY(IsPasswordHash(hash));
    QVERIFY(!hash.contains(QStringLiteral("abc")));
    QVERIFY(VerifyPassword(hash, QStringLiteral("密码 abc")));
    // Exact: no trimming, no case folding.
    QVERIFY(!VerifyPassword(hash, QStringLiteral("密码 ABC")));
    QVERIFY(!VerifyPassword(hash, QStringLiteral("密码 abc ")));
    QVERIFY(!VerifyPassword(hash, QString()));
    // A new salt every time.
    QVERIFY(HashPassword(QStringLiteral("密码 abc")) != hash);
    // The empty password is a password like any other.
    const QString empty = HashPassword(QString());
    QVERIFY(VerifyPassword(empty, QString()));
    QVERIFY(!VerifyPassword(empty, QStringLiteral(" ")));
    // A stored value that is not a hash never matches, not even itself.
    QVERIFY(!IsPasswordHash(QStringLiteral("admin")));
    QVERIFY(!VerifyPassword(QStringLiteral("admin"), QStringLiteral("admin")));
    QVERIFY(!VerifyPassword(QString(), QString()));
    // Text shaped like the start of a hash but not decodable is also no match.
    QVERIFY(!VerifyPassword(QStringLiteral("$argon2id$garbage"), QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
