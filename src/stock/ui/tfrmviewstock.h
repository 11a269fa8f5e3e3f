#pragma once
// "查看商品库存": the stock rows of every warehouse with quantity, unit cost
// and value; filters by warehouse, category and search text; the low-stock
// alarm and the limit colours; the unit-cost tools, the recomputation of
// unit costs and the deletion of stock rows no bill refers to.
#include "reports/ui/tfrmbasequerynotleftmanager.h"
#include "stock/stockview.h"

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCellColourDelegate;
class TDropDownBox;

class TfrmViewStock : public TfrmBaseQueryNotLeftManager {
    Q_OBJECT
public:
    TfrmViewStock(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    // Rebuilds the list with a condition (refresh: none).
    void LoadStockList(const StockListCondition &condition);
    void RefreshRecord() override;
    void PrintRecord() override;

    // Toolbar and menu operations.
    void DeleteStockRow();
    void CalcCost();
    void SetCustomCost();
    void SetPresetCost();
    void SetLastReceiptCost();
    void BatchPresetCost();
    void BatchLastReceiptCost();
    // "成本变动记录" of the current row: the posting journal of the product in
    // its warehouse.
    void ShowCostJournal();
    // "查询".
    void btnSearchClick();

    // The row's text colour as the grid paints it (invalid: default).
    QColor rowColour(int row) const;

    bool IsShowWarning = false;

    QTreeWidget *tvSpClass = nullptr;
    TDropDownBox *cbbStock = nullptr;
    TDropDownBox *cbbField = nullptr;
    QLineEdit *edtKey = nullptr;
    QCheckBox *cbxLike = nullptr;
    QPushButton *btnSearch = nullptr;
    QCheckBox *cbxWarning = nullptr;
    QLineEdit *edtCount = nullptr;
    QLabel *lblWarning = nullptr;
    QToolButton *btnDelete = nullptr;
    QToolButton *btnCalcCost = nullptr;
    QToolButton *btnCostTools = nullptr;
    QMenu *mnuCost = nullptr;
    QAction *actCustomCost = nullptr;
    QAction *actPresetCost = nullptr;
    QAction *actLastCost = nullptr;
    QAction *actBatchPreset = nullptr;
    QAction *actBatchLast = nullptr;
    // Context menu of the grid: the row tools and the journal.
    QMenu *PopupMenu = nullptr;
    QAction *actJournal = nullptr;

protected:
    QString moduleName() const override { return QStringLiteral("mmViewStock"); }
    // Loads the category tree; the list stays empty until the first load.
    void InitReport() override;

private:
    void fillWarehouses();
    // Warehouse ID of the box's choice, or -1 when nothing is chosen.
    int chosenWarehouse() const;
    // The current row's warehouse ID and code; false (after the warning)
    // when there is no current row.
    bool currentStockRow(int *ckid, QString *code, const QString &warning);
    QList<StockRowRef> listRows() const;
    void alarmChanged();
    void classChosen(QTreeWidgetItem *node);

    TCellColourDelegate *m_colours = nullptr;
    std::optional<Money> m_threshold;
    bool m_layoutRestored = false;
};
