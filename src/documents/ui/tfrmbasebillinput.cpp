/*
 * Base of the bill entry dialogs: it builds the header row (number, date, employee), the
 * nine-column line grid, a footer holding the barcode toggle, a floating barcode panel and the
 * grid's context menu, and connects them. The bill kind's own part comes through calls such as
 * CheckBill, linesFromGrid, headerFromForm, billKind, NewBill and RecalcTotals. A code typed into
 * column 1 ends in onCodeEditEnded and then DecideLineProduct. Products from pickers or barcodes
 * go through fillProducts or FillSpToGrid_SN into fillRow, with m_filling set so that onCellEdited
 * does not take these writes for typing. Save runs refuseChangedElsewhere and CheckBill, stores
 * the bill, then locks the grid and header and may approve and print. m_storedCode and
 * m_storedDigest, set by rememberStoredBill, together with m_changedElsewhere from the change
 * listener, keep this window from writing over a bill changed on another workstation.
 */
#include "tfrmbasebillinput.h"
#include "foundation/moneyops.h"
#include "tbillgrid.h"
#include "billprinting.h"

#include "documents/posting.h"
#include "foundation/ui/showoutcome.h"

#include "foundation/columnwidths.h"
#include "foundation/datachanges.h"
#include "foundation/helpers.h"
#include "foundation/inifile.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/rights.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/partners.h"
#include "masterdata/ui/pickers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// Shown when no empty line row is left for a product being filled; rows filled before that point
// stay filled.
const QString TextGridFull =
    QStringLiteral("当前表格不足填充您所选择的商品，部份选择的商品行被载断，请在下一张单中录入。");

// Whitespace-only text counts as empty; a line row is told from an empty row by its column-1 code
// this way.
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}
} // namespace

// --- the editor ----------------------------------------------------------------------

TfrmBaseBillInput::TfrmBaseBillInput(Tdm &dm, QWidget *parent) : TfrmBaseInput(dm, parent)
{
    // A bill editor can be resized; its size is remembered per window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The form layout takes the outer layout's extra height, so the grid grows with the window.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->setStretchFactor(formLayout(), 1);
    // Every change notice that may concern this kind's stored bill sets m_changedElsewhere; the
    // flag is acted on only when saving or approving, in refuseChangedElsewhere.
    if (ChangeListener *changes = dm.changes())
        connect(changes, &ChangeListener::changed, this, [this](const DataChange &change) {
            if (change.mayConcernBill(headerTable(), m_storedCode))
                m_changedElsewhere = true;
        });
    lblCode->setText(QStringLiteral("单据编号"));
    edtCode->setReadOnly(true);
    btnAdd->setText(QStringLiteral("开单(&A)"));
    // 开单 becomes usable only after a bill added in this window was saved or approved.
    btnAdd->setEnabled(false);
    btnSave->setText(QStringLiteral("保存(&S)"));
    btnClose->setText(QStringLiteral("关闭(&C)"));

    btnSh = new QPushButton(QStringLiteral("审核(&Y)"), this);
    btnSh->setObjectName(QStringLiteral("btnSh"));
    btnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    {
        // Button order: 开单, 保存, 审核, 打印, 关闭.
        QHBoxLayout *row = buttonRow();
        // When 关闭 is found, inserting 打印 and then 审核 at its index gives the order 审核, 打印, 关闭.
        // Without it both buttons are appended, in the order 打印, 审核.
        const int at = row->indexOf(btnClose);
        row->insertWidget(at < 0 ? row->count() : at, btnPrint);
        row->insertWidget(at < 0 ? row->count() : at, btnSh);
    }

    lblDate = new QLabel(QStringLiteral("业务日期 "), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    dDate = new QDateEdit(QDate::currentDate(), this);
    dDate->setObjectName(QStringLiteral("dDate"));
    dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dDate->setCalendarPopup(true);
    lblEmp = new QLabel(QStringLiteral("经手人"), this);
    lblEmp->setObjectName(QStringLiteral("lblEmp"));
    edtEmp = new TButtonEdit(this);
    edtEmp->setObjectName(QStringLiteral("edtEmp"));
    // The employee is set only through the side button (chooseEmployee).
    edtEmp->setReadOnly(true);
    lblRemark = new QLabel(QStringLiteral("摘要说明"), this);
    lblRemark->setObjectName(QStringLiteral("lblRemark"));
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));

    // Header: number, date and employee in the first row; the kind adds its
    // boxes below.
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("pnlHead"));
    m_head = new QGridLayout(head);
    m_head->setContentsMargins(0, 0, 0, 0);
    m_head->setHorizontalSpacing(8);
    m_head->setVerticalSpacing(6);
    // Columns 1, 3 and 5 hold the boxes and take the extra width; the label columns keep their
    // natural width.
    m_head->addWidget(lblCode, 0, 0);
    m_head->addWidget(edtCode, 0, 1);
    m_head->addWidget(lblDate, 0, 2);
    m_head->addWidget(dDate, 0, 3);
    m_head->addWidget(lblEmp, 0, 4);
    m_head->addWidget(edtEmp, 0, 5);
    for (int c : {1, 3, 5})
        m_head->setColumnStretch(c, 1);

    strGrid = new TBillGrid(this);
    // One design width per column; column 0 holds the line numbers.
    strGrid->setColumnWidths({40, 62, 104, 124, 47, 52, 68, 94, 116});
    strGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    TfrmBaseKeepEnter(strGrid);

    // A child of the viewport, so the cell rectangles from visualRect can place it directly.
    // Having no focus, a click on it does not move the focus out of the grid.
    btnSelectSP = new QToolButton(strGrid->viewport());
    btnSelectSP->setObjectName(QStringLiteral("btnSelectSP"));
    btnSelectSP->setText(QStringLiteral("..."));
    btnSelectSP->setCursor(Qt::ArrowCursor);
    btnSelectSP->setFocusPolicy(Qt::NoFocus);
    btnSelectSP->hide();

    // Toggling it shows or hides the barcode panel.
    btnScan = new QCheckBox(QStringLiteral("条码扫描"), this);
    btnScan->setObjectName(QStringLiteral("btnScan"));
    btnScan->hide();

    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("pnlFoot"));
    m_foot = new QHBoxLayout(foot);
    m_foot->setContentsMargins(0, 0, 0, 0);
    m_foot->addWidget(btnScan);
    m_foot->addStretch(1);

    QGridLayout *form = formLayout();
    form->addWidget(head, 0, 0);
    form->addWidget(strGrid, 1, 0);
    form->addWidget(foot, 2, 0);
    form->setRowStretch(1, 1);

    // Not in any layout, so it floats over the dialog at the place chosen by placeBarcodePanel.
    pnlSn = new TMovablePanel(this);
    pnlSn->setObjectName(QStringLiteral("pnlSn"));
    pnlSn->setFrameShape(QFrame::StyledPanel);
    pnlSn->setFrameShadow(QFrame::Raised);
    pnlSn->setAutoFillBackground(true);
    pnlSn->setStyleSheet(
        QStringLiteral("#pnlSn { background: rgb(255,255,225); border: 1px solid rgb(180,180,150); }"));
    pnlSn->setCursor(Qt::SizeAllCursor);
    pnlSn->setToolTip(QStringLiteral("按住鼠标可拖动"));
    auto *snRow = new QHBoxLayout(pnlSn);
    snRow->setContentsMargins(8, 6, 8, 6);
    lblSn = new QLabel(QStringLiteral("条形码"), pnlSn);
    lblSn->setObjectName(QStringLiteral("lblSn"));
    edtSn = new QLineEdit(pnlSn);
    edtSn->setObjectName(QStringLiteral("edtSn"));
    edtSn->setMinimumWidth(200);
    edtSn->setCursor(Qt::IBeamCursor);
    TfrmBaseKeepEnter(edtSn);
    snRow->addWidget(lblSn);
    snRow->addWidget(edtSn, 1);
    pnlSn->adjustSize();
    pnlSn->hide();

    pMenu = new QMenu(this);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    auto action = [this](const QString &name, const QString &text) {
        QAction *a = pMenu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    mmAddSp = action(QStringLiteral("mmAddSp"), QStringLiteral("增加信息"));
    mmPrint = action(QStringLiteral("mmPrint"), QStringLiteral("打印单据"));
    mmDel = action(QStringLiteral("mmDel"), QStringLiteral("删除选中行"));
    N2 = action(QStringLiteral("N2"), QStringLiteral("复制表格信息"));
    pMenu->addSeparator();
    mmAddRow = action(QStringLiteral("mmAddRow"), QStringLiteral("增加表格行"));
    // Hidden from the menu; showEvent still disables it in view mode.
    mmAddRow->setVisible(false);
    mmClean = action(QStringLiteral("mmClean"), QStringLiteral("清除表格数据"));

    // Wiring.
    connect(btnSave, &QPushButton::clicked, this, &TfrmBaseBillInput::Save);
    // The 打印 button and the menu item both print only a stored bill (PrintBill).
    connect(btnSh, &QPushButton::clicked, this, &TfrmBaseBillInput::Approve);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmBaseBillInput::StartNewBill);
    connect(btnPrint, &QPushButton::clicked, this, [this]() { PrintBill(); });
    connect(edtEmp, &TButtonEdit::buttonClicked, this, &TfrmBaseBillInput::chooseEmployee);
    // The open editor is closed with its typed code dropped before the picker fills rows, so that
    // text is not also decided as a code.
    connect(btnSelectSP, &QToolButton::clicked, this, [this]() {
        if (FOpt == otView)
            return;
        endCellEdit(false);
        SelectProducts();
    });
    connect(mmAddSp, &QAction::triggered, this, [this]() {
        // The menu item also does nothing after a save, because the grid is disabled then.
        if (FOpt == otView || !strGrid->isEnabled())
            return;
        endCellEdit(false);
        SelectProducts();
    });
    connect(mmPrint, &QAction::triggered, this, [this]() { PrintBill(); });
    connect(mmDel, &QAction::triggered, this, &TfrmBaseBillInput::DeleteCurrentLine);
    connect(N2, &QAction::triggered, this, &TfrmBaseBillInput::CopyGridToClipboard);
    connect(mmClean, &QAction::triggered, this, &TfrmBaseBillInput::ClearGridData);
    // The menu opens at the click point, mapped from viewport to screen coordinates.
    connect(strGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pMenu->popup(strGrid->viewport()->mapToGlobal(pos)); });
    // The picker button follows the current cell, both scroll bars and column resizing.
    connect(strGrid, &QTableWidget::currentCellChanged, this, [this]() { placeSelectButton(); });
    connect(strGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this]() { placeSelectButton(); });
    connect(strGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this]() { placeSelectButton(); });
    connect(strGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this]() { placeSelectButton(); });
    connect(strGrid, &TBillGrid::enterPressed, this, &TfrmBaseBillInput::onEnter);
    connect(strGrid, &TBillGrid::cellEdited, this, &TfrmBaseBillInput::onCellEdited);
    connect(strGrid, &TBillGrid::codeEditEnded, this, &TfrmBaseBillInput::onCodeEditEnded);
    connect(strGrid, &QTableWidget::cellClicked, this, [this]() { RecalcTotals(); });
    // A double click on a code cell acts like the picker button, but only while that button is
    // enabled.
    connect(strGrid, &TBillGrid::cellDoubleClicked2, this, [this](int, int col) {
        if (col == 1 && FOpt != otView && btnSelectSP->isEnabled())
            btnSelectSP->click();
    });
    // When switched on, the panel is placed, shown above the other children, and gets the focus
    // for scanning.
    connect(btnScan, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            placeBarcodePanel();
            pnlSn->show();
            pnlSn->raise();
            edtSn->setFocus();
        } else {
            pnlSn->hide();
        }
    });
    connect(edtSn, &QLineEdit::returnPressed, this, &TfrmBaseBillInput::ScanBarcode);

    // Enter never presses a button by itself here.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        // This covers every push button that is a child at this point: the base's buttons and the
        // two made above.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Approve refuses to run until a save in this window sets this flag.
    FIfsave = false;
    // Default size; on the first show GetFormInfo may replace it with the remembered one.
    resize(862, 530);
}

TfrmBaseBillInput::~TfrmBaseBillInput() = default;

// --- modes -----------------------------------------------------------------------------

void TfrmBaseBillInput::AddRecord()
{
    // Sets add mode only; the rest of a new bill is prepared elsewhere.
    FOpt = otAdd;
}

void TfrmBaseBillInput::EditRecord(const QString &ABillCode)
{
    Q_UNUSED(ABillCode);
    // Edit mode keeps 保存 usable.
    FOpt = otEdit;
    btnSave->setEnabled(true);
}

void TfrmBaseBillInput::ViewRecord(const QString &ABillCode)
{
    Q_UNUSED(ABillCode);
    // View mode hides every saving and picking control and turns typing off. The grid stays
    // enabled, so it can still be scrolled and copied.
    FOpt = otView;
    btnSelectSP->setEnabled(false);
    btnSelectSP->hide();
    btnSave->hide();
    btnSh->hide();
    btnAdd->hide();
    strGrid->setTypingAllowed(false);
    edtEmp->sideButton()->hide();
}

// --- window life ------------------------------------------------------------------------

void TfrmBaseBillInput::showEvent(QShowEvent *event)
{
    // The size is taken before the base handler runs because that handler fixes the dialog to its
    // natural size; the size is then restored.
    const QSize before = size();
    TfrmBaseInput::showEvent(event);
    // The editor base fixes a dialog to its natural size; this one stays
    // resizable.
    setMinimumSize(640, 400);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(before);
    // The steps below run on the first show only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Column widths are looked up by their titles, so the titles must already be in the grid at
    // this point.
    GetFormInfo();
    if (FOpt == otEdit) {
        mmClean->setEnabled(false);
    } else if (FOpt == otView) {
        mmAddSp->setEnabled(false);
        mmAddRow->setEnabled(false);
        mmDel->setEnabled(false);
        mmClean->setEnabled(false);
    }
    // The operator's rights for this module are applied to the controls. If they cannot be read,
    // the states set above stay.
    if (!moduleName().isEmpty()) {
        try {
            ModuleIfTrue(dm(), moduleName(), this);
        } catch (const DbError &) {
            // Rights that cannot be read leave the controls as they are.
        }
    }
    // Typing starts in the lines (the bill number cannot be typed).
    strGrid->setFocus();
    if (strGrid->currentRow() < 1)
        strGrid->setCurrentCell(1, 1);
    placeSelectButton();
}

bool TfrmBaseBillInput::hasUnsavedLines() const
{
    // Returns false in view mode, after a save (grid disabled) and when nothing was typed or
    // filled since the last save or load; otherwise any row with a code counts.
    if (FOpt == otView || !strGrid->isEnabled() || !m_linesDirty)
        return false;
    for (int r = 1; r < strGrid->rowCount(); ++r)
        if (!blank(strGrid->cell(r, 1)))
            return true;
    return false;
}

void TfrmBaseBillInput::setHeaderLocked(bool locked)
{
    // The header widget is found by its object name; locking it also locks the boxes the kind
    // added to m_head.
    if (QWidget *head = findChild<QWidget *>(QStringLiteral("pnlHead")))
        head->setEnabled(!locked);
}

void TfrmBaseBillInput::reject()
{
    // 关闭 and the window's close box: lines not stored yet are not thrown
    // away without asking. A code still being typed is decided while the
    // window is there to show the picker or a refusal.
    if (FOpt != otView && strGrid->isEnabled())
        endCellEdit(true);
    if (hasUnsavedLines()
        && !AskYesNo(QStringLiteral("表格中还有尚未保存的货品信息，关闭窗口将放弃这些信息。是否关闭？"),
                     CaptionQuestion))
        return;
    TfrmBaseInput::reject();
}

void TfrmBaseBillInput::done(int r)
{
    // m_closing keeps the form info from being written a second time when done runs again.
    if (!m_closing) {
        m_closing = true;
        SaveFormInfo();
    }
    TfrmBaseInput::done(r);
}

QString TfrmBaseBillInput::formInfoFile() const
{
    // One file per window, named after its object name; for example, a window named frmX uses
    // AppPath + "GridDB/frmX.ini".
    return dm().vars().AppPath + QStringLiteral("GridDB/") + objectName() + QStringLiteral(".ini");
}

void TfrmBaseBillInput::GetFormInfo()
{
    const QString file = formInfoFile();
    // Without a file, the constructor's size and the design widths stay.
    if (!QFile::exists(file))
        return;
    IniFile ini(file);
    // 862 × 530 is used when a key is missing.
    resize(ini.readInteger(QStringLiteral("FormXY"), QStringLiteral("X"), 862),
           ini.readInteger(QStringLiteral("FormXY"), QStringLiteral("Y"), 530));
    // Column 0 is never stored. Keys are trimmed titles, so columns with the same title share one
    // width, and untitled columns are skipped.
    for (int c = 1; c < strGrid->columnCount(); ++c) {
        const QString key = strGrid->title(c).trimmed();
        if (key.isEmpty() || !ini.hasKey(QStringLiteral("FormGrid"), key))
            continue;
        strGrid->setColumnWidth(c, ini.readInteger(QStringLiteral("FormGrid"), key, 80));
    }
}

void TfrmBaseBillInput::SaveFormInfo()
{
    // Writes the window size and one width per titled column.
    IniFile ini(formInfoFile());
    ini.writeInteger(QStringLiteral("FormXY"), QStringLiteral("x"), width());
    ini.writeInteger(QStringLiteral("FormXY"), QStringLiteral("Y"), height());
    for (int c = 1; c < strGrid->columnCount(); ++c) {
        const QString key = strGrid->title(c).trimmed();
        if (!key.isEmpty())
            ini.writeInteger(QStringLiteral("FormGrid"), key, strGrid->columnWidth(c));
    }
    ini.save(); // a file that cannot be written is not reported
}

// --- keyboard ---------------------------------------------------------------------------------

void TfrmBaseBillInput::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter counts only without modifiers; the keypad flag alone is allowed.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter moves nothing here; a focused button is pressed.
        if (auto *b = qobject_cast<QAbstractButton *>(focusWidget()); b && b->isEnabled())
            b->click();
        event->accept();
        return;
    }
    // Escape does not throw away a bill being entered; 关闭 closes.
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is swallowed here, so it does not close the dialog.
        event->accept();
        return;
    }
    // Other keys go straight to QDialog, bypassing TfrmBaseInput::keyPressEvent.
    QDialog::keyPressEvent(event);
}

void TfrmBaseBillInput::onEnter(int row, int col)
{
    // Row 0 is the title row.
    if (row < 1)
        return;
    switch (col) {
    case 1:
        // Enter on a code decides it with the picker allowed (byEnter true).
        if (!blank(strGrid->cell(row, 1)) && FOpt != otView && strGrid->isEnabled())
            DecideLineProduct(row, strGrid->cell(row, 1), true);
        break;
    case 5:
        // From quantity (5) to price (6), and from price to the note (8), skipping the amount
        // column 7.
        strGrid->setCurrentCell(row, 6);
        strGrid->editItem(strGrid->item(row, 6));
        break;
    case 6:
        strGrid->setCurrentCell(row, 8);
        strGrid->editItem(strGrid->item(row, 8));
        break;
    case 8:
        // On the last line, Enter on the note saves; on any other line the cursor moves to the
        // next line's code cell.
        if (row >= strGrid->lastRow()) {
            // Enter on the note of the last line saves the bill (when the
            // operator may save it).
            if (FOpt != otView && btnSave->isEnabled() && btnSave->isVisible())
                Save();
        } else {
            strGrid->setCurrentCell(row + 1, 1);
        }
        break;
    default: break;
    }
}

void TfrmBaseBillInput::onCodeEditEnded(int row, const QString &before, bool byEnter)
{
    // A decision in progress can close the editor again through its picker or message; that nested
    // end is ignored.
    if (m_deciding)
        return;
    const QString now = strGrid->cell(row, 1);
    // Set by endCellEdit(false): the typed code is undone without a lookup.
    if (m_dropTypedCode) {
        revertCode(row, before);
        return;
    }
    // Example: before "A01", now " A01 " after Tab: the trimmed texts match, so "A01" is put back
    // and no lookup runs. After Enter, even an unchanged code is decided again.
    if (!byEnter && now.trimmed() == before.trimmed()) {
        // Only blanks around the code changed: the line keeps its product.
        if (now != before)
            revertCode(row, before);
        return;
    }
    // A code emptied by typing leaves a row that is no line (it is skipped
    // when the bill is stored).
    if (blank(now))
        return;
    // Lookups run against the typed code; before is what any undo puts back.
    DecideLineProduct(row, before, byEnter);
}

void TfrmBaseBillInput::revertCode(int row, const QString &before)
{
    // This is a no-op for rows outside the lines or when the text already matches, so no edit is
    // signalled.
    if (row < 1 || row >= strGrid->rowCount() || strGrid->cell(row, 1) == before)
        return;
    const bool was = m_filling;
    // The write is marked as filling so onCellEdited ignores it. The previous value is restored
    // because revertCode also runs inside fills.
    m_filling = true;
    strGrid->setCell(row, 1, before);
    m_filling = was;
}

QString TfrmBaseBillInput::NoSuchProductText(const QString &typed)
{
    // The message quotes the trimmed typed text.
    return QStringLiteral("系统找不到与“%1”相符的货品，请重新输入货品编码、条码或名称。").arg(typed.trimmed());
}

void TfrmBaseBillInput::DecideLineProduct(int row, const QString &before, bool byEnter)
{
    // A nested call during a decision (from a picker or message) does nothing.
    if (row < 1 || row >= strGrid->rowCount() || m_deciding)
        return;
    const QString typed = strGrid->cell(row, 1).trimmed();
    if (typed.isEmpty())
        return;
    // In view mode or after a save, the typed text is simply undone.
    if (FOpt == otView || !strGrid->isEnabled()) {
        revertCode(row, before);
        return;
    }
    m_deciding = true;
    // Resets m_deciding on every return and when an exception leaves.
    const auto done = qScopeGuard([this] { m_deciding = false; });
    // The typed code is undone when ProductRoadReady() is false.
    if (!ProductRoadReady()) {
        revertCode(row, before);
        return;
    }
    try {
        QStringList chosen;
        // Typed and left: an exact code needs no picker.
        if (!byEnter) {
            // The lookups are tried in order: an exact code (only when the edit was not ended by
            // Enter), then a barcode, then the search with the picker.
            if (const std::optional<ProductInfo> p = FindProduct(dm(), typed, true))
                chosen << p->code.trimmed();
        }
        if (chosen.isEmpty()) {
            bool found = false;
            // found without a product means several products carry the barcode and the picker was
            // cancelled (see productOfBarcode).
            const std::optional<ProductInfo> p = productOfBarcode(typed, pickerWarehouse(), &found);
            if (found) {
                if (!p) {
                    revertCode(row, before);
                    return;
                }
                chosen << p->code.trimmed();
            }
        }
        if (chosen.isEmpty()) {
            // When nothing matches the search, the code is undone and a warning names the typed
            // text.
            const BillQuery q = ProductGridSearchQuery(dm().dialect(), typed);
            if (!dm().exists(q.sql, q.params)) {
                revertCode(row, before);
                ShowWarning(NoSuchProductText(typed), CaptionWarning);
                if (byEnter)
                    strGrid->setFocus();
                return;
            }
            // The picker may return several codes; empty entries are removed, and an empty result
            // undoes the code.
            chosen = PickProductsFrom(dm(), this, q.sql, q.params, pickerWarehouse(), true);
            chosen.removeAll(QString());
            if (chosen.isEmpty()) {
                revertCode(row, before);
                return;
            }
        }
        // Several products go into empty rows; this row keeps what it held.
        if (chosen.size() > 1)
            revertCode(row, before);
        // A single chosen product goes into this row; several go into empty rows (see
        // fillProducts).
        FillChosenProducts(row, chosen);
        if (chosen.size() == 1 && strGrid->cell(row, 1).trimmed() != chosen.first())
            revertCode(row, before); // the kind refused the product (and said why)
        // After Enter, the cursor moves to the row's quantity cell.
        if (byEnter) {
            strGrid->setFocus();
            strGrid->setCurrentCell(row, 5);
        }
    } catch (const DbError &e) {
        // The exception may have left a fill with m_filling set, so it is reset before the undo.
        m_filling = false;
        revertCode(row, before);
        ShowError(e.message(), CaptionError);
    }
}

void TfrmBaseBillInput::limitLineTexts(const QString &lineTable)
{
    // Typing is limited to the stored widths of the line table's SpCode and SpNote columns, for
    // the code and note cells.
    strGrid->setColumnMaxLength(1, ColumnWidth(lineTable, QStringLiteral("SpCode")));
    strGrid->setColumnMaxLength(8, ColumnWidth(lineTable, QStringLiteral("SpNote")));
}

void TfrmBaseBillInput::endCellEdit(bool decide)
{
    // onCodeEditEnded reads the flag while finishEditing closes the editor. It is cleared
    // afterwards so later edits are decided normally.
    m_dropTypedCode = !decide;
    strGrid->finishEditing();
    m_dropTypedCode = false;
}

bool TfrmBaseBillInput::CheckLinesAndWarehouses(const QList<QPair<QComboBox *, QString>> &warehouses)
{
    try {
        // Each pair is a box and the name used in its message; null boxes are skipped.
        for (const auto &w : warehouses) {
            if (!w.first)
                continue;
            // The box text must carry an id of an existing warehouse. Otherwise a warning is
            // shown, the box gets the focus and the check fails.
            const std::optional<int> id = ParseIdName(w.first->currentText()).id();
            if (!id || !WarehouseExists(dm(), *id)) {
                ShowWarning(NotAWarehouseText(w.second, w.first->currentText().trimmed()), CaptionWarning);
                w.first->setFocus();
                return false;
            }
        }
        // All codes are checked in one call.
        QStringList codes;
        for (int r = 1; r < strGrid->rowCount(); ++r)
            if (!blank(strGrid->cell(r, 1)))
                codes << strGrid->cell(r, 1).trimmed();
        const QSet<QString> unknown = CodesWithoutProduct(dm(), codes);
        // The first row in grid order with an unknown code is reported by its line number (column
        // 0) and gets the cursor.
        for (int r = 1; r < strGrid->rowCount() && !unknown.isEmpty(); ++r) {
            const QString code = strGrid->cell(r, 1).trimmed();
            if (code.isEmpty() || !unknown.contains(code))
                continue;
            ShowWarning(NotAProductText(strGrid->cell(r, 0).trimmed(), code), CaptionWarning);
            strGrid->setFocus();
            strGrid->setCurrentCell(r, 1);
            return false;
        }
    } catch (const DbError &e) {
        // A database failure also fails the check.
        ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
        return false;
    }
    return true;
}

void TfrmBaseBillInput::onCellEdited(int, int)
{
    // Fills and loads set m_filling, so only typing marks the lines as unsaved and recalculates
    // the totals.
    if (!m_filling) {
        m_linesDirty = true;
        RecalcTotals();
    }
}

void TfrmBaseBillInput::placeSelectButton()
{
    // The button is hidden first, so every early return leaves it hidden.
    btnSelectSP->hide();
    const int row = strGrid->currentRow();
    const int col = strGrid->currentColumn();
    // It is shown only on the code or name cell of a line row, outside view mode, while the grid
    // and the button are enabled.
    if (FOpt == otView || row < 1 || (col != 1 && col != 2) || !strGrid->isEnabled() || !btnSelectSP->isEnabled())
        return;
    const QRect cellRect = strGrid->visualRect(strGrid->model()->index(row, col));
    if (!cellRect.isValid())
        return;
    const int h = cellRect.height();
    const int w = 22;
    // Right and bottom edges 3 pixels beyond the cell's.
    btnSelectSP->setGeometry(cellRect.right() + 3 - w + 1, cellRect.bottom() + 3 - h + 1, w, h);
    btnSelectSP->show();
    btnSelectSP->raise();
}

// --- save, approve, new bill ------------------------------------------------------------------

void TfrmBaseBillInput::setStoredBillCode(const QString &code)
{
    // The code is trimmed before it is kept.
    m_storedCode = code.trimmed();
    rememberStoredBill();
}

void TfrmBaseBillInput::rememberStoredBill()
{
    // Clears the notice flag and, for a stored bill, takes the digest that later notices are
    // compared against.
    m_changedElsewhere = false;
    m_storedDigest.clear();
    if (m_storedCode.isEmpty())
        return;
    try {
        m_storedDigest = StoredBillDigest(dm().conn(), headerTable(), m_storedCode);
    } catch (const DbError &) {
        // Without a digest a change elsewhere is judged by the state alone.
    }
}

bool TfrmBaseBillInput::refuseChangedElsewhere()
{
    // There is nothing to check without a notice or before the bill is stored.
    if (!m_changedElsewhere || m_storedCode.isEmpty())
        return false;
    QString what;
    try {
        switch (StoredBillState(dm().conn(), headerTable(), m_storedCode)) {
        case StoredBill::Missing: what = QStringLiteral("删除"); break;
        case StoredBill::Approved: what = QStringLiteral("审核"); break;
        // Without a digest, any notice counts as a change.
        case StoredBill::Draft:
            // Another bill of the kind changed, or this one did.
            if (m_storedDigest.isEmpty()
                || StoredBillDigest(dm().conn(), headerTable(), m_storedCode) != m_storedDigest)
                what = QStringLiteral("修改");
            break;
        }
    } catch (const DbError &) {
        // The store's own checks still refuse what cannot be written.
        return false;
    }
    // An unchanged draft clears the flag, so later saves do not query again.
    if (what.isEmpty()) {
        m_changedElsewhere = false;
        return false;
    }
    // The message names the bill and what happened to it; the caller then stops.
    ShowWarning(QStringLiteral("单据“%1”已被其他工作站%2，本窗口中的内容不能再保存或审核，以免覆盖。请关闭本窗口，"
                               "刷新列表后重新打开。")
                    .arg(m_storedCode, what),
                CaptionWarning);
    return true;
}

void TfrmBaseBillInput::Save()
{
    // A code still being typed (保存 by its shortcut) is decided first.
    endCellEdit(true);
    // This check runs after the typed code is decided and before the kind's checks.
    if (refuseChangedElsewhere())
        return;
    // The kind's own checks; a refusal stops the save.
    if (!CheckBill())
        return;
    bool stored = false;
    // Only add and edit modes store a bill; in any other mode stored stays false and the failure
    // is shown.
    if (FOpt == otAdd)
        stored = InsertBill();
    else if (FOpt == otEdit)
        stored = UpdateBill();
    if (!stored) {
        ShowError(QStringLiteral("保存失败"), CaptionError);
        return;
    }
    // A new digest of the bill as just saved, so a notice about this save itself is not taken for
    // a change elsewhere.
    rememberStoredBill();
    // After a save the bill is locked in this window: no save, typing or header changes until 开单.
    btnSave->setEnabled(false);
    strGrid->setEnabled(false);
    setHeaderLocked(true);
    m_linesDirty = false;
    btnSelectSP->hide();
    if (FOpt == otAdd)
        btnAdd->setEnabled(true);
    FIfsave = true;
    emit billChanged(m_storedCode);

    bool print = true;
    // With 审核 disabled the bill stays a draft. With SaveAndSh it is approved at once; otherwise
    // the operator is asked. A failed approval also stops the automatic print.
    if (!btnSh->isEnabled()) {
        ShowTip(QStringLiteral("单据已成功存入草稿。"), CaptionTip);
    } else if (dm().vars().SaveAndSh) {
        if (ApproveBill()) {
            rememberStoredBill();
            emit billChanged(m_storedCode);
            ShowTip(QStringLiteral("单据信息已保存并审核入账成功。"), CaptionTip);
        } else {
            ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"), CaptionError);
            print = false;
        }
    } else if (AskYesNo(QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"), CaptionQuestion)) {
        if (ApproveBill()) {
            rememberStoredBill();
            emit billChanged(m_storedCode);
            ShowTip(QStringLiteral("单据信息已审核入账成功。"), CaptionTip);
        } else {
            ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"), CaptionError);
            print = false;
        }
    }
    // SavedPopPrint prints after every successful save or approval.
    if (print && dm().vars().SavedPopPrint)
        PrintBill();
}

void TfrmBaseBillInput::Approve()
{
    if (refuseChangedElsewhere())
        return;
    // Only a bill saved in this window can be approved.
    if (!FIfsave) {
        ShowWarning(QStringLiteral("单据未保存，不能执行审核过程。"), CaptionWarning);
        return;
    }
    if (ApproveBill()) {
        // After approval the digest is taken again, and listeners are told the bill changed.
        rememberStoredBill();
        emit billChanged(m_storedCode);
        if (FOpt == otAdd)
            btnAdd->setEnabled(true);
        ShowTip(QStringLiteral("审核成功，本单据已生效！"), CaptionTip);
    } else {
        ShowError(QStringLiteral("审核失败，请关闭窗口重试。"), CaptionError);
    }
}

void TfrmBaseBillInput::StartNewBill()
{
    // Clearing the stored code also clears the digest and the notice flag through
    // rememberStoredBill.
    FIfsave = false;
    m_storedCode.clear();
    rememberStoredBill();
    // The kind resets its header and lines for the next bill.
    NewBill();
    btnAdd->setEnabled(false);
    btnSave->setEnabled(true);
    btnSh->setEnabled(true);
    strGrid->setEnabled(true);
    setHeaderLocked(false);
    m_linesDirty = false;
    // The operator's rights still hold for the next bill.
    if (!moduleName().isEmpty()) {
        // Rights are applied again because the buttons were just re-enabled above.
        try {
            ModuleIfTrue(dm(), moduleName(), this);
        } catch (const DbError &) {
        }
    }
    strGrid->setCurrentCell(1, 1);
    placeSelectButton();
}

// --- grid operations ----------------------------------------------------------------------------

int TfrmBaseBillInput::firstEmptyRow() const
{
    // Returns the first row whose code is blank, or -1 when all 50 lines hold codes.
    for (int r = 1; r < strGrid->rowCount(); ++r)
        if (blank(strGrid->cell(r, 1)))
            return r;
    return -1;
}

int TfrmBaseBillInput::warehouseId() const
{
    QComboBox *box = warehouseBox();
    if (!box)
        return -1;
    // Returns -1 when there is no warehouse box or its text carries no id.
    return ParseIdName(box->currentText()).id().value_or(-1);
}

void TfrmBaseBillInput::fillRow(int row, const ProductInfo &p, const std::optional<Money> &price)
{
    strGrid->setCell(row, 1, p.code);
    strGrid->setCell(row, 2, p.name);
    strGrid->setCell(row, 3, p.kg);
    strGrid->setCell(row, 4, p.dw);
    // A filled line starts with quantity 1 and the price given, or a blank price.
    strGrid->setNumber(row, 5, GridNumber::of(Money::fromInt(1)));
    strGrid->setNumber(row, 6, price ? GridNumber::of(*price) : GridNumber());
    // The amount of the line the row held before is not this product's; the
    // kind computes the new one.
    strGrid->setNumber(row, 7, GridNumber());
    strGrid->setCell(row, 8, p.note);
    // Set directly because fills run with m_filling set, which keeps onCellEdited from doing it.
    m_linesDirty = true;
}

void TfrmBaseBillInput::FillSpToGrid(const QString &AstrSpCode, const QString &AstrBillType, const QString &strQty,
                                     const QStringList &marked, bool IfSN, int iCK)
{
    Q_UNUSED(strQty);
    Q_UNUSED(IfSN);
    // Marked codes take precedence; the single code is used only when none are marked. strQty and
    // IfSN have no effect here.
    QStringList codes = marked;
    if (codes.isEmpty() && !blank(AstrSpCode))
        codes << AstrSpCode.trimmed();
    fillProducts(strGrid->currentRow(), codes, AstrBillType, iCK);
}

void TfrmBaseBillInput::fillProducts(int target, const QStringList &codes, const QString &AstrBillType, int iCK)
{
    if (codes.isEmpty())
        return;
    m_filling = true;
    for (const QString &code : codes) {
        int row = -1;
        // A single code goes into the target row (an existing product there is replaced), or into
        // the first empty row when the target is not a line row. With several codes, each takes
        // the next empty row.
        if (codes.size() == 1) {
            row = target;
            if (row < 1 || row >= strGrid->rowCount())
                row = firstEmptyRow();
        } else {
            row = firstEmptyRow();
        }
        // When the grid is full, the codes filled so far stay and the rest are not filled.
        if (row < 1) {
            m_filling = false;
            ShowWarning(TextGridFull, CaptionWarning);
            return;
        }
        const std::optional<ProductInfo> p = FindProduct(dm(), code, true);
        // Unknown products and products without a price are skipped without a message.
        if (!p)
            continue;
        const std::optional<Money> price = ModePrice(dm(), *p, AstrBillType, iCK);
        if (!price)
            continue;
        fillRow(row, *p, *price);
    }
    m_filling = false;
}

std::optional<ProductInfo> TfrmBaseBillInput::productOfBarcode(const QString &sn, int iCK, bool *found)
{
    const QList<ProductInfo> all = FindProductsByBarcode(dm(), sn);
    *found = !all.isEmpty();
    if (all.isEmpty())
        return std::nullopt;
    if (all.size() == 1)
        return all.first();
    // Several products carry the code: the user picks one of exactly those.
    const BillQuery q = ProductsByBarcodeQuery(sn);
    // A negative warehouse id is passed to the picker as NoWarehouse.
    const QStringList pick = PickProductsFrom(dm(), this, q.sql, q.params, iCK < 0 ? NoWarehouse : iCK, false);
    if (pick.isEmpty() || pick.first().trimmed().isEmpty())
        return std::nullopt;
    // The picked code is matched back to the products found for the barcode.
    for (const ProductInfo &p : all) {
        if (p.code.trimmed() == pick.first().trimmed())
            return p;
    }
    return std::nullopt;
}

void TfrmBaseBillInput::FillSpToGrid_SN(const QString &AstrSpSN, const QString &AstrBillType, int iCK)
{
    const QString sn = AstrSpSN.trimmed();
    if (sn.isEmpty())
        return;
    // The empty row is found before any lookup or picker runs.
    const int emptyRow = firstEmptyRow();
    bool found = false;
    const std::optional<ProductInfo> picked = productOfBarcode(sn, iCK, &found);
    // When the barcode is unknown, its text is selected for a rescan.
    if (!found) {
        ShowWarning(QStringLiteral("系统找不到该货品条码，请重新扫描。"), CaptionWarning);
        edtSn->selectAll();
        edtSn->setFocus();
        return;
    }
    // A cancelled picker changes nothing.
    if (!picked)
        return;
    const ProductInfo &product = *picked;
    m_filling = true;
    // A product already on the bill gets one more in its first matching row instead of a new line.
    // For example, quantity 3 becomes 4, and a blank quantity counts as 0 and becomes 1.
    for (int r = 1; r < strGrid->rowCount(); ++r) {
        if (strGrid->cell(r, 1).trimmed() == product.code.trimmed()) {
            const Money q = strGrid->number(r, 5).value().value_or(Money());
            try {
                strGrid->setNumber(r, 5, GridNumber::of(MoneyAdd(q, Money::fromInt(1))));
                m_linesDirty = true;
            } catch (const MoneyOverflow &) {
                // A quantity at the end of the range stays as it is.
            }
            m_filling = false;
            return;
        }
    }
    // The product is not on the bill yet and there is no empty row for it.
    if (emptyRow < 1) {
        m_filling = false;
        ShowWarning(TextGridFull, CaptionWarning);
        return;
    }
    // The price may be empty; fillRow then leaves the price blank.
    fillRow(emptyRow, product, ModePrice(dm(), product, AstrBillType, iCK));
    m_filling = false;
}

void TfrmBaseBillInput::ScanBarcode()
{
    // A code still being typed is decided before the scan.
    endCellEdit(true);
    const QString text = edtSn->text();
    if (!blank(text) && FOpt != otView && strGrid->isEnabled()) {
        // Scanning is ignored for a blank barcode, in view mode and after a save.
        try {
            // The line takes its cost price from the warehouse chosen on the bill.
            FillSpToGrid_SN(text, barcodePriceMode(), warehouseId());
        } catch (const DbError &e) {
            // A database failure may leave m_filling set inside the fill, so it is reset.
            m_filling = false;
            ShowError(e.message(), CaptionError);
        }
        RecalcTotals();
    }
    // The barcode box is always left selected and focused for the next scan.
    edtSn->selectAll();
    edtSn->setFocus();
}

void TfrmBaseBillInput::placeBarcodePanel()
{
    // Once the panel's kucunMoved property is true, the panel keeps its place.
    if (pnlSn->property("kucunMoved").toBool())
        return;
    pnlSn->adjustSize();
    const QRect g = strGrid->geometry();
    // The grid's top-left is mapped from its parent into dialog coordinates.
    QPoint topLeft = strGrid->parentWidget()->mapTo(this, g.topLeft());
    const int y = topLeft.y() + g.height() - pnlSn->height() - 24;
    // The panel sits 2 px in from the grid's left and 24 px above its bottom, never above its top.
    // Example: grid top 80, height 300, panel height 40 gives y = 316.
    pnlSn->move(topLeft.x() + 2, qMax(topLeft.y(), y));
}

bool TfrmBaseBillInput::DeleteDetailInfo(const QString &strDetailTableName, const QString &strBillCode, int iSH)
{
    // The row is read before the database step.
    const int row = strGrid->currentRow();
    try {
        // Only a stored bill has lines in the database; for a bill not saved
        // yet nothing is deleted there (its number may belong to a bill
        // another workstation has stored meanwhile).
        if (!strBillCode.trimmed().isEmpty())
            DeleteBillLine(dm(), strDetailTableName, strBillCode, iSH);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除失败：") + e.message(), CaptionError);
        return false;
    }
    if (row >= 1) {
        // The grid then has one line fewer until clearLines restores all 50. The cursor stays at
        // the same row index, or the last row if that index is gone.
        strGrid->removeRow(row);
        strGrid->setCurrentCell(qMin(row, strGrid->lastRow()), 1);
    }
    // Listeners hear of the change only for a stored bill.
    if (!strBillCode.trimmed().isEmpty())
        emit billChanged(strBillCode.trimmed());
    return true;
}

void TfrmBaseBillInput::DeleteCurrentLine()
{
    if (FOpt == otView || !strGrid->isEnabled())
        return;
    // A code still being typed is decided before the question.
    endCellEdit(true);
    if (!AskYesNo(QStringLiteral("是否真的要删除选中的信息行？删除后不能恢复。"), CaptionQuestion))
        return;
    const int row = strGrid->currentRow();
    if (row < 1)
        return;
    // The line number in column 0 is passed as the stored line's number. For an unsaved bill the
    // code is empty, so only the grid row goes.
    DeleteDetailInfo(detailTable(), m_storedCode, strGrid->cell(row, 0).trimmed().toInt());
    RecalcTotals();
}

void TfrmBaseBillInput::ClearGridData()
{
    // Clearing is offered only for a new bill before it is saved.
    if (FOpt != otAdd || !strGrid->isEnabled())
        return;
    // A typed code is dropped, not decided, because the lines are about to go anyway.
    endCellEdit(false);
    if (!AskYesNo(QStringLiteral("确定要清除表格中的数据吗？"), CaptionQuestion))
        return;
    strGrid->clearLines();
    RecalcTotals();
}

QString TfrmBaseBillInput::gridClipboardText() const
{
    QString text;
    // Row 0 (the titles) is included, and lines without a code are skipped. Columns 1–8 are each
    // followed by a tab, so a line gives "code\tname\t…\tnote\t\n"; column 0 is left out.
    for (int r = 0; r < strGrid->rowCount(); ++r) {
        if (r > 0 && blank(strGrid->cell(r, 1)))
            continue;
        for (int c = 1; c < strGrid->columnCount(); ++c)
            text += strGrid->cell(r, c).trimmed() + QLatin1Char('\t');
        text += QLatin1Char('\n');
    }
    return text;
}

void TfrmBaseBillInput::CopyGridToClipboard()
{
    // A code still being typed is decided first, so the copy holds the decided lines.
    endCellEdit(true);
    QApplication::clipboard()->setText(gridClipboardText());
}

// --- boxes ---------------------------------------------------------------------------------------

void TfrmBaseBillInput::chooseEmployee()
{
    // The employee cannot be changed in view mode.
    if (FOpt == otView)
        return;
    edtEmp->setText(PickEmployee(dm(), this));
}

void TfrmBaseBillInput::SaveCusInfo(const QString &CusCode)
{
    // Runs right after a partner was chosen: a database failure here (a
    // dropped server connection) is shown, and the bill stays as typed.
    std::optional<PartnerRecord> c;
    try {
        c = LoadPartner(dm(), CusCode);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    // An unknown partner leaves the address, phone and contact as they were.
    if (!c)
        return;
    FCusAddr = c->CusAddr;
    FCusPhone = c->CusPhone;
    FCusMan = c->CusMan;
}

void TfrmBaseBillInput::FillCkInfo(QComboBox *box)
{
    const QList<WarehouseEntry> rows = dm().GetWarehouses();
    // With no warehouses, a tip is shown and the box keeps its items.
    if (rows.isEmpty()) {
        ShowTip(QStringLiteral("您还没有添加过货品仓库记录,请到【基础资料】 仓库划分管理添加仓库信息！"), CaptionTip);
        return;
    }
    const QString current = box->currentText();
    // Signals are blocked while the box is refilled. The selection is restored by its text; text
    // that is not in the new list leaves no item selected.
    const bool blocked = box->blockSignals(true);
    box->clear();
    for (const WarehouseEntry &w : rows)
        box->addItem(w.text());
    box->setCurrentIndex(box->findText(current));
    // The previous blocking state is restored, not forced off.
    box->blockSignals(blocked);
}

// --- the kind's bill --------------------------------------------------------------------------

QList<BillRow> TfrmBaseBillInput::gridRows() const
{
    QList<BillRow> rows;
    rows.reserve(strGrid->rowCount());
    // All 50 rows are returned, empty ones included, with untrimmed text and the numbers as
    // GridNumber values.
    for (int r = 1; r < strGrid->rowCount(); ++r) {
        BillRow b;
        b.sh = strGrid->cell(r, 0);
        b.code = strGrid->cell(r, 1);
        b.name = strGrid->cell(r, 2);
        b.kg = strGrid->cell(r, 3);
        b.dw = strGrid->cell(r, 4);
        b.qty = strGrid->number(r, 5);
        b.price = strGrid->number(r, 6);
        b.amount = strGrid->number(r, 7);
        b.note = strGrid->cell(r, 8);
        rows << b;
    }
    return rows;
}

void TfrmBaseBillInput::showRows(const QList<BillRow> &rows)
{
    // clearLines first restores rows lost to line deletion.
    m_filling = true;
    strGrid->clearLines();
    int row = 1;
    int next = 1;
    for (const BillRow &l : rows) {
        // Rows beyond the grid's 50 lines are not shown.
        if (row >= strGrid->rowCount())
            break;
        const QString cells[] = {l.sh, l.code, l.name, l.kg, l.dw};
        for (int c = 0; c < 5; ++c)
            strGrid->setCell(row, c, cells[c]);
        strGrid->setNumber(row, 5, l.qty);
        strGrid->setNumber(row, 6, l.price);
        strGrid->setNumber(row, 7, l.amount);
        strGrid->setCell(row, 8, l.note);
        // Numbering continues after the last shown line. For example, lines numbered 1, 2 and 5
        // leave the empty rows numbered 6, 7 and so on.
        next = l.sh.toInt() + 1;
        ++row;
        // In view mode, pending events other than user input are handled between rows while the
        // lines are filled in.
        if (FOpt == otView)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // New lines get numbers the bill has not used yet.
    for (; row < strGrid->rowCount(); ++row)
        strGrid->setCell(row, 0, QString::number(next++));
    m_filling = false;
    // Loaded lines do not count as unsaved.
    m_linesDirty = false;
}

bool TfrmBaseBillInput::InsertBill()
{
    QList<BillLine> lines;
    // When linesFromGrid refuses the lines, nothing is stored.
    if (!linesFromGrid(&lines))
        return false;
    try {
        const QString code = BillStore(dm(), billKind()).insertBill(headerFromForm(), lines);
        // The number shown is the number stored (another workstation may have
        // taken the one shown when the bill was opened).
        edtCode->setText(code);
        // Keeps the stored number and takes its digest.
        setStoredBillCode(code);
        return true;
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
        return false;
    }
}

bool TfrmBaseBillInput::UpdateBill()
{
    QList<BillLine> lines;
    if (!linesFromGrid(&lines))
        return false;
    try {
        // The update goes to the number kept at the last store, not the one in the box.
        BillStore(dm(), billKind()).updateBill(storedBillCode(), headerFromForm(), lines);
        return true;
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
        return false;
    }
}

bool TfrmBaseBillInput::ApproveBill()
{
    // What is posted is the bill as stored by the save just made: its lines
    // exactly as stored and the warehouses of its stored header (the header
    // boxes are locked after saving), so that a later unapproval from the
    // list reverses exactly what was posted.
    Posting posting(dm());
    // The second argument tells whether this window added the bill.
    const Outcome o = posting.ApproveBill(storedBillCode(), FOpt == otAdd, billKind());
    if (!o.ok()) {
        ShowOutcome(o);
        return false;
    }
    // An approved bill can be neither saved nor approved again from this window.
    btnSh->setEnabled(false);
    btnSave->setEnabled(false);
    return true;
}

bool TfrmBaseBillInput::printable(const QString &billCode)
{
    // A bill is printable once the store holds a bill with this number.
    return BillStore(dm(), billKind()).billExists(billCode);
}

void TfrmBaseBillInput::PrintBill()
{
    // Only a stored bill can be printed; the number shown before the first
    // save is not yet this bill's.
    const QString code = storedBillCode();
    try {
        // The print type comes from the bill kind's descriptor.
        if (code.isEmpty() || !printable(code)) {
            ShowWarning(QStringLiteral("不能执行打印，系统找不到该单据，请保存本单据再执行打印。"), CaptionWarning);
            return;
        }
        ::PrintBill(dm(), this, BillKindOf(billKind()).printType, code);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("打印出错,读取系统表失败，错误信息：") + e.message(), CaptionError);
    }
}

bool TfrmBaseBillInput::askStockQuestions(int warehouseId)
{
    // Each line with a code and a quantity is checked against the warehouse's stock.
    for (int r = 1; r < strGrid->rowCount(); ++r) {
        const QString code = strGrid->cell(r, 1).trimmed();
        const GridNumber qtyCell = strGrid->number(r, 5);
        if (code.isEmpty() || qtyCell.blank())
            continue;
        const Money qty = qtyCell.value().value_or(Money());
        bool shortOfStock = false;
        try {
            shortOfStock = dm().CheckStock(code, warehouseId, qty);
        } catch (const DbError &e) {
            ShowWarning(QStringLiteral("提示：") + e.message(), CaptionWarning);
            return false;
        }
        // For each line short of stock the operator is asked; a No, or a database failure, makes
        // the check fail.
        if (shortOfStock
            && !AskYesNo(QStringLiteral("商品【") + code
                             + QStringLiteral("】的当前出库数量大于该商品的库存数量，是否继续保存该单据？"),
                         CaptionQuestion))
            return false;
    }
    return true;
}
