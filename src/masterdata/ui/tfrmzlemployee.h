/*
 * Declares the employee list screen. It overrides the record actions and the pinyin list manager's
 * hooks for module name, code and name columns, pinyin code update and the empty-list message.
 */
#pragma once
// Employees list "员工资料管理" (menu item mmEmp).
#include "tfrmbasepinyinlistmanager.h"

class TfrmZlEmployee : public TfrmBasePinyinListManager {
    Q_OBJECT
public:
    TfrmZlEmployee(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const SqlCondition &where) override;
    void FillComboBoxField() override;

protected:
    QString moduleName() const override { return QStringLiteral("mmEmp"); }
    QString codeColumn() const override;
    QString nameColumn() const override;
    QString updateIMCode(const QString &code, const QString &name) override;
    QString noRecordsMessage() const override;
};
