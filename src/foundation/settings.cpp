/*
 * Writes a first settings file with its defaults, and reads the SysSet, FloatSet and Servercfg
 * sections of an IniFile into RuntimeVars and ServerConfig. Every reader passes its own default,
 * so a file missing a key still loads. Some read defaults differ from the values written here.
 * ReadDBType folds every DBType other than the network one to local.
 */
#include "settings.h"
#include "inifile.h"

#include <QFileInfo>

namespace {
const QString kSysSet = QStringLiteral("SysSet");
const QString kFloatSet = QStringLiteral("FloatSet");
const QString kServercfg = QStringLiteral("Servercfg");
} // namespace

bool CreateDefaultSysSet(const QString &path, const QString &appPath)
{
    // An existing file is left untouched and false is returned, so this never resets settings.
    if (QFileInfo::exists(path))
        return false;

    IniFile ini(path);
    // These are FloatSet masks: counts are written with no decimals, prices and money with two.
    ini.writeString(kFloatSet, QStringLiteral("PriceSet"), QStringLiteral("0.00"));
    ini.writeString(kFloatSet, QStringLiteral("CountSet"), QStringLiteral("0."));
    ini.writeString(kFloatSet, QStringLiteral("MoneySet"), QStringLiteral("0.00"));

    ini.writeInteger(kSysSet, QStringLiteral("UpdataCnt"), 0);
    ini.writeBool(kSysSet, QStringLiteral("SavedPopPrint"), false);
    ini.writeBool(kSysSet, QStringLiteral("SaveAndSh"), false);
    ini.writeString(kSysSet, QStringLiteral("DefaultCK"), QString());
    ini.writeString(kSysSet, QStringLiteral("DefaultEmp"), QString());
    ini.writeBool(kSysSet, QStringLiteral("NotOutStock"), false);
    ini.writeBool(kSysSet, QStringLiteral("ShowBlue"), false);
    ini.writeBool(kSysSet, QStringLiteral("ShowGreen"), false);
    ini.writeInteger(kSysSet, QStringLiteral("FontSize"), 8);
    ini.writeInteger(kSysSet, QStringLiteral("SelectPrice"), 1);
    ini.writeBool(kSysSet, QStringLiteral("IfCosPrice"), false);
    ini.writeInteger(kSysSet, QStringLiteral("MultiDB"), DBTypeLocal);
    ini.writeBool(kSysSet, QStringLiteral("OutIfTip"), false);
    ini.writeBool(kSysSet, QStringLiteral("IfLogin"), false);
    ini.writeBool(kSysSet, QStringLiteral("AutoBackup"), false);
    // appPath is joined with no separator added, so "/opt/app/" gives "/opt/app/Backup".
    ini.writeString(kSysSet, QStringLiteral("AutoDir"), appPath + QStringLiteral("Backup"));
    ini.writeBool(kSysSet, QStringLiteral("FirstRun"), false);
    ini.writeInteger(kSysSet, QStringLiteral("HelpTip"), 0);
    ini.writeInteger(kSysSet, QStringLiteral("DBType"), DBTypeLocal);
    ini.writeBool(kSysSet, QStringLiteral("AutoSpCode"), true);
    ini.writeBool(kSysSet, QStringLiteral("AutoEmpCode"), true);
    ini.writeBool(kSysSet, QStringLiteral("AutoCusCode"), true);
    ini.writeBool(kSysSet, QStringLiteral("OutPrice"), true);
    ini.writeString(kSysSet, QStringLiteral("LastLoginUser"), QStringLiteral("admin"));

    ini.writeInteger(kServercfg, QStringLiteral("LinkFlag"), 1);
    ini.writeString(kServercfg, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    ini.writeString(kServercfg, QStringLiteral("LoginNetName"), QStringLiteral("sa"));
    ini.writeString(kServercfg, QStringLiteral("PWD"), QString());

    ini.writeBool(kSysSet, QStringLiteral("ShowZero"), false);

    // A failed write also returns false, the same as for an existing file.
    return ini.save();
}

void LoadSysSet(const IniFile &ini, RuntimeVars &vars)
{
    // The read default is two decimals for all three masks, even CountSet. So a file lacking
    // CountSet shows counts with two decimals, not the written "0.".
    const QString defMask = QStringLiteral("0.00");
    vars.PriceSet = ini.readString(kFloatSet, QStringLiteral("PriceSet"), defMask);
    vars.CountSet = ini.readString(kFloatSet, QStringLiteral("CountSet"), defMask);
    vars.MoneySet = ini.readString(kFloatSet, QStringLiteral("MoneySet"), defMask);

    // The input method is the one named in the file; there is no system list
    // of input methods to fall back on.
    vars.IME = ini.readString(kSysSet, QStringLiteral("IME")).trimmed();

    // ReadDBType reduces DBType to one of its two values. MultiDB, on the next line, is taken as
    // stored, with no check.
    vars.DBType = ReadDBType(ini);
    vars.MultiDB = ini.readInteger(kSysSet, QStringLiteral("MultiDB"), DBTypeLocal);
    vars.LastLoginUser = ini.readString(kSysSet, QStringLiteral("LastLoginUser"), QStringLiteral("admin"));
    vars.IfLogin = ini.readBool(kSysSet, QStringLiteral("IfLogin"), false);
    vars.OutIfTip = ini.readBool(kSysSet, QStringLiteral("OutIfTip"), false);
    vars.AutoBackup = ini.readBool(kSysSet, QStringLiteral("AutoBackup"), false);
    // The default uses vars.AppPath, so AppPath must be set first; when it is empty, the folder is
    // just "Backup".
    vars.AutoDir = ini.readString(kSysSet, QStringLiteral("AutoDir"), vars.AppPath + QStringLiteral("Backup"));
    vars.FontSize = ini.readInteger(kSysSet, QStringLiteral("FontSize"), 8);
    vars.ShowZero = ini.readBool(kSysSet, QStringLiteral("ShowZero"), false);
    vars.ShowBlue = ini.readBool(kSysSet, QStringLiteral("ShowBlue"), false);
    vars.ShowGreen = ini.readBool(kSysSet, QStringLiteral("ShowGreen"), false);
    vars.NotOutStock = ini.readBool(kSysSet, QStringLiteral("NotOutStock"), false);
    vars.IfCosPrice = ini.readBool(kSysSet, QStringLiteral("IfCosPrice"), false);
    vars.OutPrice = ini.readBool(kSysSet, QStringLiteral("OutPrice"), true);
    vars.SavedPopPrint = ini.readBool(kSysSet, QStringLiteral("SavedPopPrint"), false);
    vars.SaveAndSh = ini.readBool(kSysSet, QStringLiteral("SaveAndSh"), false);
    // ChangeTip and AutoRefresh are not written by CreateDefaultSysSet, so a fresh file yields
    // these defaults.
    vars.ChangeTip = ini.readBool(kSysSet, QStringLiteral("ChangeTip"), true);
    vars.AutoRefresh = ini.readBool(kSysSet, QStringLiteral("AutoRefresh"), false);
    vars.AutoSpCode = ini.readBool(kSysSet, QStringLiteral("AutoSpCode"), true);
    vars.AutoEmpCode = ini.readBool(kSysSet, QStringLiteral("AutoEmpCode"), true);
    vars.AutoCusCode = ini.readBool(kSysSet, QStringLiteral("AutoCusCode"), true);
    vars.DefaultCK = ini.readString(kSysSet, QStringLiteral("DefaultCK"));
    vars.DefaultEmp = ini.readString(kSysSet, QStringLiteral("DefaultEmp"));
    vars.FirstRun = ini.readBool(kSysSet, QStringLiteral("FirstRun"), false);
    vars.HelpTip = ini.readInteger(kSysSet, QStringLiteral("HelpTip"), 0);
}

ServerConfig LoadServerConfig(const IniFile &ini)
{
    ServerConfig c;
    c.LinkFlag = ini.readInteger(kServercfg, QStringLiteral("LinkFlag"), 1);
    // ServerIP reads as empty when absent, unlike the value CreateDefaultSysSet writes.
    c.ServerIP = ini.readString(kServercfg, QStringLiteral("ServerIP"));
    // ServerPort is never written by CreateDefaultSysSet; a missing key yields "9296".
    c.ServerPort = ini.readString(kServercfg, QStringLiteral("ServerPort"), QStringLiteral("9296"));
    c.LoginNetName = ini.readString(kServercfg, QStringLiteral("LoginNetName"), QStringLiteral("sa"));
    c.PWD = ini.readString(kServercfg, QStringLiteral("PWD"));
    c.WanUser = ini.readString(kServercfg, QStringLiteral("WanUser"));
    c.WanPsw = ini.readString(kServercfg, QStringLiteral("WanPsw"));
    c.WEBURL = ini.readString(kServercfg, QStringLiteral("WEBURL"), DefaultWebUrl);
    return c;
}

int ReadDBType(const IniFile &ini)
{
    // Only the exact network value yields DBTypeNetwork. A missing key or any other number gives
    // DBTypeLocal.
    return ini.readInteger(kSysSet, QStringLiteral("DBType"), DBTypeLocal) == DBTypeNetwork ? DBTypeNetwork
                                                                                            : DBTypeLocal;
}
