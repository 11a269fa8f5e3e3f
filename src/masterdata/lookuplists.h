#pragma once
// The lookup lists: one column of names each (colours, brands,
// specifications, units, receipt/issue types). No widgets.
#include <QList>
#include <QString>
#include <optional>

class Tdm;

struct LookupKind {
    int type = 0;    // FTableType
    QString caption; // dialog caption
    QString table;
    QString column;
    QString addPrompt;
    QString changePrompt;
    // The statement the dialog shows: the name under the alias 名称, with the
    // row's ID to change or delete it by, in the order the names were added.
    QString query() const { return QStringLiteral("SELECT ID, %1 AS 名称 FROM %2 ORDER BY ID").arg(column, table); }
};

inline constexpr int LookupColours = 1;
inline constexpr int LookupBrands = 2;
inline constexpr int LookupSpecs = 3;
inline constexpr int LookupUnits = 5;
inline constexpr int LookupInOutTypes = 6;

// The kind of an FTableType; none for an unknown number.
std::optional<LookupKind> LookupKindOf(int type);

struct LookupItem {
    int id = 0;
    QString name;
};

// The names of a list in stored order.
QList<LookupItem> LoadLookupItems(Tdm &dm, const LookupKind &kind);
// Whether the list holds the name (compared trimmed).
bool LookupNameExists(Tdm &dm, const LookupKind &kind, const QString &name);
// Appends the trimmed name unless the list holds it already: false then.
// Throws DbError.
bool AddLookupName(Tdm &dm, const LookupKind &kind, const QString &name);
// Renames one entry (no duplicate test: renaming is free).
void RenameLookupItem(Tdm &dm, const LookupKind &kind, int id, const QString &name);
void DeleteLookupItem(Tdm &dm, const LookupKind &kind, int id);
