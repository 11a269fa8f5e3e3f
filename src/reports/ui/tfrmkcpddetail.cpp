#include "tfrmkcpddetail.h"
#include "billviewers.h"

#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/productclasses.h"
#include "masterdata/ui/pickers.h"
#include "masterdata/ui/tfrmeditspclass.h"

#include <QCheckBox>
#include <QComboBox>

TfrmKCPDDetail::TfrmKCPDDetail(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmReportBase(dm, host, ReportId::StocktakeDetail, parent)
{
    setModuleName(QStringLiteral("mmKCPDDetail"));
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
    cbbClass = addPickFilter(
        "chkClass", QStringLiteral("商品类别"), "cbbClass",
        [this] {
            TfrmEditSpClass dlg(this->dm(), this);
            return dlg.Execute();
        },
        &chkClass);
    cbbCK = addComboFilter("chkCK", QStringLiteral("仓库"), "cbbCK", {}, &chkCK);
    addStateChoice(BillStateFilter::Approved);
    fillWarehouses();
}

void TfrmKCPDDetail::fillWarehouses()
{
    const QString current = cbbCK->currentText();
    cbbCK->clear();
    try {
        cbbCK->addItems(WarehouseChoices(dm()));
    } catch (const DbError &) {
    }
    const int i = cbbCK->findText(current);
    if (i >= 0)
        cbbCK->setCurrentIndex(i);
}

void TfrmKCPDDetail::FormShow()
{
    fillWarehouses();
    TfrmReportBase::FormShow();
}

ReportCriteria TfrmKCPDDetail::Criteria() const
{
    ReportCriteria c = TfrmReportBase::Criteria();
    c.man = CheckedText(chkMan, cbbMan);
    c.spCode = CheckedText(chkSpCode, cbbSpCode);
    c.spName = CheckedText(chkSpName, cbbSpName);
    c.spKg = CheckedText(chkKg, cbbkg);
    const QString cls = CheckedText(chkClass, cbbClass);
    if (!cls.isEmpty())
        c.classId = TextBefore(cls, QStringLiteral(")")).toInt();
    const QString ck = CheckedText(chkCK, cbbCK);
    if (!ck.isEmpty())
        c.warehouseId = TextBefore(ck, QStringLiteral(")")).toInt();
    return c;
}

void TfrmKCPDDetail::ApplyCriteria(const ReportCriteria &c)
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
    QString cls;
    if (c.classId >= 0) {
        try {
            cls = ProductClassText(dm(), c.classId);
        } catch (const DbError &) {
        }
        if (cls.isEmpty())
            cls = QString::number(c.classId) + QStringLiteral(")");
    }
    put(chkClass, cbbClass, cls);
    chkCK->setChecked(c.warehouseId >= 0);
    for (int i = 0; c.warehouseId >= 0 && i < cbbCK->count(); ++i) {
        if (TextBefore(cbbCK->itemText(i), QStringLiteral(")")).toInt() == c.warehouseId)
            cbbCK->setCurrentIndex(i);
    }
}

void TfrmKCPDDetail::ViewRecord()
{
    const int row = currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("当前没有库存盘点单据。"), CaptionWarning);
        return;
    }
    OpenBillReadOnly(BillStocktake, dm(), this, dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}
