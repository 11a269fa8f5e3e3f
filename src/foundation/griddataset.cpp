/*
 * Holds a query result in memory for a list grid. load reads each row of a QSqlQuery into one
 * Field per result column, and the declared type picks the storage: doubles with null flags,
 * pooled texts in shared character blocks, or buffered QVariants that compactField settles once
 * all rows are in. Shown rows go through m_order, a map from shown row to storage slot, so
 * sorting, removing and appending move only indices, while every Field keeps one slot per row
 * loaded or appended since the last load. Columns map to fields by name through m_colField, which
 * bindColumns rebuilds after each load or column change.
 */
#include "griddataset.h"
#include "gbk.h"
#include "gridquery.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace {

// A column's values, one per row, kept in blocks of a fixed size once the
// column is large: a list of 100 000 rows grows without copying what it
// holds and without touching more memory than it keeps. The first block
// grows step by step, so a list of a few rows stays small. The values are
// left uninitialised until written.
template <typename T>
class RowArray {
    // Blocks are obtained uninitialised and filled with copy_n, which needs a type that can be
    // copied byte for byte.
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // A block holds 2^13 = 8192 values, so index i lies in block i >> 13 at position i & 8191. For
    // example, row 10000 is block 1, position 1808.
    static constexpr int Shift = 13;
    static constexpr size_t BlockSize = size_t(1) << Shift;
    static constexpr size_t Mask = BlockSize - 1;

    size_t size() const { return m_size; }
    T &operator[](size_t i) { return m_blocks[i >> Shift][i & Mask]; }
    const T &operator[](size_t i) const { return m_blocks[i >> Shift][i & Mask]; }
    // Grows only when full, so the slot written (the old m_size) always lies in allocated storage.
    void push_back(T value)
    {
        if (m_size == m_capacity)
            grow();
        (*this)[m_size++] = value;
    }
    // Releases every block, not just the count, so a cleared array holds no memory.
    void clear()
    {
        m_blocks.clear();
        m_size = m_capacity = 0;
    }

private:
    void grow()
    {
        // While below one block, capacity goes 16, 32, up to 8192 in ten steps, each time copying
        // the m_size values into a fresh first block. From then on each growth appends an
        // 8192-value block and copies nothing.
        if (m_capacity < BlockSize) {
            // The first block doubles until it is full size.
            const size_t capacity = std::max<size_t>(16, m_capacity * 2);
            auto block = std::make_unique_for_overwrite<T[]>(capacity);
            if (m_size > 0)
                std::copy_n(m_blocks[0].get(), m_size, block.get());
            // The very first growth has no block 0 to replace.
            if (m_blocks.empty())
                m_blocks.push_back(std::move(block));
            else
                m_blocks[0] = std::move(block);
            m_capacity = capacity;
            return;
        }
        m_blocks.push_back(std::make_unique_for_overwrite<T[]>(BlockSize));
        m_capacity += BlockSize;
    }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The texts of one field: their characters one after the other in blocks,
// each text behind its length, and for each row where its text starts
// (block and position), or NullText. A list of 100 000 rows keeps a few
// blocks instead of a string for every cell: each of those cost an
// allocation and made the list slow to load. A text that repeats may be
// stored once and named by several rows.
class TextColumn {
public:
    // Position of a null row, set by appendNull and set; view and text treat it as no text.
    static constexpr uint32_t NullText = 0xFFFFFFFFu;

    size_t size() const { return m_at.size(); }
    bool isNull(size_t row) const { return m_at[row] == NullText; }
    uint32_t at(size_t row) const { return m_at[row]; }
    // Decodes a position: the high 16 bits pick the block and the low 16 the offset. The two chars
    // there hold the length, low half then high half, and the characters follow. For example,
    // 0x00020064 is block 2, offset 100. The view points into a block, and storing while only the
    // first block exists may replace that block.
    QStringView view(size_t row) const
    {
        const uint32_t a = m_at[row];
        if (a == NullText)
            return {};
        const char16_t *p = m_blocks[a >> 16].get() + (a & 0xFFFFu);
        return QStringView(p + 2, qsizetype(p[0]) | (qsizetype(p[1]) << 16));
    }
    // The text as a string of its own (null when null).
    QString text(size_t row) const
    {
        if (isNull(row))
            return {};
        const QStringView v = view(row);
        return QString(reinterpret_cast<const QChar *>(v.data()), v.size());
    }
    // Stores a text's characters; returns where they start.
    uint32_t store(QStringView text)
    {
        // Each text takes its length plus two chars for the 32-bit length prefix; a length above
        // 0xFFFFFFFD throws DbError.
        const size_t n = size_t(text.size());
        const size_t need = n + 2;
        if (n > 0xFFFFFFFFu - 2)
            throw DbError(QStringLiteral("列表中的文字过长，无法显示。"));
        // A new text goes into the last block only if its prefix and characters fit in what is
        // left.
        if (m_blocks.empty() || m_used + need > m_capacity) {
            // While only the first block exists and everything still fits in 65 536 characters,
            // that block is reallocated larger with its contents copied, so earlier positions keep
            // their meaning. For example, capacity 256 with 250 used and a need of 10 becomes 512.
            if (m_blocks.size() == 1 && m_used + need <= BlockSize) {
                // The first block grows until it is full size.
                const size_t capacity = std::min(BlockSize, std::max({size_t(256), m_capacity * 2, m_used + need}));
                auto block = std::make_unique_for_overwrite<char16_t[]>(capacity);
                std::copy_n(m_blocks[0].get(), m_used, block.get());
                m_blocks[0] = std::move(block);
                m_capacity = capacity;
            } else {
                // Stopping at 0xFFFF blocks keeps block indices at 0xFFFE or below, so no position
                // can equal NullText.
                if (m_blocks.size() >= 0xFFFF)
                    throw DbError(QStringLiteral("列表中的文字过多，无法显示。"));
                // A text longer than a block gets a block of its own.
                const size_t capacity = m_blocks.empty() ? std::max(size_t(256), need) : std::max(BlockSize, need);
                m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(capacity));
                m_capacity = capacity;
                // Space left in the previous block is abandoned; positions already given out there
                // still name their texts.
                m_used = 0;
            }
        }
        char16_t *p = m_blocks.back().get() + m_used;
        p[0] = char16_t(n & 0xFFFFu);
        p[1] = char16_t(n >> 16);
        std::copy_n(text.utf16(), n, p + 2);
        // Block index in the high 16 bits, offset in the low 16. A text starts either below the
        // end of a block of at most 0x10000 chars, or at 0 in a block of its own, so the offset
        // fits.
        const uint32_t at = uint32_t((m_blocks.size() - 1) << 16) | uint32_t(m_used);
        m_used += need;
        return at;
    }
    // Rows and stored texts are separate, so append can name a position other rows already use;
    // this is how repeated texts are shared.
    void append(uint32_t at) { m_at.push_back(at); }
    void appendNull() { m_at.push_back(NullText); }
    void appendText(QStringView text) { m_at.push_back(store(text)); }
    // Repoints one row; the characters it named before stay in their block.
    void set(size_t row, uint32_t at) { m_at[row] = at; }
    void clear()
    {
        m_at.clear();
        m_blocks.clear();
        m_used = m_capacity = 0;
    }

private:
    // Positions within a block are 16 bits: a block holds 65 536 characters.
    static constexpr size_t BlockSize = 0x10000;
    RowArray<uint32_t> m_at;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    size_t m_used = 0;     // in the last block
    size_t m_capacity = 0; // of the last block
};

} // namespace

// Storage of one field of the result. Values are first collected as
// QVariants, then compacted by kind once the load is complete.
struct TGridDataSet::Field {
    // Number keeps num and nul side by side per slot, Text keeps str, Other keeps var. size()
    // reads whichever storage the kind selects, so kind and the filled storage must change
    // together.
    enum Kind { Number, Text, Other };
    QString name;
    int metaType = QMetaType::UnknownType;
    Kind kind = Other;
    // integer and boolean only shape how a Number is given back and shown (qlonglong, bool, plain
    // text); storage is always a double.
    bool integer = false;
    bool boolean = false;
    RowArray<double> num;
    RowArray<uint8_t> nul;     // Number: 1 = null
    TextColumn str;            // Text
    std::vector<QVariant> var; // Other (and the load buffer)
    // GBK sort keys per slot for a Text field, built lazily by gbkKeys from const code. gbkValid
    // goes false on a change, so the next sort rebuilds them.
    mutable std::vector<QByteArray> gbk;
    mutable bool gbkValid = false;

    size_t size() const
    {
        switch (kind) {
        case Number: return num.size();
        case Text: return str.size();
        default: return var.size();
        }
    }
};

namespace {

// Integer-valued meta types: such fields are given back as qlonglong and shown without decimals.
// Bool is not among them.
bool isIntegralType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// Bool counts as a number, stored as 0 or 1.
bool isNumberType(int id)
{
    return isIntegralType(id) || id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Bool;
}

// Date, time and character types are stored as their text (see textOf), so they sort and sum as
// text.
bool isTextType(int id)
{
    return id == QMetaType::QString || id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime
           || id == QMetaType::QChar;
}

// Text form used when storing and showing values; other types fall back to QVariant::toString.
QString textOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        // Business dates come back from the server as moments at midnight;
        // show them as the dates they are, as the local engine does.
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default: return v.toString();
    }
}

// Four-decimal value of a stored number. Stored values carry at most four
// decimals, so the nearest multiple of 0.0001 is the value itself.
Money moneyOf(double v)
{
    // Rounds the scaled value to the nearest raw unit. Below 4e15 the value is inside the 2^53
    // range where doubles hold whole numbers exactly, so llround stays within range. Larger or
    // non-finite values go through Money::fromDouble.
    const double scaled = v * double(Money::Scale);
    if (std::isfinite(scaled) && std::abs(scaled) < 4.0e15)
        return Money::fromRaw(std::llround(scaled));
    return Money::fromDouble(v);
}

// Plain decimal text of a stored number.
QString plainNumber(double v, bool integer)
{
    // Integer fields print as whole numbers below 9e15, where the cast to qlonglong is exact.
    // Other values below 9e10 print through Money, and anything larger prints with four fixed
    // decimals.
    if (integer && std::abs(v) < 9.0e15)
        return QString::number(qlonglong(v));
    if (std::abs(v) < 9.0e10)
        return moneyOf(v).toPlainString();
    return QString::number(v, 'f', 4);
}

// Texts repeat in a list: the header fields of a bill on each of its lines,
// a product's name on every line of it. The grid keeps one copy of each text
// and shares it between the rows, so a list of a year's lines takes a
// fraction of the memory (and of the time spent getting that memory).
// A column whose texts are mostly different is left alone after a while.
bool g_shareTexts = true;

// One pool serves one column during one load or compaction. The positions it remembers belong to
// that column's TextColumn, so it must not be used with another column.
class TextPool {
public:
    // Where the column keeps this text: stored anew, or where the same
    // text is kept already.
    uint32_t store(TextColumn &column, const QString &text)
    {
        // Counts every call, empty texts included, for the judgement below.
        ++m_looked;
        // The empty text is stored once per column whatever the sharing setting, and is kept apart
        // from null.
        if (text.isEmpty()) {
            if (m_emptyAt == TextColumn::NullText)
                m_emptyAt = column.store(text);
            return m_emptyAt;
        }
        if (m_off || !g_shareTexts)
            return column.store(text);
        // A run of equal texts, as down a bill's lines, is answered without hashing.
        if (text == m_last)
            return m_lastAt;
        const auto it = m_seen.constFind(text);
        if (it != m_seen.cend()) {
            m_last = it.key();
            m_lastAt = it.value();
            return m_lastAt;
        }
        m_last = text;
        m_lastAt = column.store(text);
        // Past 200 000 distinct texts, new ones are still stored and remembered as the last, but
        // are not added to the hash.
        if (m_seen.size() < MaxTexts) {
            m_seen.insert(text, m_lastAt);
            // Judged once, after enough texts to tell a repeating column.
            if (++m_added == 4096 && m_looked < 4096 * 10 / 9) {
                // The 4096th new text arrived after fewer than 4551 calls (40960 / 9 in integer
                // arithmetic), so under about one call in nine was a repeat. Sharing stops and
                // swapping with an empty hash frees its memory. For example, 4096 new texts in
                // 4500 cells turns it off; in 6000 cells it stays on.
                m_off = true;
                QHash<QString, uint32_t>().swap(m_seen);
            }
        }
        return m_lastAt;
    }

private:
    static constexpr qsizetype MaxTexts = 200000;
    QHash<QString, uint32_t> m_seen;
    QString m_last;
    uint32_t m_lastAt = TextColumn::NullText;
    uint32_t m_emptyAt = TextColumn::NullText;
    qsizetype m_added = 0;
    qsizetype m_looked = 0;
    bool m_off = false;
};
} // namespace

TGridDataSet::TGridDataSet(QObject *parent) : QAbstractTableModel(parent) {}

// Sets the flag every set reads; texts already stored keep their layout.
void TGridDataSet::setShareRepeatedTexts(bool on)
{
    g_shareTexts = on;
}

// Fields are raw pointers owned by this set; resetStorage deletes them.
TGridDataSet::~TGridDataSet()
{
    resetStorage();
}

// Frees every Field and empties the row order, leaving column definitions and command text alone.
// load, loadRows and close call bindColumns afterwards.
void TGridDataSet::resetStorage()
{
    for (Field *f : m_fields)
        delete f;
    m_fields.clear();
    m_order.clear();
    m_slots = 0;
}

// --- columns -------------------------------------------------------------------

void TGridDataSet::setColumns(const QList<TGridColumn> &columns)
{
    beginResetModel();
    m_cols = columns;
    // Marks the columns as defined, so later loads keep them instead of deriving them from the
    // fields.
    m_colsDefined = true;
    bindColumns();
    endResetModel();
}

void TGridDataSet::bindColumns()
{
    // Without defined columns, the list is derived anew from the current fields on each call, so
    // it follows each load; with no fields it becomes empty.
    if (!m_colsDefined) {
        m_cols.clear();
        for (const Field *f : m_fields) {
            TGridColumn c;
            c.field = f->name;
            c.title = f->name;
            m_cols.append(c);
        }
    }
    // Each column is resolved to a field index by trimmed, case-insensitive name, or -1 when the
    // result lacks it; readers show such a column as empty cells.
    m_colField.assign(size_t(m_cols.size()), -1);
    for (int c = 0; c < m_cols.size(); ++c)
        m_colField[size_t(c)] = fieldIndex(m_cols[c].field);
}

int TGridDataSet::columnOfField(const QString &field) const
{
    for (int c = 0; c < m_cols.size(); ++c) {
        if (m_cols[c].field.compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int TGridDataSet::columnOfTitle(const QString &title) const
{
    const QString t = title.trimmed();
    for (int c = 0; c < m_cols.size(); ++c) {
        if (m_cols[c].title.trimmed().compare(t, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString TGridDataSet::columnTitle(int column) const
{
    return column >= 0 && column < m_cols.size() ? m_cols[column].title : QString();
}

QString TGridDataSet::columnField(int column) const
{
    return column >= 0 && column < m_cols.size() ? m_cols[column].field : QString();
}

void TGridDataSet::setFieldMask(const QString &fields, const QString &mask)
{
    // Empty items from doubled commas are skipped, and names matching no column are ignored.
    const QStringList names = fields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &n : names) {
        const int c = columnOfField(n);
        if (c >= 0)
            m_cols[c].mask = mask;
    }
    // Every shown cell is reported changed for the display role only, since masks affect nothing
    // else.
    if (!m_cols.isEmpty() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

bool TGridDataSet::isNumericColumn(int column) const
{
    // False for out-of-range columns and columns without a field. A Text field holding numbers
    // also counts as not numeric.
    if (column < 0 || column >= int(m_colField.size()) || m_colField[size_t(column)] < 0)
        return false;
    return m_fields[size_t(m_colField[size_t(column)])]->kind == Field::Number;
}

QStringList TGridDataSet::fieldNames() const
{
    QStringList names;
    for (const Field *f : m_fields)
        names.append(f->name);
    return names;
}

// Linear search; when two field names differ only in case, the first one wins.
int TGridDataSet::fieldIndex(const QString &field) const
{
    const QString n = field.trimmed();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// --- loading -------------------------------------------------------------------

int TGridDataSet::addField(const QString &name, int metaTypeId)
{
    // Every field starts as Other, and the callers settle its kind. The set owns the new Field.
    auto *f = new Field;
    f->name = name;
    f->metaType = metaTypeId;
    f->kind = Field::Other;
    m_fields.push_back(f);
    return int(m_fields.size()) - 1;
}

// Statement and parameters are kept even when running or loading throws, so commandText still
// names the failed statement. The set is closed before the error is passed on.
void TGridDataSet::open(Tdm &dm, const QString &sql, const SqlParams &params)
{
    try {
        QSqlQuery q = ExecForGrid(dm.conn(), sql, params);
        load(q);
        m_sql = sql;
        m_params = params;
    } catch (...) {
        close();
        m_sql = sql;
        m_params = params;
        throw;
    }
}

void TGridDataSet::load(QSqlQuery &query)
{
    // The model reset brackets the whole load, so views see no row until it is complete.
    beginResetModel();
    resetStorage();
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i) {
        const int fi = addField(rec.fieldName(i), rec.field(i).metaType().id());
        Field &f = *m_fields[size_t(fi)];
        // Declared numbers and texts go straight into their storage; fields
        // of unknown type are buffered and decided once all rows are in.
        if (isNumberType(f.metaType)) {
            f.kind = Field::Number;
            f.integer = isIntegralType(f.metaType);
            f.boolean = f.metaType == QMetaType::Bool;
        } else if (isTextType(f.metaType)) {
            f.kind = Field::Text;
        } else {
            f.kind = Field::Other;
        }
    }
    // One text pool per field, living only for this load.
    std::vector<TextPool> pools(static_cast<size_t>(n));
    size_t rows = 0;
    while (query.next()) {
        for (int i = 0; i < n; ++i) {
            Field &f = *m_fields[size_t(i)];
            const QVariant v = query.value(i);
            if (f.kind == Field::Other) {
                f.var.push_back(v);
                continue;
            }
            if (f.kind == Field::Text) {
                if (v.isNull())
                    f.str.appendNull();
                else if (v.typeId() == QMetaType::QString)
                    f.str.append(pools[size_t(i)].store(f.str, *static_cast<const QString *>(v.constData())));
                else
                    f.str.append(pools[size_t(i)].store(f.str, textOf(v)));
                continue;
            }
            // A null number keeps a zero in num and a 1 in nul, so both arrays stay one entry per
            // slot.
            if (v.isNull()) {
                f.num.push_back(0);
                f.nul.push_back(1);
                continue;
            }
            // A numeric variant converts directly. Any other value counts only if its text parses,
            // so "12.5" in a number column stays a number.
            bool ok = isNumberType(v.typeId());
            const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
            if (ok) {
                f.num.push_back(d);
                f.nul.push_back(0);
            } else {
                // A declared number column holding text (the local engine
                // does not enforce types): the field becomes text.
                f.str.clear();
                // Earlier slots are rewritten as their plain text or null, then this value is
                // added, and later rows take the Text branch above. For example, an Int column
                // reading 5, null, "abc" ends as the texts "5", null, "abc".
                for (size_t r = 0; r < f.num.size(); ++r) {
                    if (f.nul[r])
                        f.str.appendNull();
                    else
                        f.str.appendText(plainNumber(f.num[r], f.integer));
                }
                f.str.appendText(v.toString());
                f.num.clear();
                f.nul.clear();
                f.kind = Field::Text;
                f.integer = f.boolean = false;
            }
        }
        ++rows;
    }
    // Releases the query's result before the compaction pass.
    query.finish();
    m_slots = rows;
    for (Field *f : m_fields) {
        // Only fields of undeclared type were buffered as QVariants and need settling.
        if (f->kind == Field::Other)
            compactField(*f);
    }
    // Shown order starts as slot order.
    m_order.resize(rows);
    for (size_t r = 0; r < rows; ++r)
        m_order[r] = r;
    m_open = true;
    // Columns are bound after the fields exist, so defined columns find their fields.
    bindColumns();
    endResetModel();
}

void TGridDataSet::compactField(Field &f)
{
    // Nulls are ignored when judging the kind, so a field holding only nulls counts as text.
    bool allNumber = true, allText = true, allIntegral = true, anyValue = false;
    for (const QVariant &v : f.var) {
        if (v.isNull())
            continue;
        anyValue = true;
        const int t = v.typeId();
        if (!isNumberType(t))
            allNumber = false;
        if (!isIntegralType(t))
            allIntegral = false;
        if (!isTextType(t))
            allText = false;
    }
    // At least one value and all numeric makes a Number, marked integer only if every value has an
    // integral type (a bool does not). For example, 1, null, 2.5 gives a non-integer Number.
    if (anyValue && allNumber) {
        for (const QVariant &v : f.var) {
            f.nul.push_back(v.isNull() ? 1 : 0);
            f.num.push_back(v.isNull() ? 0.0 : v.toDouble());
        }
        f.integer = allIntegral;
        f.kind = Field::Number;
        // Swapping with an empty vector frees the buffer's memory, which clear would keep.
        std::vector<QVariant>().swap(f.var);
    } else if (allText || !anyValue) {
        TextPool pool;
        f.str.clear();
        for (const QVariant &v : f.var) {
            if (v.isNull())
                f.str.appendNull();
            else
                f.str.append(pool.store(f.str, textOf(v)));
        }
        f.kind = Field::Text;
        std::vector<QVariant>().swap(f.var);
    }
}

void TGridDataSet::loadRows(const QStringList &fields, const QList<QVariantList> &rows)
{
    beginResetModel();
    resetStorage();
    m_sortColumn = -1;
    for (const QString &name : fields)
        addField(name, QMetaType::UnknownType);
    for (const QVariantList &row : rows) {
        // Short rows are padded with nulls, and values beyond the field count are dropped.
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_fields[i]->var.push_back(int(i) < row.size() ? row[int(i)] : QVariant());
    }
    m_slots = size_t(rows.size());
    // Same compaction as a query result with unknown declared types.
    for (Field *f : m_fields)
        compactField(*f);
    m_order.resize(m_slots);
    for (size_t r = 0; r < m_slots; ++r)
        m_order[r] = r;
    m_open = true;
    bindColumns();
    endResetModel();
}

void TGridDataSet::close()
{
    beginResetModel();
    resetStorage();
    m_open = false;
    m_sortColumn = -1;
    // With defined columns the columns stay, each now bound to no field; otherwise the column list
    // empties.
    bindColumns();
    endResetModel();
}

// --- reading -------------------------------------------------------------------

QVariant TGridDataSet::storedValue(const Field &f, size_t slot) const
{
    // Gives back the kind's form: null, then bool for boolean fields, qlonglong for integer
    // fields, double otherwise. Texts come back as new QStrings and Other values as stored.
    switch (f.kind) {
    case Field::Number:
        if (f.nul[slot])
            return {};
        if (f.boolean)
            return f.num[slot] != 0.0;
        if (f.integer)
            return qlonglong(f.num[slot]);
        return f.num[slot];
    case Field::Text: return f.str.isNull(slot) ? QVariant() : QVariant(f.str.text(slot));
    default: return f.var[slot];
    }
}

QVariant TGridDataSet::value(int row, int fieldIndex) const
{
    // row is a shown row, mapped to its storage slot through m_order. An out-of-range row or field
    // gives a null QVariant.
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return {};
    return storedValue(*m_fields[size_t(fieldIndex)], m_order[size_t(row)]);
}

QVariant TGridDataSet::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QString TGridDataSet::text(int row, const QString &field) const
{
    const int fi = fieldIndex(field);
    if (row < 0 || row >= recordCount() || fi < 0)
        return {};
    const Field &f = *m_fields[size_t(fi)];
    const size_t slot = m_order[size_t(row)];
    switch (f.kind) {
    case Field::Number:
        if (f.nul[slot])
            return {};
        if (f.boolean)
            return f.num[slot] != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
        return plainNumber(f.num[slot], f.integer);
    case Field::Text: return f.str.text(slot);
    // Other values go through textOf, so dates read as yyyy-MM-dd.
    default: return textOf(f.var[slot]);
    }
}

QVariantMap TGridDataSet::record(int row) const
{
    QVariantMap m;
    for (size_t i = 0; i < m_fields.size(); ++i)
        m.insert(m_fields[i]->name.toLower(), value(row, int(i)));
    return m;
}

QString TGridDataSet::displayText(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_cols.size())
        return {};
    // A column whose field the result lacks shows empty.
    const int fi = m_colField[size_t(column)];
    if (fi < 0)
        return {};
    const Field &f = *m_fields[size_t(fi)];
    const size_t slot = m_order[size_t(row)];
    const TGridColumn &c = m_cols[column];
    switch (f.kind) {
    case Field::Number: {
        if (f.nul[slot])
            return {};
        const double v = f.num[slot];
        // A check column shows the mark for any non-zero number and nothing for zero or null.
        if (c.check)
            return v != 0.0 ? QStringLiteral("√") : QString();
        // A mask applies only below 9e14 in magnitude; larger numbers fall through to plain text.
        if (!c.mask.isEmpty() && std::abs(v) < 9.0e14)
            return moneyOf(v).format(c.mask);
        if (f.boolean)
            return v != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
        return plainNumber(v, f.integer);
    }
    case Field::Text:
        // For a text field, only "1" or "true" in any case shows the mark.
        if (c.check) {
            const QStringView s = f.str.view(slot);
            return (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                       ? QStringLiteral("√")
                       : QString();
        }
        // A masked text column formats texts that parse as money and shows other texts unchanged.
        if (!c.mask.isEmpty() && !f.str.view(slot).isEmpty()) {
            bool ok = false;
            const Money m = Money::fromString(f.str.text(slot), &ok);
            if (ok)
                return m.format(c.mask);
        }
        return f.str.text(slot);
    default: {
        const QVariant &v = f.var[slot];
        if (c.check)
            return v.toBool() ? QStringLiteral("√") : QString();
        return textOf(v);
    }
    }
}

// --- changes ----------------------------------------------------------------------

void TGridDataSet::setValue(Field &f, size_t slot, const QVariant &v)
{
    // Any change drops the cached sort keys.
    f.gbkValid = false;
    if (f.kind == Field::Number) {
        // Null or blank text makes a number null.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
            f.nul[slot] = 1;
            f.num[slot] = 0;
            return;
        }
        // Numeric variants convert directly, and only a QString is tried as a number. Any other
        // type, such as a date, falls to the conversion below.
        bool ok = isNumberType(v.typeId());
        double d = 0;
        if (ok)
            d = v.toDouble();
        else if (v.typeId() == QMetaType::QString)
            d = v.toString().toDouble(&ok);
        if (ok) {
            f.nul[slot] = 0;
            f.num[slot] = d;
            return;
        }
        // Not a number: the field becomes a general one.
        std::vector<QVariant> vars(f.num.size());
        // Every slot becomes its QVariant (null, bool, qlonglong or double) before the numbers are
        // dropped; the last line of the method then writes the new value.
        for (size_t i = 0; i < f.num.size(); ++i)
            vars[i] = storedValue(f, i);
        f.var.swap(vars);
        f.num.clear();
        f.nul.clear();
        f.kind = Field::Other;
    } else if (f.kind == Field::Text) {
        // A new text is stored without a pool, so it is not shared with equal texts, and the
        // characters the row named before stay in the blocks.
        if (v.isNull())
            f.str.set(slot, TextColumn::NullText);
        else
            f.str.set(slot, f.str.store(textOf(v)));
        return;
    }
    f.var[slot] = v;
}

int TGridDataSet::appendRecord(const QVariantMap &values)
{
    if (m_fields.empty()) {
        // A set that was never opened takes the fields of the record.
        beginResetModel();
        // Fields are created in the map's key order, which QVariantMap keeps sorted. They start as
        // Other and stay so.
        for (auto it = values.begin(); it != values.end(); ++it) {
            const int fi = addField(it.key(), QMetaType::UnknownType);
            m_fields[size_t(fi)]->kind = Field::Other;
        }
        m_open = true;
        bindColumns();
        endResetModel();
    }
    // Slots only grow: removed rows keep their storage, so a new row takes a fresh slot. For
    // example, with three rows and row 1 removed, the order is [0, 2], and the next append takes
    // slot 3 and becomes row 2.
    const size_t slot = m_slots++;
    // Each field first gets a null entry, so every storage stays one entry per slot even for
    // fields the map leaves out.
    for (Field *f : m_fields) {
        f->gbkValid = false;
        switch (f->kind) {
        case Field::Number:
            f->num.push_back(0);
            f->nul.push_back(1);
            break;
        case Field::Text: f->str.appendNull(); break;
        default: f->var.emplace_back(); break;
        }
    }
    // Keys matching no field are ignored, and a value a Number field cannot parse turns that field
    // into Other.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int fi = fieldIndex(it.key());
        if (fi >= 0)
            setValue(*m_fields[size_t(fi)], slot, it.value());
    }
    // The new row is shown last, whatever the current sort.
    const int row = recordCount();
    beginInsertRows({}, row, row);
    m_order.push_back(slot);
    endInsertRows();
    m_open = true;
    return row;
}

void TGridDataSet::setRecord(int row, const QVariantMap &values)
{
    if (row < 0 || row >= recordCount())
        return;
    const size_t slot = m_order[size_t(row)];
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int fi = fieldIndex(it.key());
        if (fi >= 0)
            setValue(*m_fields[size_t(fi)], slot, it.value());
    }
    if (columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TGridDataSet::removeRecord(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    // Only the row's place in m_order goes; its slot and values stay in storage.
    beginRemoveRows({}, row, row);
    m_order.erase(m_order.begin() + row);
    endRemoveRows();
}

// --- sorting and totals ------------------------------------------------------------

const std::vector<QByteArray> &TGridDataSet::gbkKeys(const Field &f) const
{
    // Keys are built for every slot, including slots of removed rows, and kept until a change
    // clears gbkValid.
    if (!f.gbkValid) {
        f.gbk.assign(f.str.size(), QByteArray());
        GbkEncoder gbk;
        size_t previous = 0;
        for (size_t i = 0; i < f.str.size(); ++i) {
            const QStringView s = f.str.view(i);
            // Null and empty texts keep an empty key, so they tie with each other and sort before
            // any other text.
            if (s.isEmpty())
                continue;
            // A text the list keeps once for several rows is converted once.
            if (i > 0 && f.str.at(previous) == f.str.at(i)) {
                f.gbk[i] = f.gbk[previous];
                continue;
            }
            previous = i;
            bool ascii = true;
            for (QChar ch : s) {
                if (ch.unicode() >= 0x80) {
                    ascii = false;
                    break;
                }
            }
            // Pure ASCII text has the same bytes in GBK, so it skips the encoder.
            f.gbk[i] = ascii ? s.toLatin1() : gbk.encode(s);
        }
        f.gbkValid = true;
    }
    return f.gbk;
}

bool TGridDataSet::lessThan(const Field &f, size_t a, size_t b) const
{
    switch (f.kind) {
    case Field::Number:
        // A null sorts before any value and two nulls tie. Since descending order swaps the
        // arguments, nulls then end up last.
        if (f.nul[a] || f.nul[b])
            return f.nul[a] && !f.nul[b];
        return f.num[a] < f.num[b];
    case Field::Text: {
        // Reads the cached keys directly; sort builds them with gbkKeys before calling here.
        const auto &keys = f.gbk;
        return keys[a] < keys[b];
    }
    default: {
        const QVariant &x = f.var[a], &y = f.var[b];
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        // Other values compare through QVariant::compare, and pairs that are unordered count as
        // not less.
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    }
    }
}

void TGridDataSet::sort(int column, Qt::SortOrder order)
{
    // An invalid column, or one without a field, leaves the order unchanged.
    if (column < 0 || column >= int(m_colField.size()) || m_colField[size_t(column)] < 0)
        return;
    const Field &f = *m_fields[size_t(m_colField[size_t(column)])];
    if (f.kind == Field::Text)
        gbkKeys(f);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are remembered by slot, since a slot stays with its row through the sort.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<size_t> slotsOfPersistent;
    slotsOfPersistent.reserve(size_t(persistent.size()));
    for (const QModelIndex &i : persistent)
        slotsOfPersistent.push_back(m_order[size_t(i.row())]);
    // stable_sort keeps rows with equal keys in their current shown order.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return lessThan(f, a, b); });
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return lessThan(f, b, a); });
    m_sortColumn = column;
    m_sortOrder = order;
    if (!persistent.isEmpty()) {
        // Reverse map from slot to new row, sized for every slot stored. Slots of removed rows
        // stay -1 and are never looked up, because persistent indexes name only shown rows.
        std::vector<int> rowOfSlot(m_slots, -1);
        for (size_t r = 0; r < m_order.size(); ++r)
            rowOfSlot[m_order[r]] = int(r);
        QModelIndexList to;
        to.reserve(persistent.size());
        for (int i = 0; i < persistent.size(); ++i)
            to.append(index(rowOfSlot[slotsOfPersistent[size_t(i)]], persistent[i].column()));
        changePersistentIndexList(persistent, to);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Money TGridDataSet::columnSum(int column) const
{
    Money sum;
    if (column < 0 || column >= int(m_colField.size()) || m_colField[size_t(column)] < 0)
        return sum;
    const Field &f = *m_fields[size_t(m_colField[size_t(column)])];
    if (f.kind == Field::Number) {
        // Sums shown rows only, so removed rows are left out. Each number is rounded through
        // moneyOf first, so the total adds exact Money values.
        for (size_t slot : m_order) {
            if (!f.nul[slot])
                sum += moneyOf(f.num[slot]);
        }
    } else if (f.kind == Field::Text) {
        // Texts that parse as money are added and others skipped; Other fields give zero.
        for (size_t slot : m_order) {
            bool ok = false;
            const Money m = Money::fromString(f.str.text(slot), &ok);
            if (ok)
                sum += m;
        }
    }
    return sum;
}

// --- model -------------------------------------------------------------------------

int TGridDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int TGridDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cols.size());
}

QVariant TGridDataSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    // The edit role gives the stored value; a column with no field passes -1 and gets null.
    case Qt::EditRole: return value(index.row(), m_colField[size_t(index.column())]);
    case Qt::TextAlignmentRole: {
        const TGridColumn &c = m_cols[index.column()];
        if (c.check)
            return int(Qt::AlignCenter);
        if (isNumericColumn(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant TGridDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return columnTitle(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // Vertical headers number rows from 1.
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags TGridDataSet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items are not editable through the view; changes come through appendRecord and setRecord.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
