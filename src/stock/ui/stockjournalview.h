#pragma once
// "成本变动记录": the posting journal of one product in one warehouse, read
// only and exportable — who moved its quantity and unit cost, when, and by
// which bill. Opened from the stock table's context menu.
class QWidget;
class QString;
class Tdm;

// Shows the journal of (stockId, spCode) modally; warehouseName is shown in
// the heading. Database failures are shown as an error.
void ShowStockJournal(Tdm &dm, int stockId, const QString &spCode, const QString &warehouseName,
                      QWidget *parent = nullptr);
