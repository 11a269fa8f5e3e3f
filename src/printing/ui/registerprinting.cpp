/*
 * Registers nothing; the body is empty.
 */
#include "registerprinting.h"

void RegisterPrintingScreens() {}
