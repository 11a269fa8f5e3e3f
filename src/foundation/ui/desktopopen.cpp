#include "desktopopen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The desktop's program for the file's type, as xdg-mime tells it. Without
// xdg-mime the desktop cannot open files by their type at all: an opener
// found without it would be a web browser.
bool desktopHasProgramFor(const QString &file)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().isEmpty();
}
#else
bool desktopHasProgramFor(const QString &)
{
    return true;
}
#endif
} // namespace

bool OpenWithDesktop(const QString &file)
{
    if (!QFileInfo::exists(file) || !desktopHasProgramFor(file))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool OpenFolderWithDesktop(const QString &folder)
{
    return QFileInfo(folder).isDir() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
