#pragma once
// Employee picker "员工选择": employees at work, search by one field, quick
// add. The result is the chosen employee's name (bills name handlers).
#include "tfrmbase.h"

#include "foundation/tdm.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDBGridEh;
class TFieldComboBox;
class TGridDataSet;

class TfrmSelectEmp : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TfrmSelectEmp(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmSelectEmp() override;

    // Loads the employees at work and shows the picker modally.
    int ShowModal();
    // EmpName of the choice; empty when cancelled.
    QString GetEmpCode() const { return FstrEmpCode; }

    void LoadActive();
    // "查询(&F)".
    void Search();
    void Choose();
    void Cancel();
    void QuickAdd();

    TFieldComboBox *cbbField;
    QLineEdit *edtCustom;
    TDBGridEh *gdGrid;
    QPushButton *btnSearch, *btnOK, *btnAdd, *btnClose;
    QString FstrEmpCode;
    TGridDataSet *dataSet() const { return m_ds; }

protected:
    void done(int result) override;

private:
    Tdm &m_dm;
    TGridDataSet *m_ds;
};
