#include "tfrmstockbillinput.h"

#include "documents/posting.h"
#include "foundation/ui/showoutcome.h"
#include "documents/ui/tbillgrid.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "documents/ui/billprinting.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

TfrmStockBillInput::TfrmStockBillInput(Tdm &dm, BillKind kind, QWidget *parent)
    : TfrmBaseBillInput(dm, parent), m_kind(kind == BillTransfer ? BillTransfer : BillStocktake)
{
}

TfrmStockBillInput::~TfrmStockBillInput() = default;

QList<BillRow> TfrmStockBillInput::gridRows() const
{
    QList<BillRow> rows;
    rows.reserve(strGrid->rowCount());
    for (int r = 1; r < strGrid->rowCount(); ++r) {
        BillRow g;
        g.sh = strGrid->cell(r, 0);
        g.code = strGrid->cell(r, 1);
        g.name = strGrid->cell(r, 2);
        g.kg = strGrid->cell(r, 3);
        g.dw = strGrid->cell(r, 4);
        g.qty = strGrid->number(r, 5);
        g.price = strGrid->number(r, 6);
        g.amount = strGrid->number(r, 7);
        g.note = strGrid->cell(r, 8);
        rows << g;
    }
    return rows;
}

void TfrmStockBillInput::clearLines()
{
    const bool was = m_filling;
    m_filling = true;
    strGrid->clearLines();
    m_filling = was;
}

bool TfrmStockBillInput::LoadBill(const QString &ABillCode)
{
    const std::optional<TypedBill> bill = BillStore(dm(), m_kind).loadBill(ABillCode);
    if (!bill)
        return false;
    showHeader(bill->header);
    edtCode->setText(bill->header.billCode);
    const QList<BillRow> rows = StockGridFromLines(m_kind, bill->lines, dm().vars());
    m_filling = true;
    strGrid->clearLines();
    int row = 1;
    int next = 1;
    for (const BillRow &l : rows) {
        if (row >= strGrid->rowCount())
            break;
        const QString cells[] = {l.sh, l.code, l.name, l.kg, l.dw};
        for (int c = 0; c < 5; ++c)
            strGrid->setCell(row, c, cells[c]);
        strGrid->setNumber(row, 5, l.qty);
        strGrid->setNumber(row, 6, l.price);
        strGrid->setNumber(row, 7, l.amount);
        strGrid->setCell(row, 8, l.note);
        next = l.sh.toInt() + 1;
        ++row;
    }
    // Lines added later get numbers no stored line has.
    for (; row < strGrid->rowCount(); ++row)
        strGrid->setCell(row, 0, QString::number(next++));
    m_filling = false;
    setStoredBillCode(bill->header.billCode);
    RecalcTotals();
    return true;
}

bool TfrmStockBillInput::openStored(const QString &ABillCode)
{
    if (!LoadBill(ABillCode)) {
        // The bill is gone (deleted elsewhere): the list drops its row.
        emit billChanged(ABillCode.trimmed());
        return false;
    }
    return true;
}

bool TfrmStockBillInput::InsertBill()
{
    try {
        const QList<BillLine> lines = StockLinesFromGrid(m_kind, gridRows());
        const QString code = BillStore(dm(), m_kind).insertBill(headerFromForm(), lines);
        // The number shown is the number stored (another workstation may
        // have taken the one shown when the bill was opened).
        edtCode->setText(code);
        setStoredBillCode(code);
        return true;
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
        return false;
    }
}

bool TfrmStockBillInput::UpdateBill()
{
    try {
        const QList<BillLine> lines = StockLinesFromGrid(m_kind, gridRows());
        BillStore(dm(), m_kind).updateBill(storedBillCode(), headerFromForm(), lines);
        return true;
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
        return false;
    }
}

bool TfrmStockBillInput::ApproveBill()
{
    // The bill posted is the bill stored by the save just made (its stored
    // warehouses and lines), so that an unapproval from the list takes back
    // exactly what was posted.
    Posting posting(dm());
    const Outcome o = posting.ApproveBill(storedBillCode(), FOpt == otAdd, m_kind);
    if (!o.ok()) {
        ShowOutcome(o);
        return false;
    }
    btnSh->setEnabled(false);
    btnSave->setEnabled(false);
    return true;
}

void TfrmStockBillInput::PrintBill()
{
    // Only a stored bill can be printed; the number shown before the first
    // save is not yet this bill's.
    const QString code = storedBillCode();
    try {
        const bool found = !code.isEmpty() && BillStore(dm(), m_kind).billExists(code);
        if (!found) {
            ShowWarning(QStringLiteral("不能执行打印，系统找不到该单据，请保存本单据再执行打印。"), CaptionWarning);
            return;
        }
        ::PrintBill(dm(), this, m_kind == BillTransfer ? btCKDB : btKCPD, code);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("打印出错,读取系统表失败，错误信息：") + e.message(), CaptionError);
    }
}

void TfrmStockBillInput::wireWarehouseBox(TDropDownBox *box)
{
    box->setMinimumWidth(150);
    connect(box, &TDropDownBox::aboutToShowPopup, this, [this, box]() {
        try {
            FillCkInfo(box);
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
        }
    });
    connect(box, &QComboBox::currentTextChanged, this, [this]() {
        if (!m_filling)
            RecalcTotals();
    });
}

void TfrmStockBillInput::setBoxText(QComboBox *box, const QString &text)
{
    int i = box->findText(text);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

bool TfrmStockBillInput::showCheck(const Outcome &check)
{
    if (ShowOutcome(check, this))
        return true;
    // A warehouse list to choose from is dropped down.
    if (auto *box = findChild<QComboBox *>(check.field))
        box->showPopup();
    return false;
}
