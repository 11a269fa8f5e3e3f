#pragma once
// Warehouses list "仓库位置管理" (menu item mmZlCkInfo; its rights are those
// of the module mmCKInfo).
#include "tfrmbasebaseinfonotleftmanager.h"

class TfrmZlCKInfo : public TfrmBaseBaseInfoNotLeftManager {
    Q_OBJECT
public:
    TfrmZlCKInfo(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const SqlCondition &where) override;

protected:
    QString moduleName() const override { return QStringLiteral("mmCKInfo"); }

private:
    // ID of the current row; 0 (after the message) when the list is empty.
    int currentId();
};
