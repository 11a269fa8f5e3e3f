#include "tfrmckdbdetail.h"
#include "billviewers.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/ui/pickers.h"

#include <QCheckBox>

TfrmCKDBDetail::TfrmCKDBDetail(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmReportBase(dm, host, ReportId::TransferDetail, parent)
{
    setModuleName(QStringLiteral("mmCKDBDetail"));
    m_warnOnError = true;
    const auto product = [this](const char *field) {
        return [this, field] {
            const QStringList codes = PickProducts(this->dm(), this);
            if (codes.isEmpty())
                return QString();
            return field ? this->dm().GetSpField(codes.first(), QString::fromLatin1(field)) : codes.first();
        };
    };
    cbbMan = addPickFilter(
        "chkMan", QStringLiteral("经手人"), "cbbMan", [this] { return PickEmployee(this->dm(), this); }, &chkMan);
    cbbSpCode = addPickFilter("chkSpCode", QStringLiteral("商品编码"), "cbbSpCode", product(nullptr), &chkSpCode);
    cbbSpName = addPickFilter("chkSpName", QStringLiteral("商品名称"), "cbbSpName", product("SpName"), &chkSpName);
    cbbkg = addPickFilter("chkKg", QStringLiteral("商品规格"), "cbbkg", product("SpKg"), &chkKg);
    addStateChoice(BillStateFilter::Approved);
}

ReportCriteria TfrmCKDBDetail::Criteria() const
{
    ReportCriteria c = TfrmReportBase::Criteria();
    c.man = CheckedText(chkMan, cbbMan);
    c.spCode = CheckedText(chkSpCode, cbbSpCode);
    c.spName = CheckedText(chkSpName, cbbSpName);
    c.spKg = CheckedText(chkKg, cbbkg);
    return c;
}

void TfrmCKDBDetail::ApplyCriteria(const ReportCriteria &c)
{
    TfrmReportBase::ApplyCriteria(c);
    const auto put = [](QCheckBox *chk, TButtonEdit *box, const QString &text) {
        chk->setChecked(!text.isEmpty());
        box->setText(text);
    };
    put(chkMan, cbbMan, c.man);
    put(chkSpCode, cbbSpCode, c.spCode);
    put(chkSpName, cbbSpName, c.spName);
    put(chkKg, cbbkg, c.spKg);
}

void TfrmCKDBDetail::ViewRecord()
{
    const int row = currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("当前没有调拨单据明细报表。"), CaptionWarning);
        return;
    }
    OpenBillReadOnly(BillTransfer, dm(), this, dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}
