#pragma once
// Adds the menu commands of the stocktake and transfer lists, the stock table
// and the movement reports to the screen registry, and registers the
// stocktake and transfer editors as the read-only viewers the reports use.
class ScreenRegistry;

void RegisterStockScreens(ScreenRegistry &registry);
// The stocktake and transfer editors open a bill read-only for "查看" of
// the detail reports (which cannot link them). RegisterStockScreens calls it.
void RegisterStockBillViewers();
