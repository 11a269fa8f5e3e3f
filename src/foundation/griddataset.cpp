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

// Storage of one field of the result. Values are first collected as
// QVariants, then compacted by kind once the load is complete.
struct TGridDataSet::Field {
    enum Kind { Number, Text, Other };
    QString name;
    int metaType = QMetaType::UnknownType;
    Kind kind = Other;
    bool integer = false;
    bool boolean = false;
    std::vector<double> num;
    std::vector<uint8_t> nul;  // Number: 1 = null
    std::vector<QString> str;  // Text: null QString = null
    std::vector<QVariant> var; // Other (and the load buffer)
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

bool isNumberType(int id)
{
    return isIntegralType(id) || id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Bool;
}

bool isTextType(int id)
{
    return id == QMetaType::QString || id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime
           || id == QMetaType::QChar;
}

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
    const double scaled = v * double(Money::Scale);
    if (std::isfinite(scaled) && std::abs(scaled) < 4.0e15)
        return Money::fromRaw(std::llround(scaled));
    return Money::fromDouble(v);
}

// Plain decimal text of a stored number.
QString plainNumber(double v, bool integer)
{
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

class TextPool {
public:
    QString share(const QString &text)
    {
        if (m_off || !g_shareTexts || text.isEmpty())
            return text;
        if (text == m_last)
            return m_last;
        const auto it = m_seen.constFind(text);
        if (it != m_seen.cend()) {
            m_last = *it;
            return m_last;
        }
        m_last = text;
        if (m_seen.size() >= MaxTexts)
            return text;
        m_seen.insert(text);
        // Judged once, after enough texts to tell a repeating column.
        if (++m_added == 4096 && m_looked < 4096 * 10 / 9) {
            m_off = true;
            QSet<QString>().swap(m_seen);
        }
        return text;
    }
    void looked() { ++m_looked; }

private:
    static constexpr qsizetype MaxTexts = 200000;
    QSet<QString> m_seen;
    QString m_last;
    qsizetype m_added = 0;
    qsizetype m_looked = 0;
    bool m_off = false;
};

} // namespace

TGridDataSet::TGridDataSet(QObject *parent) : QAbstractTableModel(parent) {}

void TGridDataSet::setShareRepeatedTexts(bool on)
{
    g_shareTexts = on;
}

TGridDataSet::~TGridDataSet()
{
    resetStorage();
}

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
    m_colsDefined = true;
    bindColumns();
    endResetModel();
}

void TGridDataSet::bindColumns()
{
    if (!m_colsDefined) {
        m_cols.clear();
        for (const Field *f : m_fields) {
            TGridColumn c;
            c.field = f->name;
            c.title = f->name;
            m_cols.append(c);
        }
    }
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
    const QStringList names = fields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &n : names) {
        const int c = columnOfField(n);
        if (c >= 0)
            m_cols[c].mask = mask;
    }
    if (!m_cols.isEmpty() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

bool TGridDataSet::isNumericColumn(int column) const
{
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
    auto *f = new Field;
    f->name = name;
    f->metaType = metaTypeId;
    f->kind = Field::Other;
    m_fields.push_back(f);
    return int(m_fields.size()) - 1;
}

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
    std::vector<TextPool> pools(static_cast<size_t>(n));
    size_t rows = 0;
    while (query.next()) {
        for (int i = 0; i < n; ++i) {
            Field &f = *m_fields[size_t(i)];
            const QVariant v = query.value(i);
            switch (f.kind) {
            case Field::Number:
                f.num.push_back(0);
                f.nul.push_back(1);
                break;
            case Field::Text: f.str.emplace_back(); break;
            default: f.var.push_back(v); continue;
            }
            if (v.isNull())
                continue;
            if (f.kind == Field::Text) {
                TextPool &pool = pools[size_t(i)];
                pool.looked();
                f.str.back() = pool.share(v.typeId() == QMetaType::QString ? v.toString() : textOf(v));
            } else {
                bool ok = isNumberType(v.typeId());
                const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
                if (ok) {
                    f.num.back() = d;
                    f.nul.back() = 0;
                } else {
                    // A declared number column holding text (the local engine
                    // does not enforce types): the field becomes text.
                    std::vector<QString> texts(f.num.size());
                    for (size_t r = 0; r + 1 < f.num.size(); ++r) {
                        if (!f.nul[r])
                            texts[r] = plainNumber(f.num[r], f.integer);
                    }
                    texts.back() = v.toString();
                    f.str.swap(texts);
                    std::vector<double>().swap(f.num);
                    std::vector<uint8_t>().swap(f.nul);
                    f.kind = Field::Text;
                    f.integer = f.boolean = false;
                }
            }
        }
        ++rows;
    }
    query.finish();
    m_slots = rows;
    for (Field *f : m_fields) {
        if (f->kind != Field::Other)
            continue;
        bool allNumber = true, allText = true, allIntegral = true, anyValue = false;
        for (const QVariant &v : f->var) {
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
        if (anyValue && allNumber) {
            f->num.resize(rows);
            f->nul.resize(rows);
            for (size_t r = 0; r < rows; ++r) {
                const QVariant &v = f->var[r];
                f->nul[r] = v.isNull() ? 1 : 0;
                f->num[r] = v.isNull() ? 0.0 : v.toDouble();
            }
            f->integer = allIntegral;
            f->kind = Field::Number;
            std::vector<QVariant>().swap(f->var);
        } else if (allText || !anyValue) {
            f->str.resize(rows);
            for (size_t r = 0; r < rows; ++r) {
                if (!f->var[r].isNull())
                    f->str[r] = textOf(f->var[r]);
            }
            f->kind = Field::Text;
            std::vector<QVariant>().swap(f->var);
        }
    }
    m_order.resize(rows);
    for (size_t r = 0; r < rows; ++r)
        m_order[r] = r;
    m_open = true;
    bindColumns();
    endResetModel();
}

void TGridDataSet::loadRows(const QStringList &fields, const QList<QVariantList> &rows)
{
    beginResetModel();
    resetStorage();
    m_sortColumn = -1;
    for (const QString &name : fields) {
        int type = QMetaType::UnknownType;
        addField(name, type);
    }
    for (const QVariantList &row : rows) {
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_fields[i]->var.push_back(int(i) < row.size() ? row[int(i)] : QVariant());
    }
    m_slots = size_t(rows.size());
    // Same compaction as a query result with unknown declared types.
    for (Field *f : m_fields) {
        bool allNumber = true, allText = true, allIntegral = true, anyValue = false;
        for (const QVariant &v : f->var) {
            if (v.isNull())
                continue;
            anyValue = true;
            if (!isNumberType(v.typeId()))
                allNumber = false;
            if (!isIntegralType(v.typeId()))
                allIntegral = false;
            if (!isTextType(v.typeId()))
                allText = false;
        }
        if (anyValue && allNumber) {
            f->kind = Field::Number;
            f->integer = allIntegral;
            f->num.resize(m_slots);
            f->nul.resize(m_slots);
            for (size_t r = 0; r < m_slots; ++r) {
                f->nul[r] = f->var[r].isNull();
                f->num[r] = f->var[r].toDouble();
            }
            std::vector<QVariant>().swap(f->var);
        } else if (allText || !anyValue) {
            f->kind = Field::Text;
            f->str.resize(m_slots);
            for (size_t r = 0; r < m_slots; ++r) {
                if (!f->var[r].isNull())
                    f->str[r] = textOf(f->var[r]);
            }
            std::vector<QVariant>().swap(f->var);
        }
    }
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
    bindColumns();
    endResetModel();
}

// --- reading -------------------------------------------------------------------

QVariant TGridDataSet::storedValue(const Field &f, size_t slot) const
{
    switch (f.kind) {
    case Field::Number:
        if (f.nul[slot])
            return {};
        if (f.boolean)
            return f.num[slot] != 0.0;
        if (f.integer)
            return qlonglong(f.num[slot]);
        return f.num[slot];
    case Field::Text: return f.str[slot].isNull() ? QVariant() : QVariant(f.str[slot]);
    default: return f.var[slot];
    }
}

QVariant TGridDataSet::value(int row, int fieldIndex) const
{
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
    case Field::Text: return f.str[slot];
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
        if (c.check)
            return v != 0.0 ? QStringLiteral("√") : QString();
        if (!c.mask.isEmpty() && std::abs(v) < 9.0e14)
            return moneyOf(v).format(c.mask);
        if (f.boolean)
            return v != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
        return plainNumber(v, f.integer);
    }
    case Field::Text:
        if (c.check) {
            const QString &s = f.str[slot];
            return (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                       ? QStringLiteral("√")
                       : QString();
        }
        if (!c.mask.isEmpty() && !f.str[slot].isEmpty()) {
            bool ok = false;
            const Money m = Money::fromString(f.str[slot], &ok);
            if (ok)
                return m.format(c.mask);
        }
        return f.str[slot];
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
    f.gbkValid = false;
    if (f.kind == Field::Number) {
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
            f.nul[slot] = 1;
            f.num[slot] = 0;
            return;
        }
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
        for (size_t i = 0; i < f.num.size(); ++i)
            vars[i] = storedValue(f, i);
        f.var.swap(vars);
        std::vector<double>().swap(f.num);
        std::vector<uint8_t>().swap(f.nul);
        f.kind = Field::Other;
    } else if (f.kind == Field::Text) {
        if (v.isNull()) {
            f.str[slot] = QString();
            return;
        }
        f.str[slot] = textOf(v);
        return;
    }
    f.var[slot] = v;
}

int TGridDataSet::appendRecord(const QVariantMap &values)
{
    if (m_fields.empty()) {
        // A set that was never opened takes the fields of the record.
        beginResetModel();
        for (auto it = values.begin(); it != values.end(); ++it) {
            const int fi = addField(it.key(), QMetaType::UnknownType);
            m_fields[size_t(fi)]->kind = Field::Other;
        }
        m_open = true;
        bindColumns();
        endResetModel();
    }
    const size_t slot = m_slots++;
    for (Field *f : m_fields) {
        f->gbkValid = false;
        switch (f->kind) {
        case Field::Number:
            f->num.push_back(0);
            f->nul.push_back(1);
            break;
        case Field::Text: f->str.emplace_back(); break;
        default: f->var.emplace_back(); break;
        }
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int fi = fieldIndex(it.key());
        if (fi >= 0)
            setValue(*m_fields[size_t(fi)], slot, it.value());
    }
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
    beginRemoveRows({}, row, row);
    m_order.erase(m_order.begin() + row);
    endRemoveRows();
}

// --- sorting and totals ------------------------------------------------------------

const std::vector<QByteArray> &TGridDataSet::gbkKeys(const Field &f) const
{
    if (!f.gbkValid) {
        f.gbk.assign(f.str.size(), QByteArray());
        GbkEncoder gbk;
        const QString *previous = nullptr;
        for (size_t i = 0; i < f.str.size(); ++i) {
            const QString &s = f.str[i];
            if (s.isEmpty())
                continue;
            // A text the list shares between rows is converted once.
            if (previous && previous->constData() == s.constData() && previous->size() == s.size()) {
                f.gbk[i] = f.gbk[size_t(previous - f.str.data())];
                continue;
            }
            previous = &s;
            bool ascii = true;
            for (QChar ch : s) {
                if (ch.unicode() >= 0x80) {
                    ascii = false;
                    break;
                }
            }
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
        if (f.nul[a] || f.nul[b])
            return f.nul[a] && !f.nul[b];
        return f.num[a] < f.num[b];
    case Field::Text: {
        const auto &keys = f.gbk;
        return keys[a] < keys[b];
    }
    default: {
        const QVariant &x = f.var[a], &y = f.var[b];
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    }
    }
}

void TGridDataSet::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(m_colField.size()) || m_colField[size_t(column)] < 0)
        return;
    const Field &f = *m_fields[size_t(m_colField[size_t(column)])];
    if (f.kind == Field::Text)
        gbkKeys(f);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<size_t> slotsOfPersistent;
    slotsOfPersistent.reserve(size_t(persistent.size()));
    for (const QModelIndex &i : persistent)
        slotsOfPersistent.push_back(m_order[size_t(i.row())]);
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return lessThan(f, a, b); });
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return lessThan(f, b, a); });
    m_sortColumn = column;
    m_sortOrder = order;
    if (!persistent.isEmpty()) {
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
        for (size_t slot : m_order) {
            if (!f.nul[slot])
                sum += moneyOf(f.num[slot]);
        }
    } else if (f.kind == Field::Text) {
        for (size_t slot : m_order) {
            bool ok = false;
            const Money m = Money::fromString(f.str[slot], &ok);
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
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags TGridDataSet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
