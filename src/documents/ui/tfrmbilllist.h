#pragma once
// The bill list every bill kind is managed in: the bill headers of the kind
// for the criteria, the editors it opens, deleting, approving, unapproving
// and printing, with the texts of the kind's descriptor (documents/billkind.h).
// A bill stored or approved in an editor is refreshed in (or added to) the
// list at once and selected. The kind's list sets its columns and creates
// its editor.
#include "documents/billkind.h"
#include "tfrmbasedataleftmanager.h"

class TfrmBaseBillInput;

class TfrmBillList : public TfrmBaseDataLeftManager {
    Q_OBJECT
public:
    TfrmBillList(Tdm &dm, ScreenHost *host, BillKind kind, QWidget *parent = nullptr);
    ~TfrmBillList() override;

    BillKind kind() const { return m_kind.kind; }
    const BillKindDesc &desc() const { return m_kind; }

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
    // Row of a bill in the list, -1 when not listed.
    int rowOfBill(const QString &billCode) const;
    // Rereads one bill: its row is refreshed, added when missing, removed
    // when the bill is gone; a listed bill becomes the current one.
    void ShowBill(const QString &billCode);

    // Creates the kind's editor (nullptr: none is opened; tests may replace
    // what it creates).
    virtual TfrmBaseBillInput *createEditor() { return nullptr; }

protected:
    QString moduleName() const override { return m_kind.list.module; }

private:
    bool currentApproved() const;
    // Removes a listed bill and makes the next row the current one.
    void removeRow(int row);
    // Opens an editor for a call (AddRecord / EditRecord / ViewRecord).
    template <class F>
    void runEditor(F &&call);

    const BillKindDesc &m_kind;
};
