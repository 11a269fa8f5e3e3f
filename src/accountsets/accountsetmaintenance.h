#pragma once
// Backup, restore and compaction of the current local account set. Each
// works on the file with the data module's connection closed and reopens it
// afterwards (the automatic backup at the end of the program leaves it
// closed).
#include "foundation/outcome.h"

#include <QDateTime>
#include <QString>

class Tdm;
struct RuntimeVars;

// Extension of account-set files and their backups.
inline const QString AccountSetExtension = QStringLiteral(".db");

// AppPath + "Backup": default folder of the backup and restore dialogs and of
// the automatic backup.
QString BackupFolder(const RuntimeVars &vars);
// File of the current local account set.
QString CurrentAccountSetFile(const RuntimeVars &vars);
// The chosen backup name with ".db" appended when it does not end in it.
QString WithAccountSetExtension(const QString &fileName);

// Writes a consistent copy of the account-set file source to target (which
// must not exist) while other connections, also of other programs, may be
// writing to it: the engine's VACUUM INTO shows the set as of one committed
// moment (never a byte copy of the live file and its log). The copy is
// checked to be an account set; a failed or partial copy (full disk) is
// removed. Empty text on success, else the reason.
QString SnapshotAccountSet(const QString &source, const QString &target);

// Backs up the current account set to target, never overwriting a file.
// The data module's connection stays open. False when the backup failed:
// error (when given) receives the reason, empty when target already existed.
bool BackupAccountSet(Tdm &dm, const QString &target, QString *error = nullptr);

// Puts a copy of source in place of the current account set. The file (with
// its "-wal" log when the backup has one) is first copied beside the account
// set and checked to be an account set; then the account set's own log is
// folded back into it and the copy replaces it in one step, so a failed
// restore leaves the account set as it was. Refused (false) while another
// program has the set open. Reopens the connection (throws DbError when that
// fails). False when the restore failed, with the reason in error (empty
// when the copy itself failed).
bool RestoreAccountSet(Tdm &dm, const QString &source, QString *error = nullptr);
// The reason RestoreAccountSet gives for a file that is not an account set.
inline const QString RestoreNotAnAccountSet = QStringLiteral("所选文件不是有效的账套文件。");

// The backup of the menu command and of kucunctl, with what to tell the
// user: "已成功备份当前账套。" or why it failed.
Outcome BackupCurrentAccountSet(Tdm &dm, const QString &target);
// The restore of the menu command and of kucunctl: "数据恢复成功，请重新启动
// 本软件。" or why it failed (also when the connection cannot be reopened).
Outcome RestoreCurrentAccountSet(Tdm &dm, const QString &source);

// Compacts the account-set file: VACUUM INTO a work file beside it, check
// the work file, fold the account set's log back into it, then let the work
// file replace it. The old file stays untouched until the compacted copy is
// complete. Refused while another program has the set open. Reopens the
// connection in every case. What the menu command and kucunctl say:
// "系统维护成功，请重新启动本软件。"; the refusal; "系统维护失败。" after the
// engine's text in a box of its own (one line "系统维护失败：<text>"); or,
// when the connection cannot be reopened, the warning "系统维护失败：<text>".
Outcome CompressDB(Tdm &dm, const QString &file);

// The automatic backup when the program ends: closes the connection and
// writes a snapshot of the account set to AutoDir (or AppPath + "Backup") under the name
// "yyyy-mm-dd hh_mm_ss.db". target receives the file name chosen. Done
// (silent) when written or not wanted (AutoBackup off, network mode); a tip
// when AutoDir names a folder that does not exist; a warning when the
// target exists or the copy failed.
Outcome MakeAutoBackup(Tdm &dm, const QDateTime &now, QString *target = nullptr);
