/*
 * Runs the product category dialog, reusing the base info-input form but hiding its code box and
 * its add, save and close buttons in favour of a tree and its own button column. Each tree button
 * hands the ZlSpClass table and the tree to a class-tree helper and reloads the tree only when
 * that helper returns true. Execute clears FClassName, loads the tree and shows the dialog
 * modally; a double click fills FClassName through ChooseNode and accepts, while Exit rejects and
 * leaves FClassName empty.
 */
#include "tfrmeditspclass.h"
#include "classtree.h"

#include "foundation/helpers.h"
#include "foundation/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kClassTable = QStringLiteral("ZlSpClass");
// Only the delete helper also gets the product table.
const QString kItemTable = QStringLiteral("ZlSpInfo");
} // namespace

TfrmEditSpClass::TfrmEditSpClass(Tdm &dm, QWidget *parent) : TfrmBaseBaseInfoInput(dm, parent)
{
    setObjectName(QStringLiteral("TfrmEditSpClass"));
    setWindowTitle(QStringLiteral("商品分类管理"));
    // The category dialog has no code box and no add/save buttons.
    lblCode->hide();
    edtCode->hide();
    btnAdd->hide();
    btnSave->hide();
    btnClose->hide();

    auto *row = new QHBoxLayout;
    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setMinimumSize(260, 340);
    TfrmBaseKeepEnter(tvClass);
    row->addWidget(tvClass, 1);
    auto *buttons = new QVBoxLayout;
    auto make = [this, buttons](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter in the dialog does not press one of these buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    };
    make(btnAddSame, "btnAddSame", QStringLiteral("新增同级分类"));
    make(btnAddSub, "btnAddSub", QStringLiteral("新增下级分类"));
    make(btnRename, "btnRename", QStringLiteral("修改当前分类"));
    make(btnDelete, "btnDelete", QStringLiteral("删除当前分类"));
    buttons->addStretch();
    make(btnExit, "btnExit", QStringLiteral("退出"));
    row->addLayout(buttons);
    formLayout()->addLayout(row, 0, 0);
    auto *hint = new QLabel(QStringLiteral("双击分类可选中该分类"), this);
    hint->setStyleSheet(QStringLiteral("color: #666;"));
    formLayout()->addWidget(hint, 1, 0);

    connect(btnAddSame, &QPushButton::clicked, this, [this] {
        // this->dm() names the form's accessor inside the lambda.
        if (AddSameLevelClass(this->dm(), kClassTable, tvClass))
            ReloadTree();
    });
    connect(btnAddSub, &QPushButton::clicked, this, [this] {
        if (AddSubClass(this->dm(), kClassTable, tvClass))
            ReloadTree();
    });
    connect(btnRename, &QPushButton::clicked, this, [this] {
        if (RenameClass(this->dm(), kClassTable, tvClass))
            ReloadTree();
    });
    connect(btnDelete, &QPushButton::clicked, this, &TfrmEditSpClass::deleteCurrent);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click sends the item to ChooseNode, which decides whether it can be chosen.
    connect(tvClass, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { ChooseNode(item); });
}

void TfrmEditSpClass::ReloadTree()
{
    LoadClassTree(dm(), kClassTable, tvClass);
}

void TfrmEditSpClass::deleteCurrent()
{
    // Answering No leaves the tree unchanged.
    if (!AskYesNo(QStringLiteral("确定要删除吗？"), CaptionQuestion))
        return;
    if (DeleteClass(dm(), kClassTable, kItemTable, tvClass))
        ReloadTree();
}

void TfrmEditSpClass::ChooseNode(QTreeWidgetItem *node)
{
    // A null node gets a tip and nothing else happens.
    if (!node) {
        ShowTip(QStringLiteral("请选中一个分类再执行操作。"), CaptionTip);
        return;
    }
    // Root nodes cannot be chosen; the dialog stays open for another choice.
    if (IsClassRoot(node)) {
        ShowTip(QStringLiteral("当前选中的已经是项级分类，不能选择，请重新选择。"), CaptionTip);
        return;
    }
    const TNoteRecord rec = NodeRecord(node);
    // The category's key and the node's text are combined by IdNameText into the text that
    // TfrmEditSp's boxes() parses back.
    FClassName = IdNameText(rec.MainKey, node->text(0));
    accept();
}

QString TfrmEditSpClass::Execute()
{
    // Clearing first means that closing without a choice returns an empty string.
    FClassName.clear();
    ReloadTree();
    ShowModal();
    return FClassName;
}
