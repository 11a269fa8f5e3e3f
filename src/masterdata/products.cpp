/*
 * Turns the product editor's boxes into ZlSpInfo rows and back into list values. InsertProduct and
 * UpdateProduct first validate prices and text widths. They then build one column map with
 * boxValues, bind it through paramsOf as ":column" parameters, and return shownValues: the same
 * map with dates as text and prices as doubles for the list. ChangeProductCode renames the key
 * across several tables inside one DbTransaction, and GenerateProductIMCodes writes pinyin codes
 * row by row; the other functions build statements, conditions and lookups for the product
 * screens.
 */
#include "products.h"
#include "foundation/textsearch.h"
#include "foundation/columnwidths.h"
#include "autocodeinsert.h"
#include "foundation/helpers.h"
#include "foundation/money.h"
#include "foundation/pinyin.h"
#include "foundation/tdm.h"

#include <QDateTime>

QString ProductListStatement(const QString &baseSql, const QString &where)
{
    // A condition of only spaces counts as blank; a non-blank one is used exactly as given, so it
    // must carry its own leading WHERE.
    const QString cond = where.trimmed().isEmpty() ? QStringLiteral(" WHERE 1=1") : where;
    // An empty baseSql falls back to ProductListSql, and ProductListOrder is appended last in
    // every case.
    return SqlBeforeWhere(baseSql.isEmpty() ? ProductListSql : baseSql) + cond + ProductListOrder;
}

QString ProductClassCondition(const QString &classIdList)
{
    // The id list is pasted into the statement, not bound: "3,7,12" gives " WHERE SpClass
    // IN(3,7,12)", so it must already be a comma-separated list of ids.
    return QStringLiteral(" WHERE SpClass IN(") + classIdList + QStringLiteral(")");
}

QList<QPair<QString, QString>> ProductSearchFields()
{
    return {
        {QStringLiteral("货品编码"), QStringLiteral("SpCode")}, {QStringLiteral("货品名称"), QStringLiteral("SpName")},
        {QStringLiteral("规格型号"), QStringLiteral("SpKg")},   {QStringLiteral("单位"), QStringLiteral("SpDW")},
        {QStringLiteral("状态"), QStringLiteral("SpState")},    {QStringLiteral("拼音简码"), QStringLiteral("IMCode")}};
}

bool ProductCodeExists(Tdm &dm, const QString &code)
{
    return CodeTaken(dm, QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), code);
}

bool ProductInUse(Tdm &dm, const QString &code)
{
    // Only SXCH_2 is probed, and LIMIT 1 lets the query stop at the first matching line; the code
    // is trimmed the same way stored codes are trimmed on insert.
    return dm.exists(QStringLiteral("SELECT SpCode FROM SXCH_2 WHERE SpCode=:sCode LIMIT 1"),
                     {{QStringLiteral(":sCode"), code.trimmed()}});
}

QVariant ProductPriceValue(Tdm &dm, const QString &text, bool *ok)
{
    // Blank text skips parsing and keeps good true. Failed parsing sets *ok false and stores a
    // default Money, the same value as blank, so a caller that ignores ok stores it without
    // notice.
    bool good = true;
    Money m;
    if (!text.trimmed().isEmpty())
        m = Money::fromString(text.trimmed(), &good);
    if (ok)
        *ok = good;
    return dm.dialect().moneyValue(good ? m : Money());
}

void CheckProductPrices(const ProductRecord &rec)
{
    // Both price boxes are checked before any statement runs, so a bad second price stops the
    // insert or update with no row changed; the message quotes the trimmed text.
    for (const QString &t : {rec.SpPrice, rec.SpOutPrice}) {
        bool ok = true;
        if (!t.trimmed().isEmpty())
            Money::fromString(t.trimmed(), &ok);
        if (!ok)
            throw DbError(QStringLiteral("“%1”不是有效的数值。").arg(t.trimmed()));
    }
}

namespace {

// Column values shared by insert and update.
QVariantMap boxValues(Tdm &dm, const ProductRecord &rec)
{
    QVariantMap v;
    // SpCode is left out so UpdateProduct's SET never rewrites the key; InsertProduct adds it per
    // attempt. Prices pass through ProductPriceValue, which yields a value even for bad text,
    // hence the earlier CheckProductPrices.
    v.insert(QStringLiteral("SpSn"), rec.SpSn.trimmed());
    v.insert(QStringLiteral("SpName"), rec.SpName.trimmed());
    v.insert(QStringLiteral("SpKg"), rec.SpKg.trimmed());
    v.insert(QStringLiteral("SpClass"), rec.SpClass);
    v.insert(QStringLiteral("SpDw"), rec.SpDw.trimmed());
    v.insert(QStringLiteral("SpPrice"), ProductPriceValue(dm, rec.SpPrice));
    v.insert(QStringLiteral("SpOutPrice"), ProductPriceValue(dm, rec.SpOutPrice));
    v.insert(QStringLiteral("SpNote"), rec.SpNote.trimmed());
    v.insert(QStringLiteral("SpState"), rec.SpState.trimmed());
    v.insert(QStringLiteral("SpPinPai"), rec.SpPinPai.trimmed());
    v.insert(QStringLiteral("IMCode"), rec.IMCode.trimmed());
    // OperMan comes from the session's current user, so every insert and update restamps it.
    v.insert(QStringLiteral("OperMan"), dm.vars().CurUserName);
    return v;
}

SqlParams paramsOf(const QVariantMap &values)
{
    SqlParams p;
    // Each key becomes ":key", matching the ":key" marks and "key=:key" pairs that the insert and
    // update build from the same map.
    for (auto it = values.begin(); it != values.end(); ++it)
        p.append({QLatin1Char(':') + it.key(), it.value()});
    return p;
}

// Values as the list shows them: dates as text, prices as numbers.
QVariantMap shownValues(const QVariantMap &stored, const QDateTime &now, bool withInput)
{
    QVariantMap v = stored;
    // Both stamps are the same second-precision text; InputDate is added only for inserts, so an
    // update's result carries no InputDate.
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    v.insert(QStringLiteral("LastModDate"), stamp);
    if (withInput)
        v.insert(QStringLiteral("InputDate"), stamp);
    for (const char *money : {"SpPrice", "SpOutPrice"}) {
        const QString k = QString::fromLatin1(money);
        v.insert(k, Money::fromVariant(v.value(k)).toDouble());
    }
    return v;
}

} // namespace

namespace {
void checkProductWidths(const ProductRecord &r, bool withCode)
{
    QList<TextFieldValue> f{{QStringLiteral("SpSn"), r.SpSn.trimmed(), QStringLiteral("货品条码")},
                            {QStringLiteral("SpName"), r.SpName.trimmed(), QStringLiteral("货品名称")},
                            {QStringLiteral("SpKg"), r.SpKg.trimmed(), QStringLiteral("商品规格")},
                            {QStringLiteral("SpPinPai"), r.SpPinPai.trimmed(), QStringLiteral("货品品牌")},
                            {QStringLiteral("SpDw"), r.SpDw.trimmed(), QStringLiteral("计量单位")},
                            {QStringLiteral("SpNote"), r.SpNote.trimmed(), QStringLiteral("备注")},
                            {QStringLiteral("SpState"), r.SpState.trimmed(), QStringLiteral("货品状态")}};
    // The code is width-checked only when typed; with autoCode InsertProduct passes false because
    // the code is issued later.
    if (withCode)
        f.prepend({QStringLiteral("SpCode"), r.SpCode.trimmed(), QStringLiteral("货品编码")});
    CheckFieldWidths(QStringLiteral("ZlSpInfo"), f);
}
} // namespace

QVariantMap InsertProduct(Tdm &dm, const ProductRecord &rec, bool autoCode)
{
    // Validation runs before any statement, so a failure leaves the table unchanged.
    CheckProductPrices(rec);
    checkProductWidths(rec, !autoCode);
    QVariantMap values = boxValues(dm, rec);
    // Milliseconds are dropped so the stored stamp equals the "yyyy-MM-dd hh:mm:ss" text returned:
    // 10:15:30.742 becomes 10:15:30.
    const QDateTime now = QDateTime::currentDateTime().addMSecs(-QDateTime::currentDateTime().time().msec());
    values.insert(QStringLiteral("InputDate"), dm.dialect().dateTimeValue(now));
    values.insert(QStringLiteral("LastModDate"), dm.dialect().dateTimeValue(now));
    values.insert(QStringLiteral("SpCount"), dm.dialect().moneyValue(Money()));
    // InsertWithAutoCode settles the code (typed, or issued with prefix "S") and calls the lambda
    // with it; the lambda copies values each time, so a repeated call never keeps an earlier code.
    const QString code =
        InsertWithAutoCode(dm, QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S"), autoCode,
                           rec.SpCode.trimmed(), [&](const QString &c) {
                               QVariantMap v = values;
                               v.insert(QStringLiteral("SpCode"), c);
                               QStringList cols, marks;
                               // Column names and ":name" marks come from one pass over the same
                               // map, so they stay in the same order.
                               for (auto it = v.begin(); it != v.end(); ++it) {
                                   cols << it.key();
                                   marks << QLatin1Char(':') + it.key();
                               }
                               dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (%1) VALUES (%2)")
                                           .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                       paramsOf(v))
                                   .finish();
                           });
    // The code actually stored, which may differ from rec.SpCode, goes into the result.
    values.insert(QStringLiteral("SpCode"), code);
    QVariantMap shown = shownValues(values, now, true);
    // SpCount becomes the plain number 0.0 for the list, after shownValues has run.
    shown.insert(QStringLiteral("SpCount"), 0.0);
    return shown;
}

QVariantMap UpdateProduct(Tdm &dm, const ProductRecord &rec)
{
    CheckProductPrices(rec);
    checkProductWidths(rec, false);
    QVariantMap values = boxValues(dm, rec);
    const QDateTime now = QDateTime::currentDateTime().addMSecs(-QDateTime::currentDateTime().time().msec());
    values.insert(QStringLiteral("LastModDate"), dm.dialect().dateTimeValue(now));
    QStringList sets;
    for (auto it = values.begin(); it != values.end(); ++it)
        sets << it.key() + QStringLiteral("=:") + it.key();
    SqlParams p = paramsOf(values);
    // The key is bound as :sKeyCode, apart from the SET parameters, so it cannot clash with a
    // column parameter.
    p.append({QStringLiteral(":sKeyCode"), rec.SpCode.trimmed()});
    dm.exec(QStringLiteral("UPDATE ZlSpInfo SET %1 WHERE SpCode=:sKeyCode").arg(sets.join(QStringLiteral(", "))), p)
        .finish();
    // SpCode is added only after the statement, so the list can find the changed row.
    values.insert(QStringLiteral("SpCode"), rec.SpCode.trimmed());
    return shownValues(values, now, false);
}

void DeleteProduct(Tdm &dm, const QString &code)
{
    // Removes only the ZlSpInfo row; ProductInUse is a separate call.
    dm.exec(QStringLiteral("DELETE FROM ZlSpInfo WHERE SpCode=:sCode"), {{QStringLiteral(":sCode"), code.trimmed()}})
        .finish();
}

void ChangeProductCode(Tdm &dm, const QString &oldCode, const QString &newCode)
{
    // Only the new code's width is checked, and before the transaction opens.
    CheckFieldWidths(QStringLiteral("ZlSpInfo"),
                     {{QStringLiteral("SpCode"), newCode.trimmed(), QStringLiteral("货品编码")}});
    const SqlParams p{{QStringLiteral(":sNew"), newCode.trimmed()}, {QStringLiteral(":sOld"), oldCode.trimmed()}};
    DbTransaction tr(dm);
    // The posting journal follows its stock rows to the new code (the key is
    // renamed; the history itself stays as written).
    for (const char *table : {"CKDB_2", "SXCH_2", "KCPD_2", "ZlSpInfo", "StockInfo", "StockJournal"}) {
        // Every table gets the same old-to-new update with the shared parameters; a throw from any
        // of them skips commit, and a table with no rows for the old code is left unchanged.
        dm.exec(QStringLiteral("UPDATE %1 SET SpCode=:sNew WHERE SpCode=:sOld").arg(QString::fromLatin1(table)), p)
            .finish();
    }
    tr.commit();
}

QList<QString> GenerateProductIMCodes(Tdm &dm, const QList<QPair<QString, QString>> &codeNames, int *done)
{
    QList<QString> codes;
    if (done)
        *done = 0;
    for (const auto &cn : codeNames) {
        // GetPYCode works from the name alone; only the code is trimmed for the key.
        const QString im = GetPYCode(cn.second);
        dm.exec(QStringLiteral("UPDATE ZlSpInfo SET IMCode=:sIM WHERE SpCode=:sCode"),
                {{QStringLiteral(":sIM"), im}, {QStringLiteral(":sCode"), cn.first.trimmed()}})
            .finish();
        codes.append(im);
        // *done rises only after an update finished, so after a throw it counts the rows already
        // written.
        if (done)
            ++*done;
    }
    return codes;
}
