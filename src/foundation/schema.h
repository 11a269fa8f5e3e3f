#pragma once
// Tables of an account set and of the account-set registry, and the rows a
// new account set starts with. The SQL lives in resources/schema/*.sql (Qt
// resource prefix /schema), one script per engine.
#include <QString>
#include <QStringList>

class QSqlDatabase;
class SqlDialect;

// Creates every table and index of an account set on an empty database.
// Runs in one transaction; throws DbError with the engine's text.
void CreateAccountSetSchema(QSqlDatabase &db, const SqlDialect &d);
// Brings an account set made by an older version up to date when it is
// opened: installs the stock-movement totals (table StockMoveTotals, its
// views and triggers) when any part of them is missing, and then rebuilds
// the totals from the bills. Costs one catalogue query when nothing is
// missing. One transaction; throws DbError with the engine's text.
void UpgradeAccountSetSchema(QSqlDatabase &db, const SqlDialect &d);
// Statements between "-- @begin NAME" and "-- @end NAME" of the account-set
// script of the engine; empty when the section is missing.
QStringList SchemaSection(const SqlDialect &d, const QString &name);
// Inserts the rows every new account set needs: the built-in operator
// "admin" (password: hash of the empty text) with every right, the module
// catalogue, the company row and the usual lookup entries. One transaction.
void SeedAccountSet(QSqlDatabase &db, const SqlDialect &d);
// Creates the registry table MultiDBTable.
void CreateRegistrySchema(QSqlDatabase &db, const SqlDialect &d);
// After rows were inserted with explicit values in an identity column, moves
// the server's sequence past the largest value so that the next insert does
// not collide. Nothing to do locally (AUTOINCREMENT follows the largest key).
// table and column must be plain identifiers.
void ResetIdentity(QSqlDatabase &db, const SqlDialect &d, const QString &table, const QString &column);

// Statements of a script: cut after each ';' that ends a line; lines that
// start with "--" are skipped.
QStringList SplitSqlScript(const QString &script);
// Text of a script of the resource (":/schema/<name>"); throws DbError when
// it is missing.
QString SchemaScript(const QString &name);
