#pragma once
// Master-data list base: toolbar (ttBar) with its buttons, the list grid
// (DBGrid) over the list's result set, the popup menu and the record
// navigation. Concrete lists fill in the virtual operations.
//
// Layout, top to bottom: ttBar, then whatever a variant adds (the search
// bar), then body(): a horizontal splitter holding DBGrid (a list with a
// category tree inserts it at index 0).
#include "screens/ui/tfrmbasemanager.h"
#include "foundation/datachanges.h"

#include "tfrmbasebaseinfoinput.h"

#include "foundation/griddataset.h"

#include <exception>
#include <functional>

class QMenu;
class QAction;
class QSplitter;
class QToolBar;
class QToolButton;
class QVBoxLayout;

class TfrmBaseBaseInfoManager : public TfrmBaseManager {
    Q_OBJECT
public:
    TfrmBaseBaseInfoManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseBaseInfoManager() override;

    // --- virtual operations (empty in the base) ---------------------------------
    virtual void AddRecord() {}
    virtual void EditRecord() {}
    virtual void DelRecord() {}
    virtual void ViewRecord() {}
    // where: condition beginning with " WHERE " with its bound values, empty
    // for all rows.
    virtual void RefreshRecord(const SqlCondition &where) { Q_UNUSED(where); }
    virtual void PrintRecord() {}

    // The list's result set and grid.
    TGridDataSet *dataSet() const { return m_dataSet; }
    TDBGridEh *grid() const { return DBGrid; }
    // Current row of the list, -1 when none.
    int currentRow() const;

    // Navigation (only while the result set is open and not empty).
    void First();
    void Prior();
    void Next();
    void Last();

    // Controls (objectName = member name).
    QToolBar *ttBar;
    QToolButton *btnAdd, *btnMod, *btnDel, *btnView, *btnRefresh, *btnExcel, *btnPrint;
    QToolButton *btnFirst, *btnUp, *btnNext, *btnLast, *ToolButton1, *btnClose;
    TDBGridEh *DBGrid;
    QMenu *PopupMenu;
    // Popup item of btnPrint ("打印报表", hidden in the base).
    QAction *miPrint;

    // Shows the print button enabled, for lists that use it for their
    // import (its popup item stays hidden).
    void setPrintButtonVisible(bool visible);

protected:
    // Requery (step by step: wait pointer and busy notice, the query's part
    // before WHERE + condition (blankWhere when the condition is blank) +
    // orderBy, open, masks via ApplyDisplayFormats, pointer restored also on
    // failure). Errors propagate after the notice has closed.
    void Requery(const SqlCondition &where, const QString &blankWhere, const QString &orderBy);
    // Number display formats of the screen, after each requery.
    virtual void ApplyDisplayFormats() {}
    // Runs when the page is first shown: gate by ModuleIfTrue(moduleName()),
    // LoadData(), then restore the grid layout.
    void FormShow() override;
    // Main-menu item name of the screen (rights), e.g. "mmSpInfo".
    virtual QString moduleName() const { return QString(); }
    // Master data changed elsewhere concerns the list.
    QStringList changeTables() const override { return MasterTables(); }
    // First load; default RefreshRecord({}).
    virtual void LoadData() { RefreshRecord({}); }

    // Opens an editor of type Editor on the list's row in the mode (add,
    // change or show the record of code); "打开窗体失败。" when it cannot.
    template <class Editor>
    void OpenEditor(TOpType mode, int row, const QString &code = QString())
    {
        try {
            Editor ed(dm(), this);
            ed.setDataSet(dataSet(), row);
            switch (mode) {
            case otAdd: ed.AddRecord(); break;
            case otEdit: ed.EditRecord(code); break;
            case otView: ed.ViewRecord(code); break;
            }
        } catch (const std::exception &e) {
            ShowOpenFailure(e);
        }
    }
    static void ShowOpenFailure(const std::exception &e);
    // Changes or shows the current record, named by its codeColumn (nothing
    // when the code is blank); emptyMessage when the list has no record.
    template <class Editor>
    void OpenCurrentEditor(TOpType mode, const QString &codeColumn, const QString &emptyMessage)
    {
        if (!HasCurrentRecord(emptyMessage))
            return;
        const QString code = dataSet()->text(currentRow(), codeColumn).trimmed();
        if (code.isEmpty())
            return;
        OpenEditor<Editor>(mode, currentRow(), code);
    }
    // Whether the list has a current record; shows emptyMessage when not.
    bool HasCurrentRecord(const QString &emptyMessage);
    // Deletes the record of row: inUse refuses it with inUseMessage, the
    // user confirms askMessage, remove deletes it in the database, then the
    // row leaves the list and "删除成功。" is shown. Database errors show
    // "删除失败。错误信息：".
    void DeleteRecordAt(int row, const std::function<bool()> &inUse, const QString &inUseMessage,
                        const QString &askMessage, const std::function<void()> &remove);

    // Requeries the list (same statement, the current row kept where it can
    // be) whenever an editor of editorClass stores a record outside this
    // page, e.g. a quick add from a picker.
    void refreshOnRecordsAddedBy(const char *editorClass);

    QVBoxLayout *mainLayout() const { return m_layout; }
    QSplitter *body() const { return m_body; }

private:
    void buildToolbar();
    void buildPopup();
    void popupRun(QToolButton *button);

    TGridDataSet *m_dataSet;
    QVBoxLayout *m_layout;
    QSplitter *m_body;
};
