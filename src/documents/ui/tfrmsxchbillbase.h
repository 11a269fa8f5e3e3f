#pragma once
// What the receipt editor (TfrmSHTHBill) and the issue editor (TfrmSXCHBill)
// add to the bill editor: the header boxes over SXCH (partner, type,
// warehouse), amounts and totals, and the product search in the grid. The
// two kinds differ in labels, messages, the order of two checks, the number
// prefix and the price of a new line.
#include "tfrmbasebillinput.h"

#include "documents/billgridtext.h"
#include "documents/billstore.h"

class TButtonEdit;

class TfrmSxchBillBase : public TfrmBaseBillInput {
    Q_OBJECT
public:
    // billType 2: receipt, 1: issue.
    TfrmSxchBillBase(Tdm &dm, int billType, QWidget *parent = nullptr);
    ~TfrmSxchBillBase() override;

    int billType() const { return m_billType; }
    bool isReceipt() const { return m_billType == 2; }

    // --- operations -------------------------------------------------------------------
    void AddRecord() override;
    void EditRecord(const QString &ABillCode) override;
    void ViewRecord(const QString &ABillCode) override;
    void InitGrid() override;
    bool NewBill() override;
    bool CheckBill() override;
    BillKind billKind() const override { return BillKind(m_billType); }

    // Fills the form from the stored bill; false when there is no such bill.
    bool LoadBill(const QString &ABillCode, bool withContacts);
    // The header as the boxes hold it.
    BillHeader headerFromForm() const override;
    // The display masks of the grid's number cells.
    BillMasks masks() const;
    // Amount cells and the two totals.
    void RecalcTotals() override;
    // The partner box's button and the type box's button.
    void ChoosePartner();
    void ChooseInOutType();

    QLabel *lblCustomName;
    TButtonEdit *edtCustomName;
    QLabel *lblType;
    TButtonEdit *cbbType;
    QLabel *lblStock;
    TDropDownBox *cbbStock;
    QLabel *lblMoney;
    QLineEdit *edtMoney;
    QLabel *lblQty;
    QLineEdit *edtQty;

protected:
    bool ProductRoadReady() override;
    void FillChosenProducts(int row, const QStringList &codes) override;
    void SelectProducts() override;
    QString detailTable() const override { return QStringLiteral("SXCH_2"); }
    QString moduleName() const override { return isReceipt() ? QStringLiteral("mmSXTH") : QStringLiteral("mmSXCH"); }
    QComboBox *warehouseBox() const override;
    QString barcodePriceMode() const override { return priceMode(); }
    QString priceMode() const { return isReceipt() ? QStringLiteral("ST") : QStringLiteral("SX"); }
    bool linesFromGrid(QList<BillLine> *lines) override;
    // Stored with a warehouse that still exists.
    bool printable(const QString &billCode) override;

private:
    // Warehouse chosen? Otherwise the warning and the list dropped down.
    bool warehouseChosen(const QString &message);
    void fillFromPick(int row, const QStringList &codes);
    void setStockText(const QString &text);

    int m_billType;
};
