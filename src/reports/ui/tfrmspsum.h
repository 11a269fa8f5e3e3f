#pragma once
// "按货品统计报表": issue or receipt lines summed per product as stored on
// the lines (code, name, specification, unit).
#include "tfrmstatisticbase.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmSpSum : public TfrmStatisticBase {
    Q_OBJECT
public:
    explicit TfrmSpSum(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    ReportCriteria Criteria() const override;
    void ApplyCriteria(const ReportCriteria &c) override;

    QCheckBox *chkSpCode, *chkSpName, *chkKg;
    TButtonEdit *cbbSpCode, *cbbSpName, *cbbkg;
    QComboBox *cbbType;

protected:
    TBillType printKind() const override { return btSpSum; }
    QString printInOutType() const override;
    void FillChart() override;
};
