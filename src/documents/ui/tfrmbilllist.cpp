/*
 * Implements the list every bill kind is managed in, driven by the kind's descriptor m_kind for
 * its SQL, search fields, messages and module. SearchRecord reopens the headers dataset and keeps
 * the same bill selected when it is still listed. Editors come from the virtual createEditor;
 * their billChanged signal feeds ShowBill, which rereads one bill and refreshes, adds or removes
 * its row. Deleting, approving and unapproving likewise end in ShowBill or removeRow, so the list
 * follows each change without a full reload.
 */
#include "tfrmbilllist.h"
#include "billprinting.h"
#include "tfrmbasebillinput.h"

#include "documents/billsearch.h"
#include "documents/billstore.h"
#include "documents/posting.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/showoutcome.h"
#include "foundation/ui/tdbgrideh.h"
#include "screens/ui/tfrmprocess.h"

#include <memory>

TfrmBillList::TfrmBillList(Tdm &dm, ScreenHost *host, BillKind kind, QWidget *parent)
    : TfrmBaseDataLeftManager(dm, host, parent), m_kind(BillKindOf(kind))
{
    // The object name and title come from the kind's descriptor.
    setObjectName(m_kind.list.objectName);
    setWindowTitle(m_kind.list.title);
}

TfrmBillList::~TfrmBillList() = default;

// --- loading ---------------------------------------------------------------------------------

void TfrmBillList::FillComboBoxField()
{
    for (const SearchField &f : m_kind.searchFields)
        AddFieldChoice(f.column, f.title);
}

void TfrmBillList::SearchRecord(const QString &ABeginDate, const QString &AEndDate, const QString &AFieldName,
                                const QString &AFieldValue, bool ALike, TBillState ABs)
{
    // The arguments are stored back into FSearch, so a direct caller also changes the criteria the
    // panel reruns later.
    FSearch.FBeginDate = ABeginDate;
    FSearch.FEndDate = AEndDate;
    FSearch.FFieldName = AFieldName;
    FSearch.FFieldValue = AFieldValue;
    FSearch.FLike = ALike;
    FSearch.FBs = ABs;
    // The current bill's code is taken before the dataset is reopened, so the same bill can be
    // selected again afterwards.
    const QString keep = currentBillCode();
    dataSet()->open(dm(), BillListSql(dm().dialect(), m_kind.kind, FSearch));
    if (m_kind.hasTotals) {
        dataSet()->setFieldMask(QStringLiteral("BillMoney"), dm().vars().MoneySet);
        dataSet()->setFieldMask(QStringLiteral("BillQty"), dm().vars().CountSet);
    }
    const int row = rowOfBill(keep);
    // The same bill when still listed, otherwise the first row, or -1 when the result is empty.
    DBGridMain->setCurrentRow(row >= 0 ? row : (dataSet()->isEmpty() ? -1 : 0));
    LoadLines();
}

QString TfrmBillList::currentBillCode() const
{
    const int row = currentRow();
    return row < 0 ? QString() : dataSet()->text(row, QStringLiteral("BillCode")).trimmed();
}

int TfrmBillList::rowOfBill(const QString &billCode) const
{
    const QString code = billCode.trimmed();
    if (code.isEmpty() || !dataSet()->isOpen())
        return -1;
    // A linear scan on trimmed codes; the first match wins.
    for (int r = 0; r < dataSet()->recordCount(); ++r)
        if (dataSet()->text(r, QStringLiteral("BillCode")).trimmed() == code)
            return r;
    return -1;
}

void TfrmBillList::removeRow(int row)
{
    dataSet()->removeRecord(row);
    // The same index becomes current, which is the next bill; removing the last of five rows
    // (index 4) leaves four, so min(4, 3) selects index 3.
    DBGridMain->setCurrentRow(dataSet()->isEmpty() ? -1 : qMin(row, dataSet()->recordCount() - 1));
}

void TfrmBillList::ShowBill(const QString &billCode)
{
    const QString code = billCode.trimmed();
    if (code.isEmpty())
        return;
    try {
        const std::optional<QVariantMap> stored = BillStore(dm(), m_kind.kind).listRow(code);
        int row = rowOfBill(code);
        // No stored row means the bill no longer exists, so a listed row for it is dropped.
        if (!stored) {
            if (row >= 0)
                removeRow(row);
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

bool TfrmBillList::currentApproved() const
{
    const int row = currentRow();
    return row >= 0 && dataSet()->value(row, QStringLiteral("IsSH")).toBool();
}

template <class F>
void TfrmBillList::runEditor(F &&call)
{
    try {
        // The editor is owned here and destroyed when runEditor returns; a null result means the
        // kind opens no editor.
        std::unique_ptr<TfrmBaseBillInput> editor(createEditor());
        if (!editor)
            return;
        // Connected before the call, so a save or approval made during it refreshes the list row.
        connect(editor.get(), &TfrmBaseBillInput::billChanged, this, &TfrmBillList::ShowBill);
        call(*editor);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmBillList::AddRecord()
{
    runEditor([](TfrmBaseBillInput &ed) { ed.AddRecord(); });
}

void TfrmBillList::EditRecord()
{
    if (currentRow() < 0) {
        ShowWarning(m_kind.list.noRecordEdit, CaptionWarning);
        return;
    }
    // Approved bills are refused before any editor is opened.
    if (currentApproved()) {
        ShowWarning(m_kind.approvedNoEdit, CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"), CaptionWarning);
        return;
    }
    // The code is captured by reference; this holds because runEditor calls the lambda before
    // returning.
    runEditor([&code](TfrmBaseBillInput &ed) { ed.EditRecord(code); });
}

void TfrmBillList::ViewRecord()
{
    if (currentRow() < 0) {
        ShowWarning(m_kind.list.noRecordView, CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"), CaptionWarning);
        return;
    }
    runEditor([&code](TfrmBaseBillInput &ed) { ed.ViewRecord(code); });
}

void TfrmBillList::DelRecord()
{
    if (currentRow() < 0) {
        ShowWarning(m_kind.list.noRecordDelete, CaptionWarning);
        return;
    }
    if (currentApproved()) {
        ShowWarning(m_kind.approvedNoDelete, CaptionWarning);
        return;
    }
    if (!AskYesNo(m_kind.list.askDelete, CaptionQuestion))
        return;
    const QString code = currentBillCode();
    try {
        BillStore(dm(), m_kind.kind).deleteBill(code);
    } catch (const DbError &e) {
        ShowError(m_kind.list.deleteFailed + e.message(), CaptionError);
        // After a failed delete the bill is reread, so its row shows what is actually stored.
        ShowBill(code);
        return;
    }
    const int row = rowOfBill(code);
    if (row >= 0)
        removeRow(row);
    // Reloads the lines for whatever row became current after the removal.
    LoadLines();
    ShowTip(QStringLiteral("已成功删除本张单据信息。"), CaptionTip);
}

void TfrmBillList::RefreshRecord()
{
    BusyScope busy(window());
    // Passing false resets the criteria to the defaults for today but leaves the year and month
    // list selections untouched.
    resetCriteria(false);
    SearchRecord(FSearch.FBeginDate, FSearch.FEndDate, FSearch.FFieldName, FSearch.FFieldValue, FSearch.FLike,
                 FSearch.FBs);
}

void TfrmBillList::PrintRecord()
{
    if (currentRow() < 0) {
        ShowWarning(QStringLiteral("没有数据可打印。"), CaptionWarning);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty())
        return;
    ::PrintBill(dm(), this, m_kind.printType, code);
}

void TfrmBillList::ConfirRecord()
{
    // When no bill is current the code is empty; the outcome is still shown, and the ShowBill that
    // follows returns at once.
    const QString code = currentBillCode();
    Posting posting(dm());
    ShowOutcome(posting.ConfirRecord(m_kind.kind, code));
    ShowBill(code);
}

void TfrmBillList::CancelRecord()
{
    const QString code = currentBillCode();
    Posting posting(dm());
    ShowOutcome(posting.CancelRecord(m_kind.kind, code));
    ShowBill(code);
}
