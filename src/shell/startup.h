#pragma once
// What the program fixes before any window opens: the process-wide text
// formats, the program folder, which account set to open (the chooser or
// "默认账套") and where the manual is.
#include "foundation/settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Title of the program (also the start of the main window's title).
inline const QString ProgramTitle = QStringLiteral("禾序库存管理软件普及版");
// Account set opened when no chooser is shown.
inline const QString DefaultAccountSetName = QStringLiteral("默认账套");

// The text formats fixed for the whole run, whatever the system's regional
// settings say. Dates are "yyyy-MM-dd", times "hh:mm:ss", date-times the
// date, a space and the time.
struct ProcessFormats {
    QChar dateSeparator = QLatin1Char('-');
    QString shortDateFormat = QStringLiteral("yyyy-MM-dd");
    QString longDateFormat = QStringLiteral("yyyy-MM-dd");
    QChar timeSeparator = QLatin1Char(':');
    QString shortTimeFormat = QStringLiteral("hh:mm:ss");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QString currencySymbol = QStringLiteral("\uFFE5");
    QChar thousandsSeparator = QLatin1Char(',');
    QString dateTimeFormat() const { return shortDateFormat + QLatin1Char(' ') + shortTimeFormat; }
};

// Fixes the formats for the process: the default locale groups thousands
// with "," (the decimal separator stays the system's when it is "." or ",").
void SetProcessFormats();
const ProcessFormats &CurrentFormats();
QString DateText(const QDate &date);
QString DateTimeText(const QDateTime &dateTime);

// MultiDB and DBType as start-up reads them from SysSet.ini: 326 unless the
// file, its section SysSet and the key say 929; network mode always
// starts with the chooser.
struct StartupSettings {
    int MultiDB = DBTypeLocal;
    int DBType = DBTypeLocal;
    bool showChooser() const { return MultiDB == DBTypeNetwork || DBType == DBTypeNetwork; }
};
StartupSettings ReadStartupSettings(const QString &appPath);

// Runtime values before the data module exists: AppPath, the two settings,
// CurDBName "默认账套" and the manual's path.
RuntimeVars InitialRuntimeVars(const QString &appPath, const StartupSettings &settings);

// The manual's first page: help/index.html under AppPath, else beside the
// program file, else under extra folders (first existing one wins; the
// first candidate when none exists).
QString ResolveHelpFile(const QString &appPath, const QStringList &extraFolders = {});

// The program's version as four numbers and as major.minor.
QString ProgramVersion();
QString ProgramVersionShort();
