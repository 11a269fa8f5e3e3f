#pragma once
// A small shop whose bills of the four kinds were posted by the program
// (so the journal, the stock table and the movement totals agree), for the
// tests of the ledger check and of what may change stock outside a bill.
#include "documents/billline.h"
#include "documents/posting.h"
#include "stockfixture.h"

#include <QtTest>

namespace stockfx {

inline void approve(Tdm &dm, Kind kind, const QString &billCode)
{
    Posting p(dm);
    Outcome o;
    switch (kind) {
    case Receipt: o = p.ConfirRecord(BillReceipt, billCode); break;
    case Issue: o = p.ConfirRecord(BillIssue, billCode); break;
    case Stocktake: o = p.ConfirRecord(BillStocktake, billCode); break;
    case Transfer: o = p.ConfirRecord(BillTransfer, billCode); break;
    }
    QVERIFY2(o.ok(), qPrintable(o.text()));
}

// Two warehouses, bills of the four kinds posted by the program, and a stock
// row made by hand (C, quantity 0, no bill names it).
struct Shop {
    int w1 = 0, w2 = 0;
};

inline Shop postedShop(Tdm &dm)
{
    Shop s;
    s.w1 = addWarehouse(dm, QStringLiteral("主仓库"));
    s.w2 = addWarehouse(dm, QStringLiteral("副仓库"));
    addProduct(dm, QStringLiteral("A"), QStringLiteral("货品A"), QStringLiteral("规格"), QStringLiteral("个"), M("7"));
    addProduct(dm, QStringLiteral("B"), QStringLiteral("货品B"), QStringLiteral("规格"), QStringLiteral("个"), M("3"));
    addProduct(dm, QStringLiteral("C"), QStringLiteral("货品C"));
    addBill(dm, Receipt, QStringLiteral("RK.1"), QDate(2026, 3, 2), s.w1, false,
            {{QStringLiteral("A"), M("10"), M("6")}}, 0, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addBill(dm, Receipt, QStringLiteral("RK.2"), QDate(2026, 3, 5), s.w1, false,
            {{QStringLiteral("A"), M("5"), M("8")}, {QStringLiteral("B"), M("4"), M("2.5")}}, 0,
            QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    addBill(dm, Issue, QStringLiteral("CK.1"), QDate(2026, 3, 6), s.w1, false, {{QStringLiteral("A"), M("3"), M("9")}});
    addBill(dm, Transfer, QStringLiteral("DB.1"), QDate(2026, 3, 7), s.w1, false,
            {{QStringLiteral("A"), M("2"), M("6.6667")}, {QStringLiteral("B"), M("1"), M("2.5")}}, s.w2);
    addBill(dm, Stocktake, QStringLiteral("PD.1"), QDate(2026, 4, 1), s.w2, false,
            {{QStringLiteral("B"), M("1"), M("0")}});
    approve(dm, Receipt, QStringLiteral("RK.1"));
    approve(dm, Receipt, QStringLiteral("RK.2"));
    approve(dm, Issue, QStringLiteral("CK.1"));
    approve(dm, Transfer, QStringLiteral("DB.1"));
    approve(dm, Stocktake, QStringLiteral("PD.1"));
    addStock(dm, s.w1, QStringLiteral("C"), M("0"), M("5"));
    return s;
}

} // namespace stockfx
