/*
 * Fills a QTreeWidget with a class table's rows under one root node and runs the add, rename and
 * delete actions on the selected node. Each class node keeps its MainID in Qt::UserRole of column
 * 0. The root has no such data, which is how IsClassRoot and NodeRecord tell it apart. The actions
 * ask for names through Prompter, call the class-table functions and report refusals and errors to
 * the user. They return true only after a database change, and none of them rebuilds the tree
 * afterwards.
 */
#include "classtree.h"

#include "masterdata/productclasses.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QApplication>
#include <QMap>
#include <QTreeWidget>

namespace {

void showTip(const QString &text)
{
    ShowTip(text, CaptionTip);
}

// Falls back to the first selected item when the tree has no current item.
QTreeWidgetItem *selectedNode(QTreeWidget *tree)
{
    QTreeWidgetItem *node = tree->currentItem();
    if (!node) {
        const auto sel = tree->selectedItems();
        if (!sel.isEmpty())
            node = sel.first();
    }
    return node;
}

} // namespace

bool IsClassRoot(const QTreeWidgetItem *node)
{
    // True for the root built by LoadClassTree, the only item without a UserRole value; a null
    // node is not a root.
    return node && !node->data(0, Qt::UserRole).isValid();
}

// For null or the root, returns a default TNoteRecord.
TNoteRecord NodeRecord(const QTreeWidgetItem *node)
{
    TNoteRecord r;
    if (node && !IsClassRoot(node)) {
        r.MainKey = node->data(0, Qt::UserRole).toInt();
        r.ClassName = node->text(0);
    }
    return r;
}

// Walks every item in tree order and returns the first class node with that MainID, or null when
// there is none.
QTreeWidgetItem *FindClassNode(QTreeWidget *tree, int mainKey)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!IsClassRoot(*it) && (*it)->data(0, Qt::UserRole).toInt() == mainKey)
            return *it;
    }
    return nullptr;
}

bool LoadClassTree(Tdm &dm, const QString &table, QTreeWidget *tree)
{
    tree->clear();
    auto *root = new QTreeWidgetItem(tree);
    root->setText(0, ClassTreeRootText);
    bool ok = true;
    try {
        // Each parent must come before its children in rows. A child whose parent has not been
        // added yet ends the load with an error. ParentID 0 puts a class directly under the root.
        const QList<ClassRow> rows = LoadClassRows(dm, table);
        // Sorted index from MainID text to node.
        QMap<QString, QTreeWidgetItem *> nodes;
        for (const ClassRow &r : rows) {
            QTreeWidgetItem *parent = root;
            if (r.ParentID != 0) {
                parent = nodes.value(QString::number(r.ParentID));
                if (!parent)
                    throw DbError(QStringLiteral("分类“%1”的上级分类(%2)不存在。").arg(r.ClsName).arg(r.ParentID));
            }
            auto *node = new QTreeWidgetItem(parent);
            node->setText(0, r.ClsName);
            node->setData(0, Qt::UserRole, r.MainID);
            nodes.insert(QString::number(r.MainID), node);
            // Keeps the window painting during a long load while user input stays queued.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (const DbError &e) {
        // Nodes added before the error stay in the tree.
        ShowError(e.message(), CaptionError);
        ok = false;
    }
    // The root ends up current and selected whether or not the load succeeded.
    tree->expandAll();
    tree->setCurrentItem(root);
    root->setSelected(true);
    return ok;
}

namespace {

// Cancel or a blank name returns false without touching the database. The name goes to InsertClass
// untrimmed, and parentId 0 means top level.
bool askAndInsert(Tdm &dm, const QString &table, int parentId)
{
    bool accepted = false;
    const QString name = Prompter::current().inputText(
        QStringLiteral("增加分类"), QStringLiteral("请输入该分类下的不同名称分类："), QString(), false, &accepted);
    if (!accepted || name.trimmed().isEmpty())
        return false;
    try {
        InsertClass(dm, table, parentId, name);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("保存失败：") + e.message(), CaptionError);
        return false;
    }
    return true;
}

} // namespace

bool AddSameLevelClass(Tdm &dm, const QString &table, QTreeWidget *tree)
{
    QTreeWidgetItem *node = selectedNode(tree);
    if (!node || node->text(0).isEmpty()) {
        showTip(QStringLiteral("请选中一个分类再执行操作。"));
        return false;
    }
    if (IsClassRoot(node)) {
        showTip(QStringLiteral("当前选中的已经是项级分类。。。请新增该项的下级分类"));
        return false;
    }
    QTreeWidgetItem *parent = node->parent();
    // Top-level classes hang under the root, which stands for parent ID 0.
    const int parentId = (!parent || IsClassRoot(parent)) ? 0 : NodeRecord(parent).MainKey;
    return askAndInsert(dm, table, parentId);
}

bool AddSubClass(Tdm &dm, const QString &table, QTreeWidget *tree)
{
    QTreeWidgetItem *node = selectedNode(tree);
    if (!node) {
        showTip(QStringLiteral("请选中一个分类再执行操作。"));
        return false;
    }
    // On the root this adds a top-level class.
    const int parentId = IsClassRoot(node) ? 0 : NodeRecord(node).MainKey;
    return askAndInsert(dm, table, parentId);
}

bool RenameClass(Tdm &dm, const QString &table, QTreeWidget *tree)
{
    QTreeWidgetItem *node = selectedNode(tree);
    if (!node) {
        showTip(QStringLiteral("请选择一个要修改的分类"));
        return false;
    }
    if (IsClassRoot(node)) {
        showTip(QStringLiteral("顶级分类，不能再修改。。。"));
        return false;
    }
    const TNoteRecord rec = NodeRecord(node);
    bool accepted = false;
    const QString name = Prompter::current().inputText(
        QStringLiteral("分类修改"), QStringLiteral("请输入新的分类名称："), node->text(0), false, &accepted);
    // Cancel, a blank name, or a name equal to the current one after trimming returns false
    // without a tip.
    if (!accepted || name.trimmed().isEmpty() || name.trimmed() == node->text(0).trimmed())
        return false;
    try {
        RenameClassRow(dm, table, rec.MainKey, name);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("保存失败：") + e.message(), CaptionError);
        return false;
    }
    showTip(QStringLiteral("修改成功"));
    return true;
}

bool DeleteClass(Tdm &dm, const QString &table, const QString &itemTable, QTreeWidget *tree)
{
    QTreeWidgetItem *node = selectedNode(tree);
    if (!node) {
        showTip(QStringLiteral("请选中一个待删除的分类。"));
        return false;
    }
    if (IsClassRoot(node)) {
        showTip(QStringLiteral("顶级分类不能再删除。"));
        return false;
    }
    const int id = NodeRecord(node).MainKey;
    try {
        // A refused delete shows its reason; only a class with neither sub-classes nor items is
        // deleted.
        switch (ClassDeleteCheck(dm, table, itemTable, id)) {
        case ClassDeleteRefusal::HasSubClasses:
            showTip(QStringLiteral("删除失败：该分类下已含有子类，请删除该分类下的子类后再删除该类。"));
            return false;
        case ClassDeleteRefusal::HasItems: showTip(QStringLiteral("该分类下有商品资料不能删除。")); return false;
        case ClassDeleteRefusal::None: break;
        }
        DeleteClassRow(dm, table, id);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除失败：") + e.message(), CaptionError);
        return false;
    }
    showTip(QStringLiteral("删除成功。"));
    return true;
}

// Gives the node's MainID and those of every node under it, pre-order, joined by commas. For
// example, node 3 with children 5 (which has child 8) and 6 gives "3,5,8,6".
QString ClassIdList(QTreeWidgetItem *node)
{
    if (!node)
        return {};
    QStringList ids;
    ids << QString::number(NodeRecord(node).MainKey);
    // Every node below, pre-order.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *n) {
        for (int i = 0; i < n->childCount(); ++i) {
            ids << QString::number(NodeRecord(n->child(i)).MainKey);
            walk(n->child(i));
        }
    };
    walk(node);
    return ids.join(QLatin1Char(','));
}
