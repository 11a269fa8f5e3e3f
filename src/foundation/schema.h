#pragma once
// Tables of an account set and of the account-set registry, and the rows a
// new account set starts with. The SQL lives in resources/schema/*.sql (Qt
// resource prefix /schema), one script per engine.
#include <QString>
#include <QStringList>

class SqlConnection;
class SqlDialect;

// Creates every table and index of an account set on an empty database.
// Runs in one transaction; throws DbError with the engine's text.
void CreateAccountSetSchema(SqlConnection &conn);
// Brings an account set made by an older version up to date when it is
// opened: creates the posting journal (each step of the list only when its
// probe finds it missing, under a server lock so that several programs
// opening an older set do not race), and installs the stock-movement totals
// (table StockMoveTotals, its views and triggers) when any part of them is
// missing, then rebuilds the totals from the bills. Costs a few catalogue
// queries when nothing is missing. Throws DbError with the engine's text.
void UpgradeAccountSetSchema(SqlConnection &conn);
// Statements between "-- @begin NAME" and "-- @end NAME" of the account-set
// script of the engine; empty when the section is missing.
QStringList SchemaSection(const SqlDialect &d, const QString &name);
// Inserts the rows every new account set needs: the built-in operator
// "admin" (password: hash of the empty text) with every right, the module
// catalogue, the company row and the usual lookup entries. One transaction.
void SeedAccountSet(SqlConnection &conn);
// Creates the registry table MultiDBTable.
void CreateRegistrySchema(SqlConnection &conn);
// After rows were inserted with explicit values in an identity column, moves
// the server's sequence past the largest value so that the next insert does
// not collide. Nothing to do locally (AUTOINCREMENT follows the largest key).
// table and column must be plain identifiers.
void ResetIdentity(SqlConnection &conn, const QString &table, const QString &column);

// Statements of a script: cut after each ';' that ends a line; lines that
// start with "--" are skipped.
QStringList SplitSqlScript(const QString &script);
// Text of a script of the resource (":/schema/<name>"); throws DbError when
// it is missing.
QString SchemaScript(const QString &name);
