/*
 * Builds the per-partner statistic screen. The constructor adds the partner, in/out type and
 * issue/receipt choice filters on top of the statistic base. Criteria and ApplyCriteria turn that
 * choice into billType and back, and FillChart draws the largest partner groups by SpMoney.
 */
#include "tfrmkhsum.h"

#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>
#include <QComboBox>

TfrmKhSum::TfrmKhSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmStatisticBase(dm, host, ReportId::ByPartner, parent)
{
    setModuleName(QStringLiteral("mmkhsum"));
    cbbUnit = addPartnerFilter(QStringLiteral("提/供货方"), &chkUnit);
    cbbType = addInOutTypeFilter(QStringLiteral("出入类型"), "cbbType", &chkType);
    ComboBox2 = addChoice(QStringLiteral("出入库报表"), "ComboBox2",
                          {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    // The bill-state choice starts at Approved.
    addStateChoice(BillStateFilter::Approved);
}

ReportCriteria TfrmKhSum::Criteria() const
{
    ReportCriteria c = TfrmStatisticBase::Criteria();
    // Index 1 ("统计入库报表") gives billType 2 and any other index gives 1; ApplyCriteria maps 2 back
    // to index 1 and everything else to 0.
    c.billType = ComboBox2->currentIndex() == 1 ? 2 : 1;
    return c;
}

void TfrmKhSum::ApplyCriteria(const ReportCriteria &c)
{
    TfrmStatisticBase::ApplyCriteria(c);
    ComboBox2->setCurrentIndex(c.billType == 2 ? 1 : 0);
}

QString TfrmKhSum::printInOutType() const
{
    return ComboBox2->currentText();
}

void TfrmKhSum::FillChart()
{
    FillBars({QStringLiteral("TheUnit"), QStringLiteral("InOutType")}, QStringLiteral("SpMoney"));
}
