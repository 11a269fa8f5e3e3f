#include "tfrmsxchlistbase.h"
#include "billprinting.h"
#include "tfrmsxchbillbase.h"

#include "documents/billstore.h"
#include "documents/posting.h"
#include "foundation/ui/showoutcome.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/ui/tfrmprocess.h"

#include <memory>

TfrmSxchListBase::TfrmSxchListBase(Tdm &dm, ScreenHost *host, int billType, QWidget *parent)
    : TfrmBaseDataLeftManager(dm, host, parent), m_billType(billType == 2 ? 2 : 1)
{
    const bool receipt = isReceipt();
    const RuntimeVars &v = dm.vars();
    dataSet()->setColumns({
        {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
        {QStringLiteral("dDate"), QStringLiteral("业务日期")},
        {QStringLiteral("SXMan"), QStringLiteral("经手人")},
        {QStringLiteral("UnitCode"), receipt ? QStringLiteral("供货方编码") : QStringLiteral("提货方编码")},
        {QStringLiteral("TheUnit"), receipt ? QStringLiteral("供货方名称") : QStringLiteral("提货方名称")},
        {QStringLiteral("BillMoney"), QStringLiteral("单据金额"), true, v.MoneySet},
        {QStringLiteral("SxNote"), QStringLiteral("摘要说明")},
        {QStringLiteral("IsSH"), QStringLiteral("审核状态"), true, QString(), true},
        {QStringLiteral("OperMan"), QStringLiteral("操作员")},
        {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
        {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
        {QStringLiteral("SHMan"), QStringLiteral("审核人")},
        {QStringLiteral("InOutType"), receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型")},
        {QStringLiteral("BillQty"), QStringLiteral("单据数量"), true, v.CountSet},
        {QStringLiteral("UnitAddr"), QStringLiteral("联系地址"), false},
        {QStringLiteral("UnitPhone"), QStringLiteral("联系电话"), false},
        {QStringLiteral("UnitMan"), QStringLiteral("联系人"), false},
        {QStringLiteral("DBillCode"), QStringLiteral("DBillCode"), false},
        {QStringLiteral("YhMoney"), QStringLiteral("YhMoney"), false},
        {QStringLiteral("YsMoney"), QStringLiteral("YsMoney"), false},
        {QStringLiteral("GetedMoney"), QStringLiteral("GetedMoney"), false},
        {QStringLiteral("IsOver"), QStringLiteral("IsOver"), false},
        {QStringLiteral("IsPrint"), QStringLiteral("IsPrint"), false},
        {QStringLiteral("IsFp"), QStringLiteral("IsFp"), false},
        {QStringLiteral("FpCode"), QStringLiteral("FpCode"), false},
        {QStringLiteral("WlUnit"), QStringLiteral("WlUnit"), false},
        {QStringLiteral("WLMan"), QStringLiteral("WLMan"), false},
        {QStringLiteral("WLPhone"), QStringLiteral("WLPhone"), false},
        {QStringLiteral("WLBillCode"), QStringLiteral("WLBillCode"), false},
        {QStringLiteral("WLMoney"), QStringLiteral("WLMoney"), false},
        {QStringLiteral("BillType"), QStringLiteral("单据类型"), false},
    });
    QList<TGridColumn> lines = {
        {QStringLiteral("SpCode"), QStringLiteral("货品编码")},
        {QStringLiteral("SpName"), QStringLiteral("货品名称")},
        {QStringLiteral("SpKg"), QStringLiteral("规格型号")},
        {QStringLiteral("SpDw"), QStringLiteral("单位")},
        {QStringLiteral("SpPrice"), QStringLiteral("单价"), true, v.PriceSet},
        {QStringLiteral("SpQty"), QStringLiteral("数量"), true, v.CountSet},
        {QStringLiteral("SpMoney"), QStringLiteral("金额"), true, v.MoneySet},
    };
    const TGridColumn note{QStringLiteral("SpNote"), QStringLiteral("备注")};
    const TGridColumn sh{QStringLiteral("SH"), QStringLiteral("序号")};
    if (receipt)
        lines << note << sh;
    else
        lines << sh << note;
    linesDataSet()->setColumns(lines);
    DBGridEh1->setFooterVisible(true);
    DBGridEhSum(DBGridEh1, QStringLiteral("数量,金额"));

    setObjectName(receipt ? QStringLiteral("frmSXTH") : QStringLiteral("frmSXCH"));
    setWindowTitle(receipt ? QStringLiteral("货品入库单据管理") : QStringLiteral("货品出库单据管理"));

    RunSearch();
}

TfrmSxchListBase::~TfrmSxchListBase() = default;

// --- loading ---------------------------------------------------------------------------------

void TfrmSxchListBase::FillComboBoxField()
{
    for (const SearchField &f : BillSearchFields(m_billType))
        AddFieldChoice(f.column, f.title);
}

void TfrmSxchListBase::SearchRecord(const QString &ABeginDate, const QString &AEndDate, const QString &AFieldName,
                                    const QString &AFieldValue, bool ALike, TBillState ABs)
{
    FSearch.FBeginDate = ABeginDate;
    FSearch.FEndDate = AEndDate;
    FSearch.FFieldName = AFieldName;
    FSearch.FFieldValue = AFieldValue;
    FSearch.FLike = ALike;
    FSearch.FBs = ABs;
    const QString keep = currentBillCode();
    dataSet()->open(dm(), SxchListSql(dm().dialect(), m_billType, FSearch));
    dataSet()->setFieldMask(QStringLiteral("BillMoney"), dm().vars().MoneySet);
    dataSet()->setFieldMask(QStringLiteral("BillQty"), dm().vars().CountSet);
    const int row = rowOfBill(keep);
    DBGridMain->setCurrentRow(row >= 0 ? row : (dataSet()->isEmpty() ? -1 : 0));
    LoadLines();
}

void TfrmSxchListBase::LoadLines()
{
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        linesDataSet()->close();
        return;
    }
    linesDataSet()->open(dm(), SxchLinesSql(), {{QStringLiteral(":sCode"), code}});
    linesDataSet()->setFieldMask(QStringLiteral("SpQty"), dm().vars().CountSet);
    linesDataSet()->setFieldMask(QStringLiteral("SpPrice"), dm().vars().PriceSet);
    linesDataSet()->setFieldMask(QStringLiteral("SpMoney"), dm().vars().MoneySet);
}

QString TfrmSxchListBase::currentBillCode() const
{
    const int row = currentRow();
    return row < 0 ? QString() : dataSet()->text(row, QStringLiteral("BillCode")).trimmed();
}

int TfrmSxchListBase::rowOfBill(const QString &billCode) const
{
    const QString code = billCode.trimmed();
    if (code.isEmpty() || !dataSet()->isOpen())
        return -1;
    for (int r = 0; r < dataSet()->recordCount(); ++r)
        if (dataSet()->text(r, QStringLiteral("BillCode")).trimmed() == code)
            return r;
    return -1;
}

void TfrmSxchListBase::ShowBill(const QString &billCode)
{
    const QString code = billCode.trimmed();
    if (code.isEmpty())
        return;
    try {
        const std::optional<QVariantMap> stored = SxchListRow(dm(), code, m_billType);
        int row = rowOfBill(code);
        if (!stored) {
            if (row >= 0) {
                dataSet()->removeRecord(row);
                if (!dataSet()->isEmpty())
                    DBGridMain->setCurrentRow(qMin(row, dataSet()->recordCount() - 1));
            }
        } else if (row >= 0) {
            dataSet()->setRecord(row, *stored);
            DBGridMain->setCurrentRow(row);
        } else {
            row = dataSet()->appendRecord(*stored);
            DBGridMain->setCurrentRow(row);
        }
        LoadLines();
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

// --- operations ----------------------------------------------------------------------------------

QString TfrmSxchListBase::noBillText() const
{
    return isReceipt() ? QStringLiteral("当前没有入库单记录。") : QStringLiteral("当前没有出库单记录。");
}

bool TfrmSxchListBase::currentApproved() const
{
    const int row = currentRow();
    return row >= 0 && dataSet()->value(row, QStringLiteral("IsSH")).toBool();
}

TfrmSxchBillBase *TfrmSxchListBase::createEditor()
{
    return nullptr;
}

template <class F>
void TfrmSxchListBase::runEditor(F &&call)
{
    try {
        std::unique_ptr<TfrmSxchBillBase> editor(createEditor());
        if (!editor)
            return;
        connect(editor.get(), &TfrmBaseBillInput::billChanged, this, &TfrmSxchListBase::ShowBill);
        call(*editor);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmSxchListBase::AddRecord()
{
    runEditor([](TfrmSxchBillBase &ed) { ed.AddRecord(); });
}

void TfrmSxchListBase::EditRecord()
{
    if (currentRow() < 0) {
        ShowWarning(noBillText(), CaptionWarning);
        return;
    }
    if (currentApproved()) {
        ShowWarning(QStringLiteral("已审核的单据不能修改，请去审后再修改。"), CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"), CaptionWarning);
        return;
    }
    runEditor([&code](TfrmSxchBillBase &ed) { ed.EditRecord(code); });
}

void TfrmSxchListBase::ViewRecord()
{
    if (currentRow() < 0) {
        ShowWarning(noBillText(), CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"), CaptionWarning);
        return;
    }
    runEditor([&code](TfrmSxchBillBase &ed) { ed.ViewRecord(code); });
}

void TfrmSxchListBase::DelRecord()
{
    if (currentRow() < 0) {
        ShowWarning(noBillText(), CaptionWarning);
        return;
    }
    if (currentApproved()) {
        ShowWarning(QStringLiteral("单据已审核不能删除，请去审后再删除。"), CaptionWarning);
        return;
    }
    if (!AskYesNo(isReceipt() ? QStringLiteral("是否真的要删除当前选中的入库单？")
                              : QStringLiteral("是否真的要删除当前选中的出库单？"),
                  CaptionQuestion))
        return;
    const QString code = currentBillCode();
    try {
        SxchStore(dm()).deleteBill(code);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("单据删除失败。错误信息：") + e.message(), CaptionError);
        ShowBill(code);
        return;
    }
    const int row = rowOfBill(code);
    if (row >= 0) {
        dataSet()->removeRecord(row);
        DBGridMain->setCurrentRow(dataSet()->isEmpty() ? -1 : qMin(row, dataSet()->recordCount() - 1));
    }
    LoadLines();
    ShowTip(QStringLiteral("已成功删除本张单据信息。"), CaptionTip);
}

void TfrmSxchListBase::RefreshRecord()
{
    BusyScope busy(window());
    resetCriteria(false);
    SearchRecord(FSearch.FBeginDate, FSearch.FEndDate, FSearch.FFieldName, FSearch.FFieldValue, FSearch.FLike,
                 FSearch.FBs);
}

void TfrmSxchListBase::PrintRecord()
{
    if (currentRow() < 0) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty())
        return;
    if (isReceipt())
        PrintReceiptBill(dm(), this, code);
    else
        PrintIssueBill(dm(), this, code);
}

void TfrmSxchListBase::ConfirRecord()
{
    const QString code = currentBillCode();
    Posting posting(dm());
    ShowOutcome(posting.ConfirRecord(m_billType, code));
    ShowBill(code);
}

void TfrmSxchListBase::CancelRecord()
{
    const QString code = currentBillCode();
    Posting posting(dm());
    ShowOutcome(posting.CancelRecord(m_billType, code));
    ShowBill(code);
}
