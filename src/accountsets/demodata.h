#pragma once
// Demonstration data of the demonstration account set: a small trading
// company with warehouses, a two-level category tree, about two hundred
// products, partners, employees, six months of receipt and issue bills, a
// dozen transfers between the warehouses and month-end stocktakes.
#include <QDate>
#include <QString>
#include <functional>

class Tdm;

// Fills a freshly seeded account set. Everything is inserted in one
// transaction, every bill as a draft; afterwards approve(billCode) is called
// for about nine bills in ten (numbers "RK.", "CK.", "PD." and "DB."), in
// date order (on one day receipts and issues, then transfers, then
// stocktakes), so that the caller's posting builds the stock rows and each
// stocktake's quantity on record is the stock when it is approved. The same
// today gives the same data on every run.
// Throws DbError.
void BuildDemoData(Tdm &dm, const QDate &today, const std::function<void(const QString &billCode)> &approve);
