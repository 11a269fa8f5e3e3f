#pragma once
// What the stocktake editor (TfrmKCPDBill) and the transfer editor
// (TfrmCKDBBill) share on top of the bill editor framework: the kind, the
// grid rows as text, loading a stored bill with its line numbering, storing
// through BillStore, approving through the posting component, printing
// the stored bill, and the warehouse drop-downs.
#include "documents/ui/tfrmbasebillinput.h"

#include "stock/stockbills.h"

class TfrmStockBillInput : public TfrmBaseBillInput {
    Q_OBJECT
public:
    TfrmStockBillInput(Tdm &dm, BillKind kind, QWidget *parent = nullptr);
    ~TfrmStockBillInput() override;

    BillKind kind() const { return m_kind; }

    bool InsertBill() override;
    bool UpdateBill() override;
    bool ApproveBill() override;
    void PrintBill() override;

    // The grid's line rows (rows 1.. with their cells as text).
    QList<BillRow> gridRows() const;
    // Fills the form from the stored bill; false when there is no such bill.
    bool LoadBill(const QString &ABillCode);

protected:
    // The header as the boxes hold it.
    virtual BillHeader headerFromForm() const = 0;
    // Header boxes from a stored header.
    virtual void showHeader(const BillHeader &h) = 0;
    QString detailTable() const override { return BillKindOf(m_kind).lineTable; }

    // Warehouse box: refilled when it drops down; a text not in the list is
    // added (a warehouse renamed or deleted since the bill was saved).
    void wireWarehouseBox(TDropDownBox *box);
    static void setBoxText(QComboBox *box, const QString &text);
    // Shows a failed save check and focuses its control (a warehouse list
    // dropped down); true when the check passed.
    bool showCheck(const Outcome &check);
    // Empties the lines and numbers them 1..50.
    void clearLines();
    // The common part of opening a stored bill in edit or view mode; false
    // (and the list told) when the bill is gone.
    bool openStored(const QString &ABillCode);

private:
    BillKind m_kind;
};
