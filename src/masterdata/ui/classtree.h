#pragma once
// Category trees (products: ZlSpClass with items in ZlSpInfo): building the
// tree and the add / rename / delete operations of its popup menu and of the
// category dialog. Each operation shows its own messages; it returns true
// when it changed the table (the caller then reloads the tree).
//
// Node payload TNoteRecord: column 0, role Qt::UserRole holds MainKey (int),
// the node text is ClassName. The first node is the root "所有类别", which
// carries no category (no UserRole data).
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

// A category node's key (MainKey of the category table) and name.
struct TNoteRecord {
    int MainKey = 0;
    QString ClassName;
};

inline const QString ClassTreeRootText = QStringLiteral("所有类别");

// Clears the tree, adds the root and a node per row (under the root when
// ParentID is 0, else under the parent's node), expands all and selects the
// root (which emits the tree's selection signals). A row whose parent has
// not been loaded before it stops the load with ShowError; the tree keeps
// the nodes loaded so far. Returns false on a failure.
bool LoadClassTree(Tdm &dm, const QString &table, QTreeWidget *tree);
bool AddSameLevelClass(Tdm &dm, const QString &table, QTreeWidget *tree);
bool AddSubClass(Tdm &dm, const QString &table, QTreeWidget *tree);
bool RenameClass(Tdm &dm, const QString &table, QTreeWidget *tree);
// Does not ask; the callers ask first.
bool DeleteClass(Tdm &dm, const QString &table, const QString &itemTable, QTreeWidget *tree);
// MainKey of the node and, pre-order, of every node below it, joined by ",".
QString ClassIdList(QTreeWidgetItem *node);

bool IsClassRoot(const QTreeWidgetItem *node);
TNoteRecord NodeRecord(const QTreeWidgetItem *node);
// Finds the node of a MainKey (nullptr when none).
QTreeWidgetItem *FindClassNode(QTreeWidget *tree, int mainKey);
