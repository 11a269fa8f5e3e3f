#pragma once
// Warehouse editor "仓库信息编辑": adds, changes or shows one warehouse and
// sets the default warehouse. The keeper and contact boxes are filled from
// the employee picker.
#include "tfrmbasebaseinfoinput.h"

#include "masterdata/warehouses.h"

class QCheckBox;
class QLineEdit;
class TButtonEdit;

class TfrmEditCKInfo : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditCKInfo(Tdm &dm, QWidget *parent = nullptr);

    void AddRecord() override;
    // ACode: the warehouse ID as text.
    void EditRecord(const QString &ACode) override;
    void ViewRecord(const QString &ACode) override;
    bool CheckRecord() override;
    bool InsertRecord() override;
    bool UpdateRecord() override;

    TButtonEdit *edtCKMan, *edtLinkman;
    QLineEdit *edtPhone, *edtAddr, *edtNote;
    QCheckBox *btnDefault;

private:
    bool fill(const QString &id);
    WarehouseRecord boxes() const;
    void applyDefault();
    void pickEmployee(TButtonEdit *box);
    int m_id = 0;
};
