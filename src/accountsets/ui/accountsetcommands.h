#pragma once
// The maintenance commands of the system menu for the current account set:
// backup (mmBackup), restore (mmRest) and compaction (mmReBuildData).
class ScreenHost;

void RunBackupCommand(ScreenHost &host);
void RunRestoreCommand(ScreenHost &host);
void RunCompactCommand(ScreenHost &host);
