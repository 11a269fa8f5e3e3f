#pragma once
// The page "操作员权限管理": the operators on the right, the rights tree of
// the chosen operator on the left.
#include <QWidget>

class QAction;
class QMenu;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class ScreenHost;

class TfrmOperMan : public QWidget {
    Q_OBJECT
public:
    explicit TfrmOperMan(ScreenHost &host, QWidget *parent = nullptr);

    // The commands of the toolbar and the context menus.
    void AddUser();
    void ModUser();
    void DelUser();
    void SaveRights();
    void SelectAll();
    void ClearAll();
    void CloseForm();

    // Code and name of the list's current row (empty when the list is empty).
    QString chosenCode() const;
    QString chosenName() const;
    // Code of the operator whose rights the tree shows.
    QString treeCode() const { return m_treeCode; }

    // Reloads the list and puts the current row on the code (or the first row).
    void RefreshList(const QString &code = QString());
    // Rebuilds the rights tree for an operator.
    void BuildTree(const QString &code);

private:
    void setAllChecked(bool checked);
    void showListMenu(const QPoint &pos);
    void showTreeMenu(const QPoint &pos);

    ScreenHost &m_host;
    QString m_treeCode;
    QToolBar *ttBar;
    QAction *btnAdd, *btnMod, *btnDel, *btnSave, *btnAll, *btnClear, *btnClose;
    QTreeWidget *tvModule;
    QTableWidget *DBGrid;
    QMenu *pmUser;
    QMenu *pmTree;
    QAction *mnAdd, *mnMod, *mnDel, *mnAll, *mnClear, *mnSave;
};
