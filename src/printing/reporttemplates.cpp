/*
 * Maps a template name to its file, preferring AppPath/Reports/<name>.html and falling back to the
 * copy compiled into the ":/Reports" resource, and reads, saves, installs and renames those files.
 * Every path builder first passes the name through IsValidTemplateName and returns an empty string
 * for a rejected name, so callers test for empty before touching the disk. Functions that reach
 * resource paths call initResources first. RenameTemplateFile reports which step it took so that
 * UndoTemplateRename can reverse exactly that step.
 */
#include "reporttemplates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

static void initResources()
{
    // The function-local static makes Q_INIT_RESOURCE run only on the first call, however many
    // callers reach it; the flag itself is never read.
    static const bool done = [] {
        Q_INIT_RESOURCE(reports);
        return true;
    }();
    Q_UNUSED(done);
}

QString ReportsFolder(const QString &appPath)
{
    // A slash is added only when missing, so "C:/App" and "C:/App/" both give "C:/App/Reports/";
    // an empty appPath gives the relative "Reports/".
    QString base = appPath;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Reports/");
}

bool IsValidTemplateName(const QString &name)
{
    const QString n = name.trimmed();
    // A name with surrounding blanks fails because trimming changes it, e.g. " Bill"; the
    // leading-dot test also rejects "." and "..".
    if (n.isEmpty() || n != name || n.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : n) {
        // Separators, the drive colon and control characters are refused so the name cannot leave
        // the Reports folder or form an invalid file name.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

QString UserTemplatePath(const QString &appPath, const QString &name)
{
    if (!IsValidTemplateName(name))
        return QString();
    return ReportsFolder(appPath) + name + ReportTemplateSuffix;
}

QString BuiltinTemplatePath(const QString &name)
{
    if (!IsValidTemplateName(name))
        return QString();
    initResources();
    return QStringLiteral(":/Reports/") + name + ReportTemplateSuffix;
}

bool UserTemplateExists(const QString &appPath, const QString &name)
{
    const QString p = UserTemplatePath(appPath, name);
    // It must be a regular file; a directory of the same name does not count.
    return !p.isEmpty() && QFileInfo(p).isFile();
}

bool BuiltinTemplateExists(const QString &name)
{
    const QString p = BuiltinTemplatePath(name);
    return !p.isEmpty() && QFile::exists(p);
}

QString ResolveTemplatePath(const QString &appPath, const QString &name)
{
    // The user's file wins, so an edited copy overrides the built-in one of the same name.
    if (UserTemplateExists(appPath, name))
        return UserTemplatePath(appPath, name);
    if (BuiltinTemplateExists(name))
        return BuiltinTemplatePath(name);
    return QString();
}

bool ReadTemplateFile(const QString &path, QString *text, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return true;
}

bool SaveUserTemplate(const QString &appPath, const QString &name, const QString &text, QString *error)
{
    const QString path = UserTemplatePath(appPath, name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("模版名称无效：") + name;
        return false;
    }
    QDir().mkpath(ReportsFolder(appPath));
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier template intact.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QStringList BuiltinTemplateNames()
{
    initResources();
    QStringList names;
    // The iterator does not recurse, so the partials subfolder is not listed; completeBaseName
    // keeps inner dots, "a.b.html" giving "a.b".
    QDirIterator it(QStringLiteral(":/Reports"), {QStringLiteral("*") + ReportTemplateSuffix}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names << it.fileInfo().completeBaseName();
    }
    names.sort();
    return names;
}

QString BuiltinPartialFolder()
{
    initResources();
    return QStringLiteral(":/Reports/") + PartialFolderName;
}

QStringList BuiltinPartialNames()
{
    QStringList names;
    QDirIterator it(BuiltinPartialFolder(), {QStringLiteral("*") + ReportTemplateSuffix}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names << it.fileInfo().completeBaseName();
    }
    names.sort();
    return names;
}

QStringList InstallReportTemplates(const QString &appPath)
{
    QStringList copied;
    const QStringList names = BuiltinTemplateNames();
    // With no built-in templates nothing is created, not even the partials folder.
    if (names.isEmpty())
        return copied;
    QDir().mkpath(ReportsFolder(appPath));
    for (const QString &n : names) {
        const QString target = UserTemplatePath(appPath, n);
        // Skipping existing targets keeps user edits; only newly copied templates go into the
        // returned list.
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(BuiltinTemplatePath(n), target)) {
            // Resource files are read-only; the copy must be editable.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            copied << n;
        }
    }
    const QString partials = ReportsFolder(appPath) + PartialFolderName;
    QDir().mkpath(partials);
    for (const QString &n : BuiltinPartialNames()) {
        const QString target = QDir(partials).filePath(n + ReportTemplateSuffix);
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(QDir(BuiltinPartialFolder()).filePath(n + ReportTemplateSuffix), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return copied;
}

TemplateRename RenameTemplateFile(const QString &appPath, const QString &oldName, const QString &newName,
                                  bool mayTakeBuiltinName)
{
    if (!IsValidTemplateName(oldName) || !IsValidTemplateName(newName))
        return TemplateRename::None;
    const QString target = UserTemplatePath(appPath, newName);
    // Refused when a user file of the new name exists, or a built-in one does and
    // mayTakeBuiltinName is false.
    if (QFileInfo::exists(target) || (BuiltinTemplateExists(newName) && !mayTakeBuiltinName))
        return TemplateRename::None;
    // A user file is moved; only when none exists is the built-in copy used, and that copy stays
    // in place under the old name.
    if (UserTemplateExists(appPath, oldName))
        return QFile::rename(UserTemplatePath(appPath, oldName), target) ? TemplateRename::Moved : TemplateRename::None;
    if (BuiltinTemplateExists(oldName)) {
        QDir().mkpath(ReportsFolder(appPath));
        if (!QFile::copy(BuiltinTemplatePath(oldName), target))
            return TemplateRename::None;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return TemplateRename::Copied;
    }
    return TemplateRename::None;
}

bool UndoTemplateRename(const QString &appPath, const QString &oldName, const QString &newName, TemplateRename how)
{
    const QString moved = UserTemplatePath(appPath, newName);
    switch (how) {
    case TemplateRename::Moved:
        return QFile::rename(moved, UserTemplatePath(appPath, oldName));
    case TemplateRename::Copied:
        // Removing the copy is enough, since the built-in template under the old name was never
        // changed.
        return QFile::remove(moved);
    case TemplateRename::None:
        break;
    }
    // None has nothing to reverse and counts as success.
    return true;
}
