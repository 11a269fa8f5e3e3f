#pragma once
// "按经手人统计报表": issue or receipt lines summed per handler and in/out
// type. No state is chosen at the start: bills of every state count.
#include "tfrmstatisticbase.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmEmpSum : public TfrmStatisticBase {
    Q_OBJECT
public:
    explicit TfrmEmpSum(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    ReportCriteria Criteria() const override;
    void ApplyCriteria(const ReportCriteria &c) override;

    QCheckBox *chkMan, *chkType;
    TButtonEdit *cbbMan, *cbbType;
    QComboBox *ComboBox1;

protected:
    TBillType printKind() const override { return btEmpSum; }
    QString printInOutType() const override;
    void FillChart() override;
};
