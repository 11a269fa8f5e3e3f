/*
 * Shared by the stocktake and transfer editors. The constructor fixes the kind to transfer or
 * stocktake; any other kind becomes stocktake. LoadBill reads a stored bill of that kind and fills
 * the header, code, lines and totals. linesFromGrid turns the grid back into bill lines for a
 * save. Warehouse boxes refill on drop-down and recalculate on text changes made outside a fill.
 */
#include "tfrmstockbillinput.h"

#include "foundation/ui/showoutcome.h"
#include "documents/ui/tbillgrid.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

TfrmStockBillInput::TfrmStockBillInput(Tdm &dm, BillKind kind, QWidget *parent)
    : TfrmBaseBillInput(dm, parent), m_kind(kind == BillTransfer ? BillTransfer : BillStocktake)
{
}

TfrmStockBillInput::~TfrmStockBillInput() = default;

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
    // The lines are converted for this kind using the runtime settings. setStoredBillCode follows
    // the rows, and RecalcTotals runs last, once the rows are in the grid.
    showRows(StockGridFromLines(m_kind, bill->lines, dm().vars()));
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

bool TfrmStockBillInput::linesFromGrid(QList<BillLine> *lines)
{
    try {
        *lines = StockLinesFromGrid(m_kind, gridRows());
        return true;
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
        return false;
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
    // Text changes made while m_filling is set do not recalculate.
    connect(box, &QComboBox::currentTextChanged, this, [this]() {
        if (!m_filling)
            RecalcTotals();
    });
}

void TfrmStockBillInput::setBoxText(QComboBox *box, const QString &text)
{
    // For example, a warehouse text not in the list is appended and chosen. An empty text that is
    // not found gives index -1, which clears the choice.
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
