#pragma once
// Adds the menu commands of the partners, employees and warehouses pages and
// of the lookup lists to the screen registry (mmCustom, mmEmp, mmZlCkInfo, mmDW,
// mmSpKG, mmInOutType).
class ScreenRegistry;

void RegisterMasterDataOtherScreens(ScreenRegistry &registry);
