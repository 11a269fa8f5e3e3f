/*
 * Converts between Unicode text and GBK bytes through POSIX iconv, and Base64-codes text by its
 * GBK bytes. Every conversion goes through convertWith, which fills a 4096-byte buffer at a time.
 * On a sequence iconv cannot convert, it appends a replacement and skips that sequence by a length
 * that the caller's skip function works out, so bad input never stops a conversion. convert opens
 * and closes a descriptor per call, while GbkEncoder keeps one for its whole life. The Base64 step
 * is done by hand on the GBK bytes.
 */
#include "gbk.h"

#include "helpers.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
int utf8SequenceLength(unsigned char c)
{
    // Continuation bytes, 0xC0, 0xC1 and 0xF5 upward all fall through to 1, so garbage is skipped
    // one byte at a time.
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    if (c >= 0xE0)
        return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2)
        return 2;
    return 1;
}

// Length of the GBK character that starts at in[0]: two bytes for a lead byte
// followed by a possible trail byte, else one.
int gbkSequenceLength(const char *in, size_t left)
{
    const auto lead = static_cast<unsigned char>(in[0]);
    // The left check keeps a lead byte that is last in the input from reading past it; such a cut
    // pair is skipped as one byte.
    if (lead >= 0x81 && lead <= 0xFE && left >= 2) {
        const auto trail = static_cast<unsigned char>(in[1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
            return 2;
    }
    return 1;
}

// Converts with the iconv descriptor cd; every input sequence that cannot be
// converted is replaced by `replacement` and skipped (skip tells how many
// bytes it has).
QByteArray convertWith(iconv_t cd, const QByteArray &input, const QByteArray &replacement,
                       int (*skip)(const char *, size_t))
{
    QByteArray result;
    if (input.isEmpty())
        return result;
    // Resets the shift state, so a descriptor reused by GbkEncoder starts each text fresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    result.reserve(input.size() * 2);
    char buffer[4096];
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        // Output is kept even when this call stopped on an error, so the text before a bad
        // sequence is not lost.
        result.append(buffer, static_cast<qsizetype>(out - buffer));
        // Any result other than -1 means all of the remaining input was converted.
        if (rc != static_cast<size_t>(-1))
            break;
        // E2BIG only means the buffer is full; the loop goes on with an empty buffer from where
        // iconv stopped.
        if (errno == E2BIG)
            continue;
        // EILSEQ (no mapping / invalid) or EINVAL (cut sequence at the end).
        const size_t n = qMin(static_cast<size_t>(skip(in, inLeft)), inLeft);
        // The skip lengths are at least 1 and are capped at what is left, so the loop always
        // advances, e.g. one unmappable three-byte UTF-8 character becomes a single "?".
        result.append(replacement);
        in += n;
        inLeft -= n;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

QByteArray convert(const char *to, const char *from, const QByteArray &input, const QByteArray &replacement,
                   int (*skip)(const char *, size_t))
{
    if (input.isEmpty())
        return {};
    iconv_t cd = iconv_open(to, from);
    // On failure the result is empty, the same as for empty input.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray result = convertWith(cd, input, replacement, skip);
    iconv_close(cd);
    return result;
}

int skipUtf8(const char *in, size_t)
{
    return utf8SequenceLength(static_cast<unsigned char>(in[0]));
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QByteArray ToGbk(const QString &text)
{
    // Characters GBK cannot show become "?", as the Windows code page does.
    return convert("GBK", "UTF-8", text.toUtf8(), QByteArrayLiteral("?"), skipUtf8);
}

// m_cd keeps the failure value when opening fails; the destructor and encode test for it.
GbkEncoder::GbkEncoder() : m_cd(iconv_open("GBK", "UTF-8")) {}

GbkEncoder::~GbkEncoder()
{
    if (m_cd != reinterpret_cast<void *>(-1))
        iconv_close(static_cast<iconv_t>(m_cd));
}

QByteArray GbkEncoder::encode(QStringView text)
{
    // Falls back to ToGbk, which tries to open a converter of its own on each call.
    if (m_cd == reinterpret_cast<void *>(-1))
        return ToGbk(text.toString());
    return convertWith(static_cast<iconv_t>(m_cd), text.toUtf8(), QByteArrayLiteral("?"), skipUtf8);
}

QString FromGbk(const QByteArray &bytes)
{
    // Bad GBK is replaced once per skipped unit; a well-formed lead/trail pair without a mapping
    // counts as one unit.
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes, QByteArrayLiteral("\xEF\xBF\xBD"), gbkSequenceLength));
}

int GbkLength(const QString &text)
{
    // Counts GBK bytes, not characters, e.g. one ASCII letter and one Chinese character give 3;
    // each "?" replacement counts 1.
    return static_cast<int>(ToGbk(text).size());
}

QString Base64Encode(const QString &text)
{
    const QByteArray bytes = ToGbk(text);
    QString result;
    result.reserve(bytes.size() * 4 / 3 + bytes.size() / 38 + 4);
    int lineLength = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        // The break is checked before each group, so CR LF follows every 76 characters but never
        // ends the text, e.g. 57 bytes give exactly 76 characters and no break.
        if (lineLength == 76) {
            result += QLatin1String("\r\n");
            lineLength = 0;
        }
        // A short last group reads its missing bytes as zero and pads with '=', e.g. the single
        // byte 0x41 gives "QQ==".
        const qsizetype n = qMin<qsizetype>(3, bytes.size() - i);
        quint32 group = static_cast<quint8>(bytes[i]) << 16;
        if (n > 1)
            group |= static_cast<quint8>(bytes[i + 1]) << 8;
        if (n > 2)
            group |= static_cast<quint8>(bytes[i + 2]);
        result += QLatin1Char(kAlphabet[(group >> 18) & 0x3F]);
        result += QLatin1Char(kAlphabet[(group >> 12) & 0x3F]);
        result += n > 1 ? QLatin1Char(kAlphabet[(group >> 6) & 0x3F]) : QLatin1Char('=');
        result += n > 2 ? QLatin1Char(kAlphabet[group & 0x3F]) : QLatin1Char('=');
        lineLength += 4;
    }
    return result;
}

QString Base64Decode(const QString &text)
{
    QByteArray bytes;
    quint32 bits = 0;
    int bitCount = 0;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('='))
            break; // padding ends the data
        const int value = ch.unicode() < 0x80 ? base64Value(static_cast<char>(ch.unicode())) : -1;
        if (value < 0)
            continue; // line breaks and anything else outside the alphabet
        // Only the low bits are read, so losing high bits off the 32-bit value does no harm, e.g.
        // "QQ" gives 12 bits, and (1040 >> 4) & 0xFF yields 0x41.
        bits = (bits << 6) | static_cast<quint32>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.append(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    // Bits left over at the end, fewer than 8, are dropped.
    return FromGbk(bytes);
}
