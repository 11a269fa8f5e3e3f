#include "tfrmsxchdetailbase.h"
#include "billviewers.h"

#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/lookuplists.h"
#include "masterdata/productclasses.h"
#include "masterdata/ui/pickers.h"
#include "masterdata/ui/tfrmeditspclass.h"

#include <QCheckBox>
#include <QComboBox>

TfrmSxchDetailBase::TfrmSxchDetailBase(Tdm &dm, ScreenHost *host, ReportId id, QWidget *parent)
    : TfrmReportBase(dm, host, id, parent)
{
    setModuleName(id == ReportId::ReceiptDetail ? QStringLiteral("mmSXTHDetail") : QStringLiteral("mmSXCHDetail"));
    cbbUnit = addPickFilter(
        "chkUnit", isReceipt() ? QStringLiteral("供  货 方") : QStringLiteral("提  货 方"), "cbbUnit",
        [this] { return PickPartner(this->dm(), this); }, &chkUnit);
    cbbMan = addPickFilter(
        "chkMan", QStringLiteral("经  手 人"), "cbbMan", [this] { return PickEmployee(this->dm(), this); }, &chkMan);
    cbbSpCode = addPickFilter(
        "chkSpCode", QStringLiteral("货品编码"), "cbbSpCode",
        [this] {
            const QStringList codes = PickProducts(this->dm(), this);
            return codes.isEmpty() ? QString() : codes.first();
        },
        &chkSpCode);
    cbbSpName = addPickFilter(
        "chkSpName", QStringLiteral("货品名称"), "cbbSpName",
        [this] {
            const QStringList codes = PickProducts(this->dm(), this);
            return codes.isEmpty() ? QString() : this->dm().GetSpField(codes.first(), QStringLiteral("SpName"));
        },
        &chkSpName);
    cbbkg = addPickFilter(
        "chkKg", QStringLiteral("货品规格"), "cbbkg",
        [this] {
            const QStringList codes = PickProducts(this->dm(), this);
            return codes.isEmpty() ? QString() : this->dm().GetSpField(codes.first(), QStringLiteral("SpKg"));
        },
        &chkKg);
    cbbClass = addPickFilter(
        "chkClass", QStringLiteral("商品类别"), "cbbClass",
        [this] {
            TfrmEditSpClass dlg(this->dm(), this);
            return dlg.Execute();
        },
        &chkClass);
    cbbCK = addComboFilter("chkCK", QStringLiteral("仓库"), "cbbCK", {}, &chkCK);
    cbbInOutType = addPickFilter(
        "chkType", isReceipt() ? QStringLiteral("入库类型") : QStringLiteral("出库类型"), "cbbInOutType",
        [this] { return PickLookupName(this->dm(), this, LookupInOutTypes); }, &chkType);
    addStateChoice(BillStateFilter::Approved);
    fillWarehouses();
}

void TfrmSxchDetailBase::fillWarehouses()
{
    const QString current = cbbCK->currentText();
    cbbCK->clear();
    try {
        cbbCK->addItems(WarehouseChoices(dm()));
    } catch (const DbError &) {
        // The list stays empty; the build reports the database's trouble.
    }
    const int i = cbbCK->findText(current);
    if (i >= 0)
        cbbCK->setCurrentIndex(i);
}

void TfrmSxchDetailBase::FormShow()
{
    fillWarehouses();
    TfrmReportBase::FormShow();
}

ReportCriteria TfrmSxchDetailBase::Criteria() const
{
    ReportCriteria c = TfrmReportBase::Criteria();
    if (!CheckedText(chkUnit, cbbUnit).isEmpty()) {
        c.unitCode = TextBefore(cbbUnit->text().trimmed(), QStringLiteral(")"));
        c.unitGiven = true;
    }
    c.man = CheckedText(chkMan, cbbMan);
    c.spCode = CheckedText(chkSpCode, cbbSpCode);
    c.spName = CheckedText(chkSpName, cbbSpName);
    c.spKg = CheckedText(chkKg, cbbkg);
    const QString cls = CheckedText(chkClass, cbbClass);
    if (!cls.isEmpty()) {
        bool ok = false;
        const int id = TextBefore(cls, QStringLiteral(")")).toInt(&ok);
        c.classId = ok ? id : -2;
    }
    const QString ck = CheckedText(chkCK, cbbCK);
    if (!ck.isEmpty()) {
        bool ok = false;
        const int id = TextBefore(ck, QStringLiteral(")")).toInt(&ok);
        c.warehouseId = ok ? id : -2;
    }
    c.inOutType = CheckedText(chkType, cbbInOutType);
    return c;
}

void TfrmSxchDetailBase::ApplyCriteria(const ReportCriteria &c)
{
    TfrmReportBase::ApplyCriteria(c);
    const auto put = [](QCheckBox *chk, TButtonEdit *box, const QString &text) {
        chk->setChecked(!text.isEmpty());
        box->setText(text);
    };
    put(chkUnit, cbbUnit, c.unitCode.isEmpty() ? QString() : c.unitCode + QStringLiteral(")"));
    put(chkMan, cbbMan, c.man);
    put(chkSpCode, cbbSpCode, c.spCode);
    put(chkSpName, cbbSpName, c.spName);
    put(chkKg, cbbkg, c.spKg);
    put(chkType, cbbInOutType, c.inOutType);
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
    if (c.warehouseId >= 0) {
        for (int i = 0; i < cbbCK->count(); ++i) {
            if (TextBefore(cbbCK->itemText(i), QStringLiteral(")")).toInt() == c.warehouseId)
                cbbCK->setCurrentIndex(i);
        }
    }
}

void TfrmSxchDetailBase::ViewRecord()
{
    const int row = currentRow();
    if (row < 0) {
        ShowWarning(isReceipt() ? QStringLiteral("当前没有入库单明细报表。") : QStringLiteral("当前没有出库明细报表。"),
                    CaptionWarning);
        return;
    }
    OpenBillReadOnly(isReceipt() ? BillReceipt : BillIssue, dm(), this,
                     dataSet()->text(row, QStringLiteral("BillCode")).trimmed());
}

void TfrmSxchDetailBase::PrintRecord()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    const int row = currentRow();
    if (row >= 0 && dataSet()->text(row, QStringLiteral("BillCode")).trimmed().isEmpty())
        return;
    PrintGrid(printKind(), beginDate(), endDate());
}
