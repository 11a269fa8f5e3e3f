#pragma once
// Condition of a list's search bar.
#include "foundation/tdm.h"

#include <QString>

class SqlDialect;

// " WHERE col = :sFind" (exact) or " WHERE col LIKE :sFind" with '%v%'
// (case-insensitive on both engines); the trimmed value is bound, never put
// into the statement; empty for a blank value. When the field's caption contains "日期" the value
// must be a date: the condition covers that day; *dateInvalid is set (and
// the result empty) when it is not one. fieldName is a column name of the
// program's own field list.
// The statement of a list's requery: the current statement's part before
// WHERE (and before ORDER BY), the condition (blankWhere when it is empty),
// then orderBy.
QString ListRequeryStatement(const QString &current, const SqlCondition &where, const QString &blankWhere,
                             const QString &orderBy);
// The blankWhere of the lists that show every row when the search is blank.
inline const QString AllRowsCondition = QStringLiteral(" WHERE 1=1");

SqlCondition SearchCondition(const SqlDialect &dialect, const QString &fieldName, const QString &caption,
                             const QString &value, bool exact, bool *dateInvalid = nullptr);
