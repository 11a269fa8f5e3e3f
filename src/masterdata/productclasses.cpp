/*
 * Reads and edits a tree of category rows, with MainID linked to ParentID, in whichever class
 * table the caller names, and tests whether a category may be deleted. The table name is spliced
 * into each statement, while IDs and names are bound. Deletion is split in two: ClassDeleteCheck
 * reports why a row must stay, and DeleteClassRow removes it without any test. The check therefore
 * has to be called before the delete.
 */
#include "productclasses.h"
#include "foundation/columnwidths.h"
#include "autocodeinsert.h"
#include "foundation/helpers.h"
#include "foundation/tdm.h"

QList<ClassRow> LoadClassRows(Tdm &dm, const QString &table)
{
    QList<ClassRow> rows;
    // Rows come in MainID order. ParentID is read with toInt, so a NULL parent reads as 0.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY MainID"));
    while (q.next()) {
        ClassRow r;
        r.MainID = q.value(QStringLiteral("MainID")).toInt();
        r.ParentID = q.value(QStringLiteral("ParentID")).toInt();
        r.ClsName = q.value(QStringLiteral("ClsName")).toString();
        rows.append(r);
    }
    q.finish();
    return rows;
}

void InsertClass(Tdm &dm, const QString &table, int parentId, const QString &name)
{
    // Unlike the lookup lists, the name is checked and stored as given, without trimming.
    CheckFieldWidths(table, {{QStringLiteral("ClsName"), name, QStringLiteral("分类名称")}});
    dm.exec(
          QStringLiteral("INSERT INTO ") + table
              + QStringLiteral("(ParentID, ClsName, OperMan, InputDate, LastModDate) VALUES (:iParent, :sName, :sOper, "
                               ":dIn, :dMod)"),
          {{QStringLiteral(":iParent"), parentId},
           {QStringLiteral(":sName"), name},
           {QStringLiteral(":sOper"), dm.vars().CurUserName},
           {QStringLiteral(":dIn"), NowValue(dm)},
           {QStringLiteral(":dMod"), NowValue(dm)}})
        .finish();
}

void RenameClassRow(Tdm &dm, const QString &table, int mainId, const QString &name)
{
    CheckFieldWidths(table, {{QStringLiteral("ClsName"), name, QStringLiteral("分类名称")}});
    dm.exec(
          QStringLiteral("UPDATE ") + table
              + QStringLiteral(" SET ClsName=:sName, LastModDate=:dMod WHERE MainID=:iID"),
          {{QStringLiteral(":sName"), name}, {QStringLiteral(":dMod"), NowValue(dm)}, {QStringLiteral(":iID"), mainId}})
        .finish();
}

namespace {
bool anyRow(Tdm &dm, const QString &sql, int id)
{
    return dm.exists(sql, {{QStringLiteral(":iID"), id}});
}
} // namespace

ClassDeleteRefusal ClassDeleteCheck(Tdm &dm, const QString &table, const QString &itemTable, int mainId)
{
    // Subclasses are tested first, so a category with both children and items reports
    // HasSubClasses.
    if (anyRow(dm, QStringLiteral("SELECT ParentID FROM ") + table + QStringLiteral(" WHERE ParentID=:iID LIMIT 1"),
               mainId))
        return ClassDeleteRefusal::HasSubClasses;
    // itemTable must have an SpClass column holding MainID values.
    if (anyRow(dm, QStringLiteral("SELECT SpClass FROM ") + itemTable + QStringLiteral(" WHERE SpClass=:iID LIMIT 1"),
               mainId))
        return ClassDeleteRefusal::HasItems;
    return ClassDeleteRefusal::None;
}

void DeleteClassRow(Tdm &dm, const QString &table, int mainId)
{
    dm.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE MainID=:iID"),
            {{QStringLiteral(":iID"), mainId}})
        .finish();
}

QString ProductClassText(Tdm &dm, int mainId)
{
    const auto rows = dm.rows(QStringLiteral("SELECT MainID, ClsName FROM ZlSpClass WHERE MainID=:iID"),
                              {{QStringLiteral(":iID"), mainId}});
    if (rows.isEmpty())
        return {};
    // The keys are read in lower case, the form the rows from dm.rows carry here.
    return IdNameText(rows.first().value(QStringLiteral("mainid")).toInt(),
                      rows.first().value(QStringLiteral("clsname")).toString());
}
