#pragma once
// Adds the menu commands of the stocktake and transfer lists, the stock table
// and the movement reports to the screen registry.
class ScreenRegistry;

void RegisterStockScreens(ScreenRegistry &registry);
