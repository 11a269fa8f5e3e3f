#include "registerstockscreens.h"

#include "foundation/ui/screenhost.h"

void RegisterStockScreens()
{
}
