#pragma once
// A dataset handed to a template: named columns and rows of values, read
// once from a query or from the model a report screen shows. The engine
// prints the current row of the master dataset and every row of the detail
// dataset.
#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
class QAbstractItemModel;

class ReportDataset {
public:
    enum class Kind { Text, Integer, Decimal, Boolean, DateTime };
    struct Column {
        QString name;
        Kind kind = Kind::Text;
    };

    ReportDataset() = default;
    // Reads every remaining row of an executed SELECT.
    static ReportDataset fromQuery(QSqlQuery &query);
    // Reads every row of a model; column names are the horizontal header
    // texts, values the edit-role data.
    static ReportDataset fromModel(const QAbstractItemModel &model);

    void addColumn(const QString &name, Kind kind = Kind::Text);
    void addRow(const QVariantList &values);

    const QList<Column> &columns() const { return m_columns; }
    const QList<QVariantList> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_columns.size()); }
    // Index of a column, compared without regard to case; -1 when absent.
    int columnIndex(const QString &name) const;
    QVariant value(int row, const QString &column) const;

    // The row printed from a master dataset (0 by default).
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }

private:
    QList<Column> m_columns;
    QList<QVariantList> m_rows;
    int m_current = 0;
};
