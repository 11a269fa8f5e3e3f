#pragma once
// Writing a result as kucunctl prints it: the titles, then one line per row,
// cells separated by tabs. Reports, the stock table and kucunctl sql all go
// through here. The column of every cell is found once before the first
// row, numbers are written straight from their value, and the lines are
// collected into large blocks before they go to standard output, so a
// result of a hundred thousand rows costs little more than reading it.
#include "foundation/dialect.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

// How a cell is written. Every form writes an absent value (NULL, or a
// column the result does not have) as an empty cell unless it says
// otherwise.
enum class CliCell {
    Value,        // as the database gave it: numbers of the local engine with four decimals, true/false
                  // as 1/0, dates yyyy-mm-dd (with hh:mm:ss when not midnight), texts with tabs and
                  // line breaks as blanks
    Text,         // the value as text, tabs and line breaks as blanks
    Amount,       // four decimals ("12.5000")
    AmountOrZero, // four decimals, an absent value as 0.0000
    Date,         // yyyy-mm-dd of a date, date and time, or text starting with one
    Integer,      // a whole number
    Int32,        // a 32-bit whole number, an absent value as 0
    Check,        // 1 or 0, an absent value as 0
};

struct CliColumn {
    int source = -1; // field of the result; -1: the result has no such field
    CliCell cell = CliCell::Value;
};

// Writes the titles and every row of the executed query to standard output.
// A failure of the engine while the rows are read throws DbError after the
// rows read so far are written. Returns the number of rows written.
qint64 CliWriteResult(QSqlQuery &query, const QStringList &titles, const QList<CliColumn> &columns,
                      const SqlDialect &dialect);

// The columns of a result with these field names, found once (-1 for a
// name the result lacks), each written as `cell`.
QList<CliColumn> CliColumnsOf(const QSqlQuery &query, const QStringList &fields, CliCell cell);
