#pragma once
// The warehouse transfer editor (仓库调拨单): window frmCKDBBill. Goods move
// from the source warehouse (调出仓库) to the target (调入仓库); each line
// holds quantity, unit price and amount.
#include "tfrmstockbillinput.h"

class TfrmCKDBBill : public TfrmStockBillInput {
    Q_OBJECT
public:
    explicit TfrmCKDBBill(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmCKDBBill() override;

    void AddRecord() override;
    void EditRecord(const QString &ABillCode) override;
    void ViewRecord(const QString &ABillCode) override;
    void InitGrid() override;
    bool NewBill() override;
    bool CheckBill() override;
    // Amounts of the filled rows and the two totals.
    void RecalcTotals() override;

    QLabel *lblOutCK;
    TDropDownBox *cbbOutCK;
    QLabel *lblInCK;
    TDropDownBox *cbbInCK;
    QLabel *lblQty;
    QLineEdit *edtQty;
    QLabel *lblMoney;
    QLineEdit *edtMoney;

protected:
    BillHeader headerFromForm() const override;
    void showHeader(const BillHeader &h) override;
    bool ProductRoadReady() override;
    int pickerWarehouse() const override;
    void FillChosenProducts(int row, const QStringList &codes) override;
    void SelectProducts() override;
    QString moduleName() const override { return QStringLiteral("mmCKDB"); }
    // The target warehouse: the cost lookup of a line is made there.
    QComboBox *warehouseBox() const override;
    QString barcodePriceMode() const override { return QStringLiteral("RK"); }

private:
    // Source (and, where the price needs it, target) chosen? Otherwise the
    // warning and the list dropped down.
    bool boxesChosen(const QString &sourceMessage);
    void afterPick(int row, const QStringList &codes);
};
