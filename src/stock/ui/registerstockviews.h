#pragma once
// Menu commands and tiles of the stock table ("mmviewstock"), the movement
// detail ("mmInOut") and the in/out/stock summary ("N20").
class ScreenRegistry;

void RegisterStockViewScreens(ScreenRegistry &registry);
