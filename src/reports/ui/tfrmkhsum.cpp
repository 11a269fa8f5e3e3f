#include "tfrmkhsum.h"

#include "foundation/helpers.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/lookuplists.h"
#include "masterdata/ui/pickers.h"

#include <QCheckBox>
#include <QComboBox>

TfrmKhSum::TfrmKhSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmStatisticBase(dm, host, ReportId::ByPartner, parent)
{
    setModuleName(QStringLiteral("mmkhsum"));
    cbbUnit = addPickFilter(
        "chkUnit", QStringLiteral("提/供货方"), "cbbUnit", [this] { return PickPartner(this->dm(), this); }, &chkUnit);
    cbbType = addPickFilter(
        "chkType", QStringLiteral("出入类型"), "cbbType",
        [this] { return PickLookupName(this->dm(), this, LookupInOutTypes); }, &chkType);
    ComboBox2 = addChoice(QStringLiteral("出入库报表"), "ComboBox2",
                          {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    addStateChoice(BillStateFilter::Approved);
}

ReportCriteria TfrmKhSum::Criteria() const
{
    ReportCriteria c = TfrmStatisticBase::Criteria();
    if (!CheckedText(chkUnit, cbbUnit).isEmpty()) {
        c.unitCode = TextBefore(cbbUnit->text().trimmed(), QStringLiteral(")"));
        c.unitGiven = true;
    }
    c.inOutType = CheckedText(chkType, cbbType);
    c.billType = ComboBox2->currentIndex() == 1 ? 2 : 1;
    return c;
}

void TfrmKhSum::ApplyCriteria(const ReportCriteria &c)
{
    TfrmStatisticBase::ApplyCriteria(c);
    chkUnit->setChecked(!c.unitCode.isEmpty());
    cbbUnit->setText(c.unitCode.isEmpty() ? QString() : c.unitCode + QStringLiteral(")"));
    chkType->setChecked(!c.inOutType.isEmpty());
    cbbType->setText(c.inOutType);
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
