#pragma once
// Condition of a list's search bar.
#include <QString>

class SqlDialect;

// " WHERE col = 'v'" (exact) or " WHERE col LIKE '%v%'" (case-insensitive on
// both engines); the value trimmed and quoted with inner quotes doubled;
// empty for a blank value. When the field's caption contains "日期" the value
// must be a date: the condition covers that day; *dateInvalid is set (and
// the result empty) when it is not one. fieldName is a column name of the
// program's own field list.
QString SearchCondition(const SqlDialect &dialect, const QString &fieldName, const QString &caption,
                        const QString &value, bool exact, bool *dateInvalid = nullptr);
