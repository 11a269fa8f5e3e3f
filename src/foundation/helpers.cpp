#include "helpers.h"
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

QString TextBefore(const QString &text, const QString &sep)
{
    if (sep.isEmpty())
        return QString();
    const qsizetype pos = text.indexOf(sep);
    if (pos < 0)
        return QString();
    return text.left(pos);
}

QString TextAfter(const QString &text, const QString &sep)
{
    if (sep.isEmpty())
        return QString();
    const qsizetype pos = text.indexOf(sep);
    if (pos < 0)
        return QString();
    return text.mid(pos + 1);
}

QString IdNameText(int id, const QString &name)
{
    return QString::number(id) + QLatin1Char(')') + name;
}

std::optional<int> IdName::id() const
{
    bool ok = false;
    const int n = key.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

IdName ParseIdName(const QString &text)
{
    const qsizetype pos = text.indexOf(QLatin1Char(')'));
    if (pos < 0)
        return {};
    return {text.left(pos).trimmed(), text.mid(pos + 1).trimmed()};
}

QStringList SplitToUpperList(const QString &text, const QString &sep)
{
    QStringList list;
    if (sep.isEmpty()) {
        list << text;
        return list;
    }
    QString rest = text;
    qsizetype pos;
    while ((pos = rest.indexOf(sep)) >= 0) {
        const QString piece = rest.left(pos);
        if (!piece.isEmpty())
            list << piece.toUpper();
        rest = rest.mid(pos + sep.size());
    }
    list << rest;
    return list;
}

QString SqlBeforeWhere(const QString &sql)
{
    const QString upper = sql.toUpper();
    const qsizetype pos = upper.indexOf(QLatin1String("WHERE"));
    if (pos < 0)
        return sql;
    return upper.left(pos);
}

QString QuotedStr(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

bool IsIPv4Address(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        // Digits only: no sign, no blanks, no line breaks.
        if (p.isEmpty() || p.size() > 10)
            return false;
        for (QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        if (i == 0 && v == 0)
            return false;
    }
    return true;
}

bool IsValidDate(const QString &text)
{
    // Four-digit year, two-digit month and day: Qt alone also takes 2024-1-5.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString t = text.trimmed();
    return form.match(t).hasMatch() && QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
}

QDate LastDayOfMonth(const QDate &date)
{
    if (!date.isValid())
        return QDate();
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString SmallToBig(double amount)
{
    if (!std::isfinite(amount))
        return QString();
    const double a = std::fabs(amount);
    if (a >= 1e12)
        return QString();

    // Round to cents on the decimal text of the amount (15 significant
    // digits), half away from zero, so that 0.005 and 1.005 round up as they
    // read instead of following their binary neighbours.
    const QString sci = QString::number(a, 'e', 14); // d.dddddddddddddde±XX
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    QString mant = sci.left(ePos);
    mant.remove(QLatin1Char('.'));
    const int exp = sci.mid(ePos + 1).toInt();

    // Digit i of mant has the weight 10^(exp - i).
    int64_t cents = 0;
    for (int i = 0; i < mant.size(); ++i) {
        const int power = exp - i;
        if (power < -2)
            break;
        cents = cents * 10 + (mant[i].unicode() - '0');
    }
    // The thousandths digit decides; it may be the leading digit (0.005) or
    // lie before it (0.0004, nothing to round).
    const int roundIndex = exp + 3; // index of the thousandths digit
    if (roundIndex >= 0 && roundIndex < mant.size() && mant[roundIndex].unicode() - '0' >= 5)
        ++cents;
    if (cents >= INT64_C(100000000000000)) // twelve digits before the point
        return QString();

    static const QChar numerals[10] = {
        QChar(0x96F6), QChar(0x58F9), QChar(0x8D30), QChar(0x53C1), QChar(0x8086),
        QChar(0x4F0D), QChar(0x9646), QChar(0x67D2), QChar(0x634C), QChar(0x7396),
    }; // 零壹贰叁肆伍陆柒捌玖
    static const QChar units[14] = {
        QChar(0x5206), QChar(0x89D2), QChar(0x5143), QChar(0x62FE), QChar(0x4F70), QChar(0x4EDF), QChar(0x4E07),
        QChar(0x62FE), QChar(0x4F70), QChar(0x4EDF), QChar(0x4EBF), QChar(0x62FE), QChar(0x4F70), QChar(0x4EDF),
    }; // 分角元拾佰仟万拾佰仟亿拾佰仟

    // "0.00" text of the rounded amount without its point: at least three
    // digits, the last one being the cents.
    QString digits = QString::number(cents);
    if (digits.size() < 3)
        digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;

    QString result;
    int position = -2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, ++position) {
        const int d = digits[i].unicode() - '0';
        result.prepend(units[position + 2]);
        result.prepend(numerals[d]);
    }
    // A negative amount that rounds to nothing has no sign to show.
    if (amount < 0 && cents != 0)
        result.prepend(QChar(0x8D1F)); // 负
    return result;
}
