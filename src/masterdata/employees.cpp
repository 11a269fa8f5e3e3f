/*
 * Reads and writes employee records in ZlEmployee: loading one by code, probing whether a code or
 * name is in use, inserting, updating, deleting, recoding, refreshing the pinyin code and setting
 * the default employee. Text values are trimmed before they are bound or compared. Insert and
 * update share the parameter set built by boxParams and both run CheckFieldWidths before any SQL,
 * so text that is too long is caught before the statement runs. Inserts go through
 * InsertWithAutoCode with prefix "E", so an issued code that another workstation has taken is
 * replaced by the next one.
 */
#include "employees.h"
#include "foundation/textsearch.h"
#include "foundation/columnwidths.h"
#include "autocodeinsert.h"
#include "foundation/inifile.h"
#include "foundation/pinyin.h"
#include "foundation/tdm.h"

#include <QVariantMap>

// Pairs of caption and column name, in the order offered for searching.
QList<QPair<QString, QString>> EmployeeSearchFields()
{
    return {{QStringLiteral("工号"), QStringLiteral("EmpCode")},
            {QStringLiteral("姓名"), QStringLiteral("EmpName")},
            {QStringLiteral("性别"), QStringLiteral("EmpSex")},
            {QStringLiteral("联系电话"), QStringLiteral("EmpPhone")},
            {QStringLiteral("联系地址"), QStringLiteral("EmpAddr")},
            {QStringLiteral("入职日期"), QStringLiteral("EmpInDate")},
            {QStringLiteral("职员状态"), QStringLiteral("EmpState")},
            {QStringLiteral("拼音简码"), QStringLiteral("IMCode")}};
}

std::optional<EmployeeRecord> LoadEmployee(Tdm &dm, const QString &code)
{
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlEmployee WHERE EmpCode=:sCode"),
                              {{QStringLiteral(":sCode"), code.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &r = rows.first();
    // Column names are lower-cased for the lookup to match the keys of the row map; a missing
    // column yields an empty string.
    auto t = [&](const char *c) { return r.value(QString::fromLatin1(c).toLower()).toString().trimmed(); };
    EmployeeRecord e;
    e.EmpCode = t("EmpCode");
    e.EmpName = t("EmpName");
    e.EmpSex = t("EmpSex");
    e.EmpPhone = t("EmpPhone");
    e.EmpAddr = t("EmpAddr");
    e.EmpState = t("EmpState");
    e.EmpNote = t("EmpNote");
    e.IMCode = t("IMCode");
    // The entry date is read through VariantDate, so it stays a QDate instead of text.
    e.EmpInDate = VariantDate(r.value(QStringLiteral("empindate")));
    return e;
}

bool EmployeeCodeExists(Tdm &dm, const QString &code)
{
    return CodeTaken(dm, QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), code);
}

// The name is matched, not the code, so a renamed handler on an old bill is not found; the first
// hit returns true without running the remaining probes.
bool EmployeeInUse(Tdm &dm, const QString &name)
{
    // A handler named on any bill (receipt, issue, stocktake, transfer) stays.
    static const QStringList probes = {
        QStringLiteral("SELECT SXMan FROM SXCH WHERE SXMan=:sName LIMIT 1"),
        QStringLiteral("SELECT PDMan FROM KCPD WHERE PDMan=:sName LIMIT 1"),
        QStringLiteral("SELECT DBMan FROM CKDB WHERE DBMan=:sName LIMIT 1"),
    };
    for (const QString &sql : probes) {
        if (dm.exists(sql, {{QStringLiteral(":sName"), name.trimmed()}}))
            return true;
    }
    return false;
}

namespace {
SqlParams boxParams(Tdm &dm, const EmployeeRecord &rec)
{
    // A record without a valid entry date is stored with today's date.
    const QDate in = rec.EmpInDate.isValid() ? rec.EmpInDate : QDate::currentDate();
    // Every write is stamped with :dMod (now) and :sOper (the current operator name); :sCode is
    // left out because the insert binds the issued code and the update binds the record's own
    // code.
    return {{QStringLiteral(":sName"), rec.EmpName.trimmed()},
            {QStringLiteral(":sSex"), rec.EmpSex.trimmed()},
            {QStringLiteral(":sPhone"), rec.EmpPhone.trimmed()},
            {QStringLiteral(":sAddr"), rec.EmpAddr.trimmed()},
            {QStringLiteral(":dInDate"), dm.dialect().dateValue(in)},
            {QStringLiteral(":sState"), rec.EmpState.trimmed()},
            {QStringLiteral(":sNote"), rec.EmpNote.trimmed()},
            {QStringLiteral(":sIM"), rec.IMCode.trimmed()},
            {QStringLiteral(":dMod"), NowValue(dm)},
            {QStringLiteral(":sOper"), dm.vars().CurUserName}};
}
} // namespace

namespace {
void checkEmployeeWidths(const EmployeeRecord &r, bool withCode)
{
    QList<TextFieldValue> f{{QStringLiteral("EmpName"), r.EmpName.trimmed(), QStringLiteral("职员姓名")},
                            {QStringLiteral("EmpSex"), r.EmpSex.trimmed(), QStringLiteral("职员性别")},
                            {QStringLiteral("EmpPhone"), r.EmpPhone.trimmed(), QStringLiteral("联系电话")},
                            {QStringLiteral("EmpAddr"), r.EmpAddr.trimmed(), QStringLiteral("联系地址")},
                            {QStringLiteral("EmpNote"), r.EmpNote.trimmed(), QStringLiteral("备注说明")}};
    // The code's width is checked only when it is typed by hand (InsertEmployee passes !autoCode);
    // issued codes skip the check.
    if (withCode)
        f.prepend({QStringLiteral("EmpCode"), r.EmpCode.trimmed(), QStringLiteral("职员工号")});
    CheckFieldWidths(QStringLiteral("ZlEmployee"), f);
}
} // namespace

QString InsertEmployee(Tdm &dm, const EmployeeRecord &rec, bool autoCode)
{
    checkEmployeeWidths(rec, !autoCode);
    return InsertWithAutoCode(
        dm, QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), QStringLiteral("E"), autoCode,
        rec.EmpCode.trimmed(), [&](const QString &code) {
            // Parameters are rebuilt on every attempt, so a retry binds its new code and fresh
            // time stamps; InputDate and LastModDate both get the current time.
            SqlParams p = boxParams(dm, rec);
            p << qMakePair(QStringLiteral(":sCode"), QVariant(code)) << qMakePair(QStringLiteral(":dIn"), NowValue(dm));
            dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpSex, EmpPhone, "
                                   "EmpAddr, EmpInDate, EmpState, EmpNote, IMCode, InputDate, "
                                   "LastModDate, OperMan) VALUES (:sCode, :sName, :sSex, :sPhone, "
                                   ":sAddr, :dInDate, :sState, :sNote, :sIM, :dIn, :dMod, :sOper)"),
                    p)
                .finish();
        });
}

void UpdateEmployee(Tdm &dm, const EmployeeRecord &rec)
{
    // The update never changes EmpCode, which only selects the row, so the code is not
    // width-checked here.
    checkEmployeeWidths(rec, false);
    SqlParams p = boxParams(dm, rec);
    p << qMakePair(QStringLiteral(":sCode"), QVariant(rec.EmpCode.trimmed()));
    dm.exec(QStringLiteral("UPDATE ZlEmployee SET EmpName=:sName, EmpSex=:sSex, EmpPhone=:sPhone, EmpAddr=:sAddr, "
                           "EmpInDate=:dInDate, EmpState=:sState, EmpNote=:sNote, IMCode=:sIM, LastModDate=:dMod, "
                           "OperMan=:sOper WHERE EmpCode=:sCode"),
            p)
        .finish();
}

void DeleteEmployee(Tdm &dm, const QString &code)
{
    dm.exec(QStringLiteral("DELETE FROM ZlEmployee WHERE EmpCode=:sCode"), {{QStringLiteral(":sCode"), code.trimmed()}})
        .finish();
}

void ChangeEmployeeCode(Tdm &dm, const QString &oldCode, const QString &newCode)
{
    // Only the new code is width-checked; this statement changes the code in ZlEmployee alone.
    CheckFieldWidths(QStringLiteral("ZlEmployee"),
                     {{QStringLiteral("EmpCode"), newCode.trimmed(), QStringLiteral("职员工号")}});
    dm.exec(QStringLiteral("UPDATE Zlemployee SET EmpCode=:sNew WHERE EmpCode=:sOld"),
            {{QStringLiteral(":sNew"), newCode.trimmed()}, {QStringLiteral(":sOld"), oldCode.trimmed()}})
        .finish();
}

QString UpdateEmployeeIMCode(Tdm &dm, const QString &code, const QString &name)
{
    // The pinyin code is derived from the trimmed name, stored, and returned so that the caller
    // can show it without reading it back.
    const QString im = GetPYCode(name.trimmed());
    dm.exec(QStringLiteral("UPDATE ZlEmployee SET IMCode=:sIM WHERE EmpCode=:sCode"),
            {{QStringLiteral(":sIM"), im}, {QStringLiteral(":sCode"), code.trimmed()}})
        .finish();
    return im;
}

QVariantMap EmployeeRowValues(Tdm &dm, const QString &code)
{
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlEmployee WHERE EmpCode=:sCode"),
                              {{QStringLiteral(":sCode"), code.trimmed()}});
    // With no row an empty map is returned; otherwise the keys are as dm.rows gives them, the same
    // map LoadEmployee reads with lower-case names.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

bool SetDefaultEmp(Tdm &dm, const QString &name)
{
    // The in-memory default is set before the file is written, so it applies in this session even
    // if the write fails; the return value reports only the file write.
    dm.vars().DefaultEmp = name.trimmed();
    return IniFile::writeValue(dm.vars().SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("DefaultEmp"),
                               name.trimmed());
}
