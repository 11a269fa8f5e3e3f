#pragma once
// The statement behind a grid, run through the account set's connection.
#include "foundation/sqlconnection.h"

#include <QSqlQuery>

// Runs a statement whose rows fill a grid for display: numbers arrive as
// doubles, which is what a grid keeps, instead of exact decimal text that
// the grid would parse again. Never for values that are computed with or
// written back: those come exact from SqlConnection::exec(). Throws DbError.
QSqlQuery ExecForGrid(SqlConnection &conn, const QString &sql, const SqlParams &params = {});
