#pragma once
// Partner picker "往来单位选择": active partners, keyword search, quick add.
#include "tfrmbase.h"

#include "foundation/tdm.h"

#include <QDialog>

class QPushButton;
class TDBGridEh;
class TGridDataSet;
class TKeywordEdit;

class TfrmSelectCustom : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TfrmSelectCustom(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmSelectCustom() override;

    // Loads the active partners and shows the picker modally.
    int ShowModal();
    // CusCode + ")" + CusName of the choice; empty when cancelled.
    QString GetCusCode() const { return FstrCusCode; }

    void LoadActive();
    void SearchKeyword(const QString &keyword);
    void Choose();
    void Cancel();
    void QuickAdd();

    TKeywordEdit *edtCustom;
    TDBGridEh *gdGrid;
    QPushButton *btnOK, *btnAdd, *btnClose;
    QString FstrCusCode;
    TGridDataSet *dataSet() const { return m_ds; }

protected:
    void done(int result) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Tdm &m_dm;
    TGridDataSet *m_ds;
};
