#pragma once
// "应收客户账款总帐": per customer, the receivables of approved issue bills
// less those of approved receipt bills, what was received and what is
// still owed, for bills whose receivable differs from what was received.
#include "tfrmreportbase.h"

class TfrmYsSum : public TfrmReportBase {
    Q_OBJECT
public:
    explicit TfrmYsSum(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

protected:
    TBillType printKind() const override { return btYsSum; }
};
