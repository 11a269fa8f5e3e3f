#pragma once
// Employee editor: adds, changes or shows one employee (a handler named on
// bills), sets the default handler and changes an employee's code.
#include "tfrmbasebaseinfoinput.h"

#include "masterdata/employees.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmEditEmployee : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditEmployee(Tdm &dm, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord(const QString &ACode) override;
    void ViewRecord(const QString &ACode) override;
    bool CheckRecord() override;
    bool InsertRecord() override;
    bool UpdateRecord() override;
    void PrepareNextRecord() override;

    // btn1: gives the employee a new code and closes.
    void ChangeCode();

    QPushButton *btn1;
    QLineEdit *edtName, *edtPhone, *edtAddr, *edtIMCode;
    QComboBox *cbbSex, *cbbState;
    QDateEdit *dDate;
    QPlainTextEdit *mmNote;
    QCheckBox *btnDefault;

private:
    bool fill(const QString &code);
    EmployeeRecord boxes() const;
    void showAutoCode();
    bool autoCode() const;
    void applyDefault();
};
