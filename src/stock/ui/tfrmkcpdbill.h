#pragma once
// The stocktake editor (库存盘点单): window frmKCPDBill. One warehouse is
// counted; each line holds the counted quantity beside the quantity on
// record when the line was filled, and their difference is what approval
// posts.
#include "tfrmstockbillinput.h"

class TfrmKCPDBill : public TfrmStockBillInput {
    Q_OBJECT
public:
    explicit TfrmKCPDBill(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmKCPDBill() override;

    void AddRecord() override;
    void EditRecord(const QString &ABillCode) override;
    void ViewRecord(const QString &ABillCode) override;
    void InitGrid() override;
    bool NewBill() override;
    bool CheckBill() override;
    // The stocktake's own fill: no product twice on the bill, only products
    // with a stock row in the counted warehouse, the quantity on record as
    // the snapshot in column 6.
    void FillSpToGrid(const QString &AstrSpCode, const QString &AstrBillType, const QString &strQty,
                      const QStringList &marked, bool IfSN, int iCK) override;
    // A scanned barcode: a product not on the bill yet gets a row (counted
    // 1) through the same warehouse lookup; a product already on the bill is
    // counted once more.
    void FillSpToGrid_SN(const QString &AstrSpSN, const QString &AstrBillType, int iCK) override;
    // Differences of the filled rows.
    void RecalcTotals() override;

    QLabel *lblInStock;
    TDropDownBox *cbbInStock;
    QLabel *lblNote;
    QLineEdit *edtNote;

protected:
    BillHeader headerFromForm() const override;
    void showHeader(const BillHeader &h) override;
    bool ProductRoadReady() override;
    void FillChosenProducts(int row, const QStringList &codes) override;
    void SelectProducts() override;
    QString moduleName() const override { return QStringLiteral("mmKCPD"); }
    QComboBox *warehouseBox() const override;
    QString barcodePriceMode() const override { return QStringLiteral("PD"); }

private:
    // Warehouse chosen? Otherwise the warning and the list dropped down.
    bool warehouseChosen(const QString &message);
    void afterPick(int row, const QStringList &codes);
    // The stocktake's fill: one code into target, several into empty rows.
    void fillStocktake(int target, const QStringList &codes, int iCK);
};
