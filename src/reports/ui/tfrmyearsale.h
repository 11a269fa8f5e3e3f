#pragma once
// "年终出入库统计报表": issue or receipt lines summed per year and product,
// with the period choice "业务日期".
#include "tfrmperiodsalebase.h"

class TfrmYearSale : public TfrmPeriodSaleBase {
    Q_OBJECT
public:
    explicit TfrmYearSale(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    // Sets the dates of a choice of cbbYear.
    void ChooseYear(const QString &choice);

    QComboBox *cbbYear;

protected:
    TBillType printKind() const override { return btYearReport; }
};
