/*
 * Reads, checks and stores warehouse rows of ZlCKInfo through Tdm's parameterised queries, and
 * records the default warehouse name. Insert and update first run the width check, then bind the
 * same trimmed fields plus the operator name and current time. Insert also sets the input date and
 * then finds the new ID by name. Lookups give nullopt or an empty map when no row has the ID, and
 * WarehouseInUse stops at its first probe that finds a row.
 */
#include "warehouses.h"
#include "foundation/columnwidths.h"
#include "autocodeinsert.h"
#include "foundation/inifile.h"
#include "foundation/tdm.h"

#include <QVariantMap>

std::optional<WarehouseRecord> LoadWarehouse(Tdm &dm, int id)
{
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &r = rows.first();
    // Columns are read under lower-case keys, so t("CKName") reads "ckname"; an absent key yields
    // an empty string.
    auto t = [&](const char *c) { return r.value(QString::fromLatin1(c).toLower()).toString().trimmed(); };
    WarehouseRecord w;
    w.ID = r.value(QStringLiteral("id")).toInt();
    w.CKName = t("CKName");
    w.CKMan = t("CKMan");
    w.CKLinkMan = t("CKLinkMan");
    w.CKPhone = t("CKPhone");
    w.CKAddr = t("CKAddr");
    w.CKNote = t("CKNote");
    return w;
}

bool WarehouseNameExists(Tdm &dm, const QString &name, int exceptId)
{
    // Names are compared trimmed. Passing a row's own ID lets that row keep its name on update,
    // while 0 excludes only a row whose ID is 0.
    return dm.exists(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName=:sName AND ID<>:iID LIMIT 1"),
                     {{QStringLiteral(":sName"), name.trimmed()}, {QStringLiteral(":iID"), exceptId}});
}

bool WarehouseInUse(Tdm &dm, int id)
{
    // Any bill or stock row that names the warehouse keeps it: deleting it
    // would leave stocktakes, transfers and stock pointing at nothing.
    static const QStringList probes = {
        QStringLiteral("SELECT CKid FROM SXCH WHERE CKid=:iID LIMIT 1"),
        QStringLiteral("SELECT CKid FROM KCPD WHERE CKid=:iID LIMIT 1"),
        QStringLiteral("SELECT OutCK FROM CKDB WHERE OutCK=:iID OR InCK=:iID LIMIT 1"),
        QStringLiteral("SELECT StockID FROM StockInfo WHERE StockID=:iID LIMIT 1"),
    };
    for (const QString &sql : probes) {
        // The probes run in list order, and each one costs a query only until one finds a row.
        if (dm.exists(sql, {{QStringLiteral(":iID"), id}}))
            return true;
    }
    return false;
}

namespace {
SqlParams boxParams(Tdm &dm, const WarehouseRecord &rec)
{
    // Parameters shared by insert and update: the trimmed text fields, the current user as OperMan
    // and NowValue as LastDate.
    return {{QStringLiteral(":sName"), rec.CKName.trimmed()},    {QStringLiteral(":sMan"), rec.CKMan.trimmed()},
            {QStringLiteral(":sLink"), rec.CKLinkMan.trimmed()}, {QStringLiteral(":sPhone"), rec.CKPhone.trimmed()},
            {QStringLiteral(":sAddr"), rec.CKAddr.trimmed()},    {QStringLiteral(":sNote"), rec.CKNote.trimmed()},
            {QStringLiteral(":sOper"), dm.vars().CurUserName},   {QStringLiteral(":dLast"), NowValue(dm)}};
}
} // namespace

namespace {
void checkWarehouseWidths(const WarehouseRecord &r)
{
    // Each trimmed value is checked against its ZlCKInfo column with a caption per field. This
    // runs before any statement is executed.
    CheckFieldWidths(QStringLiteral("ZlCKInfo"),
                     {{QStringLiteral("CKName"), r.CKName.trimmed(), QStringLiteral("仓库名称")},
                      {QStringLiteral("CKMan"), r.CKMan.trimmed(), QStringLiteral("仓管员")},
                      {QStringLiteral("CKLinkMan"), r.CKLinkMan.trimmed(), QStringLiteral("联系人")},
                      {QStringLiteral("CKPhone"), r.CKPhone.trimmed(), QStringLiteral("联系电话")},
                      {QStringLiteral("CKAddr"), r.CKAddr.trimmed(), QStringLiteral("所在位置")},
                      {QStringLiteral("CKNote"), r.CKNote.trimmed(), QStringLiteral("备注")}});
}
} // namespace

int InsertWarehouse(Tdm &dm, const WarehouseRecord &rec)
{
    checkWarehouseWidths(rec);
    SqlParams p = boxParams(dm, rec);
    // Only an insert binds InputDate; UpdateWarehouse leaves the stored value untouched.
    p << qMakePair(QStringLiteral(":dIn"), NowValue(dm));
    dm.exec(
          QStringLiteral("INSERT INTO ZlCKInfo (CKName, CKMan, CKLinkMan, CKPhone, CKAddr, CKNote, OperMan, InputDate, "
                         "LastDate) VALUES (:sName, :sMan, :sLink, :sPhone, :sAddr, :sNote, :sOper, :dIn, :dLast)"),
          p)
        .finish();
    // The name is unique, so it finds the row just stored.
    return dm
        .scalar(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE CKName=:sName"),
                {{QStringLiteral(":sName"), rec.CKName.trimmed()}})
        .toInt();
}

void UpdateWarehouse(Tdm &dm, const WarehouseRecord &rec)
{
    checkWarehouseWidths(rec);
    SqlParams p = boxParams(dm, rec);
    // The ID only selects the row; every listed column is overwritten, InputDate excepted.
    p << qMakePair(QStringLiteral(":iID"), QVariant(rec.ID));
    dm.exec(QStringLiteral("UPDATE ZlCKInfo SET CKName=:sName, CKMan=:sMan, CKLinkMan=:sLink, CKPhone=:sPhone, "
                           "CKAddr=:sAddr, CKNote=:sNote, OperMan=:sOper, LastDate=:dLast WHERE ID=:iID"),
            p)
        .finish();
}

void DeleteWarehouse(Tdm &dm, int id)
{
    // No in-use check happens here; WarehouseInUse is a separate call.
    dm.exec(QStringLiteral("DELETE FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}}).finish();
}

QVariantMap WarehouseRowValues(Tdm &dm, int id)
{
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
    // Same query as LoadWarehouse, but the raw row keeps every column rather than the six text
    // fields.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

bool SetDefaultCK(Tdm &dm, const QString &name)
{
    // The runtime value changes before the file write, so it stays changed even when writeValue
    // returns false.
    dm.vars().DefaultCK = name.trimmed();
    return IniFile::writeValue(dm.vars().SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("DefaultCK"),
                               name.trimmed());
}
