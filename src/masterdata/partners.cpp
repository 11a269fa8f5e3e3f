/*
 * Reads and writes partner rows of ZlCustom and the partner codes held by receipt and issue bills
 * in SXCH. Loading goes through dm.rows and the text helper, which trims every value. Storing goes
 * through boxParams, shared by insert and update, after checkPartnerWidths has tested each box
 * against its column. Inserting hands the choice of code to InsertWithAutoCode and writes the row
 * from inside its callback, using the code it is given. Code changes touch SXCH and ZlCustom
 * inside one DbTransaction.
 */
#include "partners.h"
#include "foundation/textsearch.h"
#include "foundation/columnwidths.h"
#include "autocodeinsert.h"
#include "foundation/money.h"
#include "foundation/pinyin.h"
#include "foundation/tdm.h"

#include <QVariantMap>

namespace {
// Rows from dm.rows are looked up by the lower-case column name. A missing column gives an empty
// string, and every value comes back trimmed.
QString text(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column).toLower()).toString().trimmed();
}
} // namespace

QList<QPair<QString, QString>> PartnerSearchFields()
{
    return {{QStringLiteral("编码"), QStringLiteral("CusCode")},
            {QStringLiteral("名称"), QStringLiteral("CusName")},
            {QStringLiteral("负责人"), QStringLiteral("CusMan")},
            {QStringLiteral("联系地址"), QStringLiteral("CusAddr")},
            {QStringLiteral("联系电话"), QStringLiteral("CusPhone")},
            {QStringLiteral("电子邮箱"), QStringLiteral("CusEmail")},
            {QStringLiteral("单位网址"), QStringLiteral("CusUrl")},
            {QStringLiteral("传真号码"), QStringLiteral("CusFax")},
            {QStringLiteral("开户行"), QStringLiteral("CusBank")},
            {QStringLiteral("帐号"), QStringLiteral("CusAccNo")},
            {QStringLiteral("税号"), QStringLiteral("CusTaxNo")},
            {QStringLiteral("状态"), QStringLiteral("CusState")},
            {QStringLiteral("拼音简码"), QStringLiteral("IMCode")}};
}

std::optional<PartnerRecord> LoadPartner(Tdm &dm, const QString &code)
{
    // The code is trimmed before binding, so " K001 " finds K001. Only the first row is used if
    // several match.
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCustom WHERE CusCode=:sCode"),
                              {{QStringLiteral(":sCode"), code.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &r = rows.first();
    PartnerRecord p;
    p.CusCode = text(r, "CusCode");
    p.CusName = text(r, "CusName");
    p.CusMan = text(r, "CusMan");
    p.CusPhone = text(r, "CusPhone");
    p.CusAddr = text(r, "CusAddr");
    p.CusFax = text(r, "CusFax");
    p.CusEmail = text(r, "CusEmail");
    p.CusUrl = text(r, "CusUrl");
    p.CusBank = text(r, "CusBank");
    p.CusAccNo = text(r, "CusAccNo");
    p.CusTaxNo = text(r, "CusTaxNo");
    p.CusNote = text(r, "CusNote");
    p.CusState = text(r, "CusState");
    p.IMCode = text(r, "IMCode");
    p.CusType = text(r, "CusType");
    return p;
}

bool PartnerCodeExists(Tdm &dm, const QString &code)
{
    return CodeTaken(dm, QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), code);
}

bool PartnerInUse(Tdm &dm, const QString &code)
{
    // Only existence matters: LIMIT 1 stops at the first bill row whose UnitCode is this code.
    return dm.exists(QStringLiteral("SELECT UnitCode FROM SXCH WHERE UnitCode=:sCode LIMIT 1"),
                     {{QStringLiteral(":sCode"), code.trimmed()}});
}

namespace {
// Parameters common to insert and update, each value trimmed. :sType is always PartnerTypeMine, so
// whatever rec.CusType holds is never written.
SqlParams boxParams(const PartnerRecord &rec)
{
    return {{QStringLiteral(":sName"), rec.CusName.trimmed()},   {QStringLiteral(":sMan"), rec.CusMan.trimmed()},
            {QStringLiteral(":sPhone"), rec.CusPhone.trimmed()}, {QStringLiteral(":sAddr"), rec.CusAddr.trimmed()},
            {QStringLiteral(":sFax"), rec.CusFax.trimmed()},     {QStringLiteral(":sEmail"), rec.CusEmail.trimmed()},
            {QStringLiteral(":sUrl"), rec.CusUrl.trimmed()},     {QStringLiteral(":sBank"), rec.CusBank.trimmed()},
            {QStringLiteral(":sAcc"), rec.CusAccNo.trimmed()},   {QStringLiteral(":sTax"), rec.CusTaxNo.trimmed()},
            {QStringLiteral(":sNote"), rec.CusNote.trimmed()},   {QStringLiteral(":sState"), rec.CusState.trimmed()},
            {QStringLiteral(":sIM"), rec.IMCode.trimmed()},      {QStringLiteral(":sType"), PartnerTypeMine}};
}
} // namespace

namespace {
// Every box's text fits its column (a clear message naming the field
// instead of the server's refusal or a silently longer local value).
void checkPartnerWidths(const PartnerRecord &r, bool withCode)
{
    QList<TextFieldValue> f{{QStringLiteral("CusName"), r.CusName.trimmed(), QStringLiteral("名称")},
                            {QStringLiteral("CusMan"), r.CusMan.trimmed(), QStringLiteral("联系人")},
                            {QStringLiteral("CusPhone"), r.CusPhone.trimmed(), QStringLiteral("电话")},
                            {QStringLiteral("CusAddr"), r.CusAddr.trimmed(), QStringLiteral("联系地址")},
                            {QStringLiteral("CusFax"), r.CusFax.trimmed(), QStringLiteral("传真")},
                            {QStringLiteral("CusEmail"), r.CusEmail.trimmed(), QStringLiteral("电子邮箱")},
                            {QStringLiteral("CusUrl"), r.CusUrl.trimmed(), QStringLiteral("企业网址")},
                            {QStringLiteral("CusBank"), r.CusBank.trimmed(), QStringLiteral("开户行")},
                            {QStringLiteral("CusAccNo"), r.CusAccNo.trimmed(), QStringLiteral("帐号")},
                            {QStringLiteral("CusTaxNo"), r.CusTaxNo.trimmed(), QStringLiteral("税号")},
                            {QStringLiteral("CusNote"), r.CusNote.trimmed(), QStringLiteral("备注")},
                            {QStringLiteral("CusType"), r.CusType.trimmed(), QStringLiteral("类型")}};
    // The code is checked only when it is the caller's own. InsertPartner passes !autoCode because
    // an issued code comes later, and UpdatePartner passes false because the code does not change
    // there.
    if (withCode)
        f.prepend({QStringLiteral("CusCode"), r.CusCode.trimmed(), QStringLiteral("编码")});
    CheckFieldWidths(QStringLiteral("ZlCustom"), f);
}
} // namespace

QString InsertPartner(Tdm &dm, PartnerRecord rec, bool autoCode)
{
    // With autoCode the caller's CusCode is not width-checked. The code handed to the callback
    // below is the one stored and returned.
    checkPartnerWidths(rec, !autoCode);
    return InsertWithAutoCode(
        dm, QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("K"), autoCode, rec.CusCode.trimmed(),
        [&](const QString &code) {
            // Built inside the callback, so the parameters bind whichever code InsertWithAutoCode
            // passes to that call.
            SqlParams p = boxParams(rec);
            // InputDate and LastModDate each take their own NowValue call. Both balances are a
            // zero Money converted by the dialect's moneyValue, and OperMan is the current user
            // from dm.vars().
            p << qMakePair(QStringLiteral(":sCode"), QVariant(code)) << qMakePair(QStringLiteral(":dIn"), NowValue(dm))
              << qMakePair(QStringLiteral(":dMod"), NowValue(dm))
              << qMakePair(QStringLiteral(":mYs"), dm.dialect().moneyValue(Money()))
              << qMakePair(QStringLiteral(":mYf"), dm.dialect().moneyValue(Money()))
              << qMakePair(QStringLiteral(":sOper"), QVariant(dm.vars().CurUserName));
            dm.exec(
                  QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusPhone, CusAddr, CusFax, CusEmail, "
                                 "CusType, CusUrl, CusBank, CusAccNo, CusTaxNo, CusNote, CusState, IMCode, InputDate, "
                                 "LastModDate, OperMan, YsMoney, YfMoney) VALUES (:sCode, :sName, :sMan, :sPhone, "
                                 ":sAddr, :sFax, :sEmail, :sType, :sUrl, :sBank, :sAcc, :sTax, :sNote, :sState, :sIM, "
                                 ":dIn, :dMod, :sOper, :mYs, :mYf)"),
                  p)
                .finish();
        });
}

void UpdatePartner(Tdm &dm, PartnerRecord rec)
{
    checkPartnerWidths(rec, false);
    // Only the boxes, LastModDate and OperMan change; InputDate and the balances YsMoney and
    // YfMoney keep their stored values. A code with no row updates nothing.
    SqlParams p = boxParams(rec);
    p << qMakePair(QStringLiteral(":sCode"), QVariant(rec.CusCode.trimmed()))
      << qMakePair(QStringLiteral(":dMod"), NowValue(dm))
      << qMakePair(QStringLiteral(":sOper"), QVariant(dm.vars().CurUserName));
    dm.exec(QStringLiteral("UPDATE ZlCustom SET CusName=:sName, CusMan=:sMan, CusPhone=:sPhone, CusAddr=:sAddr, "
                           "CusFax=:sFax, CusEmail=:sEmail, CusType=:sType, CusUrl=:sUrl, CusBank=:sBank, "
                           "CusAccNo=:sAcc, CusTaxNo=:sTax, CusNote=:sNote, CusState=:sState, IMCode=:sIM, "
                           "LastModDate=:dMod, OperMan=:sOper WHERE CusCode=:sCode"),
            p)
        .finish();
}

void DeletePartner(Tdm &dm, const QString &code)
{
    // Deletes whether or not bills name the code; PartnerInUse is the separate test against SXCH.
    dm.exec(QStringLiteral("DELETE FROM ZlCustom WHERE CusCode=:sCode"), {{QStringLiteral(":sCode"), code.trimmed()}})
        .finish();
}

void ChangePartnerCode(Tdm &dm, const QString &oldCode, const QString &newCode)
{
    // The width check runs before the transaction opens, so an overlong new code fails with
    // nothing written.
    CheckFieldWidths(QStringLiteral("ZlCustom"),
                     {{QStringLiteral("CusCode"), newCode.trimmed(), QStringLiteral("编码")}});
    // One parameter set serves both statements, each value trimmed.
    const SqlParams p{{QStringLiteral(":sNew"), newCode.trimmed()}, {QStringLiteral(":sOld"), oldCode.trimmed()}};
    DbTransaction tr(dm);
    // The bills in SXCH are moved first, then the partner row. Both UPDATEs run inside the
    // transaction committed below.
    dm.exec(QStringLiteral("UPDATE SXCH SET UnitCode=:sNew WHERE UnitCode=:sOld"), p).finish();
    dm.exec(QStringLiteral("UPDATE ZlCustom SET CusCode=:sNew WHERE CusCode=:sOld"), p).finish();
    tr.commit();
}

QString UpdatePartnerIMCode(Tdm &dm, const QString &code, const QString &name)
{
    // The name is trimmed before conversion. The same string is written and returned, even when no
    // row has the code.
    const QString im = GetPYCode(name.trimmed());
    dm.exec(QStringLiteral("UPDATE ZlCustom SET IMCode=:sIM WHERE CusCode=:sCode"),
            {{QStringLiteral(":sIM"), im}, {QStringLiteral(":sCode"), code.trimmed()}})
        .finish();
    return im;
}

QVariantMap PartnerRowValues(Tdm &dm, const QString &code)
{
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCustom WHERE CusCode=:sCode"),
                              {{QStringLiteral(":sCode"), code.trimmed()}});
    // Only the first matching row is returned.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}
