// Pinyin initial-letter codes and the GBK / Base64 helpers they build on.
#include "foundation/gbk.h"
#include "foundation/helpers.h"
#include "foundation/pinyin.h"

#include <QtTest>

class TestPinyin : public QObject {
    Q_OBJECT

private slots:
    void pyCode_data();
    void pyCode();
    void pyCodeCutsAt255();
    void pyCodeCoversEveryGbkHanCharacter();

    void gbkConversion();
    void gbkLength();

    void base64KnownValues_data();
    void base64KnownValues();
    void base64WrapsLongText();
    void base64DecodeIgnoresJunk();
    void base64RoundTrip_data();
    void base64RoundTrip();
};

void TestPinyin::pyCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    QTest::newRow("name") << QStringLiteral("张三") << QStringLiteral("ZS");
    QTest::newRow("empty") << QString() << QString();
    // ASCII letters are upper-cased and digits kept, while the space and '-' produce nothing: "Abc
    // 1-2" gives "ABC12".
    QTest::newRow("ascii upper-cased, rest skipped") << QStringLiteral("Abc 1-2") << QStringLiteral("ABC12");
    // Full-width letters and digits become their half-width forms but keep their case, unlike
    // ASCII letters: "ａｂ" gives "ab".
    QTest::newRow("full-width kept as typed") << QStringLiteral("ＡＢ１２ａｂ") << QStringLiteral("AB12ab");
    QTest::newRow("full-width punctuation skipped") << QStringLiteral("！Ａ（）＋") << QStringLiteral("A");
    // Characters with several readings take the customary one, e.g. 行 gives H and 长 gives Z.
    QTest::newRow("customary readings") << QStringLiteral("行长重张李库") << QStringLiteral("HZZZLK");
    QTest::newRow("common characters") << QStringLiteral("单乐曾朝藏都会还着便大调发和了卡觉传率差几地的得")
                                       << QStringLiteral("DLZCCDHHZBDDFHLKJCLCJDDD");
    QTest::newRow("trade words") << QStringLiteral("银行仓库货品") << QStringLiteral("YHCKHP");
    // Punctuation outside the full-width block is not skipped; each such mark yields one '?'.
    QTest::newRow("chinese punctuation") << QStringLiteral("。、《》“”") << QStringLiteral("??????");
    // Traced: A→A, 张→Z, 。→?, b→B, 3→3, while the full-width comma "，" is skipped like other
    // full-width punctuation, giving "AZ?B3".
    QTest::newRow("mixed") << QStringLiteral("A张。b3，") << QStringLiteral("AZ?B3");
    // Numbered forms give their number's digits: ①1 ⑵2 ⒊3 ⅳ4 Ⅻ12 ㈩10 ⑩10 ⒇20, which joins to
    // "1234121010" followed by "20".
    QTest::newRow("numbered forms") << QStringLiteral("①⑵⒊ⅳⅫ㈩⑩⒇")
                                    << QStringLiteral("1234121010"
                                                      "20");
    // Some Greek letters give two letters: Θ→TH, Φ→PH, Χ→KH, Ψ→PS, while Η→E and Ω→O.
    QTest::newRow("greek capitals") << QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ")
                                    << QStringLiteral("ABGDEZETHIKLMNXOPRSTUPHKHPSO");
    QTest::newRow("greek small") << QStringLiteral("αθω") << QStringLiteral("ATHO");
    QTest::newRow("greek vertical forms") << QStringLiteral("︵") << QStringLiteral("?");
    QTest::newRow("kana has no reading") << QStringLiteral("あ") << QStringLiteral("?");
    QTest::newRow("compatibility ideograph") << QStringLiteral("\uF92C") << QStringLiteral("L");
    // A character GBK cannot encode is dropped entirely rather than turned into '?', unlike kana,
    // which is in GBK but has no reading.
    QTest::newRow("outside gbk skipped") << QStringLiteral("a\U0001F600b") << QStringLiteral("AB");
}

void TestPinyin::pyCode()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(GetPYCode(text), code);
}

void TestPinyin::pyCodeCutsAt255()
{
    QString text;
    // 150 copies of the two-character name give 300 characters and 300 letters before the cut.
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("张三");
    QCOMPARE(text.size(), 300);
    const QString code = GetPYCode(text);
    QCOMPARE(code.size(), 255);
    // The cut keeps the first 255 letters: 127 "ZS" pairs make 254, and one more Z makes 255.
    QCOMPARE(code, QStringLiteral("ZS").repeated(127) + QLatin1Char('Z'));

    // ① gives one digit each, so 300 of them are cut to 255 as well.
    QCOMPARE(GetPYCode(QStringLiteral("①").repeated(300)).size(), 255);
    // A multi-letter Greek transliteration straddling the limit is cut too.
    QCOMPARE(GetPYCode(QString(254, QLatin1Char('a')) + QStringLiteral("Θ")),
             QString(254, QLatin1Char('A')) + QLatin1Char('T'));
}

void TestPinyin::pyCodeCoversEveryGbkHanCharacter()
{
    // All of U+4E00..U+9FA5 is in GBK; each must read as one letter, except
    // two rare characters the reading database has no Mandarin reading for.
    const QString unread = QStringLiteral("桛烪");
    QStringList missing;
    // 0x9FA5 is below the char16_t maximum, so the loop ends without wrapping around.
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const QString ch(QChar{c});
        if (unread.contains(ch)) {
            QCOMPARE(GetPYCode(ch), QStringLiteral("?"));
            continue;
        }
        const QString code = GetPYCode(ch);
        if (code.size() != 1 || code[0] < QLatin1Char('A') || code[0] > QLatin1Char('Z'))
            missing << ch + QLatin1Char('=') + code;
    }
    // Only the first 20 failures are printed, to keep the message short.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.mid(0, 20).join(QLatin1Char(' '))));
}

void TestPinyin::gbkConversion()
{
    // The literal is split before "a" because a hex escape would otherwise absorb the 'a' as a
    // further hex digit. Each Han character takes two bytes and 'a' takes one.
    QCOMPARE(ToGbk(QStringLiteral("中文a")), QByteArray("\xD6\xD0\xCE\xC4"
                                                        "a"));
    QCOMPARE(FromGbk(QByteArray("\xD6\xD0\xCE\xC4"
                                "a")),
             QStringLiteral("中文a"));
    QCOMPARE(ToGbk(QString()), QByteArray());
    // Characters GBK lacks become "?".
    QCOMPARE(ToGbk(QStringLiteral("a\U0001F600한b")), QByteArray("a??b"));
    // Broken GBK bytes become U+FFFD without swallowing what follows.
    QCOMPARE(FromGbk(QByteArray("\xD6\xD0\x81")), QStringLiteral("中\uFFFD"));
    // The space after the broken lead byte is kept rather than taken as its trail byte.
    QCOMPARE(FromGbk(QByteArray("\x81"
                                " A")),
             QStringLiteral("\uFFFD A"));
}

void TestPinyin::gbkLength()
{
    // The length is counted in GBK bytes: 中 takes 2 and a takes 1, giving 3.
    QCOMPARE(GbkLength(QStringLiteral("中a")), 3);
    QCOMPARE(GbkLength(QString()), 0);
    // Full-width letters and ① are double-byte in GBK: 3 × 2 = 6.
    QCOMPARE(GbkLength(QStringLiteral("ＡＢ①")), 6);
}

void TestPinyin::base64KnownValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("YWJj");
    QTest::newRow("one pad") << QStringLiteral("ab") << QStringLiteral("YWI=");
    QTest::newRow("two pads") << QStringLiteral("a") << QStringLiteral("YQ==");
    // Base64 works on the GBK bytes of the text, as the 4-byte form of "中文" shown in gbkConversion
    // encodes to 8 characters.
    QTest::newRow("gbk bytes") << QStringLiteral("中文") << QStringLiteral("1tDOxA==");
}

void TestPinyin::base64KnownValues()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(Base64Encode(text), encoded);
    QCOMPARE(Base64Decode(encoded), text);
}

void TestPinyin::base64WrapsLongText()
{
    // 57 bytes fill exactly one line: no line break at all.
    QCOMPARE(Base64Encode(QString(57, QLatin1Char('x'))).size(), 76);

    // 8 characters × 2 bytes × 10 = 160 bytes, which round up to 54 groups and 216 characters.
    const QString text = QStringLiteral("库存管理系统密码").repeated(10); // 160 GBK bytes
    const QString encoded = Base64Encode(text);
    const QStringList lines = encoded.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3); // 216 characters: 76 + 76 + 64
    QCOMPARE(lines[0].size(), 76);
    QCOMPARE(lines[1].size(), 76);
    QCOMPARE(lines[2].size(), 64);
    QCOMPARE(encoded.count(QLatin1Char('\n')), 2); // only inside CR LF pairs, none trailing
    QCOMPARE(Base64Decode(encoded), text);
}

void TestPinyin::base64DecodeIgnoresJunk()
{
    // Whitespace and characters outside the Base64 alphabet are skipped before decoding.
    QCOMPARE(Base64Decode(QStringLiteral(" 1tD\r\nO*x\tA==")), QStringLiteral("中文"));
    QCOMPARE(Base64Decode(QStringLiteral("Y W\nJ-j")), QStringLiteral("abc"));
    // Chinese characters around valid Base64 text are skipped too.
    QCOMPARE(Base64Decode(QStringLiteral("中YWJj文")), QStringLiteral("abc"));
    // Input with no Base64 characters at all decodes to an empty string.
    QCOMPARE(Base64Decode(QStringLiteral("!!!")), QString());
}

void TestPinyin::base64RoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("password") << QStringLiteral("pa55:w/rd+");
    QTest::newRow("chinese") << QStringLiteral("禾序IP精灵的验证密码");
    QTest::newRow("long mixed") << QStringLiteral("仓库A-01，货架③；").repeated(40);
}

void TestPinyin::base64RoundTrip()
{
    QFETCH(QString, text);
    // Each row checks that decoding the encoded form returns the original text, including long
    // text that wraps over several lines.
    QCOMPARE(Base64Decode(Base64Encode(text)), text);
}

QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
