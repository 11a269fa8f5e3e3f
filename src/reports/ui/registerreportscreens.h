#pragma once
// Adds the menu commands of the report centre to the screen registry.
void RegisterReportScreens();
