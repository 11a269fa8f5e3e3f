/*
 * Fixes the process-wide date and number formats and the default locale. It also reads the
 * start-up mode from SysSet.ini, builds the first runtime values, and finds the manual and the
 * version text. SetProcessFormats resets the shared formats that DateText and DateTimeText read.
 */
#include "startup.h"
#include "foundation/apppath.h"
#include "foundation/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {
ProcessFormats g_formats;
}

void SetProcessFormats()
{
    g_formats = ProcessFormats();
    // Qt formats dates only with explicit patterns, which the program takes
    // from CurrentFormats(); the default locale decides number grouping.
    const QLocale system = QLocale::system();
    QLocale fixed(QLocale::Chinese, QLocale::China);
    // A system with decimal comma whose grouping is not "," keeps its own locale, e.g. decimal ","
    // with group ".". Every other system gets the Chinese/China locale, which groups with ",".
    if (system.decimalPoint() == QStringLiteral(",") && system.groupSeparator() != QStringLiteral(","))
        fixed = system; // a system with decimal comma cannot also group with ","
    fixed.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(fixed);
}

const ProcessFormats &CurrentFormats()
{
    return g_formats;
}

QString DateText(const QDate &date)
{
    return date.toString(g_formats.shortDateFormat);
}

QString DateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(g_formats.dateTimeFormat());
}

StartupSettings ReadStartupSettings(const QString &appPath)
{
    StartupSettings s;
    const QString path = appPath + QStringLiteral("SysSet.ini");
    if (!QFileInfo::exists(path))
        return s;
    IniFile ini(path);
    const QString section = QStringLiteral("SysSet");
    // Any value other than DBTypeNetwork, or a missing file or key, means local.
    const int multi = ini.readInteger(section, QStringLiteral("MultiDB"), DBTypeLocal);
    const int type = ini.readInteger(section, QStringLiteral("DBType"), DBTypeLocal);
    s.MultiDB = multi == DBTypeNetwork ? DBTypeNetwork : DBTypeLocal;
    s.DBType = type == DBTypeNetwork ? DBTypeNetwork : DBTypeLocal;
    // Network storage always forces MultiDB to network, so showChooser is true.
    if (s.DBType == DBTypeNetwork)
        s.MultiDB = DBTypeNetwork;
    return s;
}

RuntimeVars InitialRuntimeVars(const QString &appPath, const StartupSettings &settings)
{
    RuntimeVars v;
    v.AppPath = appPath;
    v.MultiDB = settings.MultiDB;
    v.DBType = settings.DBType;
    v.CurDBName = DefaultAccountSetName;
    v.HelpFile = ResolveHelpFile(appPath);
    return v;
}

QString ResolveHelpFile(const QString &appPath, const QStringList &extraFolders)
{
    const QString page = QStringLiteral("help/index.html");
    QStringList candidates;
    candidates << appPath + page;
    // applicationDirPath needs an application object; without one that candidate is skipped.
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(page);
    // An installed program keeps its manual under <prefix>/share/kucun.
    if (const QString shared = InstalledDataPath(); !shared.isEmpty())
        candidates << shared + page;
    // Extra folders hold index.html directly, not under help/.
    for (const QString &f : extraFolders)
        candidates << QDir(f).filePath(QStringLiteral("index.html"));
    for (const QString &c : candidates) {
        if (QFileInfo(c).isFile())
            return QFileInfo(c).absoluteFilePath();
    }
    // With no existing file, the first candidate (AppPath + help/index.html) is returned
    // unchecked.
    return candidates.first();
}

QString ProgramVersion()
{
    QStringList parts = QStringLiteral(KUCUN_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString ProgramVersionShort()
{
    return ProgramVersion().section(QLatin1Char('.'), 0, 1);
}
