#pragma once
// Bill list base: the toolbar, the master grid DBGridMain over the list's
// bill headers, its context menu with shortcuts, record navigation, title
// sort, column layout memory and export. The bill kinds fill in the
// operations; each acts on the bill selected in the list.
#include "screens/ui/tfrmbasemanager.h"

#include "foundation/datachanges.h"
#include "foundation/griddataset.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QSplitter;

class TfrmBaseDataManager : public TfrmBaseManager {
    Q_OBJECT
public:
    TfrmBaseDataManager(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmBaseDataManager() override;

    // --- operations of the kind (empty in the base) ----------------------------------
    virtual void AddRecord() {}
    virtual void EditRecord() {}
    virtual void DelRecord() {}
    virtual void ViewRecord() {}
    virtual void RefreshRecord() {}
    virtual void PrintRecord() {}
    virtual void ConfirRecord() {}
    virtual void CancelRecord() {}

    // The bill headers shown and the current row (-1 when none).
    TGridDataSet *dataSet() const { return m_master; }
    int currentRow() const;

    // Navigation (only on an open, non-empty list).
    void First();
    void Prior();
    void Next();
    void Last();

    // --- controls (objectName = member name) ----------------------------------------
    QToolBar *ttBar;
    QToolButton *btnAdd, *btnMod, *btnDel, *btnView, *btnRefresh, *btnExcel, *btnPrint, *btnSh, *btnNoSh, *btnClose,
        *ToolButton2, *btnFirst, *btnUp, *btnNext, *btnLast;
    TDBGridEh *DBGridMain;
    QMenu *PopupMenu;
    QAction *N1, *N2, *N3, *N4, *N5, *N7, *N8, *N10, *N11, *N12, *N13, *N15, *N16, *N18;

signals:
    // The current bill of the list changed (row -1: none).
    void currentBillChanged(int row);

protected:
    // Main-menu item whose rights gate the list ("mmSXTH").
    virtual QString moduleName() const { return QString(); }
    // A bill saved, approved or deleted elsewhere concerns the list.
    QStringList changeTables() const override { return BillTables(); }
    // Rights, then the stored column layout.
    void FormShow() override;
    QVBoxLayout *mainLayout() const { return m_layout; }
    // Area under the toolbar: left panel (index 0, added by a variant) and
    // the grids.
    QSplitter *body() const { return m_body; }
    // Vertical splitter holding DBGridMain (the lines grid goes below).
    QSplitter *gridArea() const { return m_grids; }

private:
    void buildToolbar();
    void buildPopup();
    void popupRun(QToolButton *button);

    TGridDataSet *m_master;
    QVBoxLayout *m_layout;
    QSplitter *m_body;
    QSplitter *m_grids;
};
