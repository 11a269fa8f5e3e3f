#pragma once
// Fixed-point decimal for quantities, prices, costs and amounts: a 64-bit
// integer scaled by 10 000. Parsing and every derived result round to four
// decimals with exact halves going to the even digit.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <compare>

class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static constexpr Money fromInt(int64_t units) { return fromRaw(units * Scale); }
    // Nearest four-decimal value, halves to even.
    static Money fromDouble(double v);
    // Exact decimal text ("12", "-3.5", "1,234.5678", "1e3"); more than four
    // decimals are rounded half to even. ok=false on anything else.
    static Money fromString(const QString &text, bool *ok = nullptr);
    // Database value: null/empty read as 0; numbers go through their text.
    static Money fromVariant(const QVariant &v, bool *ok = nullptr);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    bool isZero() const { return m_raw == 0; }

    // "8.0000", "-6.2500": always four decimals, no thousands separator.
    QString toString() const;
    // Shortest exact text ("8", "6.25") for writing into SQL and cells.
    QString toPlainString() const;
    // Display with a mask of FloatSet: "0." followed by the shown decimals
    // ("0." none, "0.00" two). Rounds the shown value half to even.
    QString format(const QString &mask) const;
    // Rounded to n decimals (0..4), halves to even.
    Money rounded(int decimals) const;

    Money operator-() const { return fromRaw(-m_raw); }
    Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money &operator+=(Money o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    // Product of two values, rounded once to four decimals.
    Money operator*(Money o) const;
    // (a * b + c) / d computed exactly in 128 bits and rounded once; the
    // moving-average cost rule uses it. d must not be zero.
    static Money mulAddDiv(Money a, Money b, Money c, Money d);
    // a / b rounded once; b must not be zero.
    static Money div(Money a, Money b);

    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    int64_t m_raw = 0;
};

// Number of decimals of a FloatSet mask ("0." -> 0, "0.00" -> 2); 2 when
// the mask is not of that form.
int MaskDecimals(const QString &mask);

Q_DECLARE_METATYPE(Money)
