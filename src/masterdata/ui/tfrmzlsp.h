#pragma once
// Products list "货品资料管理" (menu item mmSpInfo): the category tree at the
// left, the search bar and the list of products of the chosen category and
// all categories below it.
#include "tfrmbasebaseinfoleftmanager.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmZlSp : public TfrmBaseBaseInfoLeftManager {
    Q_OBJECT
public:
    TfrmZlSp(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    ~TfrmZlSp() override;

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const SqlCondition &where) override;
    void PrintRecord() override;
    void FillComboBoxField() override;

    // "生成拼音简码": pinyin codes of every listed product from its name.
    void GenerateIMCodes();
    // Reloads the category tree (which brings the list back to all products).
    void ReloadTree();
    // Requeries for the node (root: all products).
    void NodeSelected(QTreeWidgetItem *node);

    QTreeWidget *tvClass;
    QMenu *pmClass;
    QPushButton *btnIMCode;

protected:
    QString moduleName() const override { return QStringLiteral("mmSpInfo"); }
    void LoadData() override;
    void ApplyDisplayFormats() override;

private:
    // Key of the current row, or empty; false when there is no current row.
    bool currentCode(QString *code) const;
};
