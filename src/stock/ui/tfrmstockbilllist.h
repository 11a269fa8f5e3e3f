#pragma once
// What the stocktake list (TfrmKCPD) and the transfer list (TfrmCKDB) share:
// the bill headers of the kind for the criteria (the lines grid stays
// hidden), the editors they open, deleting, approving, unapproving and
// printing. A bill stored or approved in an editor is refreshed in (or
// added to) the list at once and selected.
#include "documents/ui/tfrmbasedataleftmanager.h"

#include "documents/billline.h"

class TfrmStockBillInput;

class TfrmStockBillList : public TfrmBaseDataLeftManager {
    Q_OBJECT
public:
    TfrmStockBillList(Tdm &dm, ScreenHost *host, BillKind kind, QWidget *parent = nullptr);
    ~TfrmStockBillList() override;

    BillKind kind() const { return m_kind; }

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord() override;
    void PrintRecord() override;
    void ConfirRecord() override;
    void CancelRecord() override;
    void FillComboBoxField() override;
    void SearchRecord(const QString &ABeginDate, const QString &AEndDate, const QString &AFieldName,
                      const QString &AFieldValue, bool ALike, TBillState ABs) override;

    // Number of the current bill (trimmed), empty when none.
    QString currentBillCode() const;
    int rowOfBill(const QString &billCode) const;
    // Rereads one bill: its row is refreshed, added when missing, removed
    // when the bill is gone; a listed bill becomes the current one.
    void ShowBill(const QString &billCode);

    // Creates the kind's editor.
    virtual TfrmStockBillInput *createEditor() = 0;

protected:
    QString moduleName() const override;

private:
    bool currentApproved() const;
    template <class F>
    void runEditor(F &&call);

    BillKind m_kind;
};
