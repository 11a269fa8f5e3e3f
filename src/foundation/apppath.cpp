/*
 * Works out the folder the program keeps its writable data in, and finds the read-only data
 * installed beside the program.
 */
#include "apppath.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ResolveAppPath(const QString &home)
{
    QString dir = home.trimmed();
    if (dir.isEmpty())
        dir = qEnvironmentVariable("KUCUN_HOME").trimmed();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Made absolute against the current folder, so a relative KUCUN_HOME depends on where the
    // program was started.
    dir = QDir(dir).absolutePath();
    QDir().mkpath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString InstalledDataPath()
{
    // Without a QCoreApplication the program's folder is unknown, so nothing is returned.
    if (!QCoreApplication::instance())
        return QString();
    // The programs are installed in <prefix>/bin, their data in
    // <prefix>/share/kucun.
    const QDir share(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kucun"));
    return share.exists() ? share.canonicalPath() + QLatin1Char('/') : QString();
}
