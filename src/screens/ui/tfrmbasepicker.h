#pragma once
// Picker dialog base (partners, employees): a resizable modal dialog with
// the list grid gdGrid over its result set, the button row (btnOK, btnAdd
// for a quick add, btnClose), the stored column layout, and the choice of
// the current row.
#include "tfrmbase.h"

#include "foundation/tdm.h"

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TDBGridEh;
class TGridDataSet;

class TfrmBasePicker : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    ~TfrmBasePicker() override;

    // Loads the records offered at first.
    virtual void LoadActive() = 0;
    virtual void Choose() = 0;
    virtual void Cancel() = 0;
    virtual void QuickAdd() = 0;

    TDBGridEh *gdGrid;
    QPushButton *btnOK, *btnAdd, *btnClose;
    TGridDataSet *dataSet() const { return m_ds; }

protected:
    // layoutName: objectName and name of the stored column layout; hint:
    // the dialog's tool tip.
    TfrmBasePicker(Tdm &dm, const QString &layoutName, const QString &title, const QString &hint, QWidget *parent);

    Tdm &dm() const { return m_dm; }
    QVBoxLayout *outerLayout() const { return m_outer; }
    // Adds gdGrid below what is in the dialog.
    void addGrid();
    // Starts the button row with the label hint and a stretch.
    QHBoxLayout *addButtonRow(const QString &hint);
    // A push button of the dialog (no auto default), appended to row.
    QPushButton *addButton(QHBoxLayout *row, const char *name, const QString &text, int minWidth);
    // Connects the grid and the buttons to Choose, Cancel and QuickAdd.
    void connectChoices();
    // The modal run: connection check, btnAdd by the rights of moduleName,
    // LoadActive, column layout, focus on the grid.
    int runPicker(const QString &moduleName);
    // Opens the statement; failures show errorPrefix + the error. The first
    // row becomes current.
    void openQuery(const QString &sql, const SqlParams &params, const QString &errorPrefix = QString());
    // The current row, -1 (after emptyMessage) when there is none.
    int chosenRow(const QString &emptyMessage);
    // Runs the quick-add editor, then reloads the list.
    void quickAddWith(const std::function<void()> &add);
    // Stores the column layout and closes the result set.
    void done(int result) override;

private:
    Tdm &m_dm;
    TGridDataSet *m_ds;
    QString m_layoutName;
    QVBoxLayout *m_outer;
};
