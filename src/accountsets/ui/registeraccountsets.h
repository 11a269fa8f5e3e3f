#pragma once
// Adds the account-set commands (mmBackup, mmRest, mmReBuildData, mmClean,
// mmSQL) to the screen registry.
void RegisterAccountSetScreens();
