#pragma once
// Demonstration data of the demonstration account set: a small trading
// company with warehouses, a two-level category tree, about two hundred
// products, partners, employees and six months of receipt and issue bills.
#include <QDate>
#include <QString>
#include <functional>

class Tdm;

// Fills a freshly seeded account set. Everything is inserted in one
// transaction, every bill as a draft; afterwards approve(billCode) is called
// for about nine bills in ten, in date order, so that the caller's posting
// builds the stock rows. The same today gives the same data on every run.
// Throws DbError.
void BuildDemoData(Tdm &dm, const QDate &today, const std::function<void(const QString &billCode)> &approve);
