#pragma once
// Opening a file or folder with the desktop's program for it.
#include <QString>

// Opens the file with the program the desktop names for its type. False when
// the desktop names none (on Linux: xdg-mime knows no program for the type)
// or the program could not be started; nothing is shown then, the caller
// tells the user.
bool OpenWithDesktop(const QString &file);
// Opens a folder in the desktop's file manager; false when that fails.
bool OpenFolderWithDesktop(const QString &folder);
