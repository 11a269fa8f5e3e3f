#pragma once
// Partner editor: adds, changes or shows one partner (往来单位), and moves a
// partner to a new code together with the bills that name it.
#include "tfrmbasecodeinput.h"

#include "masterdata/partners.h"

class QComboBox;
class QLineEdit;

class TfrmEditCustom : public TfrmBaseCodeInput {
    Q_OBJECT
public:
    explicit TfrmEditCustom(Tdm &dm, QWidget *parent = nullptr);

    bool CheckRecord() override;
    bool InsertRecord() override;
    bool UpdateRecord() override;

    // btn1 (ChangeCode) moves the partner to a new code, bills included.
    QLineEdit *edtMan, *edtPhone, *edtAddr, *edtFax, *edtEmail, *edtUrl, *edtBank, *edtAcc, *edtTax, *edtRemark,
        *edtIMCode;
    QComboBox *cbbState;

protected:
    bool autoCode() const override;
    QString nextAutoCode() const override;
    bool fill(const QString &code) override;
    void resetNewRecord() override;
    bool codeExists(const QString &code) const override;
    bool confirmCodeChange() override;
    void changeCode(const QString &oldCode, const QString &newCode) override;
    QString codeChangedMessage() const override;

private:
    PartnerRecord boxes() const;
};
