#pragma once
// Adds the menu commands of the products list (mmSpInfo) and the category
// dialog (mmCls) to the screen registry.
class ScreenRegistry;

void RegisterMasterDataScreens(ScreenRegistry &registry);
