#pragma once
// What the stocktake editor (TfrmKCPDBill) and the transfer editor
// (TfrmCKDBBill) add to the bill editor: the kind, loading a stored bill,
// the lines a save stores, the warehouse drop-downs and the save check's
// focus.
#include "documents/ui/tfrmbasebillinput.h"

#include "stock/stockbills.h"

class TfrmStockBillInput : public TfrmBaseBillInput {
    Q_OBJECT
public:
    TfrmStockBillInput(Tdm &dm, BillKind kind, QWidget *parent = nullptr);
    ~TfrmStockBillInput() override;

    BillKind kind() const { return m_kind; }
    BillKind billKind() const override { return m_kind; }

    // Fills the form from the stored bill; false when there is no such bill.
    bool LoadBill(const QString &ABillCode);

protected:
    // Header boxes from a stored header.
    virtual void showHeader(const BillHeader &h) = 0;
    QString detailTable() const override { return BillKindOf(m_kind).lineTable; }
    bool linesFromGrid(QList<BillLine> *lines) override;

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
