#pragma once
#include <QString>
// The folder beside which the program keeps SysSet.ini, data/, GridDB/,
// Backup/ and Reports/: the given home when not empty, else the folder named
// by the environment variable KUCUN_HOME, else the user's data folder
// (~/.local/share/kucun). Made when missing; always ends in '/'.
QString ResolveAppPath(const QString &home);

// Read-only files installed with the program (help/, Reports/, schema/):
// <prefix>/share/kucun beside an installed program; empty in a build tree.
QString InstalledDataPath();
