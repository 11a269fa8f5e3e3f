/*
 * Maps each lookup-list number to its table, column and dialog texts, and reads and writes the
 * names of such a list. LookupKindOf supplies the LookupKind that every other function takes. Its
 * table and column are spliced into the statements, while names and IDs go in as bound parameters.
 * Adding and renaming both check the trimmed name against the column width first. Only adding
 * tests for a duplicate, which it does by loading the whole list through LoadLookupItems.
 */
#include "lookuplists.h"
#include "foundation/columnwidths.h"
#include "foundation/tdm.h"

// Any number without a case here yields nullopt, so callers must test the result before using its
// table or column.
std::optional<LookupKind> LookupKindOf(int type)
{
    switch (type) {
    case LookupColours:
        return LookupKind{type,
                          QStringLiteral("商品颜色管理"),
                          QStringLiteral("ZlSpColor"),
                          QStringLiteral("SpColor"),
                          QStringLiteral("新增商品颜色"),
                          QStringLiteral("输入新的商品颜色")};
    case LookupBrands:
        return LookupKind{type,
                          QStringLiteral("商品品牌管理"),
                          QStringLiteral("ZlSpPinPai"),
                          QStringLiteral("SpPinPai"),
                          QStringLiteral("新增商品品牌"),
                          QStringLiteral("输入新的商品品牌")};
    case LookupSpecs:
        return LookupKind{type,
                          QStringLiteral("商品规格管理"),
                          QStringLiteral("ZlKg"),
                          QStringLiteral("SpKg"),
                          QStringLiteral("新增商品规格"),
                          QStringLiteral("输入新的商品规格")};
    case LookupUnits:
        return LookupKind{type,
                          QStringLiteral("计量单位管理"),
                          QStringLiteral("ZlDW"),
                          QStringLiteral("DWName"),
                          QStringLiteral("计量单位"),
                          QStringLiteral("输入新的计量单位")};
    case LookupInOutTypes:
        return LookupKind{type,
                          QStringLiteral("出入库类型设置"),
                          QStringLiteral("ZlInOutType"),
                          QStringLiteral("InOutType"),
                          QStringLiteral("出入库类型设置"),
                          QStringLiteral("输入新的出入库类型")};
    default: return std::nullopt;
    }
}

QList<LookupItem> LoadLookupItems(Tdm &dm, const LookupKind &kind)
{
    QList<LookupItem> out;
    // Table and column come from the LookupKind. Ordering by ID gives the same order that
    // LookupKind::query shows in the dialog.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(kind.column, kind.table));
    while (q.next())
        out << LookupItem{q.value(0).toInt(), q.value(1).toString()};
    q.finish();
    return out;
}

bool LookupNameExists(Tdm &dm, const LookupKind &kind, const QString &name)
{
    // Both sides are trimmed, so a stored " Red " matches "Red". Otherwise the comparison is exact
    // and case-sensitive. The whole list is loaded and scanned in memory rather than filtered in
    // SQL.
    const QString wanted = name.trimmed();
    const auto items = LoadLookupItems(dm, kind);
    for (const auto &it : items)
        if (it.name.trimmed() == wanted)
            return true;
    return false;
}

bool AddLookupName(Tdm &dm, const LookupKind &kind, const QString &name)
{
    // The width check runs before the duplicate test, so an overlong name is refused by the check
    // even when the list already holds it.
    CheckFieldWidths(kind.table, {{kind.column, name.trimmed(), QStringLiteral("名称")}});
    if (LookupNameExists(dm, kind, name))
        return false;
    // The trimmed name is what gets stored, the same form LookupNameExists compares against.
    dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:sName)").arg(kind.table, kind.column),
            {{QStringLiteral(":sName"), name.trimmed()}})
        .finish();
    return true;
}

void RenameLookupItem(Tdm &dm, const LookupKind &kind, int id, const QString &name)
{
    CheckFieldWidths(kind.table, {{kind.column, name.trimmed(), QStringLiteral("名称")}});
    dm.exec(QStringLiteral("UPDATE %1 SET %2=:sName WHERE ID=:iID").arg(kind.table, kind.column),
            {{QStringLiteral(":sName"), name.trimmed()}, {QStringLiteral(":iID"), id}})
        .finish();
}

void DeleteLookupItem(Tdm &dm, const LookupKind &kind, int id)
{
    // Deletes by ID alone; nothing here tests whether any other row still uses the name.
    dm.exec(QStringLiteral("DELETE FROM %1 WHERE ID=:iID").arg(kind.table), {{QStringLiteral(":iID"), id}}).finish();
}
