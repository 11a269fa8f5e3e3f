#pragma once
// Adds the account-set commands (mmBackup, mmRest, mmReBuildData, mmClean,
// mmSQL) to the screen registry.
class ScreenRegistry;

void RegisterAccountSetScreens(ScreenRegistry &registry);
