/*
 * Builds the header, footer and grid of a receipt or issue bill editor on top of the generic bill
 * editor, and fills them from a stored bill, a new number or product picks. The kind is fixed at
 * construction and chooses the labels, column widths, messages and the price mode passed to
 * product lookups. LoadBill and NewBill fill the boxes and the grid, and RecalcTotals keeps the
 * amount cells and the two totals in step with the grid. CheckBill, headerFromForm and
 * linesFromGrid turn the boxes back into a header and lines. The contact fields FCusAddr,
 * FCusPhone and FCusMan sit in no box: LoadBill fills them in edit mode, NewBill clears them and
 * headerFromForm reads them.
 */
#include "tfrmsxchbillbase.h"
#include "tbillgrid.h"

#include "documents/posting.h"
#include "foundation/ui/showoutcome.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/formhelpers.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/lookuplists.h"
#include "masterdata/ui/pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}
} // namespace

// Any billType other than 2 is taken as an issue bill. For example, 0 or 3 both give m_billType 1,
// so isReceipt and BillKind(m_billType) only ever see the two known kinds.
TfrmSxchBillBase::TfrmSxchBillBase(Tdm &dm, int billType, QWidget *parent)
    : TfrmBaseBillInput(dm, parent), m_billType(billType == 2 ? 2 : 1)
{
    const bool receipt = isReceipt();
    lblCustomName = new QLabel(receipt ? QStringLiteral("供 货  方") : QStringLiteral("提 货  方"), this);
    lblCustomName->setObjectName(QStringLiteral("lblCustomName"));
    edtCustomName = new TButtonEdit(this);
    edtCustomName->setObjectName(QStringLiteral("edtCustomName"));
    edtCustomName->setReadOnly(true);
    lblType = new QLabel(receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型"), this);
    lblType->setObjectName(QStringLiteral("lblType"));
    cbbType = new TButtonEdit(this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    lblStock = new QLabel(receipt ? QStringLiteral("收货仓") : QStringLiteral("发货仓"), this);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    cbbStock = new TDropDownBox(this);
    cbbStock->setObjectName(QStringLiteral("cbbStock"));
    cbbStock->setMinimumWidth(150);
    lblMoney = new QLabel(QStringLiteral("合计金额"), this);
    lblMoney->setObjectName(QStringLiteral("lblMoney"));
    edtMoney = new QLineEdit(this);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    edtMoney->setReadOnly(true);
    edtMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtMoney->setFixedWidth(130);
    lblQty = new QLabel(QStringLiteral("合计数量"), this);
    lblQty->setObjectName(QStringLiteral("lblQty"));
    edtQty = new QLineEdit(this);
    edtQty->setObjectName(receipt ? QStringLiteral("edtQty") : QStringLiteral("edtqty"));
    edtQty->setReadOnly(true);
    edtQty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtQty->setFixedWidth(110);
    // Both totals boxes are read-only and share one highlight style; their text is written only by
    // LoadBill, NewBill and RecalcTotals.
    for (QLineEdit *e : {edtMoney, edtQty})
        e->setStyleSheet(
            QStringLiteral("QLineEdit { background: rgb(255,255,225); color: rgb(0,0,160); font-weight: bold; }"));

    // These widgets fill rows 1 and 2 of the base's header grid; lblRemark and edtRemark are base
    // members that are only placed here.
    QGridLayout *h = headerLayout();
    h->addWidget(lblCustomName, 1, 0);
    h->addWidget(edtCustomName, 1, 1, 1, 3);
    h->addWidget(lblType, 1, 4);
    h->addWidget(cbbType, 1, 5);
    h->addWidget(lblStock, 2, 0);
    h->addWidget(cbbStock, 2, 1);
    h->addWidget(lblRemark, 2, 2);
    h->addWidget(edtRemark, 2, 3, 1, 3);

    QHBoxLayout *f = footerLayout();
    f->addWidget(lblQty);
    f->addWidget(edtQty);
    f->addSpacing(16);
    f->addWidget(lblMoney);
    f->addWidget(edtMoney);

    btnScan->show();
    // Nine widths, one for each grid column titled in InitGrid; only the widths differ by kind.
    if (receipt)
        strGrid->setColumnWidths({40, 106, 127, 107, 44, 61, 68, 72, 119});
    else
        strGrid->setColumnWidths({40, 62, 104, 124, 47, 52, 68, 94, 116});

    connect(edtCustomName, &TButtonEdit::buttonClicked, this, &TfrmSxchBillBase::ChoosePartner);
    connect(cbbType, &TButtonEdit::buttonClicked, this, &TfrmSxchBillBase::ChooseInOutType);
    // The warehouse list is refilled each time it is about to drop down, so the list is current
    // whenever it opens; a database error is shown here instead of propagating out of the signal
    // handler.
    connect(cbbStock, &TDropDownBox::aboutToShowPopup, this, [this]() {
        try {
            FillCkInfo(cbbStock);
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
        }
    });

    // Tab order of the header, then the grid.
    setTabOrder(dDate, edtEmp);
    setTabOrder(edtEmp, edtCustomName);
    setTabOrder(edtCustomName, cbbType);
    setTabOrder(cbbType, cbbStock);
    setTabOrder(cbbStock, edtRemark);
    setTabOrder(edtRemark, strGrid);

    // No box takes more than its column holds.
    LimitToColumns(QStringLiteral("SXCH"), {{edtCode, QStringLiteral("BillCode")},
                                            {edtEmp, QStringLiteral("SXMan")},
                                            {cbbType, QStringLiteral("InOutType")},
                                            {edtRemark, QStringLiteral("SxNote")}});
    // InitGrid runs last, after the grid has its widths and all header boxes exist.
    InitGrid();
}

TfrmSxchBillBase::~TfrmSxchBillBase() = default;

QComboBox *TfrmSxchBillBase::warehouseBox() const
{
    return cbbStock;
}

void TfrmSxchBillBase::setStockText(const QString &text)
{
    // Selects the warehouse by its text and adds a missing non-empty name as a new item, so a bill
    // whose warehouse is not in the list still shows it. An empty text that is not in the list
    // gives index -1, which leaves no warehouse selected.
    int i = cbbStock->findText(text);
    if (i < 0 && !text.isEmpty()) {
        cbbStock->addItem(text);
        i = cbbStock->count() - 1;
    }
    cbbStock->setCurrentIndex(i);
}

// --- modes ------------------------------------------------------------------------------------

void TfrmSxchBillBase::AddRecord()
{
    // The title is set before the base switches to add mode; NewBill then resets every box, and
    // the dialog is shown only once the form holds the fresh number and defaults.
    setWindowTitle(isReceipt() ? QStringLiteral("新建入库单") : QStringLiteral("新建出库单"));
    TfrmBaseBillInput::AddRecord();
    NewBill();
    ShowModal();
}

void TfrmSxchBillBase::EditRecord(const QString &ABillCode)
{
    setWindowTitle(isReceipt() ? QStringLiteral("编辑入库单") : QStringLiteral("编辑出库单"));
    // withContacts is true here, so the stored contact address, phone and person are kept and
    // saving writes them back.
    TfrmBaseBillInput::EditRecord(ABillCode);
    if (!LoadBill(ABillCode, true)) {
        // The bill is gone (deleted elsewhere): the list drops its row.
        emit billChanged(ABillCode.trimmed());
        return;
    }
    ShowModal();
}

void TfrmSxchBillBase::ViewRecord(const QString &ABillCode)
{
    setWindowTitle(isReceipt() ? QStringLiteral("查看入库单") : QStringLiteral("查看出库单"));
    TfrmBaseBillInput::ViewRecord(ABillCode);
    // View mode locks every header box before loading, so the loaded values cannot be changed;
    // without withContacts, the contact fields keep whatever they held.
    edtCustomName->sideButton()->hide();
    cbbType->sideButton()->hide();
    cbbType->setReadOnly(true);
    edtRemark->setReadOnly(true);
    dDate->setReadOnly(true);
    cbbStock->setEnabled(false);
    btnScan->setEnabled(false);
    if (!LoadBill(ABillCode, false)) {
        emit billChanged(ABillCode.trimmed());
        return;
    }
    ShowModal();
}

BillMasks TfrmSxchBillBase::masks() const
{
    // Count, price and money masks in that order, read from the runtime settings on each call, so
    // the next load uses a changed setting.
    const RuntimeVars &v = dm().vars();
    return {v.CountSet, v.PriceSet, v.MoneySet};
}

bool TfrmSxchBillBase::LoadBill(const QString &ABillCode, bool withContacts)
{
    // ReadBill returns no value when no bill of this kind has the code; the form is then left
    // untouched and the caller drops the row.
    const std::optional<TypedBill> bill = ReadBill(dm(), BillKind(m_billType), ABillCode);
    if (!bill)
        return false;
    const BillHeader &hd = bill->header;
    const RuntimeVars &v = dm().vars();
    dDate->setDate(hd.date);
    edtCode->setText(hd.billCode);
    edtEmp->setText(hd.man);
    // The partner is shown as code, ")", name; headerFromForm splits the box text back into key
    // and name with ParseIdName.
    edtCustomName->setText(hd.unitCode + QStringLiteral(")") + hd.theUnit);
    edtRemark->setText(hd.note);
    edtMoney->setText(hd.billMoney.format(v.MoneySet));
    edtQty->setText(hd.billQty.format(v.CountSet));
    cbbType->setText(hd.inOutType);
    if (withContacts) {
        FCusAddr = hd.unitAddr;
        FCusPhone = hd.unitPhone;
        FCusMan = hd.unitMan;
    }
    // The stored warehouse id becomes its display text; setStockText adds that name to the list if
    // it is missing.
    setStockText(dm().GetCKInfo(hd.ckId));

    QList<BillRow> rows;
    const BillMasks m = masks();
    for (const BillLine &line : bill->lines)
        rows << RowFromLine(line, m);
    showRows(rows);
    // The stored code is recorded last, once the header and rows hold the loaded bill.
    setStoredBillCode(hd.billCode);
    return true;
}

// --- grid ------------------------------------------------------------------------------------------

void TfrmSxchBillBase::InitGrid()
{
    // Column indexes used below and elsewhere in this class: 1 code, 5 quantity, 6 price, 7
    // amount, 8 remark.
    const QStringList titles = {QStringLiteral("序号"),     QStringLiteral("货品编码"), QStringLiteral("货品名称"),
                                QStringLiteral("规格型号"), QStringLiteral("单位"),     QStringLiteral("数量"),
                                QStringLiteral("单价"),     QStringLiteral("金额"),     QStringLiteral("备注")};
    for (int c = 0; c < titles.size(); ++c)
        strGrid->setTitle(c, titles[c]);
    strGrid->clearLines();
    // The amount column 7 is numeric but not editable, because RecalcTotals writes it from the
    // quantity and the price.
    strGrid->setEditableColumns({1, 5, 6, 8});
    strGrid->setNumericColumns({5, 6, 7});
    limitLineTexts(detailTable());
}

void TfrmSxchBillBase::RecalcTotals()
{
    const RuntimeVars &v = dm().vars();
    QList<BillRow> rows = gridRows();
    // RecalcAmounts returns the indexes of the rows whose amount it changed, and only those cells
    // are written back.
    const QList<int> changed = RecalcAmounts(rows, v.PriceSet);
    // m_filling is raised while cells are written and then restored to its earlier value rather
    // than cleared, so a caller that is already filling the grid keeps the flag.
    const bool was = m_filling;
    m_filling = true;
    // rows[i] is written to grid row i + 1, column 7 (amount); for example, rows[0] goes to row 1.
    for (int i : changed)
        strGrid->setNumber(i + 1, 7, rows[i].amount);
    m_filling = was;
    // The totals are summed over all rows, not just the changed ones.
    const BillTotals t = SumRows(rows);
    if (t.overflow) {
        // Shown instead of a wrapped figure; saving such a bill is refused.
        edtQty->setText(QStringLiteral("超出范围"));
        edtMoney->setText(QStringLiteral("超出范围"));
        return;
    }
    edtQty->setText(t.qty.format(v.CountSet));
    edtMoney->setText(t.money.format(v.MoneySet));
}

// --- new bill, checks, store ---------------------------------------------------------------------

bool TfrmSxchBillBase::NewBill()
{
    try {
        FCusAddr.clear();
        FCusPhone.clear();
        FCusMan.clear();
        dDate->setDate(QDate::currentDate());
        // The next number in SXCH.BillCode with this kind's prefix, trimmed.
        edtCode->setText(
            dm().GetBillCode(QStringLiteral("SXCH"), QStringLiteral("BillCode"), BillKindOf(m_billType).prefix)
                .trimmed());
        edtCustomName->clear();
        // The money total is formatted with the money mask, while the quantity total is the plain
        // text 0.
        edtMoney->setText(Money().format(dm().vars().MoneySet));
        edtQty->setText(QStringLiteral("0"));
        edtEmp->setText(dm().vars().DefaultEmp);
        setStockText(dm().GetDefaultCK());
        // Only a receipt clears the remark; an issue bill keeps what the box already held.
        if (isReceipt())
            edtRemark->clear();
        // m_filling is raised while the grid is cleared; m_linesDirty false then marks the empty
        // grid as unchanged, and the stored code is emptied.
        m_filling = true;
        strGrid->clearLines();
        m_filling = false;
        m_linesDirty = false;
        setStoredBillCode(QString());
        return true;
    } catch (...) {
        m_filling = false;
        return false;
    }
}

bool TfrmSxchBillBase::CheckBill()
{
    BillForm form;
    form.code = edtCode->text();
    form.emp = edtEmp->text();
    form.partner = edtCustomName->text();
    form.type = cbbType->text();
    form.warehouse = cbbStock->currentText();
    // Three checks run in order, and each stops at the first failure: the header and lines through
    // CheckBillForm, then the lines against the warehouse box, then, for an issue with NotOutStock
    // set, the stock questions for the chosen warehouse.
    if (!ShowOutcome(CheckBillForm(BillKind(m_billType), form, gridRows()), this))
        return false;
    if (!CheckLinesAndWarehouses({{cbbStock, lblStock->text()}}))
        return false;
    if (!isReceipt() && dm().vars().NotOutStock)
        return askStockQuestions(warehouseId());
    return true;
}

BillHeader TfrmSxchBillBase::headerFromForm() const
{
    BillHeader h;
    h.kind = isReceipt() ? BillReceipt : BillIssue;
    h.billCode = edtCode->text().trimmed();
    h.date = dDate->date();
    h.man = edtEmp->text().trimmed();
    h.inOutType = cbbType->text().trimmed();
    // The partner text is split into key and name, the reverse of the text LoadBill builds.
    const IdName partner = ParseIdName(edtCustomName->text());
    h.unitCode = partner.key;
    h.theUnit = partner.name;
    // Contact values come from the hidden fields, not from any box.
    h.unitAddr = FCusAddr.trimmed();
    h.unitPhone = FCusPhone.trimmed();
    h.unitMan = FCusMan.trimmed();
    h.ckId = warehouseId();
    h.note = edtRemark->text().trimmed();
    return h;
}

bool TfrmSxchBillBase::linesFromGrid(QList<BillLine> *lines)
{
    QString error;
    // On failure LinesFromRows fills error, which is shown after a prompt prefix, and the caller
    // gets false.
    if (LinesFromRows(gridRows(), lines, &error))
        return true;
    ShowWarning(QStringLiteral("提示：") + error, CaptionWarning);
    return false;
}

bool TfrmSxchBillBase::printable(const QString &billCode)
{
    return SxchBillPrintable(dm(), billCode);
}

// --- products, partner, type ---------------------------------------------------------------------------

bool TfrmSxchBillBase::warehouseChosen(const QString &message)
{
    // A warehouse text made only of whitespace counts as no warehouse.
    if (!blank(cbbStock->currentText()))
        return true;
    ShowWarning(message, CaptionWarning);
    cbbStock->setFocus();
    // Dropping the list down also refills it through the aboutToShowPopup handler.
    cbbStock->showPopup();
    return false;
}

void TfrmSxchBillBase::fillFromPick(int row, const QStringList &codes)
{
    // An empty pick leaves the grid untouched and skips the recalculation.
    if (codes.isEmpty())
        return;
    // Both the first code and the full list are passed, together with this kind's price mode and
    // warehouse.
    FillSpToGrid(codes.first(), priceMode(), QStringLiteral("1"), codes, false, warehouseId());
    RecalcTotals();
    strGrid->setFocus();
    // The cursor lands on the quantity column of the row the pick started from; row 0 is raised to
    // row 1 by qMax(1, 0).
    strGrid->setCurrentCell(qMax(1, row), 5);
}

bool TfrmSxchBillBase::ProductRoadReady()
{
    // Same warehouse check as SelectProducts, but with messages that name the product warehouse.
    return warehouseChosen(isReceipt() ? QStringLiteral("请选择货品入库仓。") : QStringLiteral("请选择货品出库仓。"));
}

void TfrmSxchBillBase::FillChosenProducts(int row, const QStringList &codes)
{
    // The totals are recalculated after every fill, so the footer matches the new lines.
    fillProducts(row, codes, priceMode(), warehouseId());
    RecalcTotals();
}

void TfrmSxchBillBase::SelectProducts()
{
    // A disabled grid takes no products.
    if (!strGrid->isEnabled())
        return;
    if (!warehouseChosen(isReceipt() ? QStringLiteral("请选择收货仓。") : QStringLiteral("请选择发货仓。")))
        return;
    try {
        fillFromPick(strGrid->currentRow(), PickProducts(dm(), this, warehouseId(), true));
    } catch (const DbError &e) {
        // m_filling is reset in case the error struck while lines were being filled.
        m_filling = false;
        ShowError(e.message(), CaptionError);
    }
}

void TfrmSxchBillBase::ChoosePartner()
{
    // In view mode the button does nothing.
    if (FOpt == otView)
        return;
    const QString text = PickPartner(dm(), this);
    // The box takes the pick as it is, so an empty result empties the box; customer info is saved
    // only for a non-empty pick, under its parsed key.
    edtCustomName->setText(text);
    if (!text.isEmpty())
        SaveCusInfo(ParseIdName(text).key);
}

void TfrmSxchBillBase::ChooseInOutType()
{
    if (FOpt == otView)
        return;
    const QString name = PickLookupName(dm(), this, LookupInOutTypes);
    // A blank pick leaves the current type in place, unlike the partner box.
    if (!name.trimmed().isEmpty())
        cbbType->setText(name.trimmed());
}
