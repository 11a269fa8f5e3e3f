#pragma once
// Products (货品, table ZlSpInfo): the list statement, the in-use probe,
// storing, the code change with its cascade and the batch pinyin codes. No
// widgets; the product screens call these.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <optional>

class Tdm;

inline const QString ProductStateActive = QStringLiteral("启用");
inline const QString ProductStateInactive = QStringLiteral("停用");

// Base statement of the products list (no row cap) and its order.
inline const QString ProductListSql = QStringLiteral("SELECT * FROM ZlSpInfo");
inline const QString ProductListOrder = QStringLiteral(" ORDER BY SPCode ASC");

// The boxes of the product editor (prices as typed: decimal text).
struct ProductRecord {
    QString SpCode, SpSn, SpName, SpKg, SpDw, SpPrice, SpOutPrice, SpNote, SpState, SpPinPai, IMCode;
    int SpClass = 0;
};

// Statement of a requery: the query's part before WHERE, the condition
// (" WHERE 1=1" when blank) and the list's order.
QString ProductListStatement(const QString &baseSql, const QString &where);
// Condition of a category node: " WHERE SpClass IN(<ids>)".
QString ProductClassCondition(const QString &classIdList);
// (caption, column) pairs of the search bar.
QList<QPair<QString, QString>> ProductSearchFields();

bool ProductCodeExists(Tdm &dm, const QString &code);
// A product is in use when a receipt or issue bill line names it (stocktake
// and transfer lines do not count).
bool ProductInUse(Tdm &dm, const QString &code);

// Stores a new product (InputDate and LastModDate now, OperMan the operator,
// SpCount 0). With autoCode the code is issued afresh here and a collision
// with a code stored meanwhile takes the next number. Returns the values
// stored, keyed by column name (for the list's result set). Throws DbError.
QVariantMap InsertProduct(Tdm &dm, const ProductRecord &rec, bool autoCode);
// Rewrites the product rec.SpCode (LastModDate now, OperMan the operator;
// InputDate and SpCount unchanged). Returns the changed values. Throws DbError.
QVariantMap UpdateProduct(Tdm &dm, const ProductRecord &rec);
void DeleteProduct(Tdm &dm, const QString &code);
// Moves a product to a new code in one transaction: transfer, bill,
// stocktake lines, the product row and the stock table, in that order. All
// or nothing. Throws DbError.
void ChangeProductCode(Tdm &dm, const QString &oldCode, const QString &newCode);
// Sets IMCode from the name for each (code, name) in order; returns the codes
// written. A failure stops at that row (the rows before keep their codes) and
// is thrown; *done receives the number of rows written.
QList<QString> GenerateProductIMCodes(Tdm &dm, const QList<QPair<QString, QString>> &codeNames, int *done = nullptr);
// Throws DbError when a price box holds text that is not a number.
void CheckProductPrices(const ProductRecord &rec);
// Price box text as a stored value: blank is 0; text that is not a number
// is refused (ok=false).
QVariant ProductPriceValue(Tdm &dm, const QString &text, bool *ok = nullptr);
