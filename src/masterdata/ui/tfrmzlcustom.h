#pragma once
// Partners list "提/供货方资料管理" (menu item mmCustom).
#include "tfrmbasebaseinfoleftmanager.h"

class QPushButton;

class TfrmZlCustom : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    TfrmZlCustom(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const QString &AWhere) override;
    // The import button ("导入").
    void PrintRecord() override;
    void FillComboBoxField() override;
    // "生成拼音简码": pinyin codes of every partner shown.
    void GeneratePinyin();

    QPushButton *btnPY;

protected:
    QString moduleName() const override { return QStringLiteral("mmCustom"); }
};
