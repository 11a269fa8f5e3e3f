/*
 * Builds the initial-letter code of a text by encoding it to GBK and walking the bytes. Single
 * bytes keep only ASCII letters and digits, upper-cased. Double-byte rows 0xA2, 0xA3 and 0xA6 have
 * helpers of their own, and every other pair is looked up in the syllable tables of
 * pinyintable.inc. Pairs with no reading give '?'.
 */
#include "pinyin.h"

#include "gbk.h"

namespace {

#include "pinyintable.inc"

constexpr int kMaxCodeLength = 255;
constexpr int kTrailCount = 191; // trail bytes 0x40..0xFE
constexpr unsigned short kNoReading = 0xFFFF;

bool isAsciiAlnum(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Row 0xA2 of GBK: numbered forms; the text is the number the form shows.
QString numberedForm(int trail)
{
    struct Range {
        int first;
        int count;
    };
    static const Range ranges[] = {
        {0xA1, 10}, // ⅰ..ⅹ
        {0xB1, 20}, // ⒈..⒛
        {0xC5, 20}, // ⑴..⒇
        {0xD9, 10}, // ①..⑩
        {0xE5, 10}, // ㈠..㈩
        {0xF1, 12}, // Ⅰ..Ⅻ
    };
    for (const Range &r : ranges) {
        if (trail >= r.first && trail < r.first + r.count)
            return QString::number(trail - r.first + 1);
    }
    return {};
}

// Row 0xA6 of GBK: Greek letters in Latin transliteration.
QString greekLetter(int trail)
{
    static const char *const names[24] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I",  "K",  "L",  "M",
                                          "N", "X", "O", "P", "R", "S", "T", "U",  "PH", "KH", "PS", "O"};
    if (trail >= 0xA1 && trail <= 0xB8)
        return QLatin1String(names[trail - 0xA1]);
    if (trail >= 0xC1 && trail <= 0xD8)
        return QLatin1String(names[trail - 0xC1]);
    return QStringLiteral("?");
}

QChar readingInitial(int lead, int trail)
{
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
        return QLatin1Char('?');
    // The cell table has kTrailCount columns per lead byte, counted from lead 0x81 and trail 0x40.
    // For example, lead 0x82 with trail 0x41 is cell 1 × 191 + 1 = 192.
    const unsigned short syllable = kPinyinCells[(lead - 0x81) * kTrailCount + (trail - 0x40)];
    if (syllable == kNoReading)
        return QLatin1Char('?');
    return QChar(QLatin1Char(kPinyinSyllables[syllable][0])).toUpper();
}

} // namespace

QString GetPYCode(const QString &text)
{
    const QByteArray bytes = ToGbk(text);
    const qsizetype size = bytes.size();
    QString code;
    code.reserve(qMin<qsizetype>(size, kMaxCodeLength + 8));

    qsizetype i = 0;
    // The loop stops once 255 characters exist. A two-character piece such as "PH" or "20" can
    // pass that by one, which left() trims at the end.
    while (i < size && code.size() < kMaxCodeLength) {
        const int lead = static_cast<unsigned char>(bytes[i]);
        const int next = i + 1 < size ? static_cast<unsigned char>(bytes[i + 1]) : -1;
        // A pair is read only when the lead is 0x81 or above and a trail of at least 0x40 follows
        // (next is -1 past the end). Otherwise one byte is consumed, so a stray lead byte adds
        // nothing.
        if (lead < 0x81 || next < 0x40) {
            // One single-byte character: letters and digits only.
            if (isAsciiAlnum(lead))
                code += QChar(QLatin1Char(static_cast<char>(lead))).toUpper();
            ++i;
            continue;
        }
        const int trail = next;
        switch (lead) {
        case 0xA2: code += trail >= 0xA1 ? numberedForm(trail) : QStringLiteral("?"); break;
        case 0xA3:
            // Full-width ASCII, kept as typed (not upper-cased).
            if (isAsciiAlnum(trail - 0x80))
                code += QLatin1Char(static_cast<char>(trail - 0x80));
            break;
        case 0xA6: code += greekLetter(trail); break;
        default: code += readingInitial(lead, trail); break;
        }
        i += 2;
    }
    return code.left(kMaxCodeLength);
}
