#pragma once
// Partners (往来单位, table ZlCustom): the list statement, the in-use probe,
// storing, code changes with their cascade and the batch pinyin codes. No
// widgets; the partner screens call these.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <optional>

class Tdm;

inline const QString PartnerStateActive = QStringLiteral("启用");
inline const QString PartnerStateInactive = QStringLiteral("停用");
// Kind written into every partner saved through the editor.
inline const QString PartnerTypeMine = QStringLiteral("我的客户");

// Base statement of the partners list and its fixed order.
inline const QString PartnerListSql = QStringLiteral("SELECT * FROM ZlCustom");
inline const QString PartnerListOrder = QStringLiteral(" ORDER BY CusCode ASC");

// The boxes of the partner editor.
struct PartnerRecord {
    QString CusCode, CusName, CusMan, CusPhone, CusAddr, CusFax, CusEmail, CusUrl, CusBank, CusAccNo, CusTaxNo, CusNote,
        CusState, IMCode, CusType;
};

// (caption, column) pairs of the search bar.
QList<QPair<QString, QString>> PartnerSearchFields();

std::optional<PartnerRecord> LoadPartner(Tdm &dm, const QString &code);
bool PartnerCodeExists(Tdm &dm, const QString &code);
// A partner is in use when a receipt or issue bill names it.
bool PartnerInUse(Tdm &dm, const QString &code);

// Stores a new partner with CusType "我的客户", both balances 0 and the
// operator and times of now. With autoCode the code is issued afresh here
// (the editor's preview may have been taken in the meantime; a collision
// fetches the next number). Returns the stored code. Throws DbError.
QString InsertPartner(Tdm &dm, PartnerRecord rec, bool autoCode);
// Rewrites the partner rec.CusCode (the code itself stays).
void UpdatePartner(Tdm &dm, PartnerRecord rec);
void DeletePartner(Tdm &dm, const QString &code);
// Moves a partner to a new code: the bills that name it and the partner row,
// all or nothing. Throws DbError (nothing changed).
void ChangePartnerCode(Tdm &dm, const QString &oldCode, const QString &newCode);
// Sets the partner's IMCode from the name; returns the code written.
QString UpdatePartnerIMCode(Tdm &dm, const QString &code, const QString &name);
// The stored row of a partner, keyed by column name (for the list's result
// set); empty when there is none.
QVariantMap PartnerRowValues(Tdm &dm, const QString &code);
