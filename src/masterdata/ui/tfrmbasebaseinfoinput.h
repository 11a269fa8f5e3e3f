#pragma once
// Master-data record editor base: the modes add / edit / view (FOpt), the
// save flow of btnSave and the preparation of the next new record. The
// editor works on the list's result set: adding appends a row to it,
// editing changes its current row (after storing in the database).
#include "screens/ui/tfrmbaseinput.h"

class TGridDataSet;

// Tells open list pages that an editor without a list (a quick add from a
// picker) stored a new record, so the page of that kind shows it at once.
class MasterRecordEvents : public QObject {
    Q_OBJECT
public:
    static MasterRecordEvents &instance();
signals:
    // editorClass: class name of the editor that stored the record.
    void recordAdded(const QString &editorClass);
};

class TfrmBaseBaseInfoInput : public TfrmBaseInput {
    Q_OBJECT
public:
    explicit TfrmBaseBaseInfoInput(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmBaseBaseInfoInput() override;

    // The list's result set and its current row (may be null: then only the
    // database is written, e.g. a quick add from a picker).
    void setDataSet(TGridDataSet *dataSet, int row);
    TGridDataSet *dataSet() const { return m_dataSet; }
    int currentRow() const { return m_row; }

    // --- virtual operations ------------------------------------------------
    // Store a new record / the changed record; true when stored. On a store
    // failure: cancel the pending row, ShowWarning "提示：" + text, false.
    virtual bool InsertRecord() { return true; }
    virtual bool UpdateRecord() { return true; }
    // Validates; on a failure shows its message, focuses the box, false.
    virtual bool CheckRecord() { return true; }
    // Base: mode, caption and boxes; concrete editors call the base, fill in
    // and show themselves modally (ShowModal).
    virtual void AddRecord();
    virtual void EditRecord(const QString &ACode);
    virtual void ViewRecord(const QString &ACode);

    // Prepares the next new record after a successful add-save (also btnAdd):
    // FOpt otAdd, caption "新增记录", ClearEditors, focus on edtCode, btnSave
    // enabled, btnAdd disabled. Concrete editors add their automatic code.
    virtual void PrepareNextRecord();

    // btnSave: CheckRecord, then InsertRecord / UpdateRecord with the
    // messages of each mode.
    void Save();

    TOpType FOpt = otAdd;

protected:
    // Tab and Enter follow the boxes as they appear, then the buttons.
    void showEvent(QShowEvent *event) override;
    // "提示：" + text (caption "系统警告"): what a store failure shows.
    static void ShowStoreFailure(const QString &text);

private:
    TGridDataSet *m_dataSet = nullptr;
    int m_row = -1;
};
