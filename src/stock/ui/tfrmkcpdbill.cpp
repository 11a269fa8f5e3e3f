/*
 * The stocktake editor lays out its header, wires the warehouse box through the stock base and
 * fills grid lines. Each line gets a product's code, name, spec and unit, plus the warehouse's
 * quantity on record in column 6; the counted quantity in column 5 is left to the user. Products
 * arrive from the picker (SelectProducts, then afterPick), from the product road
 * (ProductRoadReady, then FillChosenProducts) or from a scanned barcode (FillSpToGrid_SN). The
 * picker, road and barcode paths first require a chosen warehouse. RecalcTotals then writes each
 * changed line's difference into column 7. m_filling is set while the code writes cells, so
 * handlers that check it skip those writes.
 */
#include "tfrmkcpdbill.h"

#include "documents/billstore.h"
#include "documents/ui/tbillgrid.h"
#include "foundation/helpers.h"
#include "foundation/moneyops.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/formhelpers.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/ui/pickers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Whitespace-only text counts as blank, so a box holding spaces is treated like an empty one.
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}
const QString TextGridFull =
    QStringLiteral("当前表格不足填充您所选择的商品，部份选择的商品行被载断，请在下一张单中录入。");
const QString TextNotInWarehouse = QStringLiteral("该仓库下没有此商品存在。");
} // namespace

TfrmKCPDBill::TfrmKCPDBill(Tdm &dm, QWidget *parent) : TfrmStockBillInput(dm, BillStocktake, parent)
{
    setObjectName(QStringLiteral("frmKCPDBill"));
    setWindowTitle(QStringLiteral("商品盘点单"));

    lblInStock = new QLabel(QStringLiteral("盘点仓库"), this);
    lblInStock->setObjectName(QStringLiteral("lblInStock"));
    cbbInStock = new TDropDownBox(this);
    cbbInStock->setObjectName(QStringLiteral("cbbInStock"));
    // The warehouse list is refilled on each drop-down, and differences are recalculated when its
    // text changes outside a fill.
    wireWarehouseBox(cbbInStock);
    lblNote = new QLabel(QStringLiteral("其它备注"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    edtNote = new QLineEdit(this);
    edtNote->setObjectName(QStringLiteral("edtNote"));
    TfrmBaseKeepEnter(edtNote);
    TfrmBaseKeepEnter(edtRemark);

    // Rows 1 and 2 of the header layout are filled here; the note spans three columns and the
    // remark five.
    QGridLayout *h = headerLayout();
    h->addWidget(lblInStock, 1, 0);
    h->addWidget(cbbInStock, 1, 1);
    h->addWidget(lblNote, 1, 2);
    h->addWidget(edtNote, 1, 3, 1, 3);
    h->addWidget(lblRemark, 2, 0);
    h->addWidget(edtRemark, 2, 1, 1, 5);

    btnScan->show();
    // Nine widths, one for each column from 序号 to 备注 as titled in InitGrid.
    strGrid->setColumnWidths({40, 90, 140, 110, 47, 72, 72, 72, 130});

    connect(edtNote, &QLineEdit::returnPressed, this, [this]() { edtRemark->setFocus(); });
    connect(edtRemark, &QLineEdit::returnPressed, this, [this]() {
        strGrid->setFocus();
        strGrid->setCurrentCell(1, 1);
    });

    setTabOrder(dDate, edtEmp);
    setTabOrder(edtEmp, cbbInStock);
    setTabOrder(cbbInStock, edtNote);
    setTabOrder(edtNote, edtRemark);
    setTabOrder(edtRemark, strGrid);

    // No box takes more than its column holds.
    LimitToColumns(QStringLiteral("KCPD"), {{edtCode, QStringLiteral("BillCode")},
                                            {edtEmp, QStringLiteral("PDMan")},
                                            {edtNote, QStringLiteral("PDNote")},
                                            {edtRemark, QStringLiteral("PDRemark")}});
    InitGrid();
}

TfrmKCPDBill::~TfrmKCPDBill() = default;

QComboBox *TfrmKCPDBill::warehouseBox() const
{
    return cbbInStock;
}

// --- modes ----------------------------------------------------------------------------------

void TfrmKCPDBill::AddRecord()
{
    setWindowTitle(QStringLiteral("新建商品盘点单"));
    // The base's AddRecord runs before NewBill, which then sets the date, a fresh code, the
    // defaults and empty lines.
    TfrmBaseBillInput::AddRecord();
    NewBill();
    ShowModal();
}

void TfrmKCPDBill::EditRecord(const QString &ABillCode)
{
    setWindowTitle(QStringLiteral("编辑商品盘点单"));
    TfrmBaseBillInput::EditRecord(ABillCode);
    // When the bill is gone, openStored has already told the list, and the window is not shown.
    if (!openStored(ABillCode))
        return;
    ShowModal();
}

void TfrmKCPDBill::ViewRecord(const QString &ABillCode)
{
    setWindowTitle(QStringLiteral("浏览商品盘点单"));
    TfrmBaseBillInput::ViewRecord(ABillCode);
    // The locks are set before the load, so the loaded values appear in boxes that cannot be
    // edited.
    edtNote->setReadOnly(true);
    edtRemark->setReadOnly(true);
    dDate->setReadOnly(true);
    cbbInStock->setEnabled(false);
    btnScan->setEnabled(false);
    if (!openStored(ABillCode))
        return;
    ShowModal();
}

BillHeader TfrmKCPDBill::headerFromForm() const
{
    BillHeader h;
    h.kind = BillStocktake;
    // Texts are trimmed. The warehouse is stored as the id from warehouseId(), not as the box
    // text.
    h.billCode = edtCode->text().trimmed();
    h.date = dDate->date();
    h.man = edtEmp->text().trimmed();
    h.note = edtNote->text().trimmed();
    h.remark = edtRemark->text().trimmed();
    h.ckId = warehouseId();
    return h;
}

void TfrmKCPDBill::showHeader(const BillHeader &h)
{
    dDate->setDate(h.date);
    edtEmp->setText(h.man);
    edtNote->setText(h.note);
    edtRemark->setText(h.remark);
    // If the data module has no text for the id (for example, the warehouse is gone), the id with
    // an empty name is shown instead. setBoxText adds that text to the list when it is absent.
    QString text = dm().GetCKInfo(h.ckId);
    if (text.isEmpty())
        text = IdNameText(h.ckId, QString());
    setBoxText(cbbInStock, text);
}

// --- grid -----------------------------------------------------------------------------------

void TfrmKCPDBill::InitGrid()
{
    const QStringList titles = {QStringLiteral("序号"),     QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                                QStringLiteral("规格型号"), QStringLiteral("单位"),     QStringLiteral("实际库存"),
                                QStringLiteral("系统库存"), QStringLiteral("损溢数量"), QStringLiteral("备注")};
    for (int c = 0; c < titles.size(); ++c)
        strGrid->setTitle(c, titles[c]);
    clearLines();
    // Only the code (1), the counted quantity (5) and the note (8) are editable. The quantity on
    // record (6) and the difference (7) are written by this editor.
    strGrid->setEditableColumns({1, 5, 8});
    strGrid->setNumericColumns({5});
    limitLineTexts(detailTable());
}

void TfrmKCPDBill::RecalcTotals()
{
    // gridRows() index 0 is grid row 1, hence the i + 1 below. RecalcDifferences returns the
    // indexes of the rows whose difference it changed and leaves the new value in amount.
    QList<BillRow> rows = gridRows();
    const QList<int> changed = RecalcDifferences(rows, dm().vars().CountSet);
    // m_filling is saved and restored rather than cleared, so an outer fill keeps its flag set
    // when this runs inside it.
    const bool was = m_filling;
    m_filling = true;
    for (const int i : changed)
        strGrid->setNumber(i + 1, 7, rows[i].amount);
    m_filling = was;
}

// --- new bill, checks -------------------------------------------------------------------------

bool TfrmKCPDBill::NewBill()
{
    // Any exception while getting the code or the defaults returns false with m_filling cleared.
    // Boxes already set keep their new values.
    try {
        dDate->setDate(QDate::currentDate());
        // The next code for the stocktake table's BillCode column, using the stocktake prefix.
        edtCode->setText(dm().GetBillCode(BillKindOf(BillStocktake).table, QStringLiteral("BillCode"),
                                          BillKindOf(BillStocktake).prefix)
                             .trimmed());
        edtNote->clear();
        edtRemark->clear();
        setBoxText(cbbInStock, dm().GetDefaultCK());
        edtEmp->setText(dm().vars().DefaultEmp);
        clearLines();
        // Clears the stored code; LoadBill sets it for a bill read from storage.
        setStoredBillCode(QString());
        return true;
    } catch (...) {
        m_filling = false;
        return false;
    }
}

bool TfrmKCPDBill::CheckBill()
{
    // Differences are recalculated first, so the check sees the current amounts.
    RecalcTotals();
    BillForm form;
    form.code = edtCode->text();
    form.emp = edtEmp->text();
    form.warehouse = cbbInStock->currentText();
    // The shared form check runs first. On failure, showCheck has already shown the message and
    // focused its control.
    if (!showCheck(CheckBillForm(BillStocktake, form, gridRows())))
        return false;
    // Then come the lines and the one warehouse box, paired with its label text.
    return CheckLinesAndWarehouses({{cbbInStock, lblInStock->text()}});
}

// --- products -------------------------------------------------------------------------------------

bool TfrmKCPDBill::warehouseChosen(const QString &message)
{
    // The box needs both a non-blank text and a non-negative warehouseId(); a text whose id is
    // negative fails like an empty box.
    if (!blank(cbbInStock->currentText()) && warehouseId() >= 0)
        return true;
    ShowWarning(message, CaptionWarning);
    cbbInStock->setFocus();
    cbbInStock->showPopup();
    return false;
}

void TfrmKCPDBill::afterPick(int row, const QStringList &codes)
{
    if (codes.isEmpty())
        return;
    // The picked codes go in as marked, so every one is filled. This override ignores the bill
    // type, quantity and serial arguments.
    FillSpToGrid(codes.first(), QStringLiteral("PD"), QStringLiteral("1"), codes, false, warehouseId());
    RecalcTotals();
    strGrid->setFocus();
    // Focus moves to the counted column (5) of the row the pick started from, or to row 1 when
    // that row was 0 or -1.
    strGrid->setCurrentCell(qMax(1, row), 5);
}

void TfrmKCPDBill::SelectProducts()
{
    // Nothing is picked while the grid is disabled.
    if (!strGrid->isEnabled())
        return;
    if (!warehouseChosen(QStringLiteral("请选择待盘点的仓库。")))
        return;
    try {
        // The picker receives the chosen warehouse id. Its codes, possibly none, go to afterPick
        // together with the current row.
        afterPick(strGrid->currentRow(), PickProducts(dm(), this, warehouseId(), true));
    } catch (const DbError &e) {
        // m_filling is cleared in case the failure came in the middle of a fill.
        m_filling = false;
        ShowError(e.message(), CaptionError);
    }
}

bool TfrmKCPDBill::ProductRoadReady()
{
    return warehouseChosen(QStringLiteral("请选择货品盘点仓。"));
}

void TfrmKCPDBill::FillChosenProducts(int row, const QStringList &codes)
{
    fillStocktake(row, codes, warehouseId());
    RecalcTotals();
}

void TfrmKCPDBill::FillSpToGrid(const QString &AstrSpCode, const QString &AstrBillType, const QString &strQty,
                                const QStringList &marked, bool IfSN, int iCK)
{
    Q_UNUSED(AstrBillType);
    Q_UNUSED(strQty);
    Q_UNUSED(IfSN);
    QStringList codes = marked;
    // A single code with no marked list becomes a one-item list. With neither, fillStocktake
    // returns at once.
    if (codes.isEmpty() && !blank(AstrSpCode))
        codes << AstrSpCode.trimmed();
    // No RecalcTotals here: afterPick and FillChosenProducts run it after their fill.
    fillStocktake(strGrid->currentRow(), codes, iCK);
}

void TfrmKCPDBill::fillStocktake(int target, const QStringList &codes, int iCK)
{
    if (codes.isEmpty())
        return;
    // A target outside the lines (row 0, -1 or past the end) becomes the first empty row. A single
    // code may still land on a row that already holds a product, replacing it.
    if (target < 1 || target >= strGrid->rowCount())
        target = firstEmptyRow();
    // No product twice on one stocktake (the row one product replaces does
    // not count).
    for (int r = 1; r < strGrid->rowCount(); ++r) {
        const QString have = strGrid->cell(r, 1).trimmed();
        // With one code, the target row is skipped, so re-entering or replacing that row's product
        // is allowed; with several codes, every filled row counts. Any clash stops the whole fill
        // before a cell is written.
        if (have.isEmpty() || (codes.size() == 1 && r == target))
            continue;
        for (const QString &c : codes) {
            if (c.trimmed() == have) {
                ShowWarning(QStringLiteral("表格中已存在相同编码的货品信息，请重新选择。编码：") + c.trimmed(),
                            CaptionWarning);
                return;
            }
        }
    }
    m_filling = true;
    for (const QString &code : codes) {
        // With several codes, each takes the next empty row; with one code, the target may already
        // be filled.
        const int row = codes.size() == 1 ? target : firstEmptyRow();
        // No empty line is left: rows already written stay, and the remaining codes are dropped
        // with a warning.
        if (row < 1) {
            m_filling = false;
            ShowWarning(TextGridFull, CaptionWarning);
            return;
        }
        const std::optional<StocktakeProduct> p = StocktakeLookup(dm(), code, iCK);
        // A code without a stock row in the warehouse is skipped with a warning, and the remaining
        // codes continue. m_filling is off only while the warning shows.
        if (!p) {
            m_filling = false;
            ShowWarning(TextNotInWarehouse, CaptionWarning);
            m_filling = true;
            continue;
        }
        strGrid->setCell(row, 1, p->code);
        strGrid->setCell(row, 2, p->name);
        strGrid->setCell(row, 3, p->kg);
        strGrid->setCell(row, 4, p->dw);
        // A row taken over from another product does not keep that
        // product's count. The quantity on record is shown in full.
        strGrid->setNumber(row, 5, GridNumber());
        strGrid->setNumber(row, 6, GridNumber::of(p->count));
        strGrid->setNumber(row, 7, GridNumber());
        strGrid->setCell(row, 8, p->note);
        m_linesDirty = true;
    }
    m_filling = false;
}

void TfrmKCPDBill::FillSpToGrid_SN(const QString &AstrSpSN, const QString &AstrBillType, int iCK)
{
    // Only the scanned text and the chosen warehouse are used; the warehouse comes from the box,
    // not from iCK.
    Q_UNUSED(AstrBillType);
    Q_UNUSED(iCK);
    const QString sn = AstrSpSN.trimmed();
    if (sn.isEmpty())
        return;
    if (!warehouseChosen(QStringLiteral("请选择待盘点的仓库。")))
        return;
    const int ck = warehouseId();
    const QList<ProductInfo> found = FindProductsByBarcode(dm(), sn);
    if (found.isEmpty()) {
        ShowWarning(QStringLiteral("系统找不到该货品条码，请重新扫描。"), CaptionWarning);
        edtSn->selectAll();
        edtSn->setFocus();
        return;
    }
    QString code = found.first().code.trimmed();
    if (found.size() > 1) {
        // Several products carry the code: the user picks one of exactly those.
        const BillQuery same = ProductsByBarcodeQuery(sn);
        const QStringList pick = PickProductsFrom(dm(), this, same.sql, same.params, ck, false);
        // A cancelled pick or a blank choice ends the scan with no change.
        if (pick.isEmpty() || blank(pick.first()))
            return;
        code = pick.first().trimmed();
    }
    // Counted once more when the product is already on the bill.
    for (int r = 1; r < strGrid->rowCount(); ++r) {
        if (strGrid->cell(r, 1).trimmed() != code)
            continue;
        // A count with no value is taken as Money() before one is added; for example, a count of 3
        // becomes 4.
        const Money q = strGrid->number(r, 5).value().value_or(Money());
        m_filling = true;
        try {
            strGrid->setNumber(r, 5, GridNumber::of(MoneyAdd(q, Money::fromInt(1))));
            m_linesDirty = true;
        } catch (const MoneyOverflow &) {
            // A count at the end of the range stays as it is.
        }
        m_filling = false;
        // Only the first row holding the code is counted; the scan then ends.
        RecalcTotals();
        return;
    }
    const std::optional<StocktakeProduct> p = StocktakeLookup(dm(), code, ck);
    if (!p) {
        ShowWarning(TextNotInWarehouse, CaptionWarning);
        edtSn->selectAll();
        edtSn->setFocus();
        return;
    }
    // A new product takes the first empty row, counted 1, with its quantity on record and a
    // cleared difference that RecalcTotals then fills.
    const int row = firstEmptyRow();
    if (row < 1) {
        ShowWarning(TextGridFull, CaptionWarning);
        return;
    }
    m_filling = true;
    strGrid->setCell(row, 1, p->code);
    strGrid->setCell(row, 2, p->name);
    strGrid->setCell(row, 3, p->kg);
    strGrid->setCell(row, 4, p->dw);
    strGrid->setNumber(row, 5, GridNumber::of(Money::fromInt(1)));
    strGrid->setNumber(row, 6, GridNumber::of(p->count));
    strGrid->setNumber(row, 7, GridNumber());
    strGrid->setCell(row, 8, p->note);
    m_linesDirty = true;
    m_filling = false;
    RecalcTotals();
}
