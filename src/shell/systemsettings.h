#pragma once
// What the settings dialog reads and writes: the company details of the
// account set (ZlCompany), the display masks (FloatSet) and the system
// parameters (SysSet) of SysSet.ini. Each save writes one page's values and
// sets the matching runtime values, so a change takes effect without a
// restart.
#include "foundation/money.h"
#include "foundation/outcome.h"

#include <QString>

class Tdm;
struct RuntimeVars;

// --- company details --------------------------------------------------------
struct CompanyInfo {
    QString CompanyName, CompanyAddr, CompanyMan, CompanyPhone, CompanyFax, CompanyEmail, CompanyYB, CompanyUrl,
        CompanyNote;
};
// The first ZlCompany row, each field trimmed (all empty without a row).
CompanyInfo LoadCompanyInfo(Tdm &dm);

// Checks the name, stores the nine fields (trimmed) into the first row, or a
// new row when the table is empty, and sets the six company runtime values.
// Done: "保存成功。"; a missing name is a warning, a database failure an error.
Outcome SaveCompanyInfo(Tdm &dm, const CompanyInfo &info);
inline const QString CompanyNameEmptyText = QStringLiteral("企业名称不能为空，这里将作为所有报表的标题信息打印。");

// --- display masks -----------------------------------------------------------
// Decimals of a mask as the screens show them: MaskDecimals (money.h).
// "0." followed by n times "0" (n limited to 0..8).
QString DecimalsMask(int decimals);
inline constexpr int MaxDecimals = 8;

struct FloatSettings {
    int price = 2;
    int count = 2;
    int money = 2;
};
// Decimals of the three masks in SysSet.ini (default "0.00" each).
FloatSettings LoadFloatSettings(const RuntimeVars &vars);
// Writes the three masks and sets PriceSet, CountSet and MoneySet.
Outcome SaveFloatSettings(RuntimeVars &vars, const FloatSettings &f);

// --- system parameters ----------------------------------------------------------
struct SystemParams {
    bool OutIfTip = false;
    bool NotOutStock = false;
    bool IfLogin = false;
    bool AutoBackup = false;
    QString AutoDir;
    bool ShowZero = false;
    bool ShowBlue = false;
    bool ShowGreen = false;
    int FontSize = 8;
    bool IfCosPrice = false;
    bool OutPrice = true;
    bool AutoSpCode = true;
    bool AutoCusCode = true;
    bool AutoEmpCode = true;
    bool SavedPopPrint = false;
    bool SaveAndSh = false;
    bool ChangeTip = true;
    bool AutoRefresh = false;
    QString IME;
    // MultiDB: the account-set chooser at start ("启用多账套"). Written as
    // 929 or 326; unlike the others it takes effect at the next start.
    bool MultiDB = false;
};
inline constexpr int MinGridFontSize = 8;
inline constexpr int MaxGridFontSize = 22;
// Every key of the page with its default (AutoDir: AppPath + "Backup").
SystemParams LoadSystemParams(const RuntimeVars &vars);
// The font size typed or chosen: the number, or 8 when it is not a number.
int FontSizeFromText(const QString &text);
// Writes every key of the page (AutoDir trimmed) and sets the runtime values
// (MultiDB only in the file). When MultiDB changed, the message says that it
// takes effect at the next start.
Outcome SaveSystemParams(RuntimeVars &vars, const SystemParams &p);
inline const QString MultiDBNextStartText = QStringLiteral("“启用多账套”在下次启动软件时生效。");
