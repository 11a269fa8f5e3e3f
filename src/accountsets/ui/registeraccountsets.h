#pragma once
// Adds the account-set commands (mmBackup, mmRest, mmReBuildData) to the
// screen registry.
void RegisterAccountSetScreens();
