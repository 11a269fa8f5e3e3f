/*
 * Builds the modal product picker: a category tree on the left, a keyword box, a grid bound to a
 * TGridDataSet, and a strip showing stock for one warehouse. ShowSpInfo resets the outputs and
 * loads the tree. It then lists the current node or keeps the caller's rows, restores the grid
 * layout and runs the dialog. Tree clicks, keyword searches and quick add all go through requery,
 * which reopens the data set; afterLoad then sums the stock column, moves to the first row and
 * refreshes the strip. Choose records the current code and the selected codes before accepting,
 * and done clears them on any other result and saves the grid layout.
 */
#include "tfrmselectsp.h"
#include "classtree.h"
#include "tfrmeditsp.h"
#include "tkeywordedit.h"

#include "masterdata/pickerqueries.h"
#include "foundation/userrights.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Key under which ShowSpInfo restores the grid's column layout and done saves it.
const QString LayoutName = QStringLiteral("frmSelectSp");

// Override cursor for the lifetime of the object, so requery's early return on a database error
// still restores the normal cursor.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// Builds the widgets, sets the grid columns and query, and wires the signals; nothing is queried
// here, the first load happens in ShowSpInfo.
TfrmSelectSp::TfrmSelectSp(Tdm &dm, QWidget *parent) : TfrmBase<QDialog>(parent), m_dm(dm), m_ds(new TGridDataSet(this))
{
    setObjectName(QStringLiteral("frmSelectSp"));
    setWindowTitle(QStringLiteral("商品选择"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setToolTip(QStringLiteral("双击可选中商品信息"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    outer->addWidget(split, 1);

    tvClass = new QTreeWidget(split);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setMinimumWidth(150);
    split->addWidget(tvClass);

    auto *right = new QWidget(split);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(4);
    edtSpKey = new TKeywordEdit(QStringLiteral("输入编码、名称、规格、条码、拼音码等关键字按回车键搜索"), right);
    edtSpKey->setObjectName(QStringLiteral("edtSpKey"));
    rl->addWidget(edtSpKey);
    gdGrid = new TDBGridEh(right);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    gdGrid->setFontSize(dm.vars().FontSize);
    gdGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gdGrid->setToolTip(QStringLiteral("双击可选中商品信息"));
    TfrmBaseKeepEnter(gdGrid);
    gdGrid->setDataSet(m_ds);
    rl->addWidget(gdGrid, 1);

    pnlStock = new QFrame(right);
    pnlStock->setObjectName(QStringLiteral("pnlStock"));
    pnlStock->setAutoFillBackground(true);
    QPalette pal = pnlStock->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    pnlStock->setPalette(pal);
    pnlStock->setFrameShape(QFrame::StyledPanel);
    auto *sl = new QHBoxLayout(pnlStock);
    sl->setContentsMargins(8, 4, 8, 4);
    lblCK = new QLabel(pnlStock);
    lblCK->setObjectName(QStringLiteral("lblCK"));
    lblCount = new QLabel(pnlStock);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    sl->addWidget(lblCK);
    sl->addSpacing(24);
    sl->addWidget(lblCount);
    sl->addStretch();
    rl->addWidget(pnlStock);
    split->addWidget(right);
    // Only the right pane takes extra width when the dialog grows; the tree starts at 180 pixels
    // against 720 for the list.
    split->setStretchFactor(1, 1);
    split->setSizes({180, 720});

    auto *buttons = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("双击可选中商品信息"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    buttons->addWidget(hint);
    buttons->addStretch();
    // Each button has autoDefault off, so none of them becomes the default button that Enter in
    // the keyword box or grid would press; Enter is handled by the grid's own signal instead.
    auto make = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    };
    make(btnAdd, "btnAdd", QStringLiteral("新商品录入(&A)"));
    make(btnOK, "btnOK", QStringLiteral("确定(&Y)"));
    make(btnClose, "btnClose", QStringLiteral("返回(&C)"));
    outer->addLayout(buttons);
    resize(960, 600);

    // Entries give field, title, optional visibility and an optional display setting; the two
    // price columns and the stock column take their setting from dm.vars(). The price columns are
    // also made visible again in ShowSpInfo after the saved layout is applied.
    QList<TGridColumn> cols{{QStringLiteral("SpCode"), QStringLiteral("货品编码")},
                            {QStringLiteral("SpName"), QStringLiteral("货品名称")},
                            {QStringLiteral("SpPinPai"), QStringLiteral("品牌"), false},
                            {QStringLiteral("SpColor"), QStringLiteral("颜色"), false},
                            {QStringLiteral("SpKg"), QStringLiteral("规格型号")},
                            {QStringLiteral("SpSn"), QStringLiteral("条码")},
                            {QStringLiteral("SpClass"), QStringLiteral("SpClass"), false},
                            {QStringLiteral("SpDw"), QStringLiteral("单位")},
                            {QStringLiteral("SpPrice"), QStringLiteral("入库单"), true, dm.vars().PriceSet},
                            {QStringLiteral("SpOutPrice"), QStringLiteral("出库价"), true, dm.vars().PriceSet},
                            {QStringLiteral("SpNote"), QStringLiteral("SpNote"), false},
                            {QStringLiteral("SpCount"), QStringLiteral("库存数量"), false, dm.vars().CountSet},
                            {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
                            {QStringLiteral("LastModDate"), QStringLiteral("最后修改时间")},
                            {QStringLiteral("OperMan"), QStringLiteral("OperMan"), false},
                            {QStringLiteral("SpState"), QStringLiteral("状态")},
                            {QStringLiteral("SpCosPrice"), QStringLiteral("SpCosPrice"), false},
                            {QStringLiteral("SpCosQty"), QStringLiteral("SpCosQty"), false},
                            {QStringLiteral("SpLow"), QStringLiteral("库存下限"), false},
                            {QStringLiteral("SpHi"), QStringLiteral("库存上限"), false}};
    m_ds->setColumns(cols);
    m_ds->setCommandText(ProductPickerSql);

    // Changes are ignored while m_loadingTree is set, so rebuilding the tree in ShowSpInfo does
    // not query once per node; ShowSpInfo lists the node itself afterwards.
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (!m_loadingTree && node)
            LoadNode(node);
    });
    connect(tvClass, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        // A click on the node already listed lists it again (after a search).
        if (!m_loadingTree && node && node != m_listedNode)
            LoadNode(node);
    });
    connect(edtSpKey, &TKeywordEdit::searchRequested, this, &TfrmSelectSp::SearchKeyword);
    connect(edtSpKey, &TKeywordEdit::downPressed, this, [this] { gdGrid->setFocus(); });
    // Every move to another row re-reads the stock of that row's product for the strip.
    connect(gdGrid, &TDBGridEh::currentRowChanged, this, &TfrmSelectSp::showStock);
    connect(gdGrid, &TDBGridEh::rowActivated, this, [this] { Choose(); });
    connect(gdGrid, &TDBGridEh::enterPressed, this, [this](int row) {
        // Enter adds the current row to the selection, then confirms.
        if (row >= 0)
            gdGrid->selectionModel()->select(m_ds->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Choose();
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelectSp::Choose);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSelectSp::Cancel);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectSp::QuickAdd);
}

TfrmSelectSp::~TfrmSelectSp() = default;

// billKind is ignored. Outputs are cleared first, so a reused dialog never reports the previous
// choice if the user closes it without choosing.
void TfrmSelectSp::ShowSpInfo(const QString &billKind)
{
    Q_UNUSED(billKind);
    FstrSpCode.clear();
    m_selectedCodes.clear();
    // FCKID -100 means no warehouse: the strip stays hidden and showStock returns at once.
    const bool showStrip = FCKID != -100;
    pnlStock->setVisible(showStrip);
    lblCK->setText(QStringLiteral("仓库ID：") + QString::number(FCKID));
    // Quick add follows the user's right on menu item mmSpInfo; a database error during the check
    // counts as no right.
    try {
        btnAdd->setEnabled(MenuItemGranted(m_dm, QStringLiteral("mmSpInfo")));
    } catch (const DbError &) {
        btnAdd->setEnabled(false);
    }
    // The flag brackets the tree reload to mute currentItemChanged. m_listedNode is reset so that
    // a first click on any node lists it.
    m_loadingTree = true;
    m_listedNode = nullptr;
    LoadClassTree(m_dm, QStringLiteral("ZlSpClass"), tvClass);
    m_loadingTree = false;
    // With bIsSnScan the rows the caller opened stay as they are and only afterLoad runs;
    // otherwise the current tree node is listed, and LoadNode does nothing when there is none.
    if (!bIsSnScan)
        LoadNode(tvClass->currentItem());
    else
        afterLoad();
    // The layout is restored only when the data set is open, meaning the load succeeded or the
    // caller opened it. SpPrice and SpOutPrice are then forced visible even if the saved layout
    // hid them; a field not found (column -1) is skipped.
    if (m_ds->isOpen()) {
        GetDBGridCol(m_dm, LayoutName, gdGrid);
        for (const char *f : {"SpPrice", "SpOutPrice"}) {
            const int c = m_ds->columnOfField(QString::fromLatin1(f));
            if (c >= 0)
                gdGrid->setColumnVisible(c, true);
        }
    }
    edtSpKey->clear();
    gdGrid->setFocus();
    ExecDialog(this);
}

// On a DbError the message is shown and afterLoad is skipped, so the sum, current row and strip
// are not updated.
void TfrmSelectSp::requery(const QString &sql, const SqlParams &params)
{
    WaitCursor wait;
    try {
        m_ds->open(m_dm, sql, params);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    afterLoad();
}

// Sums the grid column titled 库存数量 and selects the first row of a non-empty list. showStock then
// gets that row, or the grid's current row (for instance -1) when the list is empty, which yields
// an empty count.
void TfrmSelectSp::afterLoad()
{
    DBGridEhSum(gdGrid, QStringLiteral("库存数量"));
    if (!m_ds->isEmpty())
        gdGrid->setCurrentRow(0);
    showStock(gdGrid->currentRow());
}

// The root node passes an empty id list and so lists everything the class query returns; any other
// node passes ClassIdList(node). m_listedNode is set even if requery failed.
void TfrmSelectSp::LoadNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const PickerQuery q = ProductPickerClassQuery(IsClassRoot(node) ? QString() : ClassIdList(node));
    requery(q.sql, q.params);
    m_listedNode = node;
}

void TfrmSelectSp::SearchKeyword(const QString &keyword)
{
    // A blank keyword, or one equal to the box's placeholder text, leaves the list unchanged.
    if (keyword.trimmed().isEmpty() || keyword.trimmed() == edtSpKey->placeholderText())
        return;
    const PickerQuery q = ProductPickerKeywordQuery(m_dm.dialect(), keyword);
    requery(q.sql, q.params);
    // No node counts as listed after a search, so clicking any tree node, including the
    // highlighted one, lists it again.
    m_listedNode = nullptr;
}

// An out-of-range row, such as -1 on an empty list, or a DbError while reading stock both show the
// default Money value in the strip.
void TfrmSelectSp::showStock(int row)
{
    if (FCKID == -100)
        return;
    pnlStock->setVisible(true);
    Money count;
    if (row >= 0 && row < m_ds->recordCount()) {
        try {
            count = PickerStockCount(m_dm, FCKID, m_ds->text(row, QStringLiteral("SpCode")));
        } catch (const DbError &) {
            count = Money();
        }
    }
    lblCount->setText(StockStripText(count));
}

// Example: current row 4 with rows 7 and 2 selected gives rows 7, 2, 4, sorted to 2, 4, 7.
// FstrSpCode is row 4's code and m_selectedCodes holds the codes of rows 2, 4 and 7 in that order.
void TfrmSelectSp::Choose()
{
    const int row = gdGrid->currentRow();
    if (!m_ds->isOpen() || m_ds->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("没有商品信息。"), CaptionWarning);
        return;
    }
    FstrSpCode = m_ds->text(row, QStringLiteral("SpCode")).trimmed();
    QList<int> rows = gdGrid->selectedRows();
    if (!rows.contains(row))
        rows << row;
    // Sorting puts the codes in list order, whatever order the rows were clicked in.
    std::sort(rows.begin(), rows.end());
    m_selectedCodes.clear();
    for (int r : rows)
        m_selectedCodes << m_ds->text(r, QStringLiteral("SpCode")).trimmed();
    accept();
}

void TfrmSelectSp::Cancel()
{
    FstrSpCode.clear();
    m_selectedCodes.clear();
    reject();
}

// The editor gets no data set and row -1. Any std::exception from it is shown. The list is then
// requeried with the root node's query whether or not the editor succeeded, and m_listedNode is
// cleared so a click on any node lists it.
void TfrmSelectSp::QuickAdd()
{
    try {
        TfrmEditSp ed(m_dm, this);
        ed.setDataSet(nullptr, -1);
        ed.AddRecord();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
    const PickerQuery q = ProductPickerClassQuery(QString());
    requery(q.sql, q.params);
    m_listedNode = nullptr;
}

// Accept, reject and the window's close button all end here. Any result other than Accepted clears
// both outputs. The layout is saved under the same open-data-set condition as its restore.
void TfrmSelectSp::done(int result)
{
    if (result != QDialog::Accepted) {
        FstrSpCode.clear();
        m_selectedCodes.clear();
    }
    if (m_ds->isOpen())
        SaveDBGridCol(m_dm, LayoutName, gdGrid);
    TfrmBase<QDialog>::done(result);
}
