#pragma once
// Employee editor: adds, changes or shows one employee (a handler named on
// bills), sets the default handler and changes an employee's code.
#include "tfrmbasecodeinput.h"

#include "masterdata/employees.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class TfrmEditEmployee : public TfrmBaseCodeInput {
    Q_OBJECT
public:
    explicit TfrmEditEmployee(Tdm &dm, QWidget *parent = nullptr);

    bool CheckRecord() override;
    bool InsertRecord() override;
    bool UpdateRecord() override;

    // btn1 (ChangeCode) gives the employee a new code.
    QLineEdit *edtPhone, *edtAddr, *edtIMCode;
    QComboBox *cbbSex, *cbbState;
    QDateEdit *dDate;
    QPlainTextEdit *mmNote;
    QCheckBox *btnDefault;

protected:
    bool autoCode() const override;
    QString nextAutoCode() const override;
    bool fill(const QString &code) override;
    bool codeExists(const QString &code) const override;
    void changeCode(const QString &oldCode, const QString &newCode) override;
    QString codeChangedMessage() const override;

private:
    EmployeeRecord boxes() const;
    void applyDefault();
};
