#pragma once
// Employees list "员工资料管理" (menu item mmEmp).
#include "tfrmbasebaseinfoleftmanager.h"

class QPushButton;

class TfrmZlEmployee : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    TfrmZlEmployee(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const QString &AWhere) override;
    // The import button ("导入").
    void PrintRecord() override;
    void FillComboBoxField() override;
    // "生成拼音简码": pinyin codes of every employee shown.
    void GeneratePinyin();

    QPushButton *btnPY;

protected:
    QString moduleName() const override { return QStringLiteral("mmEmp"); }
};
