#pragma once
// Creating, finding and removing account-set databases: a file under data/
// in local mode, a database on the server in network mode.
#include "settings.h"
#include <QString>
#include <QStringList>

// Whether the account set's file or server database exists.
bool AccountSetExists(const RuntimeVars &vars, const QString &name);
// Creates the file or database with the tables and the rows every new
// account set needs. Throws DbError; leaves nothing behind on failure.
void CreateEmptyAccountSet(const RuntimeVars &vars, const QString &name);
// Removes the file or server database (no registry change).
void DropAccountSet(const RuntimeVars &vars, const QString &name);
// Copies one account set to a new name: a consistent snapshot of a local
// file (VACUUM INTO, taken while other programs may write), CREATE DATABASE
// … TEMPLATE on the server.
void CopyAccountSet(const RuntimeVars &vars, const QString &from, const QString &to);
// Registry: creates data/MultiDB.db or the server database MutilDB with its
// table when missing; returns true when it created it.
bool EnsureRegistry(const RuntimeVars &vars);
// Adds a row to the registry unless the name is listed; true when added.
bool RegisterAccountSet(const RuntimeVars &vars, const QString &name, const QString &note, const QString &passwordHash);
