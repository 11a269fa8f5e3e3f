#pragma once
// Printing has no menu commands of its own: bills and reports open its
// screens through printbill.h. The function exists so that start-up treats
// every subsystem alike.
void RegisterPrintingScreens();
