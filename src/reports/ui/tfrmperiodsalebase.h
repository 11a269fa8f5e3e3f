#pragma once
// The three period statistics (daily, monthly, yearly): the lines of issue
// or receipt bills summed per period unit and product, with the filters
// "出入库报表", "往来单位", "经手人", "审核状态", "货品名称", "规格型号".
#include "tfrmstatisticbase.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmPeriodSaleBase : public TfrmStatisticBase {
    Q_OBJECT
public:
    TfrmPeriodSaleBase(Tdm &dm, ScreenHost *host, ReportId id, const QString &manLabel, QWidget *parent = nullptr);

    ReportCriteria Criteria() const override;
    void ApplyCriteria(const ReportCriteria &c) override;

    QComboBox *cbbType;
    QCheckBox *chkUnit, *chkMan, *chkSh, *chkSpName, *chkSpKg;
    TButtonEdit *cbbUnit, *cbbMan, *cbbSpName, *cbbSpKg;
    QComboBox *cbbSh;

protected:
    QString printInOutType() const override;
    void FillChart() override;
};
