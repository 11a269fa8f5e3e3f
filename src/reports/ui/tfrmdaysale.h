#pragma once
// "每日出入库统计报表": issue or receipt lines summed per bill date and product.
#include "tfrmperiodsalebase.h"

class TfrmDaySale : public TfrmPeriodSaleBase {
    Q_OBJECT
public:
    explicit TfrmDaySale(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

protected:
    TBillType printKind() const override { return btDayReport; }
};
