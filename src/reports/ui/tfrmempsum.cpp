/*
 * Sets up the per-handler summary with handler and in/out type filters, the issue/receipt choice
 * and a state choice that starts with nothing picked. Criteria and ApplyCriteria add the choice to
 * the base criteria as billType, and the chosen text is what the printout names as in/out type.
 */
#include "tfrmempsum.h"

#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>
#include <QComboBox>

TfrmEmpSum::TfrmEmpSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmStatisticBase(dm, host, ReportId::ByHandler, parent)
{
    setModuleName(QStringLiteral("mmempsum"));
    cbbMan = addHandlerFilter(QStringLiteral("经手人"), &chkMan);
    cbbType = addInOutTypeFilter(QStringLiteral("出入类型"), "cbbType", &chkType);
    ComboBox1 = addChoice(QStringLiteral("出入库报表"), "ComboBox1",
                          {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    // Passing All with noneChosen leaves every state button unchecked, so bills of every state
    // count until the user picks one.
    addStateChoice(BillStateFilter::All, true);
}

ReportCriteria TfrmEmpSum::Criteria() const
{
    ReportCriteria c = TfrmStatisticBase::Criteria();
    // Index 1 ("统计入库报表") gives billType 2; index 0, or -1 when nothing is selected, gives 1.
    c.billType = ComboBox1->currentIndex() == 1 ? 2 : 1;
    return c;
}

void TfrmEmpSum::ApplyCriteria(const ReportCriteria &c)
{
    TfrmStatisticBase::ApplyCriteria(c);
    // The inverse of Criteria: only billType 2 selects receipts, and any other value selects
    // issues.
    ComboBox1->setCurrentIndex(c.billType == 2 ? 1 : 0);
}

QString TfrmEmpSum::printInOutType() const
{
    return ComboBox1->currentText();
}

void TfrmEmpSum::FillChart()
{
    // Bars are built from the SXMan and InoutType fields, with SpMoney as the value.
    FillBars({QStringLiteral("SXMan"), QStringLiteral("InoutType")}, QStringLiteral("SpMoney"));
}
