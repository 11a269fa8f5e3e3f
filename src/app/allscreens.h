#pragma once
// The menu commands of every subsystem, for the programs that show the main
// window (kucun and the manual's picture taker).
class ScreenRegistry;

void RegisterAllScreens(ScreenRegistry &registry);
