/*
 * Declares the partner list screen. Besides the record actions, it overrides the pinyin list
 * manager's hooks for module name, code and name columns, pinyin code update and the empty-list
 * message.
 */
#pragma once
// Partners list "提/供货方资料管理" (menu item mmCustom).
#include "tfrmbasepinyinlistmanager.h"

class TfrmZlCustom : public TfrmBasePinyinListManager {
    Q_OBJECT
public:
    TfrmZlCustom(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const SqlCondition &where) override;
    void FillComboBoxField() override;

protected:
    QString moduleName() const override { return QStringLiteral("mmCustom"); }
    QString codeColumn() const override;
    QString nameColumn() const override;
    QString updateIMCode(const QString &code, const QString &name) override;
    QString noRecordsMessage() const override;
};
