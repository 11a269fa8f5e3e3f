/*
 * Qt Test cases for Money, a fixed-point amount kept as a 64-bit raw count of ten-thousandths
 * (Money::Scale), and for the checked helpers in moneyops.h. The tests walk the parse paths from
 * text, double and QVariant, the formatting paths, and plain arithmetic that rounds halves to
 * even. They also cover the checked MoneyAdd, MoneySub, MoneyMul and MoneyMulShown family, which
 * throws MoneyOverflow instead of wrapping. The last test compares fast parse and print paths with
 * the general ones, over fixed values and values from a seeded generator, so every run is the
 * same.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "foundation/moneyops.h"
#include "foundation/money.h"

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void fromString_data();
    void fromString();
    void format_data();
    void format();
    void arithmetic();
    void checkedAndShown();
    void mulAddDiv_data();
    void mulAddDiv();
    void fromDoubleAndVariant();
    void shortRoadsAgreeWithText();
};

// raw is the value times 10000. Text is trimmed and may carry a sign, thousands separators, a
// currency sign and an exponent. Beyond four decimals it rounds half to even on the exact decimal
// digits: 0.00005 is raw 0.5 and goes to 0, while 0.00015 is 1.5 and goes to 2.
void TestMoney::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("integer") << "12" << true << qint64(120000);
    QTest::newRow("four decimals") << "1.2345" << true << qint64(12345);
    QTest::newRow("negative") << "-3.5" << true << qint64(-35000);
    QTest::newRow("plus sign and blanks") << " +0.1 " << true << qint64(1000);
    QTest::newRow("thousands separators") << "1,234,567.8901" << true << qint64(12345678901);
    QTest::newRow("currency sign") << "￥8.00" << true << qint64(80000);
    QTest::newRow("exponent") << "1e3" << true << qint64(10000000);
    QTest::newRow("negative exponent") << "25E-2" << true << qint64(2500);
    QTest::newRow("half to even, down") << "0.00005" << true << qint64(0);
    QTest::newRow("half to even, up") << "0.00015" << true << qint64(2);
    QTest::newRow("above half") << "0.000051" << true << qint64(1);
    QTest::newRow("negative half to even") << "-0.00025" << true << qint64(-2);
    QTest::newRow("negative above half") << "-1.23456" << true << qint64(-12346);
    // The deciding digit may lie far past the fifth decimal. A trailing 1 makes 0.00005…1 more
    // than half, so it rounds up to 1, while trailing zeros leave an exact half that goes to even.
    QTest::newRow("long decimals, half decided far out")
        << "0.0000500000000000000000000000000000000001" << true << qint64(1);
    QTest::newRow("long decimals, exact half") << "0.00025000000000000000000000000000000000000" << true << qint64(2);
    QTest::newRow("tiny") << "0.00000000000000000000000000000000000000001" << true << qint64(0);
    // Raw INT64_MAX is 922337203685477.5807, the largest amount; one raw unit more fails instead
    // of wrapping.
    QTest::newRow("largest") << "922337203685477.5807" << true << qint64(INT64_MAX);
    QTest::newRow("just too large") << "922337203685477.5808" << false << qint64(0);
    // Out-of-range text must fail even when the digit count or the exponent product would be too
    // large on its own.
    QTest::newRow("huge exponent product") << "123456789012345678901234567890e30" << false << qint64(0);
    QTest::newRow("whole part too long") << "1234567890123456789012345678901234567890" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank in number") << "1 2" << false << qint64(0);
    QTest::newRow("blank in exponent") << "1e 3" << false << qint64(0);
    QTest::newRow("bare exponent") << "1e" << false << qint64(0);
    // Only ASCII digits count.
    QTest::newRow("full-width digits") << "１２" << false << qint64(0);
}

void TestMoney::fromString()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    // parsed starts opposite to the expected flag, so the comparison proves that fromString set
    // it.
    bool parsed = !ok;
    const Money m = Money::fromString(text, &parsed);
    QCOMPARE(parsed, ok);
    if (ok)
        QCOMPARE(m.raw(), raw);
}

// The mask's digits after the point set how many places are shown. Halves round away from zero,
// unlike parsing, and zeros pad the value when the mask asks for more places than Money keeps. The
// mask "abc", with no point, gives two decimals.
void TestMoney::format_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no decimals") << "1234.5678"
                                 << "0."
                                 << "1235";
    // Shown values round halves away from zero (四舍五入).
    QTest::newRow("no decimals, half up") << "2.5"
                                          << "0."
                                          << "3";
    QTest::newRow("no decimals, half up odd") << "3.5"
                                              << "0."
                                              << "4";
    QTest::newRow("no decimals, negative half") << "-2.5"
                                                << "0."
                                                << "-3";
    QTest::newRow("two decimals") << "6.25"
                                  << "0.00"
                                  << "6.25";
    QTest::newRow("two decimals, half up") << "0.125"
                                           << "0.00"
                                           << "0.13";
    // 4.005 is the exact product 3 × 1.335, so it is shown as 4.01, the same result MoneyMulShown
    // gives below.
    QTest::newRow("amount of 3 x 1.335") << "4.005"
                                         << "0.00"
                                         << "4.01";
    QTest::newRow("two decimals, half up even") << "0.135"
                                                << "0.00"
                                                << "0.14";
    QTest::newRow("three decimals, half up") << "1.2345"
                                             << "0.000"
                                             << "1.235";
    QTest::newRow("negative") << "-1.2355"
                              << "0.000"
                              << "-1.236";
    // -0.4 rounds to zero and prints without a minus sign.
    QTest::newRow("negative to zero") << "-0.4"
                                      << "0."
                                      << "0";
    QTest::newRow("more decimals than kept") << "1.5"
                                             << "0.000000"
                                             << "1.500000";
    QTest::newRow("other mask") << "1.5"
                                << "abc"
                                << "1.50";
}

void TestMoney::format()
{
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    bool ok = false;
    const Money m = Money::fromString(value, &ok);
    QVERIFY(ok);
    QCOMPARE(m.format(mask), shown);
}

// toString prints the sign and four decimals, while toPlainString drops trailing zeros and a bare
// point. Products and quotients round once to four decimals, halves to even, and rounded(n) rounds
// the same way: 2.5 to 0 places is 2, and -2.55 to one place is -2.6.
void TestMoney::arithmetic()
{
    QCOMPARE(Money::fromInt(8).toString(), QStringLiteral("8.0000"));
    QCOMPARE(Money::fromString("-6.25").toString(), QStringLiteral("-6.2500"));
    QCOMPARE(Money::fromString("-0.0001").toString(), QStringLiteral("-0.0001"));
    QCOMPARE(Money::fromString("-6.25").toPlainString(), QStringLiteral("-6.25"));
    QCOMPARE(Money::fromInt(100).toPlainString(), QStringLiteral("100"));
    QCOMPARE(Money().toPlainString(), QStringLiteral("0"));

    // Product rounded once: 0.0003 × 0.5 = 0.00015 → 0.0002; 0.0001 × 0.5 → 0.
    QCOMPARE((Money::fromRaw(3) * Money::fromString("0.5")).raw(), qint64(2));
    QCOMPARE((Money::fromRaw(1) * Money::fromString("0.5")).raw(), qint64(0));
    QCOMPARE((Money::fromString("-1.5") * Money::fromString("2.5")).toString(), QStringLiteral("-3.7500"));
    // 1 / 3 and 2 / 3 at four decimals.
    QCOMPARE(Money::div(Money::fromInt(1), Money::fromInt(3)).toString(), QStringLiteral("0.3333"));
    QCOMPARE(Money::div(Money::fromInt(-2), Money::fromInt(3)).toString(), QStringLiteral("-0.6667"));
    QCOMPARE(Money::fromString("2.5").rounded(0).toString(), QStringLiteral("2.0000"));
    QCOMPARE(Money::fromString("-2.55").rounded(1).toString(), QStringLiteral("-2.6000"));
}

// The largest amount is about 9.22e14, so 9e14 + 5e13 = 9.5e14 and 9e14 × 2 are out of range, and
// so is 9e14 / 0.5 = 1.8e15. Sums that stay in range come back exact.
void TestMoney::checkedAndShown()
{
    const Money big = Money::fromString("900000000000000");
    const Money more = Money::fromString("50000000000000");
    // Stock of 9e14 plus a receipt of 5e13 does not fit: an error, never a
    // negative number.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, MoneyAdd(big, more));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, MoneySub(-big, more));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, MoneyMul(big, Money::fromInt(2)));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::mulAddDiv(big, Money::fromInt(2), Money(), Money::fromInt(1)));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::div(big, Money::fromString("0.5")));
    QCOMPARE(MoneyAdd(big, Money::fromInt(1)).toPlainString(), QStringLiteral("900000000000001"));
    QCOMPARE(MoneySub(Money(), big).toPlainString(), QStringLiteral("-900000000000000"));
    // Shown products round once, halves away from zero.
    QCOMPARE(MoneyMulShown(Money::fromInt(3), Money::fromString("1.335"), 2).toPlainString(), QStringLiteral("4.01"));
    QCOMPARE(MoneyMulShown(Money::fromString("-3"), Money::fromString("1.335"), 2).toPlainString(),
             QStringLiteral("-4.01"));
    // 0.0099 × 0.5 = 0.00495: rounded once to 0.00 (not 0.0050 and then 0.01).
    QCOMPARE(MoneyMulShown(Money::fromString("0.0099"), Money::fromString("0.5"), 2).toPlainString(),
             QStringLiteral("0"));
    QCOMPARE(MoneyMulShown(Money::fromString("2.5"), Money::fromString("0.125"), 4).toPlainString(),
             QStringLiteral("0.3125"));
    // 9e14 squared is far out of range even though only two decimals are kept.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, MoneyMulShown(big, big, 2));
    // MoneyRoundedAway rounds halves away from zero, whereas rounded() above sends 2.5 to 2.
    QCOMPARE(MoneyRoundedAway(Money::fromString("2.5"), 0).toPlainString(), QStringLiteral("3"));
    QCOMPARE(MoneyRoundedAway(Money::fromString("-0.125"), 2).toPlainString(), QStringLiteral("-0.13"));
}

// mulAddDiv computes (a × b + c) / d with one rounding at the end, halves to even. The
// moving-average row is (5 × -2 + 60) / 8 = 50 / 8 = 6.25, and 3 / 7 = 0.428571… gives 0.4286.
void TestMoney::mulAddDiv_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("result");
    QTest::newRow("moving average") << "5"
                                    << "-2"
                                    << "60"
                                    << "8"
                                    << "6.2500";
    QTest::newRow("repeating") << "3"
                               << "1"
                               << "0"
                               << "7"
                               << "0.4286";
    // 1 × 0.0001 / 2 = 0.00005 is half of the last place, so it goes to the even 0.0000, while
    // 0.00015 goes to 0.0002.
    QTest::newRow("fifth decimal 5, down to even") << "1"
                                                   << "0.0001"
                                                   << "0"
                                                   << "2"
                                                   << "0.0000";
    QTest::newRow("fifth decimal 5, up to even") << "3"
                                                 << "0.0001"
                                                 << "0"
                                                 << "2"
                                                 << "0.0002";
    QTest::newRow("negative half to even") << "-5"
                                           << "0.0001"
                                           << "0"
                                           << "2"
                                           << "-0.0002";
    // (2 × 3 + 4) / -4 = -2.5, so the divisor's sign carries into the result.
    QTest::newRow("negative divisor") << "2"
                                      << "3"
                                      << "4"
                                      << "-4"
                                      << "-2.5000";
    // Quantities and amounts near 9e14 would overflow 64 bits in between.
    QTest::newRow("big values") << "900000000000000"
                                << "3"
                                << "900000000000000"
                                << "4"
                                << "900000000000000.0000";
    // The row before gives 9e14 × 3 + 9e14 = 3.6e15, whose raw value of 3.6e19 is past INT64_MAX,
    // and dividing by 4 brings it back to 9e14. This row passes through a product of 8.1e29.
    QTest::newRow("big product, small result") << "900000000000000"
                                               << "900000000000000"
                                               << "0"
                                               << "900000000000000"
                                               << "900000000000000.0000";
}

void TestMoney::mulAddDiv()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, d);
    QFETCH(QString, result);
    // Each input carries its own flag, so a text that fails to parse shows up as a failed row
    // rather than as a wrong result.
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const Money r = Money::mulAddDiv(Money::fromString(a, &ok1), Money::fromString(b, &ok2), Money::fromString(c, &ok3),
                                     Money::fromString(d, &ok4));
    QVERIFY(ok1 && ok2 && ok3 && ok4);
    QCOMPARE(r.toString(), result);
}

void TestMoney::fromDoubleAndVariant()
{
    QCOMPARE(Money::fromDouble(0.1), Money::fromRaw(1000));
    QCOMPARE(Money::fromDouble(0.1 + 0.2), Money::fromRaw(3000));
    QCOMPARE(Money::fromDouble(-1234.5678), Money::fromRaw(-12345678));
    QCOMPARE(Money::fromDouble(0.00015), Money::fromRaw(2));
    // 9e14 lies inside the range and comes through whole.
    QCOMPARE(Money::fromDouble(9e14), Money::fromRaw(Money::Scale * 900000000000000LL));
    // Beyond the range or not a number: 0, never an undefined conversion.
    QCOMPARE(Money::fromDouble(1e300), Money());
    QCOMPARE(Money::fromDouble(std::numeric_limits<double>::infinity()), Money());
    QCOMPARE(Money::fromDouble(std::nan("")), Money());

    // A null QVariant and an empty string both read as 0 with ok set. A double is read the same
    // way as its text, so 2.675 matches the string "2.675". A string with five decimals rounds:
    // 12.34567 is raw 123456.7, which becomes 123457.
    bool ok = false;
    QCOMPARE(Money::fromVariant(QVariant(), &ok), Money());
    QVERIFY(ok);
    QCOMPARE(Money::fromVariant(QVariant(QString()), &ok), Money());
    QVERIFY(ok);
    QCOMPARE(Money::fromVariant(QVariant(qlonglong(7)), &ok), Money::fromInt(7));
    QCOMPARE(Money::fromVariant(QVariant(2.675), &ok), Money::fromString("2.675"));
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("12.34567")), &ok), Money::fromRaw(123457));
    QVERIFY(ok);
    // The result is ignored here; only the flag is checked for text that is not a number.
    Money::fromVariant(QVariant(QStringLiteral("abc")), &ok);
    QVERIFY(!ok);
}

// Doubles near a four-decimal value, plain decimal texts and the four-decimal
// text itself have short roads; each must give what the general road gives:
// a double's 15-digit text, a text read with its blanks trimmed, and the
// sign, whole part and four padded decimals.
void TestMoney::shortRoadsAgreeWithText()
{
    // Fixed cases: signed zeros, halves of the last place, the edges of 1e8, and 1e15, which lies
    // above the largest amount, so both roads give 0.
    QList<double> doubles{0.0,           -0.0,           0.1,        0.3333,   -5.5,
                          2.675,         0.00005,        0.00015,    -0.00005, 1e-20,
                          99999999.9999, -99999999.9999, 1e8 - 1e-4, 1e8,      123456789.1234,
                          12345678.5,    1e15,           0.1 + 0.2};
    // A fixed seed makes the xorshift sequence, and so every run, the same.
    quint64 seed = 88172645463325252ULL;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    // Each raw value adds five doubles: the exact value, the next double above it, the value plus
    // half a last place, a slightly scaled value and a repeating third.
    for (int i = 0; i < 200000; ++i) {
        const qint64 raw = qint64(next() % 2000000000000ULL) - 1000000000000LL; // up to 1e8 either way
        const double exact = double(raw) / 10000.0;
        doubles << exact << std::nextafter(exact, 1e300) << exact + 0.00005 << exact * 1.0000001
                << double(raw % 100000) / 3.0;
    }
    for (double v : doubles) {
        bool ok = false;
        const Money viaText = Money::fromString(QString::number(v, 'g', 15), &ok);
        // When the 15-digit text does not parse, fromDouble must give 0. The message prints 17
        // digits so that the failing double can be told apart from its neighbours.
        QVERIFY2(Money::fromDouble(v) == (ok ? viaText : Money()), qPrintable(QString::number(v, 'g', 17)));
    }
    // These texts are ones the short road must accept or refuse, including bare points, doubled
    // signs and thousands separators.
    const QStringList texts{"0",
                            "-0",
                            "12",
                            "-12.5",
                            "3.2500",
                            ".5",
                            "-.5",
                            "5.",
                            "007",
                            "0.0001",
                            "-0.0001",
                            "99999999999999.9999",
                            "123456789012345",
                            "1.23456",
                            "1e3",
                            "-",
                            ".",
                            "",
                            "1,234",
                            "+4",
                            "--1",
                            "1.2.3"};
    for (const QString &t : texts) {
        bool okShort = false, okGeneral = false;
        const Money a = Money::fromString(t, &okShort);
        // A leading blank sends the same text down the general road, which trims it first.
        const Money b = Money::fromString(QLatin1Char(' ') + t, &okGeneral);
        QVERIFY2(a == b && okShort == okGeneral, qPrintable(t));
    }
    for (int i = 0; i < 100000; ++i) {
        // Shifting by 0 to 63 bits spreads the raw values over every magnitude.
        const qint64 raw = qint64(next()) >> (next() % 64);
        // The most negative qint64 has no positive counterpart, so it cannot be split into a sign
        // and a magnitude below.
        if (raw == std::numeric_limits<qint64>::min())
            continue;
        const qint64 a = raw < 0 ? -raw : raw;
        // The expected text is built by hand from the sign, the whole part and the remainder
        // padded to four digits, so raw -5 becomes -0.0005.
        const QString old = QStringLiteral("%1%2.%3")
                                .arg(raw < 0 ? QStringLiteral("-") : QString())
                                .arg(a / Money::Scale)
                                .arg(a % Money::Scale, 4, 10, QLatin1Char('0'));
        QCOMPARE(Money::fromRaw(raw).toString(), old);
    }
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
