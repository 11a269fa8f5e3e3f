#pragma once
// Adds the menu commands of the receipt and issue bill lists (mmSXTH,
// mmSXCH) to the screen registry.
class ScreenRegistry;

void RegisterDocumentsScreens(ScreenRegistry &registry);
