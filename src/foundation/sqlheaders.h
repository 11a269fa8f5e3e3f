#pragma once
// The column names of a result, the same on both engines. The local engine
// names a column as it is written (an alias as written, a column of a table
// by its name in the schema, an expression by its text); the server folds
// unquoted names to lower case and names expressions after their function
// ("count") or "?column?". ResultColumnNames gives the local engine's names
// for a statement run on either engine, so that kucunctl sql prints the same
// header line on both.
#include <QString>
#include <QStringList>

class SqlDialect;

// The names of the result columns of `statement`, as the local engine gives
// them. engineNames are the names the engine gave, one per column; they are
// returned as they are on the local engine, and where a column cannot be
// matched to the statement.
QStringList ResultColumnNames(const SqlDialect &d, const QString &statement, const QStringList &engineNames);
