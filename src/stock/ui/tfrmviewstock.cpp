/*
 * Stock browser: a filter strip, a category tree and a grid of stock rows, each keyed by warehouse
 * name and product code. The warehouse choice, a category click, the search button and a refresh
 * each build a StockListCondition for LoadStockList. LoadStockList applies the zero-stock setting
 * and opens the list query. The cost tools and the context menu act on the current row or on every
 * listed row, resolving warehouse names to ids. Row text colours come from the quantity, the alarm
 * threshold and the product's limits through a delegate. InitReport loads the alarm state, the
 * warehouses and the category tree.
 */
#include "tfrmviewstock.h"
#include "stockjournalview.h"
#include "tcellcolourdelegate.h"

#include "documents/ui/tdropdownbox.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/ui/classtree.h"
#include "screens/ui/tfrmprocess.h"
#include "reports/reportqueries.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Adds a tool button with its text under the icon; the hint serves as both tooltip and status tip.
QToolButton *toolButton(QToolBar *bar, const char *name, const QString &text, const QString &hint,
                        QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setIcon(bar->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addWidget(b);
    return b;
}

const QString NoStockRow = QStringLiteral("没有库存数据。");

} // namespace

TfrmViewStock::TfrmViewStock(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmBaseQueryNotLeftManager(dm, host, parent)
{
    setObjectName(QStringLiteral("TfrmViewStock"));
    setWindowTitle(QStringLiteral("查看商品库存"));
    setToolVisible(btnView, false);
    btnView->setEnabled(false);

    btnDelete = toolButton(ttBar, "btnDelete", QStringLiteral("删除"), QStringLiteral("删除没有单据引用的库存记录"),
                           QStyle::SP_TrashIcon);
    btnCalcCost = toolButton(ttBar, "btnCalcCost", QStringLiteral("核算成本"),
                             QStringLiteral("按已审核的入库单重新计算平均成本"), QStyle::SP_BrowserReload);
    btnCostTools = toolButton(ttBar, "btnCostTools", QStringLiteral("核算库存"), QStringLiteral("设置库存成本价"),
                              QStyle::SP_FileDialogDetailedView);
    // The cost menu opens on a plain click (InstantPopup). Its three single-row actions are also
    // added to the grid's context menu.
    mnuCost = new QMenu(btnCostTools);
    mnuCost->setObjectName(QStringLiteral("mnuCost"));
    actCustomCost = mnuCost->addAction(QStringLiteral("自定义设置成本"));
    actPresetCost = mnuCost->addAction(QStringLiteral("设为商品预设进价"));
    actLastCost = mnuCost->addAction(QStringLiteral("设为最后一次入库价"));
    QMenu *batch = mnuCost->addMenu(QStringLiteral("批量设置成本价"));
    actBatchPreset = batch->addAction(QStringLiteral("设为商品预设进价"));
    actBatchLast = batch->addAction(QStringLiteral("设为最后一次入库价"));
    actCustomCost->setObjectName(QStringLiteral("actCustomCost"));
    actPresetCost->setObjectName(QStringLiteral("actPresetCost"));
    actLastCost->setObjectName(QStringLiteral("actLastCost"));
    actBatchPreset->setObjectName(QStringLiteral("actBatchPreset"));
    actBatchLast->setObjectName(QStringLiteral("actBatchLast"));
    btnCostTools->setMenu(mnuCost);
    btnCostTools->setPopupMode(QToolButton::InstantPopup);
    connect(btnDelete, &QToolButton::clicked, this, [this] { DeleteStockRow(); });
    connect(btnCalcCost, &QToolButton::clicked, this, [this] { CalcCost(); });
    connect(actCustomCost, &QAction::triggered, this, [this] { SetCustomCost(); });
    connect(actPresetCost, &QAction::triggered, this, [this] { SetPresetCost(); });
    connect(actLastCost, &QAction::triggered, this, [this] { SetLastReceiptCost(); });
    connect(actBatchPreset, &QAction::triggered, this, [this] { BatchPresetCost(); });
    connect(actBatchLast, &QAction::triggered, this, [this] { BatchLastReceiptCost(); });

    // Filter strip above the grid.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlSearch"));
    auto *h = new QHBoxLayout(strip);
    h->setContentsMargins(6, 4, 6, 4);
    h->addWidget(new QLabel(QStringLiteral("仓库"), strip));
    cbbStock = new TDropDownBox(strip);
    cbbStock->setObjectName(QStringLiteral("cbbStock"));
    cbbStock->setEditable(false);
    cbbStock->setMinimumWidth(120);
    h->addWidget(cbbStock);
    h->addWidget(new QLabel(QStringLiteral("查询字段"), strip));
    cbbField = new TDropDownBox(strip);
    cbbField->setObjectName(QStringLiteral("cbbField"));
    cbbField->setEditable(false);
    cbbField->addItems(StockSearchFields());
    // No field is chosen at first, and btnSearchClick refuses a key until one is.
    cbbField->setCurrentIndex(-1);
    h->addWidget(cbbField);
    h->addWidget(new QLabel(QStringLiteral("查询内容"), strip));
    edtKey = new QLineEdit(strip);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    h->addWidget(edtKey);
    cbxLike = new QCheckBox(QStringLiteral("精确查询"), strip);
    cbxLike->setObjectName(QStringLiteral("cbxLike"));
    h->addWidget(cbxLike);
    btnSearch = new QPushButton(QStringLiteral("查询"), strip);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    h->addWidget(btnSearch);
    h->addSpacing(12);
    cbxWarning = new QCheckBox(QStringLiteral("启用库存报警，当库存数量小于"), strip);
    cbxWarning->setObjectName(QStringLiteral("cbxWarning"));
    h->addWidget(cbxWarning);
    edtCount = new QLineEdit(strip);
    edtCount->setObjectName(QStringLiteral("edtCount"));
    edtCount->setMaximumWidth(70);
    // Digits and the decimal point only.
    edtCount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtCount));
    h->addWidget(edtCount);
    lblWarning = new QLabel(QStringLiteral("时用红色来显示该记录"), strip);
    h->addWidget(lblWarning);
    h->addStretch(1);
    // The strip goes directly above body() in the main layout.
    mainLayout()->insertWidget(mainLayout()->indexOf(body()), strip);

    // Category tree left of the grid.
    tvSpClass = new QTreeWidget(body());
    tvSpClass->setObjectName(QStringLiteral("tvSpClass"));
    tvSpClass->setHeaderHidden(true);
    tvSpClass->setMinimumWidth(150);
    tvSpClass->setMaximumWidth(220);
    body()->insertWidget(0, tvSpClass);
    // The tree is the splitter's first pane and does not stretch; the grid pane takes the extra
    // width.
    body()->setStretchFactor(0, 0);
    body()->setStretchFactor(1, 1);

    connect(cbbStock, &TDropDownBox::aboutToShowPopup, this, [this] { fillWarehouses(); });
    connect(cbbStock, qOverload<int>(&QComboBox::activated), this, [this] {
        // Only the warehouse condition applies.
        StockListCondition c;
        c.warehouse = chosenWarehouse();
        LoadStockList(c);
    });
    connect(tvSpClass, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { classChosen(node); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    // Both the check box and the threshold text only repaint; neither runs a new query.
    connect(cbxWarning, &QCheckBox::toggled, this, [this] { alarmChanged(); });
    connect(edtCount, &QLineEdit::textChanged, this, [this] { alarmChanged(); });

    // Context menu of the grid: the row tools of the toolbar and the
    // journal of the row's stock.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    actJournal = PopupMenu->addAction(QStringLiteral("成本变动记录"), this, [this] { ShowCostJournal(); });
    actJournal->setObjectName(QStringLiteral("actJournal"));
    PopupMenu->addSeparator();
    PopupMenu->addAction(actCustomCost);
    PopupMenu->addAction(actPresetCost);
    PopupMenu->addAction(actLastCost);
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("删除"), this, [this] { DeleteStockRow(); });
    PopupMenu->addAction(QStringLiteral("刷新"), this, [this] { Refresh(); });
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBGrid->viewport()->mapToGlobal(p)); });

    // Only a row colour function is given; the column colour slot is empty.
    m_colours = new TCellColourDelegate([this](int row, int) { return rowColour(row); }, {}, DBGrid);
    DBGrid->setItemDelegate(m_colours);
}

// Reads the alarm state, refills the warehouses with nothing chosen and loads the category tree. A
// tree failure is only reported.
void TfrmViewStock::InitReport()
{
    IsShowWarning = cbxWarning->isChecked();
    m_threshold = ParseAlarmThreshold(edtCount->text());
    fillWarehouses();
    cbbStock->setCurrentIndex(-1);
    try {
        LoadClassTree(dm(), QStringLiteral("ZlSpClass"), tvSpClass);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("初始化失败。") + e.message(), CaptionError);
    }
}

void TfrmViewStock::fillWarehouses()
{
    // The current text is kept across the refill; if it is no longer listed, findText gives -1 and
    // the choice clears. A database failure leaves the list empty with no message.
    const QString current = cbbStock->currentText();
    cbbStock->clear();
    try {
        cbbStock->addItems(WarehouseChoices(dm()));
    } catch (const DbError &) {
    }
    cbbStock->setCurrentIndex(cbbStock->findText(current));
}

int TfrmViewStock::chosenWarehouse() const
{
    // No choice gives -1; a text whose id part does not parse gives 0.
    const QString t = cbbStock->currentText().trimmed();
    if (t.isEmpty())
        return -1;
    return ParseIdName(t).id().value_or(0);
}

void TfrmViewStock::LoadStockList(const StockListCondition &condition)
{
    StockListCondition c = condition;
    // This replaces any hideZero the caller set with the ShowZero setting.
    c.hideZero = dm().vars().ShowZero;
    const StockQuery st = StockListStatement(dm().dialect(), c);
    QList<ReportColumn> cols;
    // Each title is its own field. 库存数量 is formatted as a quantity, 成本均价 and 库存金额 as money, and
    // the rest are left plain.
    for (const QString &t : StockListTitles()) {
        ReportColumn col;
        col.field = t;
        col.title = t;
        if (t == QStringLiteral("库存数量"))
            col.format = ReportFormat::Quantity;
        else if (t == QStringLiteral("成本均价") || t == QStringLiteral("库存金额"))
            col.format = ReportFormat::Money;
        cols << col;
    }
    // The product's limits, for the limit colours only.
    cols << ReportColumn{QStringLiteral("库存下限"), QStringLiteral("库存下限"), ReportFormat::Quantity, false}
         << ReportColumn{QStringLiteral("库存上限"), QStringLiteral("库存上限"), ReportFormat::Quantity, false};
    if (OpenQuery(st.sql, st.params, cols, QStringLiteral("库存数量,成本均价,库存金额"),
                  QStringLiteral("查询库存失败："))
        && !m_layoutRestored) {
        RestoreGridLayout();
        m_layoutRestored = true;
    }
}

void TfrmViewStock::RefreshRecord()
{
    // A default condition, so the warehouse box, the search key and the category are not applied.
    LoadStockList({});
}

void TfrmViewStock::classChosen(QTreeWidgetItem *node)
{
    StockListCondition c;
    // The root node, or no node, lists every category. Otherwise the node's comma-separated id
    // list becomes class ids; for example, "3, 7," gives 3 and 7. A category click drops the
    // warehouse and the key.
    if (node && !IsClassRoot(node)) {
        for (const QString &id : ClassIdList(node).split(QLatin1Char(','), Qt::SkipEmptyParts))
            c.classIds << id.trimmed().toInt();
    }
    LoadStockList(c);
}

void TfrmViewStock::btnSearchClick()
{
    StockListCondition c;
    const QString key = edtKey->text().trimmed();
    // An empty key searches by warehouse only. A key needs a chosen field, whose index is passed
    // as searchField.
    if (!key.isEmpty()) {
        if (cbbField->currentIndex() < 0) {
            ShowWarning(QStringLiteral("请先选择查询字段。"), CaptionWarning);
            cbbField->setFocus();
            return;
        }
        c.searchField = cbbField->currentIndex();
        c.key = key;
        // The 精确查询 box sets the exact flag.
        c.exact = cbxLike->isChecked();
    }
    // The warehouse choice applies with or without a key.
    c.warehouse = chosenWarehouse();
    LoadStockList(c);
}

void TfrmViewStock::alarmChanged()
{
    IsShowWarning = cbxWarning->isChecked();
    // Read once per change: a text that is no number marks nothing.
    m_threshold = ParseAlarmThreshold(edtCount->text());
    // Only the grid repaints; the data stays as it is.
    DBGrid->viewport()->update();
}

QColor TfrmViewStock::rowColour(int row) const
{
    const TGridDataSet *ds = dataSet();
    // Rows outside the open data get an invalid colour.
    if (!ds->isOpen() || row < 0 || row >= ds->recordCount())
        return QColor();
    const Money qty = Money::fromVariant(ds->value(row, QStringLiteral("库存数量")));
    const Money low = Money::fromVariant(ds->value(row, QStringLiteral("库存下限")));
    const Money high = Money::fromVariant(ds->value(row, QStringLiteral("库存上限")));
    // The threshold counts only while the alarm is on. The limits and the blue and green settings
    // also go to StockRowColourOf. Normal rows are drawn black.
    switch (StockRowColourOf(qty, IsShowWarning ? m_threshold : std::nullopt, low, high, dm().vars().ShowBlue,
                             dm().vars().ShowGreen)) {
    case StockRowColour::Red: return QColor(Qt::red);
    case StockRowColour::Blue: return QColor(Qt::blue);
    case StockRowColour::Green: return QColor(Qt::darkGreen);
    case StockRowColour::Normal: break;
    }
    return QColor(Qt::black);
}

bool TfrmViewStock::currentStockRow(int *ckid, QString *code, const QString &warning)
{
    const int row = currentRow();
    // No current row, or an empty list, shows the caller's warning.
    if (row < 0 || !hasRows()) {
        ShowWarning(warning, CaptionWarning);
        return false;
    }
    *ckid = GetCKID(dm(), dataSet()->text(row, QStringLiteral("仓库名称")));
    *code = dataSet()->text(row, QStringLiteral("编码"));
    return true;
}

QList<StockRowRef> TfrmViewStock::listRows() const
{
    QList<StockRowRef> rows;
    const TGridDataSet *ds = dataSet();
    // Each warehouse name is resolved once and cached, so 500 rows across 3 warehouses make 3
    // lookups.
    QHash<QString, int> ids;
    for (int r = 0; ds->isOpen() && r < ds->recordCount(); ++r) {
        const QString name = ds->text(r, QStringLiteral("仓库名称"));
        auto it = ids.find(name);
        if (it == ids.end())
            it = ids.insert(name, GetCKID(dm(), name));
        rows.append({it.value(), ds->text(r, QStringLiteral("编码"))});
    }
    return rows;
}

void TfrmViewStock::DeleteStockRow()
{
    try {
        int ck = 0;
        QString code;
        if (!currentStockRow(&ck, &code, QStringLiteral("当前没有库存记录可操作。")))
            return;
        // A row still referenced by bills is not deleted.
        if (StockRowReferenced(dm(), ck, code)) {
            ShowTip(QStringLiteral("已有单据在引用了此件商品，不能删除。"), CaptionTip);
            return;
        }
        if (!AskYesNo(QStringLiteral("确定要删除此库存记录？删除后不能恢复。"), CaptionQuestion))
            return;
        ::DeleteStockRow(dm(), ck, code);
        ShowTip(QStringLiteral("此库存记录已删除，请点击刷新按钮查看最新库存状况。"), CaptionTip);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除库存记录失败：") + e.message(), CaptionError);
    }
}

void TfrmViewStock::CalcCost()
{
    try {
        RecomputeResult r;
        {
            // The busy indicator lasts only while the costs are recomputed and ends before the tip
            // shows.
            BusyScope busy(window(), QStringLiteral("正在计算平均成本，请稍后... 因计算机环境因素影响，需少许时间。"));
            r = RecomputeStockCosts(dm());
        }
        ShowTip(QStringLiteral("成本计算完成。请在本窗口中点击刷新按钮查看最新库存状态。"), CaptionTip);
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("计算失败：") + e.message(), CaptionWarning);
    }
}

void TfrmViewStock::SetCustomCost()
{
    int ck = 0;
    QString code;
    try {
        if (!currentStockRow(&ck, &code, NoStockRow))
            return;
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("修改成本失败。") + e.message(), CaptionWarning);
        return;
    }
    bool ok = false;
    const QString text =
        Prompter::current()
            .inputText(QStringLiteral("请输入成本"), QStringLiteral("请输入成本价"), QString(), false, &ok)
            .trimmed();
    // A cancelled or empty input does nothing; a text that is not a number gets a tip.
    if (!ok || text.isEmpty())
        return;
    bool valid = false;
    const Money cost = Money::fromString(text, &valid);
    if (!valid) {
        ShowTip(QStringLiteral("请输入合法数字。"), CaptionTip);
        return;
    }
    // The question comes only after the number has parsed.
    if (!AskYesNo(QStringLiteral("确定要设置当前的库存成本吗？"), CaptionQuestion))
        return;
    try {
        SetStockCost(dm(), ck, code, cost);
        ShowTip(QStringLiteral("商品编码： ") + code
                    + QStringLiteral(" 的商品成本价修改成功，点刷新按钮获取最新数据。"),
                CaptionTip);
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("修改成本失败。") + e.message(), CaptionWarning);
    }
}

void TfrmViewStock::SetPresetCost()
{
    try {
        int ck = 0;
        QString code;
        if (!currentStockRow(&ck, &code, NoStockRow))
            return;
        if (!AskYesNo(QStringLiteral("是否设置当前选中的库存成本价为商品资料中的预设进价？"), CaptionQuestion))
            return;
        // PresetPrice takes only the product code, so the same preset price applies whichever
        // warehouse the row is in.
        SetStockCost(dm(), ck, code, PresetPrice(dm(), code));
        ShowTip(QStringLiteral("商品编码： ") + code
                    + QStringLiteral(" 的商品成本价修改成功，点刷新按钮获取最新数据。"),
                CaptionTip);
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("修改成本失败。") + e.message(), CaptionWarning);
    }
}

void TfrmViewStock::SetLastReceiptCost()
{
    try {
        int ck = 0;
        QString code;
        if (!currentStockRow(&ck, &code, NoStockRow))
            return;
        if (!AskYesNo(QStringLiteral("确定要设置当前库存成本为最后一次入库价吗？"), CaptionQuestion))
            return;
        const std::optional<Money> price = LastReceiptPrice(dm(), ck, code);
        // Without a receipt price, a tip shows and the cost stays as it is.
        if (!price) {
            ShowTip(QStringLiteral("没有采购进货记录"), CaptionTip);
            return;
        }
        SetStockCost(dm(), ck, code, *price);
        ShowTip(QStringLiteral("当前库存成本价已更新为最后一次入库价。点刷新按钮获取最新数据。"), CaptionTip);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmViewStock::BatchPresetCost()
{
    // Batch actions work on every listed row from listRows, not on the current row.
    if (!hasRows()) {
        ShowWarning(NoStockRow, CaptionWarning);
        return;
    }
    if (!AskYesNo(QStringLiteral("是否批量设置库存成本价为商品资料中的预设进价？"), CaptionQuestion))
        return;
    try {
        BatchSetPresetCost(dm(), listRows());
        ShowTip(QStringLiteral("成本价修改成功，点刷新按钮获取最新数据。"), CaptionTip);
    } catch (const DbError &e) {
        ShowWarning(QStringLiteral("修改成本失败。") + e.message(), CaptionWarning);
    }
}

void TfrmViewStock::BatchLastReceiptCost()
{
    if (!hasRows()) {
        ShowWarning(NoStockRow, CaptionWarning);
        return;
    }
    if (!AskYesNo(QStringLiteral("确定要批量修改成本价为最后一次入库价吗？"), CaptionQuestion))
        return;
    try {
        BatchSetLastReceiptCost(dm(), listRows());
        ShowTip(QStringLiteral("批量修改成本价成功。点击刷新按钮获取最新数据"), CaptionTip);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmViewStock::ShowCostJournal()
{
    int ck = 0;
    QString code;
    QString name;
    try {
        if (!currentStockRow(&ck, &code, QStringLiteral("当前没有库存记录可操作。")))
            return;
        // The row's warehouse name is passed along to the journal with the id and code.
        name = dataSet()->text(currentRow(), QStringLiteral("仓库名称"));
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    // The journal opens outside the try block.
    ShowStockJournal(dm(), ck, code, name, this);
}

void TfrmViewStock::PrintRecord()
{
    // Prints the grid with today as both ends of the period.
    PrintGrid(btViewStock, QDate::currentDate(), QDate::currentDate());
}
