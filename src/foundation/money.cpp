#include "money.h"
#include "moneyops.h"
#include <QLocale>
#include <cmath>

namespace {
using i128 = __int128;

// Divide rounding to nearest, halves to even. sticky tells that num was cut
// short of non-zero digits, so an apparent half is in fact above it.
i128 divRoundEven(i128 num, i128 den, bool sticky = false)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    i128 twice = r * 2;
    if (twice > den || (twice == den && (sticky || q % 2 != 0))) {
        q += (num < 0) ? -1 : 1;
    }
    return q;
}

// Divide rounding to nearest, halves away from zero.
i128 divRoundAway(i128 num, i128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    if (r * 2 >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}

constexpr i128 RawMax = INT64_MAX;
constexpr i128 RawMin = INT64_MIN;

Money fitted(i128 v)
{
    if (v > RawMax || v < RawMin)
        throw MoneyOverflow();
    return Money::fromRaw(int64_t(v));
}
} // namespace

Money Money::fromDouble(double v)
{
    // Go through the shortest decimal text of the double so that 0.1 means
    // 0.1 and not the binary neighbour of it.
    // NaN, infinities and values beyond the range have no four-decimal
    // counterpart; they read as 0 rather than as an undefined conversion.
    if (!std::isfinite(v))
        return {};
    // A stored value lies within a thousandth of a step of 0.0001; below
    // 1e8, its 15-digit text then reads as that step, so the text is not
    // needed. Other values take the text's road.
    if (std::fabs(v) < 1e8) {
        const double scaled = v * double(Scale);
        const double nearest = std::nearbyint(scaled);
        if (std::fabs(scaled - nearest) < 1e-3)
            return fromRaw(int64_t(nearest));
    }
    bool ok = false;
    Money m = fromString(QString::number(v, 'g', 15), &ok);
    return ok ? m : Money();
}

namespace {
// Plain decimal text as the engines write numbers ("-12.5", "3.2500"):
// optional minus, at most 14 whole digits, at most four decimals. Read
// without copying the text; false for any other form.
bool readPlainDecimal(QStringView t, int64_t *raw)
{
    qsizetype i = 0;
    const bool neg = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (neg)
        i = 1;
    int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && t[i] != QLatin1Char('.'); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9' || ++wholeDigits > 14)
            return false;
        whole = whole * 10 + (c - u'0');
    }
    int64_t frac = 0;
    int fracDigits = 0;
    if (i < t.size()) {
        for (++i; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9' || ++fracDigits > 4)
                return false;
            frac = frac * 10 + (c - u'0');
        }
    }
    if (wholeDigits + fracDigits == 0)
        return false;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    const int64_t v = whole * Money::Scale + frac;
    *raw = neg ? -v : v;
    return true;
}
} // namespace

Money Money::fromString(const QString &input, bool *ok)
{
    if (ok)
        *ok = false;
    int64_t plain = 0;
    if (readPlainDecimal(input, &plain)) {
        if (ok)
            *ok = true;
        return fromRaw(plain);
    }
    QString t = input.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0xFFE5)); // ￥
    if (t.isEmpty())
        return {};
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    i128 mant = 0;
    int fracDigits = 0;
    bool seenDot = false, anyDigit = false, sticky = false;
    int exp = 0;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (mant > (i128(1) << 100)) {
                // Beyond 30 significant digits: a whole part that long is
                // out of range; further decimals only decide the rounding.
                if (!seenDot)
                    return {};
                sticky = sticky || c != QLatin1Char('0');
                continue;
            }
            mant = mant * 10 + (c.unicode() - '0');
            if (seenDot)
                ++fracDigits;
        } else if (c == QLatin1Char('.') && !seenDot) {
            seenDot = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && anyDigit) {
            // Exponent: optional sign and digits only (toInt would also take
            // blanks).
            const QString e = t.mid(i + 1);
            int k = (e.startsWith(QLatin1Char('-')) || e.startsWith(QLatin1Char('+'))) ? 1 : 0;
            if (k >= e.size() || e.size() > k + 3)
                return {};
            for (; k < e.size(); ++k) {
                if (e[k] < QLatin1Char('0') || e[k] > QLatin1Char('9'))
                    return {};
            }
            exp = e.toInt();
            if (exp > 30 || exp < -30)
                return {};
            break;
        } else {
            return {};
        }
    }
    if (!anyDigit)
        return {};
    int shift = 4 - fracDigits + exp; // power of ten to apply
    i128 v = mant;
    if (shift >= 0) {
        // Stop as soon as the value leaves the range, before the 128-bit
        // product can overflow.
        for (int k = 0; k < shift && v <= INT64_MAX; ++k)
            v *= 10;
    } else if (-shift > 32) {
        // The mantissa stays below 10^32, so the value is below half of the
        // last place: it rounds to 0.
        v = 0;
    } else {
        i128 den = 1;
        for (int k = 0; k < -shift; ++k)
            den *= 10;
        v = divRoundEven(v, den, sticky);
    }
    if (v > INT64_MAX)
        return {};
    if (ok)
        *ok = true;
    return fromRaw(neg ? -int64_t(v) : int64_t(v));
}

Money Money::fromVariant(const QVariant &v, bool *ok)
{
    if (ok)
        *ok = true;
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(v.toDouble());
    default: {
        QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        return fromString(s, ok);
    }
    }
}

QString Money::toString() const
{
    // Written from the back: four decimals, the point, the whole part, the sign.
    char16_t text[24];
    int n = 24;
    uint64_t a = m_raw < 0 ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    uint64_t frac = a % Scale;
    for (int k = 0; k < 4; ++k) {
        text[--n] = char16_t(u'0' + frac % 10);
        frac /= 10;
    }
    text[--n] = u'.';
    a /= Scale;
    do {
        text[--n] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a);
    if (m_raw < 0)
        text[--n] = u'-';
    return QString(reinterpret_cast<const QChar *>(text + n), 24 - n);
}

QString Money::toPlainString() const
{
    QString s = toString();
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    i128 den = 1;
    for (int k = decimals; k < 4; ++k)
        den *= 10;
    return fromRaw(int64_t(divRoundEven(m_raw, den) * den));
}

Money MoneyRoundedAway(Money m, int decimals)
{
    if (decimals >= 4)
        return m;
    if (decimals < 0)
        decimals = 0;
    i128 den = 1;
    for (int k = decimals; k < 4; ++k)
        den *= 10;
    const i128 v = divRoundAway(m.raw(), den) * den;
    // The largest values cannot be rounded up in range; they are shown as
    // they are.
    if (v > RawMax || v < RawMin)
        return m;
    return Money::fromRaw(int64_t(v));
}

int MaskDecimals(const QString &mask)
{
    QString m = mask.trimmed();
    int dot = m.indexOf(QLatin1Char('.'));
    // The whole-number part is digits placeholders ("0", "#,##0") or nothing.
    const QString whole = dot < 0 ? m : m.left(dot);
    for (QChar c : whole) {
        if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char(','))
            return 2;
    }
    if (dot < 0)
        return m.isEmpty() ? 2 : 0;
    int n = 0;
    for (int i = dot + 1; i < m.size(); ++i) {
        if (m[i] == QLatin1Char('0') || m[i] == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

QString Money::format(const QString &mask) const
{
    int d = MaskDecimals(mask);
    // Shown values round halves away from zero (2.5 shows as 3 with "0.").
    Money r = MoneyRoundedAway(*this, qMin(d, 4));
    QString s = r.toString(); // four decimals
    int dot = s.indexOf(QLatin1Char('.'));
    if (d == 0)
        return s.left(dot);
    if (d <= 4)
        return s.left(dot + 1 + d);
    return s + QString(d - 4, QLatin1Char('0'));
}

Money Money::operator*(Money o) const
{
    return fromRaw(int64_t(divRoundEven(i128(m_raw) * o.m_raw, Scale)));
}

Money MoneyAdd(Money a, Money b)
{
    return fitted(i128(a.raw()) + b.raw());
}

Money MoneySub(Money a, Money b)
{
    return fitted(i128(a.raw()) - b.raw());
}

Money MoneyMul(Money a, Money b)
{
    return fitted(divRoundEven(i128(a.raw()) * b.raw(), Money::Scale));
}

Money MoneyMulShown(Money a, Money b, int decimals)
{
    decimals = qBound(0, decimals, 4);
    i128 den = Money::Scale; // the product has scale 10^8
    for (int k = decimals; k < 4; ++k)
        den *= 10;
    i128 step = 1;
    for (int k = decimals; k < 4; ++k)
        step *= 10;
    return fitted(divRoundAway(i128(a.raw()) * b.raw(), den) * step);
}

Money Money::mulAddDiv(Money a, Money b, Money c, Money d)
{
    // a*b has scale 10^8; c scaled up to 10^8; quotient by d (10^4) leaves
    // 10^4. Both terms stay below 2^126, so their sum cannot overflow.
    i128 num = i128(a.m_raw) * b.m_raw + i128(c.m_raw) * Scale;
    return fitted(divRoundEven(num, i128(d.m_raw) * 1));
}

Money Money::div(Money a, Money b)
{
    return fitted(divRoundEven(i128(a.m_raw) * Scale, b.m_raw));
}
