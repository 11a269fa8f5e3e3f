/*
 * Reads and writes the settings pages: company details in the ZlCompany table through Tdm, and the
 * FloatSet and SysSet sections of SysSet.ini. Each save trims or clamps its input and writes it.
 * Only after the write succeeds does it copy the values into RuntimeVars, so a failed save leaves
 * the running program unchanged. Loads fall back to fixed defaults for missing keys or rows.
 */
#include "systemsettings.h"

#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/tdm.h"

namespace {
const QString kSysSet = QStringLiteral("SysSet");
const QString kFloatSet = QStringLiteral("FloatSet");

const QString kWriteFailed = QStringLiteral("写入配置文件失败：");

// What a settings page says when its values were stored.
const QString kSaved = QStringLiteral("保存成功");
} // namespace

CompanyInfo LoadCompanyInfo(Tdm &dm)
{
    CompanyInfo c;
    // Column names are looked up in lower case, so CompanyName is found under companyname; a
    // missing column gives an empty field.
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlCompany"));
    if (rows.isEmpty())
        return c;
    const QVariantMap &r = rows.first();
    auto f = [&](const char *name) { return r.value(QString::fromLatin1(name).toLower()).toString().trimmed(); };
    c.CompanyName = f("CompanyName");
    c.CompanyAddr = f("CompanyAddr");
    c.CompanyMan = f("CompanyMan");
    c.CompanyPhone = f("CompanyPhone");
    c.CompanyFax = f("CompanyFax");
    c.CompanyEmail = f("CompanyEmail");
    c.CompanyYB = f("CompanyYB");
    c.CompanyUrl = f("CompanyUrl");
    c.CompanyNote = f("CompanyNote");
    return c;
}

Outcome SaveCompanyInfo(Tdm &dm, const CompanyInfo &in)
{
    CompanyInfo c = in;
    // All nine fields are trimmed before the check, so a name of only spaces is refused and stored
    // values carry no outer spaces.
    for (QString *s : {&c.CompanyName, &c.CompanyAddr, &c.CompanyMan, &c.CompanyPhone, &c.CompanyFax, &c.CompanyEmail,
                       &c.CompanyYB, &c.CompanyUrl, &c.CompanyNote})
        *s = s->trimmed();
    if (c.CompanyName.isEmpty())
        return Outcome::warning(CompanyNameEmptyText);

    // One parameter list serves all three statements below.
    const SqlParams params{
        {QStringLiteral(":sName"), c.CompanyName}, {QStringLiteral(":sAddr"), c.CompanyAddr},
        {QStringLiteral(":sMan"), c.CompanyMan},   {QStringLiteral(":sPhone"), c.CompanyPhone},
        {QStringLiteral(":sFax"), c.CompanyFax},   {QStringLiteral(":sEmail"), c.CompanyEmail},
        {QStringLiteral(":sYB"), c.CompanyYB},     {QStringLiteral(":sUrl"), c.CompanyUrl},
        {QStringLiteral(":sNote"), c.CompanyNote},
    };
    try {
        // Everything from here to commit runs in one transaction. A DbError thrown before commit
        // is caught below and returned as an error, and the runtime values are then left alone.
        DbTransaction t(dm);
        // The table holds one row; should it hold more, the first one (as
        // the program reads it) is the one changed.
        const int rows = dm.scalar(QStringLiteral("SELECT count(*) FROM ZlCompany")).toInt();
        if (rows == 0) {
            dm.execCount(QStringLiteral("INSERT INTO ZlCompany (CompanyName, CompanyAddr, CompanyMan, CompanyPhone, "
                                        "CompanyFax, CompanyEmail, CompanyYB, CompanyUrl, CompanyNote) VALUES "
                                        "(:sName, :sAddr, :sMan, :sPhone, :sFax, :sEmail, :sYB, :sUrl, :sNote)"),
                         params);
        } else if (rows == 1) {
            // With exactly one row, the UPDATE needs no WHERE.
            dm.execCount(QStringLiteral("UPDATE ZlCompany SET CompanyName=:sName, CompanyAddr=:sAddr, "
                                        "CompanyMan=:sMan, CompanyPhone=:sPhone, CompanyFax=:sFax, "
                                        "CompanyEmail=:sEmail, CompanyYB=:sYB, CompanyUrl=:sUrl, "
                                        "CompanyNote=:sNote"),
                         params);
        } else {
            // No key column: the first row is the one the engine returns
            // first for the plain SELECT, found again by its values.
            const QVariantMap first = dm.rows(QStringLiteral("SELECT * FROM ZlCompany")).first();
            QString where;
            SqlParams all = params;
            int i = 0;
            for (const char *col : {"CompanyName", "CompanyAddr", "CompanyMan", "CompanyPhone", "CompanyFax",
                                    "CompanyEmail", "CompanyYB", "CompanyUrl", "CompanyNote"}) {
                const QString name = QString::fromLatin1(col);
                const QVariant v = first.value(name.toLower());
                where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
                // A NULL column is matched with IS NULL, since "= NULL" matches no row. Non-null
                // values get dense names :sOld0, :sOld1 and so on, because i only counts bound
                // values. For example, a first row with CompanyName "A" and a NULL CompanyAddr
                // gives " WHERE CompanyName=:sOld0 AND CompanyAddr IS NULL AND ...".
                if (v.isNull()) {
                    where += name + QStringLiteral(" IS NULL");
                } else {
                    const QString p = QStringLiteral(":sOld%1").arg(i++);
                    where += name + QLatin1Char('=') + p;
                    all.append({p, v});
                }
            }
            // Rows identical to the first one change with it.
            const QString sql = QStringLiteral("UPDATE ZlCompany SET CompanyName=:sName, CompanyAddr=:sAddr, "
                                               "CompanyMan=:sMan, CompanyPhone=:sPhone, CompanyFax=:sFax, "
                                               "CompanyEmail=:sEmail, CompanyYB=:sYB, CompanyUrl=:sUrl, "
                                               "CompanyNote=:sNote")
                                + where;
            dm.execCount(sql, all);
        }
        t.commit();
    } catch (const DbError &e) {
        return Outcome::error(QStringLiteral("保存失败，错误信息："), e.message());
    }
    // Only six of the nine fields have runtime values; CompanyYB, CompanyUrl and CompanyNote are
    // kept only in the table.
    RuntimeVars &v = dm.vars();
    v.CompanyName = c.CompanyName;
    v.CompanyPhone = c.CompanyPhone;
    v.CompanyFax = c.CompanyFax;
    v.CompanyMan = c.CompanyMan;
    v.CompanyEmail = c.CompanyEmail;
    v.CompanyAddr = c.CompanyAddr;
    return Outcome::done(kSaved + QStringLiteral("。"));
}

QString DecimalsMask(int decimals)
{
    // The count is clamped to 0..MaxDecimals: 3 gives "0.000", 0 or -1 give "0.", and 12 gives
    // eight zeros.
    return QStringLiteral("0.") + QString(qBound(0, decimals, MaxDecimals), QLatin1Char('0'));
}

FloatSettings LoadFloatSettings(const RuntimeVars &vars)
{
    const IniFile ini(vars.SysSetPath());
    const QString def = QStringLiteral("0.00");
    FloatSettings f;
    // Whatever MaskDecimals reads from a stored mask is clamped to 0..MaxDecimals; a missing key
    // reads as "0.00".
    f.price = qBound(0, MaskDecimals(ini.readString(kFloatSet, QStringLiteral("PriceSet"), def)), MaxDecimals);
    f.count = qBound(0, MaskDecimals(ini.readString(kFloatSet, QStringLiteral("CountSet"), def)), MaxDecimals);
    f.money = qBound(0, MaskDecimals(ini.readString(kFloatSet, QStringLiteral("MoneySet"), def)), MaxDecimals);
    return f;
}

Outcome SaveFloatSettings(RuntimeVars &vars, const FloatSettings &f)
{
    // The masks are built before the file is touched, and DecimalsMask clamps out-of-range
    // decimals.
    const QString price = DecimalsMask(f.price);
    const QString count = DecimalsMask(f.count);
    const QString money = DecimalsMask(f.money);
    IniFile ini(vars.SysSetPath());
    ini.writeString(kFloatSet, QStringLiteral("PriceSet"), price);
    ini.writeString(kFloatSet, QStringLiteral("CountSet"), count);
    ini.writeString(kFloatSet, QStringLiteral("MoneySet"), money);
    if (!ini.save())
        return Outcome::error(kWriteFailed, vars.SysSetPath());
    // The runtime masks change only once the file is saved.
    vars.PriceSet = price;
    vars.CountSet = count;
    vars.MoneySet = money;
    return Outcome::done(kSaved);
}

SystemParams LoadSystemParams(const RuntimeVars &vars)
{
    const IniFile ini(vars.SysSetPath());
    SystemParams p;
    // Each default here matches the SystemParams default; AutoDir instead defaults to AppPath +
    // "Backup".
    auto b = [&](const char *key, bool def) { return ini.readBool(kSysSet, QString::fromLatin1(key), def); };
    p.OutIfTip = b("OutIfTip", false);
    p.NotOutStock = b("NotOutStock", false);
    p.IfLogin = b("IfLogin", false);
    p.AutoBackup = b("AutoBackup", false);
    p.AutoDir = ini.readString(kSysSet, QStringLiteral("AutoDir"), vars.AppPath + QStringLiteral("Backup"));
    p.ShowZero = b("ShowZero", false);
    p.ShowBlue = b("ShowBlue", false);
    p.ShowGreen = b("ShowGreen", false);
    // The stored size is taken without the range check that FontSizeFromText and SaveSystemParams
    // apply.
    p.FontSize = ini.readInteger(kSysSet, QStringLiteral("FontSize"), 8);
    p.IfCosPrice = b("IfCosPrice", false);
    p.OutPrice = b("OutPrice", true);
    p.AutoSpCode = b("AutoSpCode", true);
    p.AutoCusCode = b("AutoCusCode", true);
    p.AutoEmpCode = b("AutoEmpCode", true);
    p.SavedPopPrint = b("SavedPopPrint", false);
    p.SaveAndSh = b("SaveAndSh", false);
    p.ChangeTip = b("ChangeTip", true);
    p.AutoRefresh = b("AutoRefresh", false);
    p.IME = ini.readString(kSysSet, QStringLiteral("IME"));
    // True only when the stored value equals DBTypeNetwork.
    p.MultiDB = ini.readInteger(kSysSet, QStringLiteral("MultiDB"), DBTypeLocal) == DBTypeNetwork;
    return p;
}

int FontSizeFromText(const QString &text)
{
    bool ok = false;
    // "12" gives 12 and " 9 " gives 9, while "abc" and "30" give 8.
    const int n = text.trimmed().toInt(&ok);
    // A size the grids cannot sensibly show counts as no number.
    if (!ok || n < MinGridFontSize || n > MaxGridFontSize)
        return 8;
    return n;
}

Outcome SaveSystemParams(RuntimeVars &vars, const SystemParams &in)
{
    SystemParams p = in;
    p.AutoDir = p.AutoDir.trimmed();
    // An out-of-range size is stored as 8, the same fallback FontSizeFromText uses.
    if (p.FontSize < MinGridFontSize || p.FontSize > MaxGridFontSize)
        p.FontSize = 8;
    IniFile ini(vars.SysSetPath());
    // The file's value is read before the new one is written below; read afterwards, it would
    // always match.
    const bool multiChanged =
        (ini.readInteger(kSysSet, QStringLiteral("MultiDB"), DBTypeLocal) == DBTypeNetwork) != p.MultiDB;
    auto b = [&](const char *key, bool v) { ini.writeBool(kSysSet, QString::fromLatin1(key), v); };
    b("OutIfTip", p.OutIfTip);
    b("NotOutStock", p.NotOutStock);
    b("IfLogin", p.IfLogin);
    b("AutoBackup", p.AutoBackup);
    ini.writeString(kSysSet, QStringLiteral("AutoDir"), p.AutoDir);
    b("ShowZero", p.ShowZero);
    b("ShowBlue", p.ShowBlue);
    b("ShowGreen", p.ShowGreen);
    ini.writeInteger(kSysSet, QStringLiteral("FontSize"), p.FontSize);
    b("IfCosPrice", p.IfCosPrice);
    b("OutPrice", p.OutPrice);
    b("AutoSpCode", p.AutoSpCode);
    b("AutoCusCode", p.AutoCusCode);
    b("AutoEmpCode", p.AutoEmpCode);
    b("SavedPopPrint", p.SavedPopPrint);
    b("SaveAndSh", p.SaveAndSh);
    b("ChangeTip", p.ChangeTip);
    b("AutoRefresh", p.AutoRefresh);
    ini.writeString(kSysSet, QStringLiteral("IME"), p.IME);
    ini.writeInteger(kSysSet, QStringLiteral("MultiDB"), p.MultiDB ? DBTypeNetwork : DBTypeLocal);
    if (!ini.save())
        return Outcome::error(kWriteFailed, vars.SysSetPath());

    // Runtime values change only after a successful save, and MultiDB is not among them.
    vars.OutIfTip = p.OutIfTip;
    vars.NotOutStock = p.NotOutStock;
    vars.IfLogin = p.IfLogin;
    vars.AutoBackup = p.AutoBackup;
    vars.AutoDir = p.AutoDir;
    vars.ShowZero = p.ShowZero;
    vars.ShowBlue = p.ShowBlue;
    vars.ShowGreen = p.ShowGreen;
    vars.FontSize = p.FontSize;
    vars.IfCosPrice = p.IfCosPrice;
    vars.OutPrice = p.OutPrice;
    vars.AutoSpCode = p.AutoSpCode;
    vars.AutoCusCode = p.AutoCusCode;
    vars.AutoEmpCode = p.AutoEmpCode;
    vars.SavedPopPrint = p.SavedPopPrint;
    vars.SaveAndSh = p.SaveAndSh;
    vars.ChangeTip = p.ChangeTip;
    vars.AutoRefresh = p.AutoRefresh;
    vars.IME = p.IME.trimmed();
    // The chooser is shown or not at start: the running program keeps its
    // MultiDB until then.
    if (multiChanged)
        return Outcome::done(kSaved + QStringLiteral("。") + MultiDBNextStartText);
    return Outcome::done(kSaved);
}
