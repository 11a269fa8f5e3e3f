#pragma once
// The statements of the product, partner and employee pickers. They offer
// only active records (products and partners "启用", employees "在职"), and
// a keyword is always bound as a parameter, so that any text, quotes
// included, is searched for literally. No widgets.
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QString>
#include <QStringList>

struct PickerQuery {
    QString sql;
    SqlParams params;
};

inline const QString ProductPickerSql = QStringLiteral("SELECT * FROM ZLSpInfo");
inline const QString PartnerPickerSql =
    QStringLiteral("SELECT CusCode,CusName,CusMan, CusAddr,CusPhone,CusEmail,CusUrl,CusFax  FROM ZlCustom");
inline const QString EmployeePickerSql = QStringLiteral("SELECT EmpCode,\r\n  EmpName,\r\n  EmpSex,\r\n  EmpPhone,\r\n "
                                                        " EmpAddr,\r\n  EmpInDate,\r\n  EmpNote  FROM ZlEmployee");

// Active products of a category and the categories below it (classIdList
// as ClassIdList gives it: "3,7,8"); all active products when it is empty.
PickerQuery ProductPickerClassQuery(const QString &classIdList);
// Active products of any category whose code, name, specification,
// barcode, pinyin code, brand or colour contains the keyword.
PickerQuery ProductPickerKeywordQuery(const SqlDialect &dialect, const QString &keyword);

PickerQuery PartnerPickerActiveQuery();
// Active partners whose code, name, contact, telephone, address or pinyin
// code contains the keyword.
PickerQuery PartnerPickerKeywordQuery(const SqlDialect &dialect, const QString &keyword);

PickerQuery EmployeePickerActiveQuery();
// Field choices of the employee picker, in order ("拼音简码" first).
QStringList EmployeePickerFields();
// Column of a field choice; empty for an unknown caption.
QString EmployeePickerColumn(const QString &fieldCaption);
// Employees at work whose column (one of EmployeePickerFields' columns)
// contains the keyword.
PickerQuery EmployeePickerFieldQuery(const SqlDialect &dialect, const QString &column, const QString &keyword);

// Quantity of a product in a warehouse; 0 when it has no stock row there.
Money PickerStockCount(Tdm &dm, int warehouseId, const QString &spCode);
// "当前库存量：" followed by the quantity in plain decimal form.
QString StockStripText(Money count);
