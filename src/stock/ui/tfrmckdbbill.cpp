/*
 * Implements the transfer editor on top of the stock bill editor: the constructor adds the source
 * and target warehouse boxes and two read-only total boxes, then sets layout, tab order and column
 * limits. AddRecord, EditRecord and ViewRecord set the title, call the base mode and fill the
 * form, a new bill through NewBill or a stored one through openStored, before showing it modally.
 * headerFromForm and showHeader convert between the form and a BillHeader, RecalcTotals keeps line
 * amounts and totals current, and CheckBill runs the form, line and stock checks. Product picking
 * lists the source warehouse's stock but prices lines from the target.
 */
#include "tfrmckdbbill.h"

#include "documents/billstore.h"
#include "documents/ui/tbillgrid.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/formhelpers.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/ui/pickers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// True for empty or whitespace-only text; used on the warehouse boxes' current text.
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}
} // namespace

TfrmCKDBBill::TfrmCKDBBill(Tdm &dm, QWidget *parent) : TfrmStockBillInput(dm, BillTransfer, parent)
{
    setObjectName(QStringLiteral("frmCKDBBill"));
    setWindowTitle(QStringLiteral("仓库调拨单"));

    lblOutCK = new QLabel(QStringLiteral("调出仓库"), this);
    lblOutCK->setObjectName(QStringLiteral("lblOutCK"));
    cbbOutCK = new TDropDownBox(this);
    cbbOutCK->setObjectName(QStringLiteral("cbbOutCK"));
    wireWarehouseBox(cbbOutCK);
    lblInCK = new QLabel(QStringLiteral("调入仓库"), this);
    lblInCK->setObjectName(QStringLiteral("lblInCK"));
    cbbInCK = new TDropDownBox(this);
    cbbInCK->setObjectName(QStringLiteral("cbbInCK"));
    wireWarehouseBox(cbbInCK);
    lblQty = new QLabel(QStringLiteral("单据数量"), this);
    lblQty->setObjectName(QStringLiteral("lblQty"));
    edtQty = new QLineEdit(this);
    edtQty->setObjectName(QStringLiteral("edtQty"));
    lblMoney = new QLabel(QStringLiteral("单据金额"), this);
    lblMoney->setObjectName(QStringLiteral("lblMoney"));
    edtMoney = new QLineEdit(this);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    // The two total boxes are display-only; only RecalcTotals and NewBill write them.
    for (QLineEdit *e : {edtQty, edtMoney}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(120);
        e->setStyleSheet(
            QStringLiteral("QLineEdit { background: rgb(255,255,225); color: rgb(0,0,160); font-weight: bold; }"));
    }
    TfrmBaseKeepEnter(edtRemark);

    QGridLayout *h = headerLayout();
    // Header row 1 holds the warehouse pair; the remark on row 2 spans five columns.
    h->addWidget(lblOutCK, 1, 0);
    h->addWidget(cbbOutCK, 1, 1);
    h->addWidget(lblInCK, 1, 2);
    h->addWidget(cbbInCK, 1, 3);
    h->addWidget(lblRemark, 2, 0);
    h->addWidget(edtRemark, 2, 1, 1, 5);

    QHBoxLayout *f = footerLayout();
    f->addWidget(lblQty);
    f->addWidget(edtQty);
    f->addSpacing(16);
    f->addWidget(lblMoney);
    f->addWidget(edtMoney);

    btnScan->show();
    // Nine widths, one for each title InitGrid sets.
    strGrid->setColumnWidths({40, 90, 140, 110, 47, 64, 72, 86, 120});

    // Enter in the remark jumps to the first line's product code (grid row 1, column 1) and opens
    // it for editing.
    connect(edtRemark, &QLineEdit::returnPressed, this, [this]() {
        strGrid->setFocus();
        strGrid->setCurrentCell(1, 1);
        strGrid->editItem(strGrid->item(1, 1));
    });

    // Tab order runs date, employee, source, target, remark, grid.
    setTabOrder(dDate, edtEmp);
    setTabOrder(edtEmp, cbbOutCK);
    setTabOrder(cbbOutCK, cbbInCK);
    setTabOrder(cbbInCK, edtRemark);
    setTabOrder(edtRemark, strGrid);

    // No box takes more than its column holds.
    LimitToColumns(QStringLiteral("CKDB"), {{edtCode, QStringLiteral("BillCode")},
                                            {edtEmp, QStringLiteral("DBMan")},
                                            {edtRemark, QStringLiteral("DBNote")}});
    // Called here so this class's override runs; a virtual call made during the base constructor
    // would not reach it.
    InitGrid();
}

TfrmCKDBBill::~TfrmCKDBBill() = default;

QComboBox *TfrmCKDBBill::warehouseBox() const
{
    return cbbInCK;
}

// --- modes ----------------------------------------------------------------------------------

void TfrmCKDBBill::AddRecord()
{
    setWindowTitle(QStringLiteral("新建仓库调拨单"));
    // The base mode is set first, then NewBill fills the defaults before the dialog is shown.
    TfrmBaseBillInput::AddRecord();
    NewBill();
    ShowModal();
}

void TfrmCKDBBill::EditRecord(const QString &ABillCode)
{
    setWindowTitle(QStringLiteral("编辑仓库调拨单"));
    TfrmBaseBillInput::EditRecord(ABillCode);
    // When the stored bill cannot be opened the dialog is not shown.
    if (!openStored(ABillCode))
        return;
    ShowModal();
}

void TfrmCKDBBill::ViewRecord(const QString &ABillCode)
{
    setWindowTitle(QStringLiteral("查看仓库调拨单"));
    TfrmBaseBillInput::ViewRecord(ABillCode);
    // Locks this editor's own header widgets and the scan button before the bill is loaded and
    // shown.
    edtRemark->setReadOnly(true);
    dDate->setReadOnly(true);
    cbbOutCK->setEnabled(false);
    cbbInCK->setEnabled(false);
    btnScan->setEnabled(false);
    if (!openStored(ABillCode))
        return;
    ShowModal();
}

BillHeader TfrmCKDBBill::headerFromForm() const
{
    BillHeader h;
    h.kind = BillTransfer;
    h.billCode = edtCode->text().trimmed();
    h.date = dDate->date();
    h.man = edtEmp->text().trimmed();
    h.note = edtRemark->text().trimmed();
    // The IDs are parsed from the box texts; the names are stored too, so showHeader can rebuild a
    // box text from the bill alone.
    h.inCk = WarehouseIdOf(cbbInCK->currentText());
    h.outCk = WarehouseIdOf(cbbOutCK->currentText());
    h.inCkName = ParseIdName(cbbInCK->currentText()).name;
    h.outCkName = ParseIdName(cbbOutCK->currentText()).name;
    return h;
}

void TfrmCKDBBill::showHeader(const BillHeader &h)
{
    dDate->setDate(h.date);
    edtEmp->setText(h.man);
    edtRemark->setText(h.note);
    // Prefers the current warehouse text from GetCKInfo; when that is empty, builds the text from
    // the bill's ID and stored name.
    auto text = [this](int id, const QString &storedName) {
        const QString t = dm().GetCKInfo(id);
        return t.isEmpty() ? IdNameText(id, storedName) : t;
    };
    setBoxText(cbbOutCK, text(h.outCk, h.outCkName));
    setBoxText(cbbInCK, text(h.inCk, h.inCkName));
}

// --- grid -----------------------------------------------------------------------------------

void TfrmCKDBBill::InitGrid()
{
    const QStringList titles = {QStringLiteral("序号"),     QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                                QStringLiteral("规格型号"), QStringLiteral("单位"),     QStringLiteral("数量"),
                                QStringLiteral("单价"),     QStringLiteral("金额"),     QStringLiteral("备注")};
    for (int c = 0; c < titles.size(); ++c)
        strGrid->setTitle(c, titles[c]);
    clearLines();
    // Editable: product code (1), quantity (5), unit price (6) and remark (8); only quantity and
    // price take numbers, and the amount (7) is computed.
    strGrid->setEditableColumns({1, 5, 6, 8});
    strGrid->setNumericColumns({5, 6});
    limitLineTexts(detailTable());
}

void TfrmCKDBBill::RecalcTotals()
{
    const RuntimeVars &v = dm().vars();
    QList<BillRow> rows = gridRows();
    // RecalcAmounts returns the indexes of rows whose amount changed; only those are written back,
    // line i going to grid row i + 1, column 7.
    const QList<int> changed = RecalcAmounts(rows, v.PriceSet, true);
    // The flag is restored to its former value rather than cleared, so a call made while already
    // filling leaves it raised.
    const bool was = m_filling;
    m_filling = true;
    for (const int i : changed)
        strGrid->setNumber(i + 1, 7, rows[i].amount);
    m_filling = was;
    const BillTotals t = SumRows(rows);
    // When the sums overflow, both boxes show 超出范围 instead of a number.
    edtQty->setText(t.overflow ? QStringLiteral("超出范围") : t.qty.format(v.CountSet));
    edtMoney->setText(t.overflow ? QStringLiteral("超出范围") : t.money.format(v.MoneySet));
}

// --- new bill, checks -------------------------------------------------------------------------

bool TfrmCKDBBill::NewBill()
{
    try {
        // The code comes from GetBillCode for the transfer table's BillCode column and prefix.
        edtCode->setText(dm().GetBillCode(BillKindOf(BillTransfer).table, QStringLiteral("BillCode"),
                                          BillKindOf(BillTransfer).prefix)
                             .trimmed());
        dDate->setDate(QDate::currentDate());
        edtRemark->clear();
        // The target starts empty and the source at the default warehouse.
        cbbInCK->setCurrentIndex(-1);
        edtMoney->setText(QStringLiteral("0"));
        edtQty->setText(QStringLiteral("0"));
        edtEmp->setText(dm().vars().DefaultEmp);
        setBoxText(cbbOutCK, dm().GetDefaultCK());
        clearLines();
        setStoredBillCode(QString());
        return true;
    } catch (...) {
        m_filling = false;
        return false;
    }
}

bool TfrmCKDBBill::CheckBill()
{
    // Totals are recomputed first so the checks see current amounts.
    RecalcTotals();
    BillForm form;
    form.code = edtCode->text();
    form.emp = edtEmp->text();
    form.inWarehouse = cbbInCK->currentText();
    form.outWarehouse = cbbOutCK->currentText();
    // The checks run in order and the first failure stops the save: form fields, then lines and
    // warehouses, then the stock questions.
    if (!showCheck(CheckBillForm(BillTransfer, form, gridRows())))
        return false;
    if (!CheckLinesAndWarehouses({{cbbInCK, lblInCK->text()}, {cbbOutCK, lblOutCK->text()}}))
        return false;
    // With NotOutStock set, stock is checked against the source warehouse, the one the goods
    // leave.
    if (dm().vars().NotOutStock)
        return askStockQuestions(WarehouseIdOf(cbbOutCK->currentText()));
    return true;
}

// --- products -------------------------------------------------------------------------------------

bool TfrmCKDBBill::boxesChosen(const QString &sourceMessage)
{
    // The source is needed in every case; each caller passes its own wording of the warning.
    if (blank(cbbOutCK->currentText())) {
        ShowWarning(sourceMessage, CaptionWarning);
        cbbOutCK->setFocus();
        cbbOutCK->showPopup();
        return false;
    }
    // The unit price of a new line is the target's current cost when costs
    // are taken from stock: without a target there is no price to take.
    if (dm().vars().IfCosPrice && blank(cbbInCK->currentText())) {
        ShowWarning(QStringLiteral("请选择调入的仓库。"), CaptionWarning);
        cbbInCK->setFocus();
        cbbInCK->showPopup();
        return false;
    }
    return true;
}

void TfrmCKDBBill::afterPick(int row, const QStringList &codes)
{
    if (codes.isEmpty())
        return;
    // Filled with the target warehouse's ID, so picked and chosen products are priced the same
    // way.
    FillSpToGrid(codes.first(), QStringLiteral("DB"), QStringLiteral("1"), codes, false,
                 WarehouseIdOf(cbbInCK->currentText()));
    RecalcTotals();
    strGrid->setFocus();
    // Focus lands on the quantity column of the row picked at, never above the first line (row 1).
    strGrid->setCurrentCell(qMax(1, row), 5);
}

void TfrmCKDBBill::SelectProducts()
{
    // Does nothing while the grid is disabled.
    if (!strGrid->isEnabled())
        return;
    if (!boxesChosen(QStringLiteral("请选择调出仓。")))
        return;
    try {
        // The picker lists the source's stock; the codes go to afterPick at the current row. A
        // DbError lowers m_filling and is shown as an error.
        afterPick(strGrid->currentRow(), PickProducts(dm(), this, WarehouseIdOf(cbbOutCK->currentText()), true));
    } catch (const DbError &e) {
        m_filling = false;
        ShowError(e.message(), CaptionError);
    }
}

bool TfrmCKDBBill::ProductRoadReady()
{
    return boxesChosen(QStringLiteral("请选择货品调拨仓。"));
}

int TfrmCKDBBill::pickerWarehouse() const
{
    // The picker shows the stock of the warehouse the goods leave.
    return WarehouseIdOf(cbbOutCK->currentText());
}

void TfrmCKDBBill::FillChosenProducts(int row, const QStringList &codes)
{
    // Price as for a picked product: from the target warehouse.
    fillProducts(row, codes, QStringLiteral("DB"), WarehouseIdOf(cbbInCK->currentText()));
    RecalcTotals();
}
