#include "tfrmstockbilllist.h"
#include "tfrmstockbillinput.h"

#include "documents/posting.h"
#include "foundation/ui/showoutcome.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/ui/tfrmprocess.h"
#include "documents/ui/billprinting.h"
#include "stock/stockbills.h"

#include <memory>

TfrmStockBillList::TfrmStockBillList(Tdm &dm, ScreenHost *host, BillKind kind, QWidget *parent)
    : TfrmBaseDataLeftManager(dm, host, parent), m_kind(kind == BillTransfer ? BillTransfer : BillStocktake)
{
    const RuntimeVars &v = dm.vars();
    if (m_kind == BillStocktake) {
        dataSet()->setColumns({
            {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
            {QStringLiteral("dDate"), QStringLiteral("业务日期")},
            {QStringLiteral("PDMan"), QStringLiteral("经手人")},
            {QStringLiteral("PDNote"), QStringLiteral("盘点说明")},
            {QStringLiteral("PDRemark"), QStringLiteral("备注")},
            {QStringLiteral("IsSH"), QStringLiteral("审核状态"), true, QString(), true},
            {QStringLiteral("OperMan"), QStringLiteral("操作员")},
            {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
            {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
            {QStringLiteral("SHMan"), QStringLiteral("审核人")},
            {QStringLiteral("IsPrint"), QStringLiteral("IsPrint"), false},
        });
        setObjectName(QStringLiteral("frmKCPD"));
        setWindowTitle(QStringLiteral("商品库存盘点单管理"));
    } else {
        dataSet()->setColumns({
            {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
            {QStringLiteral("dDate"), QStringLiteral("业务日期")},
            {QStringLiteral("DBMan"), QStringLiteral("经手人")},
            {QStringLiteral("DBNote"), QStringLiteral("调拨说明")},
            {QStringLiteral("IsSH"), QStringLiteral("审核状态"), true, QString(), true},
            {QStringLiteral("OperMan"), QStringLiteral("操作员")},
            {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
            {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
            {QStringLiteral("SHMan"), QStringLiteral("审核人")},
            {QStringLiteral("InCKName"), QStringLiteral("调入仓库")},
            {QStringLiteral("OutCKName"), QStringLiteral("调出仓库")},
            {QStringLiteral("BillMoney"), QStringLiteral("单据金额"), true, v.MoneySet},
            {QStringLiteral("BillQty"), QStringLiteral("单据数量"), true, v.CountSet},
            {QStringLiteral("IsPrint"), QStringLiteral("IsPrint"), false},
            {QStringLiteral("OutCK"), QStringLiteral("OutCK"), false},
            {QStringLiteral("InCK"), QStringLiteral("InCK"), false},
        });
        setObjectName(QStringLiteral("frmCKDB"));
        setWindowTitle(QStringLiteral("仓库调拨单据管理"));
    }
    // These lists show the bill headers only.
    DBGridEh1->hide();

    RunSearch();
}

TfrmStockBillList::~TfrmStockBillList() = default;

QString TfrmStockBillList::moduleName() const
{
    return m_kind == BillTransfer ? QStringLiteral("mmCKDB") : QStringLiteral("mmKCPD");
}

// --- loading ---------------------------------------------------------------------------------

void TfrmStockBillList::FillComboBoxField()
{
    for (const SearchField &f : StockBillSearchFields(m_kind))
        AddFieldChoice(f.column, f.title);
}

void TfrmStockBillList::SearchRecord(const QString &ABeginDate, const QString &AEndDate, const QString &AFieldName,
                                     const QString &AFieldValue, bool ALike, TBillState ABs)
{
    FSearch.FBeginDate = ABeginDate;
    FSearch.FEndDate = AEndDate;
    FSearch.FFieldName = AFieldName;
    FSearch.FFieldValue = AFieldValue;
    FSearch.FLike = ALike;
    FSearch.FBs = ABs;
    const QString keep = currentBillCode();
    dataSet()->open(dm(), StockBillListSql(dm().dialect(), m_kind, FSearch));
    if (m_kind == BillTransfer) {
        dataSet()->setFieldMask(QStringLiteral("BillMoney"), dm().vars().MoneySet);
        dataSet()->setFieldMask(QStringLiteral("BillQty"), dm().vars().CountSet);
    }
    const int row = rowOfBill(keep);
    DBGridMain->setCurrentRow(row >= 0 ? row : (dataSet()->isEmpty() ? -1 : 0));
}

QString TfrmStockBillList::currentBillCode() const
{
    const int row = currentRow();
    return row < 0 ? QString() : dataSet()->text(row, QStringLiteral("BillCode")).trimmed();
}

int TfrmStockBillList::rowOfBill(const QString &billCode) const
{
    const QString code = billCode.trimmed();
    if (code.isEmpty() || !dataSet()->isOpen())
        return -1;
    for (int r = 0; r < dataSet()->recordCount(); ++r)
        if (dataSet()->text(r, QStringLiteral("BillCode")).trimmed() == code)
            return r;
    return -1;
}

void TfrmStockBillList::ShowBill(const QString &billCode)
{
    const QString code = billCode.trimmed();
    if (code.isEmpty())
        return;
    try {
        const std::optional<QVariantMap> stored = StockBillStore(dm(), m_kind).listRow(code);
        int row = rowOfBill(code);
        if (!stored) {
            if (row >= 0) {
                dataSet()->removeRecord(row);
                DBGridMain->setCurrentRow(dataSet()->isEmpty() ? -1 : qMin(row, dataSet()->recordCount() - 1));
            }
        } else if (row >= 0) {
            dataSet()->setRecord(row, *stored);
            DBGridMain->setCurrentRow(row);
        } else {
            row = dataSet()->appendRecord(*stored);
            DBGridMain->setCurrentRow(row);
        }
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

// --- operations ----------------------------------------------------------------------------------

bool TfrmStockBillList::currentApproved() const
{
    const int row = currentRow();
    return row >= 0 && dataSet()->value(row, QStringLiteral("IsSH")).toBool();
}

template <class F>
void TfrmStockBillList::runEditor(F &&call)
{
    try {
        std::unique_ptr<TfrmStockBillInput> editor(createEditor());
        if (!editor)
            return;
        connect(editor.get(), &TfrmBaseBillInput::billChanged, this, &TfrmStockBillList::ShowBill);
        call(*editor);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmStockBillList::AddRecord()
{
    runEditor([](TfrmStockBillInput &ed) { ed.AddRecord(); });
}

void TfrmStockBillList::EditRecord()
{
    const bool transfer = m_kind == BillTransfer;
    if (currentRow() < 0) {
        ShowWarning(transfer ? QStringLiteral("当前没有仓库调拨单记录。") : QStringLiteral("当前没有库存盘点单记录。"),
                    CaptionWarning);
        return;
    }
    if (currentApproved()) {
        ShowWarning(transfer ? QStringLiteral("已审核单据不能修改，请去审后再修改。")
                             : QStringLiteral("已审核的单据不能修改，请去审后再修改。"),
                    CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"), CaptionWarning);
        return;
    }
    runEditor([&code](TfrmStockBillInput &ed) { ed.EditRecord(code); });
}

void TfrmStockBillList::ViewRecord()
{
    if (currentRow() < 0) {
        ShowWarning(m_kind == BillTransfer ? QStringLiteral("当前没有仓库调拨单记录。")
                                           : QStringLiteral("当前没有商品库存盘点单记录。"),
                    CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"), CaptionWarning);
        return;
    }
    runEditor([&code](TfrmStockBillInput &ed) { ed.ViewRecord(code); });
}

void TfrmStockBillList::DelRecord()
{
    const bool transfer = m_kind == BillTransfer;
    if (currentRow() < 0) {
        ShowWarning(transfer ? QStringLiteral("当前没有仓库调拨记录。")
                             : QStringLiteral("当前没有商品库存盘点单记录。"),
                    CaptionWarning);
        return;
    }
    if (currentApproved()) {
        ShowWarning(QStringLiteral("已审核的单据不能删除，请去审后再删除。"), CaptionWarning);
        return;
    }
    if (!AskYesNo(transfer ? QStringLiteral("是否真的要删除当前选中的仓库调拨？")
                           : QStringLiteral("是否真的要删除当前选中的商品库存盘点单？"),
                  CaptionQuestion))
        return;
    const QString code = currentBillCode();
    try {
        StockBillStore(dm(), m_kind).deleteBill(code);
    } catch (const DbError &e) {
        ShowError((transfer ? QStringLiteral("删除失败。错误信息：") : QStringLiteral("单据删除失败。错误信息："))
                      + e.message(),
                  CaptionError);
        ShowBill(code);
        return;
    }
    const int row = rowOfBill(code);
    if (row >= 0) {
        dataSet()->removeRecord(row);
        DBGridMain->setCurrentRow(dataSet()->isEmpty() ? -1 : qMin(row, dataSet()->recordCount() - 1));
    }
    ShowTip(QStringLiteral("已成功删除本张单据信息。"), CaptionTip);
}

void TfrmStockBillList::RefreshRecord()
{
    BusyScope busy(window());
    resetCriteria(false);
    SearchRecord(FSearch.FBeginDate, FSearch.FEndDate, FSearch.FFieldName, FSearch.FFieldValue, FSearch.FLike,
                 FSearch.FBs);
}

void TfrmStockBillList::PrintRecord()
{
    if (currentRow() < 0) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty())
        return;
    ::PrintBill(dm(), this, m_kind == BillTransfer ? btCKDB : btKCPD, code);
}

void TfrmStockBillList::ConfirRecord()
{
    const QString code = currentBillCode();
    Posting posting(dm());
    ShowOutcome(posting.ConfirStockBill(m_kind, code));
    ShowBill(code);
}

void TfrmStockBillList::CancelRecord()
{
    const QString code = currentBillCode();
    Posting posting(dm());
    ShowOutcome(posting.CancelStockBill(m_kind, code));
    ShowBill(code);
}
