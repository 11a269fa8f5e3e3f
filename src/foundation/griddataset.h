#pragma once
// The result set behind a list grid: a query result loaded completely into
// memory, column by column in compact typed storage (numbers as doubles,
// texts and date-times as text), with in-memory stable sorting, per-column
// display masks and totals. Every list, query and picker of the program shows
// one of these through TDBGridEh; the record editors append to it and change
// its rows after storing them, so the list shows a saved record at once.
//
// Row numbers in this interface are the rows as shown (after sorting).
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class QSqlQuery;

// One shown column: the field of the result it shows and its title.
struct TGridColumn {
    QString field;
    QString title;
    bool visible = true;
    // Display mask of FloatSet ("0.00", "0."); empty: numbers shown exactly.
    QString mask;
    // Booleans (and 1/0) shown as a check mark.
    bool check = false;
};

class TGridDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGridDataSet(QObject *parent = nullptr);
    ~TGridDataSet() override;
    // Whether lists keep one copy of a text that repeats in a column (on by
    // default: a year's lines take a fraction of the memory). The list
    // benchmark turns it off to time both ways in one run.
    static void setShareRepeatedTexts(bool on);

    // --- columns -----------------------------------------------------------
    // The shown columns. Without a definition every field of the result is a
    // column titled with its field name. Can be set before or after loading.
    void setColumns(const QList<TGridColumn> &columns);
    const QList<TGridColumn> &columns() const { return m_cols; }
    // Column index of a field / of a title (both without regard to case,
    // titles trimmed); -1 when none.
    int columnOfField(const QString &field) const;
    int columnOfTitle(const QString &title) const;
    QString columnTitle(int column) const;
    QString columnField(int column) const;
    // Sets the display mask of the columns showing these fields (comma list).
    void setFieldMask(const QString &fields, const QString &mask);
    bool isNumericColumn(int column) const;

    // --- loading -------------------------------------------------------------
    // Runs the statement on the data module and loads every row; the
    // statement becomes the command text. Throws DbError (the set is then
    // closed).
    void open(Tdm &dm, const QString &sql, const SqlParams &params = {});
    // Loads every row of an executed query.
    void load(QSqlQuery &query);
    // Loads rows from values (field names, then one list per row); for tests,
    // benchmarks and results built in code.
    void loadRows(const QStringList &fields, const QList<QVariantList> &rows);
    void close();
    bool isOpen() const { return m_open; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const { return int(m_order.size()); }
    // The statement last opened (what SqlBeforeWhere of a requery works on).
    const QString &commandText() const { return m_sql; }
    // The values the command text was opened with.
    const SqlParams &commandParams() const { return m_params; }
    void setCommandText(const QString &sql) { m_sql = sql; }
    // Field names of the result, in result order.
    QStringList fieldNames() const;
    int fieldIndex(const QString &field) const;

    // --- reading -------------------------------------------------------------
    // Stored value of a field (null QVariant when null or unknown field):
    // numbers as double (or qlonglong / bool for integer / boolean columns),
    // everything else as text ("yyyy-MM-dd hh:mm:ss" for date-times).
    QVariant value(int row, const QString &field) const;
    QVariant value(int row, int fieldIndex) const;
    // The field as text, as a box shows it: numbers in plain decimal text
    // ("8", "6.25"), null as empty text.
    QString text(int row, const QString &field) const;
    // The row as a map keyed by lower-case field names.
    QVariantMap record(int row) const;
    // What a grid cell shows (masks applied).
    QString displayText(int row, int column) const;

    // --- changes (the caller has stored them already) ----------------------------
    // Appends a row (keys: field names, any case; missing fields null);
    // returns its row number. Opens the set with these fields if needed.
    int appendRecord(const QVariantMap &values);
    // Changes the given fields of a row.
    void setRecord(int row, const QVariantMap &values);
    void removeRecord(int row);

    // --- sorting and totals -------------------------------------------------------
    // Stable in-memory sort by a column (numbers numerically, texts in GBK
    // order, which puts Chinese words in pinyin order; nulls first).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Sum over all rows of a numeric column (0 for other columns).
    Money columnSum(int column) const;

    // --- model ------------------------------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Field;
    void resetStorage();
    void bindColumns();
    int addField(const QString &name, int metaTypeId);
    void compactField(Field &f);
    void putValue(Field &f, const QVariant &v);
    void setValue(Field &f, size_t slot, const QVariant &v);
    QVariant storedValue(const Field &f, size_t slot) const;
    bool lessThan(const Field &f, size_t a, size_t b) const;
    const std::vector<QByteArray> &gbkKeys(const Field &f) const;

    std::vector<Field *> m_fields;
    std::vector<size_t> m_order; // shown row -> storage slot
    size_t m_slots = 0;
    QList<TGridColumn> m_cols; // as defined (or derived from the fields)
    bool m_colsDefined = false;
    std::vector<int> m_colField; // column -> field index (-1 when the result lacks it)
    QString m_sql;
    SqlParams m_params;
    bool m_open = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
