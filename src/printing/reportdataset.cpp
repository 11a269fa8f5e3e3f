/*
 * Builds the tables of named columns and rows that templates print, from an executed query or from
 * a view model. Both builders settle each column's kind, which later decides how the engine
 * formats and sums the column. fromQuery uses field types and flag names, then rechecks text
 * columns against every value. fromModel uses each column's first non-null value. addRow keeps
 * each row exactly as wide as the column list.
 */
#include "reportdataset.h"

#include <QAbstractItemModel>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Unsigned, 64-bit and short integers all map to Integer. Any type not listed, strings included,
// maps to Text.
ReportDataset::Kind kindOfType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return ReportDataset::Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return ReportDataset::Kind::Decimal;
    case QMetaType::Bool: return ReportDataset::Kind::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return ReportDataset::Kind::DateTime;
    default: return ReportDataset::Kind::Text;
    }
}

// Flags of the bill tables (IsSH, IsPrint, IfDefault, ...) are integers in
// the local engine and booleans on the server; both read as booleans.
bool isFlagName(const QString &name)
{
    // The third character must be upper case: "IsSH" and "IfDefault" qualify, while "Issue"
    // (lower-case s) and a bare "If" do not.
    return name.size() > 2
           && (name.startsWith(QLatin1String("Is"), Qt::CaseInsensitive)
               || name.startsWith(QLatin1String("If"), Qt::CaseInsensitive))
           && name.at(2).isUpper();
}
} // namespace

ReportDataset ReportDataset::fromQuery(QSqlQuery &query)
{
    ReportDataset ds;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        Kind k = kindOfType(f.metaType().id());
        // Only an integer or boolean column with a flag name becomes Boolean; a text or decimal
        // column with such a name keeps its kind.
        if (isFlagName(f.name()) && (k == Kind::Integer || k == Kind::Boolean))
            k = Kind::Boolean;
        ds.addColumn(f.name(), k);
    }
    // Reading starts at the query's current position, so rows already stepped past are left out.
    while (query.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << query.value(i);
        ds.m_rows << row;
    }
    // The local engine reports the type of a computed column from its first
    // value only; a column whose values are numbers is numeric.
    for (int c = 0; c < ds.m_columns.size(); ++c) {
        if (ds.m_columns[c].kind != Kind::Text)
            continue;
        bool any = false, allNumbers = true, allInts = true;
        for (const auto &r : ds.m_rows) {
            const QVariant &v = r[c];
            if (v.isNull())
                continue;
            const Kind vk = kindOfType(v.typeId());
            if (vk != Kind::Integer && vk != Kind::Decimal) {
                allNumbers = false;
                break;
            }
            any = true;
            if (vk == Kind::Decimal)
                allInts = false;
        }
        // A column whose values are all null stays Text. Values 3, null and 2.5 make it Decimal;
        // values 3 and 7 make it Integer; a single string ends the scan and the column stays Text.
        if (any && allNumbers)
            ds.m_columns[c].kind = allInts ? Kind::Integer : Kind::Decimal;
    }
    return ds;
}

ReportDataset ReportDataset::fromModel(const QAbstractItemModel &model)
{
    ReportDataset ds;
    const int cols = model.columnCount();
    const int rows = model.rowCount();
    for (int c = 0; c < cols; ++c)
        ds.addColumn(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), Kind::Text);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (int c = 0; c < cols; ++c)
            row << model.data(model.index(r, c), Qt::EditRole);
        ds.m_rows << row;
    }
    // Only the first non-null value is checked here, unlike fromQuery, which checks every value of
    // a text column.
    for (int c = 0; c < cols; ++c) {
        Kind k = Kind::Text;
        for (const auto &r : ds.m_rows) {
            if (r[c].isNull())
                continue;
            k = kindOfType(r[c].typeId());
            break;
        }
        ds.m_columns[c].kind = k;
    }
    return ds;
}

void ReportDataset::addColumn(const QString &name, Kind kind)
{
    m_columns.append({name, kind});
}

void ReportDataset::addRow(const QVariantList &values)
{
    QVariantList row = values;
    // Short rows are padded with nulls and long ones are cut. With three columns, {a} becomes {a,
    // null, null} and {a, b, c, d} becomes {a, b, c}.
    while (row.size() < m_columns.size())
        row << QVariant();
    m_rows << row.mid(0, m_columns.size());
}

int ReportDataset::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportDataset::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // An unknown column, or a row outside the table, gives an invalid QVariant.
    if (c < 0 || row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row][c];
}
