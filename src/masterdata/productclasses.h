#pragma once
// Category tables (ZlSpClass and the like: MainID, ParentID, ClsName): the
// rows of a tree and the changes made from its menu. No widgets; the tree
// helpers of the screens call these. Table names are the program's own.
#include <QList>
#include <QString>

class Tdm;

struct ClassRow {
    int MainID = 0;
    int ParentID = 0;
    QString ClsName;
};

// Every row of the table in MainID order.
QList<ClassRow> LoadClassRows(Tdm &dm, const QString &table);
// Adds a category under parentId (0: top level) with the name as typed.
void InsertClass(Tdm &dm, const QString &table, int parentId, const QString &name);
void RenameClassRow(Tdm &dm, const QString &table, int mainId, const QString &name);

enum class ClassDeleteRefusal { None, HasSubClasses, HasItems };
// Why a category may not be deleted: it has sub-categories (checked first)
// or items in itemTable (column SpClass).
ClassDeleteRefusal ClassDeleteCheck(Tdm &dm, const QString &table, const QString &itemTable, int mainId);
void DeleteClassRow(Tdm &dm, const QString &table, int mainId);
// "3)五金" of a category of ZlSpClass; empty when there is none.
QString ProductClassText(Tdm &dm, int mainId);
