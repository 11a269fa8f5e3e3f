#pragma once
// What the receipt list (TfrmSXTH) and the issue list (TfrmSXCH) share: the
// bill headers of SXCH of one kind for the criteria, the lines of the
// current bill, the editors they open, deleting, approving, unapproving and
// printing. A bill stored or approved in an editor is refreshed in (or added
// to) the list at once and selected.
#include "tfrmbasedataleftmanager.h"

class TfrmSxchBillBase;

class TfrmSxchListBase : public TfrmBaseDataLeftManager {
    Q_OBJECT
public:
    // billType 2: receipts, 1: issues.
    TfrmSxchListBase(Tdm &dm, ScreenHost *host, int billType, QWidget *parent = nullptr);
    ~TfrmSxchListBase() override;

    int billType() const { return m_billType; }
    bool isReceipt() const { return m_billType == 2; }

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
    void LoadLines() override;

    // Number of the current bill (trimmed), empty when none.
    QString currentBillCode() const;
    // Row of a bill in the list, -1 when not listed.
    int rowOfBill(const QString &billCode) const;
    // Rereads one bill: its row is refreshed, added when missing, removed
    // when the bill is gone; a listed bill becomes the current one.
    void ShowBill(const QString &billCode);

    // Creates the kind's editor (tests may replace what it creates).
    virtual TfrmSxchBillBase *createEditor();

protected:
    QString moduleName() const override { return isReceipt() ? QStringLiteral("mmSXTH") : QStringLiteral("mmSXCH"); }

private:
    QString noBillText() const;
    bool currentApproved() const;
    // Opens an editor for a call (AddRecord / EditRecord / ViewRecord).
    template <class F>
    void runEditor(F &&call);

    int m_billType;
};
