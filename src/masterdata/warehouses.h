#pragma once
// Warehouses (仓库, table ZlCKInfo): list statement, in-use probe, storing
// and the default warehouse. No widgets.
#include <QString>
#include <QVariantMap>
#include <optional>

class Tdm;

inline const QString WarehouseListSql = QStringLiteral("SELECT * FROM ZlCKInfo");
// In the order the warehouses were created (a changed row keeps its place).
inline const QString WarehouseListOrder = QStringLiteral(" ORDER BY ID");

struct WarehouseRecord {
    int ID = 0; // assigned by the database
    QString CKName, CKMan, CKLinkMan, CKPhone, CKAddr, CKNote;
};

std::optional<WarehouseRecord> LoadWarehouse(Tdm &dm, int id);
// Whether a warehouse other than exceptId carries the name.
bool WarehouseNameExists(Tdm &dm, const QString &name, int exceptId = 0);
// A warehouse is in use when a receipt or issue bill names it.
bool WarehouseInUse(Tdm &dm, int id);

// Stores a new warehouse; returns its ID. Throws DbError.
int InsertWarehouse(Tdm &dm, const WarehouseRecord &rec);
void UpdateWarehouse(Tdm &dm, const WarehouseRecord &rec);
void DeleteWarehouse(Tdm &dm, int id);

// Makes the name the default warehouse: DefaultCK in SysSet.ini and in the
// runtime values. Returns false when the file could not be written.
// The stored row, keyed by column name; empty when there is none.
QVariantMap WarehouseRowValues(Tdm &dm, int id);

bool SetDefaultCK(Tdm &dm, const QString &name);
