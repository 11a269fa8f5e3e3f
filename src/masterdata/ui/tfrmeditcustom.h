#pragma once
// Partner editor: adds, changes or shows one partner (往来单位), and moves a
// partner to a new code together with the bills that name it.
#include "tfrmbasebaseinfoinput.h"

#include "masterdata/partners.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmEditCustom : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditCustom(Tdm &dm, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord(const QString &ACode) override;
    void ViewRecord(const QString &ACode) override;
    bool CheckRecord() override;
    bool InsertRecord() override;
    bool UpdateRecord() override;
    void PrepareNextRecord() override;

    // btn1: moves the partner to a new code (bills included) and closes.
    void ChangeCode();

    QPushButton *btn1;
    QLineEdit *edtName, *edtMan, *edtPhone, *edtAddr, *edtFax, *edtEmail, *edtUrl, *edtBank, *edtAcc, *edtTax,
        *edtRemark, *edtIMCode;
    QComboBox *cbbState;

private:
    bool fill(const QString &code);
    PartnerRecord boxes() const;
    void showAutoCode();
    bool autoCode() const;
};
