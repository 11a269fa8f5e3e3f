/*
 * Product list screen built on TfrmBaseBaseInfoLeftManager, with a category tree inserted on the
 * left of the body splitter. Selecting a tree node requeries the list for that category, and the
 * root lists everything. A context menu adds, renames and deletes categories and reloads the tree
 * after each change. The print button becomes an Excel import and an extra button fills in pinyin
 * codes for every listed row. Add, edit and view open TfrmEditSp bound to this list's data set;
 * delete checks use and asks first.
 */
#include "tfrmzlsp.h"
#include "classtree.h"
#include "tfrmeditsp.h"
#include "tfrmexceltosp.h"
#include "screens/ui/tfrmprocess.h"

#include "masterdata/products.h"

#include "foundation/pinyin.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "masterdata/searchcondition.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Category table for the tree helpers; DeleteClass also receives the product table.
const QString kClassTable = QStringLiteral("ZlSpClass");
const QString kItemTable = QStringLiteral("ZlSpInfo");

// The helper builds each column with visible defaulting to true; SpCosPrice has no title and stays
// hidden.
QList<TGridColumn> productColumns()
{
    auto col = [](const char *field, const QString &title, bool visible = true) {
        TGridColumn c;
        c.field = QString::fromLatin1(field);
        c.title = title;
        c.visible = visible;
        return c;
    };
    return {col("SpCode", QStringLiteral("货品编码")),
            col("SpName", QStringLiteral("货品名称")),
            col("SpPinPai", QStringLiteral("商品品牌"), false),
            col("SpColor", QStringLiteral("高品颜色"), false),
            col("SpKg", QStringLiteral("规格型号")),
            col("SpSn", QStringLiteral("条形码")),
            col("SpClass", QStringLiteral("所属类别"), false),
            col("SpDw", QStringLiteral("计量单位")),
            col("SpPrice", QStringLiteral("预设进价")),
            col("SpOutPrice", QStringLiteral("预设出价")),
            col("SpNote", QStringLiteral("备注")),
            col("SpCount", QStringLiteral("预设字段"), false),
            col("InputDate", QStringLiteral("录入时间")),
            col("LastModDate", QStringLiteral("最后修改时间")),
            col("OperMan", QStringLiteral("操作员")),
            col("SpState", QStringLiteral("状态")),
            col("SpCosPrice", QString(), false),
            col("SpLow", QStringLiteral("库存下限"), false),
            col("SpHi", QStringLiteral("库存上限"), false),
            col("IMCode", QStringLiteral("拼音简码"))};
}
} // namespace

TfrmZlSp::TfrmZlSp(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmBaseBaseInfoLeftManager(dm, host, parent)
{
    setObjectName(QStringLiteral("TfrmZlSp"));
    refreshOnRecordsAddedBy(TfrmEditSp::staticMetaObject.className());
    setWindowTitle(QStringLiteral("货品资料管理"));
    dataSet()->setColumns(productColumns());
    dataSet()->setCommandText(ProductListSql);

    // The print button is the import button of this list.
    setPrintButtonVisible(true);
    btnPrint->setText(QStringLiteral("导入"));
    btnPrint->setToolTip(QStringLiteral("从EXCEL文件导入货品资料"));

    btnIMCode = new QPushButton(QStringLiteral("生成拼音简码"), this);
    btnIMCode->setObjectName(QStringLiteral("btnIMCode"));
    // The pinyin button goes just before the search bar's last widget.
    searchBar()->insertWidget(searchBar()->count() - 1, btnIMCode);
    connect(btnIMCode, &QPushButton::clicked, this, &TfrmZlSp::GenerateIMCodes);

    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderLabel(QStringLiteral("货品类别"));
    tvClass->setMinimumWidth(160);
    tvClass->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree takes splitter index 0 with stretch 0, so resizing the window widens only the list
    // at index 1.
    body()->insertWidget(0, tvClass);
    body()->setStretchFactor(0, 0);
    body()->setStretchFactor(1, 1);
    body()->setSizes({200, 900});

    pmClass = new QMenu(this);
    pmClass->setObjectName(QStringLiteral("pmClass"));
    pmClass->addAction(QStringLiteral("刷新当前分类"), this, &TfrmZlSp::ReloadTree);
    pmClass->addSeparator();
    // Each category action reloads the tree only when its helper reports success.
    pmClass->addAction(QStringLiteral("新增同级类别"), this, [this] {
        if (AddSameLevelClass(this->dm(), kClassTable, tvClass))
            ReloadTree();
    });
    pmClass->addAction(QStringLiteral("新增下级类别"), this, [this] {
        if (AddSubClass(this->dm(), kClassTable, tvClass))
            ReloadTree();
    });
    pmClass->addAction(QStringLiteral("修改商品类别"), this, [this] {
        if (RenameClass(this->dm(), kClassTable, tvClass))
            ReloadTree();
    });
    pmClass->addAction(QStringLiteral("删除商品类别"), this, [this] {
        // Deleting a category asks for confirmation before calling DeleteClass.
        if (!AskYesNo(QStringLiteral("确定要删除选中的分类吗？"), CaptionQuestion))
            return;
        if (DeleteClass(this->dm(), kClassTable, kItemTable, tvClass))
            ReloadTree();
    });
    connect(tvClass, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmClass->popup(tvClass->viewport()->mapToGlobal(p)); });
    // A null current item is ignored, so the list is not requeried when the tree has no current
    // node.
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *cur) {
        if (cur)
            NodeSelected(cur);
    });
}

TfrmZlSp::~TfrmZlSp() = default;

// Loading only rebuilds the tree; the list itself is requeried by NodeSelected when the tree's
// current item changes.
void TfrmZlSp::LoadData()
{
    ReloadTree();
}

void TfrmZlSp::ReloadTree()
{
    LoadClassTree(dm(), kClassTable, tvClass);
}

// The root gives an empty condition. Any other node filters by ProductClassCondition over its
// ClassIdList. A DbError is shown rather than passed on.
void TfrmZlSp::NodeSelected(QTreeWidgetItem *node)
{
    try {
        if (IsClassRoot(node))
            RefreshRecord({});
        else
            RefreshRecord({ProductClassCondition(ClassIdList(node)), {}});
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmZlSp::RefreshRecord(const SqlCondition &where)
{
    Requery(where, AllRowsCondition, ProductListOrder);
}

void TfrmZlSp::ApplyDisplayFormats()
{
    // SpPrice and SpOutPrice are formatted with the price setting from dm().vars().
    dataSet()->setFieldMask(QStringLiteral("SpPrice,SpOutPrice"), dm().vars().PriceSet);
}

void TfrmZlSp::FillComboBoxField()
{
    for (const auto &f : ProductSearchFields())
        AddFieldChoice(f.second, f.first);
}

// If the import dialog throws, ShowOpenFailure reports it and the tree is not reloaded.
void TfrmZlSp::PrintRecord()
{
    // The import dialog; the list is requeried when it closes.
    try {
        TfrmExcelToSp dlg(dm(), this);
        dlg.ShowModal();
    } catch (const std::exception &e) {
        ShowOpenFailure(e);
        return;
    }
    ReloadTree();
}

// Returns false, leaving code untouched, when the data set is closed or the current row is outside
// 0..recordCount-1. On true the code is trimmed and may be empty.
bool TfrmZlSp::currentCode(QString *code) const
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || row < 0 || row >= dataSet()->recordCount())
        return false;
    *code = dataSet()->text(row, QStringLiteral("SpCode")).trimmed();
    return true;
}

void TfrmZlSp::AddRecord()
{
    try {
        TfrmEditSp ed(dm(), this);
        ed.setDataSet(dataSet(), currentRow());
        ed.AddRecord();
    } catch (const std::exception &e) {
        // A DbError contributes its own message; any other exception contributes what().
        const auto *db = dynamic_cast<const DbError *>(&e);
        ShowError(QStringLiteral("打开窗体失败。") + (db ? db->message() : QString::fromUtf8(e.what())), CaptionError);
    }
}

void TfrmZlSp::EditRecord()
{
    QString code;
    if (!currentCode(&code)) {
        ShowWarning(QStringLiteral("当前没有货品记录。"), CaptionWarning);
        return;
    }
    // An empty code blocks editing with a warning, while ViewRecord just returns silently.
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("货品编码为空，不能修改。"), CaptionWarning);
        return;
    }
    try {
        TfrmEditSp ed(dm(), this);
        ed.setDataSet(dataSet(), currentRow());
        ed.EditRecord(code);
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const DbError *>(&e);
        ShowError(QStringLiteral("打开窗体失败。") + (db ? db->message() : QString::fromUtf8(e.what())), CaptionError);
    }
}

void TfrmZlSp::ViewRecord()
{
    QString code;
    if (!currentCode(&code)) {
        ShowWarning(QStringLiteral("当前没有货品记录。"), CaptionWarning);
        return;
    }
    if (code.isEmpty())
        return;
    try {
        TfrmEditSp ed(dm(), this);
        ed.setDataSet(dataSet(), currentRow());
        ed.ViewRecord(code);
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const DbError *>(&e);
        ShowError(QStringLiteral("打开窗体失败。") + (db ? db->message() : QString::fromUtf8(e.what())), CaptionError);
    }
}

void TfrmZlSp::DelRecord()
{
    QString code;
    if (!currentCode(&code)) {
        ShowWarning(QStringLiteral("当前没有货品记录。"), CaptionWarning);
        return;
    }
    try {
        if (ProductInUse(dm(), code)) {
            ShowWarning(QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。"), CaptionWarning);
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的货品资料。"), CaptionQuestion))
            return;
        // The row is taken before removal so the grid can stay near it. Example: deleting row 9 of
        // 10 leaves 9 records, and the current row becomes min(9, 8) = 8.
        const int row = currentRow();
        DeleteProduct(dm(), code);
        dataSet()->removeRecord(row);
        if (dataSet()->recordCount() > 0)
            DBGrid->setCurrentRow(std::min(row, dataSet()->recordCount() - 1));
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message(), CaptionError);
        return;
    }
    // The success tip is reached only after a completed delete; an in-use product, a declined
    // prompt or a DbError all return earlier.
    ShowTip(QStringLiteral("删除成功。"), CaptionTip);
}

// Collects the untrimmed code and name of every row and hands them to GenerateProductIMCodes,
// which reports through done how many rows it wrote. The grid is then updated for those rows only.
// Example: a failure after 3 of 10 rows sets IMCode on rows 0 to 2 and shows the error without
// moving the current row.
void TfrmZlSp::GenerateIMCodes()
{
    TGridDataSet *ds = dataSet();
    if (!ds->isOpen() || ds->isEmpty() || currentRow() < 0) {
        ShowWarning(QStringLiteral("当前没有商品记录。"), CaptionWarning);
        return;
    }
    QList<QPair<QString, QString>> codeNames;
    for (int r = 0; r < ds->recordCount(); ++r)
        codeNames.append({ds->text(r, QStringLiteral("SpCode")), ds->text(r, QStringLiteral("SpName"))});
    int done = 0;
    QString failure;
    QList<QString> codes;
    {
        // The block ends the BusyScope before the grid update and any message.
        BusyScope busy(this, QStringLiteral("正在生成拼音简码，请稍后....."));
        try {
            codes = GenerateProductIMCodes(dm(), codeNames, &done);
        } catch (const DbError &e) {
            failure = e.message();
        }
    }
    // The list shows the codes written (up to a failure).
    for (int r = 0; r < done && r < ds->recordCount(); ++r)
        ds->setRecord(r, {{QStringLiteral("IMCode"), GetPYCode(codeNames[r].second)}});
    if (!failure.isEmpty()) {
        ShowTip(QStringLiteral("错误:") + failure, CaptionTip);
        return;
    }
    // After success the list returns to its first row.
    DBGrid->setCurrentRow(0);
    ShowTip(QStringLiteral("生成拼音简码成功。"), CaptionTip);
}
