#pragma once
// Whole-file operations on a local account set that stay correct in
// write-ahead-log mode. A live SQLite file is never copied byte for byte:
// committed data may still sit in its "-wal" file. Copies are made by the
// engine (VACUUM INTO, a consistent snapshot), and a file is only replaced
// after its log has been folded back into it.
#include <QString>

// The "-wal", "-shm" and "-journal" files that belong to a database file.
QStringList SqliteSidecarFiles(const QString &file);
// Removes those files (when they exist).
void RemoveSqliteSidecars(const QString &file);

// Writes a consistent, compact copy of the database `source` to `target`
// (which must not exist) with VACUUM INTO; the source may be in use. On
// failure (disk full, unwritable folder) nothing is left at target. Returns
// the error text, empty on success.
QString SqliteSnapshot(const QString &source, const QString &target);

// Folds the write-ahead log of `file` into it and switches the file to the
// rollback journal, so that the file alone holds every committed change and
// may be replaced or copied. Fails (returns the error text) when another
// connection still has the file open. Nothing to do for a file that is not
// in WAL mode.
QString SqliteDetachLog(const QString &file);

// Puts `work` (a complete database file without a log of its own) in place
// of `file`: folds file's log back first (fails when the file is in use),
// then renames work over it in one step and removes stale sidecar files.
// On failure file is left as it was. Returns the error text, empty on success.
QString SqliteReplaceFile(const QString &work, const QString &file);

// Whether the text of an engine error says that the disk is full; the
// message to show for it.
bool IsDiskFullError(const QString &engineText);
QString DiskFullMessage();
