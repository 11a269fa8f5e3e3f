#pragma once
// Category dialog "商品分类管理": the product category tree with the buttons
// to add, rename and delete categories; a double click on a category chooses
// it (FClassName = IdNameText of the category) and closes the dialog.
#include "tfrmbasebaseinfoinput.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmEditSpClass : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditSpClass(Tdm &dm, QWidget *parent = nullptr);

    // The chosen category as "MainID)ClsName", empty when none was chosen.
    QString FClassName;

    QTreeWidget *tvClass;
    QPushButton *btnAddSame, *btnAddSub, *btnRename, *btnDelete, *btnExit;

    // Loads the tree and shows the dialog modally; returns FClassName.
    QString Execute();
    // Double click on a node: choose it.
    void ChooseNode(QTreeWidgetItem *node);
    void ReloadTree();

private:
    void deleteCurrent();
};
