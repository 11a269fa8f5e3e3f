#pragma once
// The settings dialog (mmSysSet) and the server connection dialog
// (mmNetConne) of the system menu.
class QWidget;
class ScreenRegistry;
class Tdm;

void RunSysSetDialog(Tdm &dm, QWidget *parent);
// Adds mmSysSet and mmNetConne to the screen registry.
void RegisterSettingsScreens(ScreenRegistry &registry);
