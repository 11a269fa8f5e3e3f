#include "registerreportscreens.h"

#include "foundation/ui/screenhost.h"

void RegisterReportScreens()
{
}
