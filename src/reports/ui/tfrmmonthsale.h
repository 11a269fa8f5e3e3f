#pragma once
// "每月出入库统计报表": issue or receipt lines summed per year-and-month and
// product, with the period choice "业务日期".
#include "tfrmperiodsalebase.h"

class TfrmMonthSale : public TfrmPeriodSaleBase {
    Q_OBJECT
public:
    explicit TfrmMonthSale(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    // Sets the dates of a choice of cbbMonth (the report is rebuilt by
    // "生成报表" or "刷新").
    void ChooseMonth(const QString &choice);

    QComboBox *cbbMonth;

protected:
    TBillType printKind() const override { return btMonthReport; }
};
