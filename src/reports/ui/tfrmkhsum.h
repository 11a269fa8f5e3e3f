/*
 * Declares the per-partner statistic screen. It extends the statistic base's criteria with the
 * issue/receipt choice ComboBox2, prints that choice's text with the period, and charts by partner
 * and in/out type.
 */
#pragma once
// "按提/供货方统计出入报表": issue or receipt lines summed per partner and
// in/out type.
#include "tfrmstatisticbase.h"

class QCheckBox;
class QComboBox;
class TButtonEdit;

class TfrmKhSum : public TfrmStatisticBase {
    Q_OBJECT
public:
    explicit TfrmKhSum(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    ReportCriteria Criteria() const override;
    void ApplyCriteria(const ReportCriteria &c) override;

    QCheckBox *chkUnit, *chkType;
    TButtonEdit *cbbUnit, *cbbType;
    QComboBox *ComboBox2;

protected:
    TBillType printKind() const override { return btKhSum; }
    QString printInOutType() const override;
    void FillChart() override;
};
