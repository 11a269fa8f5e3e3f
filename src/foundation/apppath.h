#pragma once
#include <QString>
// The folder beside which the program keeps SysSet.ini, data/, GridDB/,
// Backup/ and Reports/: the given home when not empty, else the program
// folder when writable, else the user's data folder. Always ends in '/'.
QString ResolveAppPath(const QString &home);
