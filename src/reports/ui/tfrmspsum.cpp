#include "tfrmspsum.h"

#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/ui/pickers.h"

#include <QCheckBox>
#include <QComboBox>

TfrmSpSum::TfrmSpSum(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmStatisticBase(dm, host, ReportId::ByProduct, parent)
{
    setModuleName(QStringLiteral("mmspsum"));
    const auto product = [this](const char *field) {
        return [this, field] {
            const QStringList codes = PickProducts(this->dm(), this);
            if (codes.isEmpty())
                return QString();
            return field ? this->dm().GetSpField(codes.first(), QString::fromLatin1(field)) : codes.first();
        };
    };
    cbbSpCode = addPickFilter("chkSpCode", QStringLiteral("货品编码"), "cbbSpCode", product(nullptr), &chkSpCode);
    cbbSpName = addPickFilter("chkSpName", QStringLiteral("货品名称"), "cbbSpName", product("SpName"), &chkSpName);
    cbbkg = addPickFilter("chkKg", QStringLiteral("货品规格"), "cbbkg", product("SpKg"), &chkKg);
    cbbType = addChoice(QStringLiteral("出入库报表"), "cbbType",
                        {QStringLiteral("统计出库报表"), QStringLiteral("统计入库报表")});
    addStateChoice(BillStateFilter::Approved);
}

ReportCriteria TfrmSpSum::Criteria() const
{
    ReportCriteria c = TfrmStatisticBase::Criteria();
    c.spCode = CheckedText(chkSpCode, cbbSpCode);
    c.spName = CheckedText(chkSpName, cbbSpName);
    c.spKg = CheckedText(chkKg, cbbkg);
    c.billType = cbbType->currentIndex() == 1 ? 2 : 1;
    return c;
}

void TfrmSpSum::ApplyCriteria(const ReportCriteria &c)
{
    TfrmStatisticBase::ApplyCriteria(c);
    const auto put = [](QCheckBox *chk, TButtonEdit *box, const QString &text) {
        chk->setChecked(!text.isEmpty());
        box->setText(text);
    };
    put(chkSpCode, cbbSpCode, c.spCode);
    put(chkSpName, cbbSpName, c.spName);
    put(chkKg, cbbkg, c.spKg);
    cbbType->setCurrentIndex(c.billType == 2 ? 1 : 0);
}

QString TfrmSpSum::printInOutType() const
{
    return cbbType->currentText();
}

void TfrmSpSum::FillChart()
{
    FillBars({QStringLiteral("SpName"), QStringLiteral("SpKg")}, QStringLiteral("SpMoney"));
}
