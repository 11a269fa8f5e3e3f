/*
 * Turns each row of an executed query into one tab-separated line on standard output. CliColumnsOf
 * resolves field names to result indexes once, before any row is read. CliWriteResult then passes
 * each value and its CliCell form to appendCell, which picks one of the append helpers; these
 * write digits, amounts and dates straight into one shared QString. All text collects in a single
 * OutputBlock, which writes to stdout once 64K characters have gathered and once more when it goes
 * out of scope. Before the first row it flushes the out() stream, so earlier output keeps its
 * place ahead of the result.
 */
#include "cliresult.h"
#include "cli.h"

#include "foundation/money.h"
#include "foundation/sqlconnection.h"

#include <QSqlError>
#include <QSqlRecord>
#include <cstdio>

namespace {

// Lines are collected here and written to standard output in blocks.
class OutputBlock {
public:
    OutputBlock()
    {
        // Whatever the command printed through out() goes first.
        out().flush();
        // A block is flushed only after a whole line is done, so the text can pass BlockChars by
        // up to one line; the extra 4096 characters leave room for that without growing the
        // buffer.
        m_text.reserve(BlockChars + 4096);
    }
    // Writes whatever is still collected when the block goes out of scope.
    ~OutputBlock() { flush(); }

    QString &text() { return m_text; }
    // The size check comes after the newline, so every flush ends on a whole line; with lines of
    // 100 characters a block goes out about every 650 lines.
    void lineDone()
    {
        m_text += QLatin1Char('\n');
        if (m_text.size() >= BlockChars)
            flush();
    }
    void flush()
    {
        if (!m_text.isEmpty()) {
            const QByteArray bytes = m_text.toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            m_text.resize(0);
        }
        // Runs even when the block is empty, so bytes held by stdio reach the output before
        // anything else is written.
        std::fflush(stdout);
    }

private:
    static constexpr qsizetype BlockChars = 64 * 1024;
    QString m_text;
};

// Fills digits from the right end of a 24-slot buffer, and 20 digits cover any quint64; the
// do-while writes "0" for zero. For 305 the slots 21 to 23 get '3', '0', '5', and those three are
// appended.
void appendUnsigned(QString &out, quint64 v)
{
    char16_t digits[24];
    int n = 24;
    do {
        digits[--n] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    out.append(QStringView(digits + n, 24 - n));
}

void appendInteger(QString &out, qint64 v)
{
    if (v < 0) {
        out += QLatin1Char('-');
        // Negating in unsigned arithmetic keeps INT64_MIN correct, whose negation would overflow
        // qint64.
        appendUnsigned(out, quint64(0) - quint64(v));
    } else {
        appendUnsigned(out, quint64(v));
    }
}

// The text of Money::toString: sign, whole part, point, four decimals.
void appendMoney(QString &out, Money m)
{
    const int64_t raw = m.raw();
    // Negating this raw value would overflow, so Money::toString writes it instead.
    if (raw == INT64_MIN) {
        out += m.toString();
        return;
    }
    const quint64 a = raw < 0 ? quint64(-raw) : quint64(raw);
    if (raw < 0)
        out += QLatin1Char('-');
    appendUnsigned(out, a / Money::Scale);
    quint64 frac = a % Money::Scale;
    char16_t decimals[5] = {u'.', u'0', u'0', u'0', u'0'};
    // Writes the remainder right to left as exactly four digits, zero-padded: a remainder of 500
    // gives ".0500".
    for (int i = 4; i >= 1; --i) {
        decimals[i] = char16_t(u'0' + frac % 10);
        frac /= 10;
    }
    out.append(QStringView(decimals, 5));
}

// Expects 0 <= v <= 99; it always writes exactly two digits.
void appendTwo(char16_t *at, int v)
{
    at[0] = char16_t(u'0' + v / 10);
    at[1] = char16_t(u'0' + v % 10);
}

// yyyy-MM-dd as QDate::toString writes it.
void appendDate(QString &out, const QDate &d)
{
    // An invalid date writes nothing, which leaves the cell empty.
    if (!d.isValid())
        return;
    // The fast path writes exactly four year digits, so years outside 1000–9999 go through
    // QDate::toString. A year of 1905 is written as "19" followed by "05".
    if (d.year() < 1000 || d.year() > 9999) {
        out += d.toString(QStringLiteral("yyyy-MM-dd"));
        return;
    }
    char16_t text[10];
    appendTwo(text, d.year() / 100);
    appendTwo(text + 2, d.year() % 100);
    text[4] = u'-';
    appendTwo(text + 5, d.month());
    text[7] = u'-';
    appendTwo(text + 8, d.day());
    out.append(QStringView(text, 10));
}

// A date and time as yyyy-MM-dd, with hh:mm:ss unless it is midnight.
void appendDateTime(QString &out, const QDateTime &dt)
{
    const QTime t = dt.time();
    appendDate(out, dt.date());
    // Midnight is left out, so values that carry only a day print like plain dates.
    if (t == QTime(0, 0) || !dt.isValid())
        return;
    char16_t text[9];
    text[0] = u' ';
    appendTwo(text + 1, t.hour());
    text[3] = u':';
    appendTwo(text + 4, t.minute());
    text[6] = u':';
    appendTwo(text + 7, t.second());
    out.append(QStringView(text, 9));
}

// A text with tabs and line breaks as blanks, so that it stays one cell.
void appendText(QString &out, const QString &s)
{
    // Only the characters just appended are rewritten, which leaves the earlier cells of the line
    // as they are.
    const qsizetype start = out.size();
    out += s;
    QChar *c = out.data() + start;
    QChar *const end = out.data() + out.size();
    for (; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r')
            *c = QLatin1Char(' ');
    }
}

void appendAmount(QString &out, const QVariant &v)
{
    appendMoney(out, Money::fromVariant(v));
}

// The date of a value as VariantDate reads it. Text that starts with
// yyyy-mm-dd of a real day is copied as it is.
void appendDateOf(QString &out, const QVariant &v)
{
    // Text is copied only when its first ten characters are four digits, a dash, two digits, a
    // dash and two digits that form a valid day with a year of at least 1000; anything after those
    // ten is dropped. A month of 13 fails QDate::isValid, and the value goes through VariantDate
    // instead.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
            int parts[3] = {0, 0, 0};
            const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
            bool digits = true;
            for (int p = 0; p < 3 && digits; ++p) {
                for (int i = from[p]; i < from[p] + len[p]; ++i) {
                    const char16_t u = s[i].unicode();
                    if (u < u'0' || u > u'9') {
                        digits = false;
                        break;
                    }
                    parts[p] = parts[p] * 10 + (u - u'0');
                }
            }
            if (digits && parts[0] >= 1000 && QDate::isValid(parts[0], parts[1], parts[2])) {
                out.append(QStringView(s).left(10));
                return;
            }
        }
    }
    appendDate(out, VariantDate(v));
}

// The cell of a value as the database gave it.
void appendValue(QString &out, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: out += v.toBool() ? QLatin1Char('1') : QLatin1Char('0'); return;
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        // Floating-point values print as amounts; when Money::fromVariant reports failure, the
        // value's own text is written instead.
        const Money m = Money::fromVariant(v, &ok);
        if (ok)
            appendMoney(out, m);
        else
            appendText(out, v.toString());
        return;
    }
    case QMetaType::QDate: appendDate(out, v.toDate()); return;
    case QMetaType::QDateTime: appendDateTime(out, v.toDateTime()); return;
    case QMetaType::Int:
    case QMetaType::LongLong: appendInteger(out, v.toLongLong()); return;
    case QMetaType::UInt:
    // Unsigned types take their own path, so values above INT64_MAX are not turned into negative
    // numbers.
    case QMetaType::ULongLong: appendUnsigned(out, v.toULongLong()); return;
    default: appendText(out, v.toString()); return;
    }
}

void appendCell(QString &out, const QVariant &v, CliCell cell)
{
    // The first switch handles the forms that print something for an absent value. AmountOrZero
    // passes it to Money::fromVariant, Int32 relies on QVariant::toInt giving 0, and Check tests
    // absence before toBool. Every other form returns an empty cell for an absent value.
    const bool absent = !v.isValid() || v.isNull();
    switch (cell) {
    case CliCell::AmountOrZero: appendAmount(out, v); return;
    case CliCell::Int32: appendInteger(out, v.toInt()); return;
    case CliCell::Check: out += !absent && v.toBool() ? QLatin1Char('1') : QLatin1Char('0'); return;
    default: break;
    }
    if (absent)
        return;
    switch (cell) {
    case CliCell::Value: appendValue(out, v); return;
    case CliCell::Text: appendText(out, v.toString()); return;
    case CliCell::Amount: appendAmount(out, v); return;
    case CliCell::Date: appendDateOf(out, v); return;
    case CliCell::Integer: appendInteger(out, v.toLongLong()); return;
    default: return;
    }
}

} // namespace

QList<CliColumn> CliColumnsOf(const QSqlQuery &query, const QStringList &fields, CliCell cell)
{
    // QSqlRecord::indexOf returns -1 for a name the result lacks, and CliWriteResult writes that
    // column as an absent value.
    const QSqlRecord rec = query.record();
    QList<CliColumn> columns;
    columns.reserve(fields.size());
    for (const QString &f : fields)
        columns.append({int(rec.indexOf(f)), cell});
    return columns;
}

qint64 CliWriteResult(QSqlQuery &query, const QStringList &titles, const QList<CliColumn> &columns,
                      const SqlDialect &dialect)
{
    OutputBlock block;
    QString &text = block.text();
    // The title line is written from titles as given; its count is not checked against columns.
    text += titles.join(QLatin1Char('\t'));
    block.lineDone();
    const qsizetype n = columns.size();
    // Stands in for every column whose source is -1, so appendCell sees it as absent.
    const QVariant absent;
    qint64 rows = 0;
    while (query.next()) {
        for (qsizetype i = 0; i < n; ++i) {
            if (i)
                text += QLatin1Char('\t');
            const CliColumn &c = columns[i];
            appendCell(text, c.source >= 0 ? query.value(c.source) : absent, c.cell);
        }
        block.lineDone();
        ++rows;
    }
    // The engine stops handing out rows on a failure too; say so instead of
    // passing a cut-off result for a whole one.
    if (query.lastError().type() != QSqlError::NoError) {
        // Writes out the rows read so far before the error is thrown. The returned count covers
        // data rows only, not the title line.
        block.flush();
        ThrowSqlError(query.lastError(), dialect);
    }
    return rows;
}
