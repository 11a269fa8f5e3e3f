#pragma once
// SysSet.ini and the runtime values that the whole program consults.
#include <QString>

class IniFile;

inline constexpr int DBTypeLocal = 326;
inline constexpr int DBTypeNetwork = 929;

// Default host of the server-address lookup service (WEBURL).
inline const QString DefaultWebUrl = QStringLiteral("ip.hexu-soft.com");
// Vendor web address named in the messages about missing files.
inline const QString VendorWebAddress = QStringLiteral("http://www.hexu-soft.com");

struct RuntimeVars {
    QString AppPath; // program folder, with trailing '/'
    QString HelpFile;
    QString CurDBName = QStringLiteral("默认账套");
    QString CurUserCode;
    QString CurUserName;
    QString CurUserPwd;

    int DBType = DBTypeLocal;
    int MultiDB = DBTypeLocal;
    QString LastLoginUser = QStringLiteral("admin");
    bool IfLogin = false;
    bool OutIfTip = false;
    bool AutoBackup = false;
    QString AutoDir;
    int FontSize = 8;
    bool ShowZero = false;
    bool ShowBlue = false;
    bool ShowGreen = false;
    bool NotOutStock = false;
    bool IfCosPrice = false;
    bool OutPrice = true;
    bool SavedPopPrint = false;
    bool SaveAndSh = false;
    // Other workstations' committed changes are told and heard (a strip on
    // the pages they touch); with AutoRefresh a page not being edited
    // refreshes by itself instead.
    bool ChangeTip = true;
    bool AutoRefresh = false;
    bool AutoSpCode = true;
    bool AutoEmpCode = true;
    bool AutoCusCode = true;
    QString DefaultCK;
    QString DefaultEmp;
    QString IME;
    bool FirstRun = false;
    int HelpTip = 0;

    QString PriceSet = QStringLiteral("0.00");
    QString CountSet = QStringLiteral("0.00");
    QString MoneySet = QStringLiteral("0.00");

    QString CompanyName, CompanyAddr, CompanyPhone, CompanyFax, CompanyMan, CompanyEmail;

    bool IsNetworkMode() const { return DBType == DBTypeNetwork; }
    QString SysSetPath() const { return AppPath + QStringLiteral("SysSet.ini"); }
};

// Server settings of section Servercfg, with their defaults.
struct ServerConfig {
    int LinkFlag = 1;
    QString ServerIP;
    QString ServerPort = QStringLiteral("9296");
    QString LoginNetName = QStringLiteral("sa");
    QString PWD;
    QString WanUser;
    QString WanPsw; // Base64 of the GBK text
    QString WEBURL = DefaultWebUrl;
};

// Writes SysSet.ini with the first-start values when it does not exist.
// Returns true when it created the file.
bool CreateDefaultSysSet(const QString &path, const QString &appPath);
// Reads masks and every SysSet key with its default into vars.
void LoadSysSet(const IniFile &ini, RuntimeVars &vars);
ServerConfig LoadServerConfig(const IniFile &ini);
// DBType from the file: 326 when absent; values other than 929 mean local.
int ReadDBType(const IniFile &ini);
