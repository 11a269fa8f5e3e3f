#pragma once
// Column dialog "表格列设置": which columns of a grid are shown.
#include "tfrmbase.h"

#include <QDialog>

class QTreeWidget;
class QPushButton;
class TDBGridEh;

class TfrmSetCol : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TfrmSetCol(TDBGridEh *grid, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    // "保存设置(&S)": asks, then applies the checks to the grid's columns by title.
    void saveSettings();

    // Opens the dialog modally on the grid.
    static void Execute(TDBGridEh *grid, QWidget *parent = nullptr);

private:
    TDBGridEh *m_grid;
    QTreeWidget *m_list;
    QPushButton *m_btnSave;
    QPushButton *m_btnCancel;
};
