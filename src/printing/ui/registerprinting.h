#pragma once
// Printing has no menu commands of its own: bills and reports open its
// screens through printbill.h (reports) and documents/ui/billprinting.h
// (bills). The function exists so that start-up treats
// every subsystem alike.
void RegisterPrintingScreens();
