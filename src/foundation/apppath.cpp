#include "apppath.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ResolveAppPath(const QString &home)
{
    QString dir = home.trimmed();
    if (dir.isEmpty()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        QFileInfo fi(programDir);
        if (fi.isDir() && fi.isWritable())
            dir = programDir;
        else
            dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    dir = QDir(dir).absolutePath();
    QDir().mkpath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
