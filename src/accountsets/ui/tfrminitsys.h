#pragma once
// "系统初始化\清除所有系统数据": empties the checked tables of the current
// account set, each with the tables that depend on it, and shows each
// table's outcome. A local account set is backed up first.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class Tdm;

class TfrmInitSys : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInitSys(Tdm &dm, QWidget *parent = nullptr);

    QTreeWidget *list() const { return lvTable; }
    // Column of the outcome ("状态").
    static constexpr int StateColumn = 2;

private:
    void checkAll(bool on);
    void start();

    Tdm &m_dm;
    QTreeWidget *lvTable;
    QRadioButton *rbAll, *rbNone;
    QLabel *lblBackup;
    QPushButton *btnStart, *btnClose;
};
