#pragma once
// Adds the menu commands of the partners, employees and warehouses pages and
// of the lookup lists to ScreenRegistry (mmCustom, mmEmp, mmZlCkInfo, mmDW,
// mmSpKG, mmInOutType).
void RegisterMasterDataOtherScreens();
