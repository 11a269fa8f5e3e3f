#pragma once
// Employee picker "员工选择": employees at work, search by one field, quick
// add. The result is the chosen employee's name (bills name handlers).
#include "screens/ui/tfrmbasepicker.h"

class QLineEdit;
class TFieldComboBox;

class TfrmSelectEmp : public TfrmBasePicker {
    Q_OBJECT
public:
    explicit TfrmSelectEmp(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmSelectEmp() override;

    // Loads the employees at work and shows the picker modally.
    int ShowModal();
    // EmpName of the choice; empty when cancelled.
    QString GetEmpCode() const { return FstrEmpCode; }

    void LoadActive() override;
    // "查询(&F)".
    void Search();
    void Choose() override;
    void Cancel() override;
    void QuickAdd() override;

    TFieldComboBox *cbbField;
    QLineEdit *edtCustom;
    QPushButton *btnSearch;
    QString FstrEmpCode;

protected:
    void done(int result) override;
};
