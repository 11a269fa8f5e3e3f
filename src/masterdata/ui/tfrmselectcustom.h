#pragma once
// Partner picker "往来单位选择": active partners, keyword search, quick add.
#include "screens/ui/tfrmbasepicker.h"

class TKeywordEdit;

class TfrmSelectCustom : public TfrmBasePicker {
    Q_OBJECT
public:
    explicit TfrmSelectCustom(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmSelectCustom() override;

    // Loads the active partners and shows the picker modally.
    int ShowModal();
    // CusCode + ")" + CusName of the choice; empty when cancelled.
    QString GetCusCode() const { return FstrCusCode; }

    void LoadActive() override;
    void SearchKeyword(const QString &keyword);
    void Choose() override;
    void Cancel() override;
    void QuickAdd() override;

    TKeywordEdit *edtCustom;
    QString FstrCusCode;

protected:
    void done(int result) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
