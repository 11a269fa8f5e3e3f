#pragma once
// The data initialization (mmClean) and the SQL console (mmSQL) of the
// system menu.
class ScreenRegistry;
class ScreenHost;

void RunInitSysCommand(ScreenHost &host);
void RunSqlConsoleCommand(ScreenHost &host);
// Adds mmClean and mmSQL to the screen registry.
void RegisterMaintenanceScreens(ScreenRegistry &registry);
