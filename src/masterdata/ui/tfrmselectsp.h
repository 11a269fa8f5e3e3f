#pragma once
// Product picker "商品选择": active products by category or keyword, the
// stock of the highlighted product in a warehouse, several rows at once and
// a quick add through the product editor.
#include "screens/ui/tfrmbase.h"

#include "foundation/tdm.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBGridEh;
class TGridDataSet;
class TKeywordEdit;

class TfrmSelectSp : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TfrmSelectSp(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmSelectSp() override;

    // --- inputs, set before ShowSpInfo -------------------------------------
    // Warehouse whose stock the strip shows; -100: none.
    int FCKID = -100;
    // True: the caller has opened the product result set (dataSet()) with its
    // own query; the picker then offers exactly those rows.
    bool bIsSnScan = false;
    // Bill kind of the caller ("PD", "DB", ...); the picker does not use it.
    QString BillType;

    // The product result set shown by the grid.
    TGridDataSet *dataSet() const { return m_ds; }

    // Loads the tree and (unless bIsSnScan) all active products, restores
    // the grid layout and shows the picker modally.
    void ShowSpInfo(const QString &billKind = QString());
    // The chosen product code (trimmed), empty when cancelled.
    QString GetSpCode() const { return FstrSpCode; }
    // Codes of the rows selected when the choice was made, in list order
    // (the chosen row always among them); empty when cancelled.
    QStringList GetSelectedCodes() const { return m_selectedCodes; }

    // --- actions ---------------------------------------------------------------
    // Lists the active products of the node's category and all below it
    // (the root: all active products).
    void LoadNode(QTreeWidgetItem *node);
    // Active products of every category matching the keyword.
    void SearchKeyword(const QString &keyword);
    // "确定(&Y)", double click, Enter in the grid.
    void Choose();
    // "返回(&C)".
    void Cancel();
    // "新商品录入(&A)".
    void QuickAdd();

    QTreeWidget *tvClass;
    TKeywordEdit *edtSpKey;
    TDBGridEh *gdGrid;
    QFrame *pnlStock;
    QLabel *lblCK, *lblCount;
    QPushButton *btnOK, *btnClose, *btnAdd;

    QString FstrSpCode;

protected:
    void done(int result) override;

private:
    void requery(const QString &sql, const SqlParams &params);
    void afterLoad();
    void showStock(int row);

    Tdm &m_dm;
    TGridDataSet *m_ds;
    QStringList m_selectedCodes;
    bool m_loadingTree = false;
    // Node whose products the list shows (null after a search).
    QTreeWidgetItem *m_listedNode = nullptr;
};
