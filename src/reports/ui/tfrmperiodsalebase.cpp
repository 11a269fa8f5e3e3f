#include "tfrmperiodsalebase.h"

#include "foundation/helpers.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/ui/pickers.h"

#include <QCheckBox>
#include <QComboBox>

TfrmPeriodSaleBase::TfrmPeriodSaleBase(Tdm &dm, ScreenHost *host, ReportId id, const QString &manLabel, QWidget *parent)
    : TfrmStatisticBase(dm, host, id, parent)
{
    cbbType = addChoice(QStringLiteral("出入库报表"), "cbbType",
                        {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    cbbUnit = addPickFilter(
        "chkUnit", QStringLiteral("往来单位"), "cbbUnit", [this] { return PickPartner(this->dm(), this); }, &chkUnit);
    cbbMan = addPickFilter(
        "chkMan", manLabel, "cbbMan", [this] { return PickEmployee(this->dm(), this); }, &chkMan);
    cbbSh = addComboFilter("chkSh", QStringLiteral("审核状态"), "cbbSh",
                           {QStringLiteral("未审核"), QStringLiteral("已审核")}, &chkSh);
    cbbSpName = addPickFilter(
        "chkSpName", QStringLiteral("货品名称"), "cbbSpName",
        [this] {
            const QStringList codes = PickProducts(this->dm(), this);
            return codes.isEmpty() ? QString() : this->dm().GetSpField(codes.first(), QStringLiteral("SpName"));
        },
        &chkSpName);
    cbbSpKg = addPickFilter(
        "chkSpKg", QStringLiteral("规格型号"), "cbbSpKg",
        [this] {
            const QStringList codes = PickProducts(this->dm(), this);
            return codes.isEmpty() ? QString() : this->dm().GetSpField(codes.first(), QStringLiteral("SpKg"));
        },
        &chkSpKg);
}

ReportCriteria TfrmPeriodSaleBase::Criteria() const
{
    ReportCriteria c;
    c.from = beginDate();
    c.to = endDate();
    c.billType = cbbType->currentIndex() == 1 ? 2 : 1;
    // The code part of "K00001)名称"; a text without ")" gives an empty code,
    // which matches no partner.
    if (!CheckedText(chkUnit, cbbUnit).isEmpty()) {
        c.unitCode = TextBefore(cbbUnit->text().trimmed(), QStringLiteral(")"));
        c.unitGiven = true;
    }
    c.man = CheckedText(chkMan, cbbMan);
    c.spName = CheckedText(chkSpName, cbbSpName);
    c.spKg = CheckedText(chkSpKg, cbbSpKg);
    const QString sh = CheckedText(chkSh, cbbSh);
    c.state = sh == QStringLiteral("已审核")   ? BillStateFilter::Approved
              : sh == QStringLiteral("未审核") ? BillStateFilter::Draft
                                               : BillStateFilter::All;
    return c;
}

void TfrmPeriodSaleBase::ApplyCriteria(const ReportCriteria &c)
{
    setPeriod(c.from, c.to);
    cbbType->setCurrentIndex(c.billType == 2 ? 1 : 0);
    chkUnit->setChecked(!c.unitCode.isEmpty());
    cbbUnit->setText(c.unitCode.isEmpty() ? QString() : c.unitCode + QStringLiteral(")"));
    chkMan->setChecked(!c.man.isEmpty());
    cbbMan->setText(c.man);
    chkSpName->setChecked(!c.spName.isEmpty());
    cbbSpName->setText(c.spName);
    chkSpKg->setChecked(!c.spKg.isEmpty());
    cbbSpKg->setText(c.spKg);
    chkSh->setChecked(c.state != BillStateFilter::All);
    cbbSh->setCurrentIndex(c.state == BillStateFilter::Approved ? 1 : 0);
}

QString TfrmPeriodSaleBase::printInOutType() const
{
    return cbbType->currentText();
}

void TfrmPeriodSaleBase::FillChart()
{
    FillTimeSeries(QStringLiteral("总金额"), reportId() == ReportId::Daily);
}
