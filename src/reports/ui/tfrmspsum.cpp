/*
 * Builds the per-product statistic screen, filtered by product code, name and specification, an
 * issue/receipt choice and the bill state (initially Approved). The choice becomes billType on top
 * of the statistic base's criteria and is printed as the in/out type; the chart ranks rows by
 * SpMoney.
 */
#include "tfrmspsum.h"

#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>
#include <QComboBox>

TfrmSpSum::TfrmSpSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmStatisticBase(dm, host, ReportId::ByProduct, parent)
{
    setModuleName(QStringLiteral("mmspsum"));
    cbbSpCode =
        addProductFilter(FilterRole::ProductCode, "chkSpCode", QStringLiteral("货品编码"), "cbbSpCode", &chkSpCode);
    cbbSpName =
        addProductFilter(FilterRole::ProductName, "chkSpName", QStringLiteral("货品名称"), "cbbSpName", &chkSpName);
    cbbkg = addProductFilter(FilterRole::ProductSpec, "chkKg", QStringLiteral("货品规格"), "cbbkg", &chkKg);
    cbbType = addChoice(QStringLiteral("出入库报表"), "cbbType",
                        {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    addStateChoice(BillStateFilter::Approved);
}

ReportCriteria TfrmSpSum::Criteria() const
{
    ReportCriteria c = TfrmStatisticBase::Criteria();
    // Index 1 ("统计入库报表") gives 2 and anything else gives 1; ApplyCriteria maps 2 back to index 1
    // and every other value to 0.
    c.billType = cbbType->currentIndex() == 1 ? 2 : 1;
    return c;
}

void TfrmSpSum::ApplyCriteria(const ReportCriteria &c)
{
    TfrmStatisticBase::ApplyCriteria(c);
    cbbType->setCurrentIndex(c.billType == 2 ? 1 : 0);
}

QString TfrmSpSum::printInOutType() const
{
    return cbbType->currentText();
}

void TfrmSpSum::FillChart()
{
    // Each row gives one bar, labelled by its name and specification joined with a space.
    FillBars({QStringLiteral("SpName"), QStringLiteral("SpKg")}, QStringLiteral("SpMoney"));
}
