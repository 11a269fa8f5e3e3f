#pragma once
// Where templates live. A template named N is the file
// AppPath/Reports/N.html; when that file is absent the copy built into the
// program (":/Reports/N.html") is used, so a fresh installation prints
// without copying anything. Saving from the designer and renaming always
// work on the files under AppPath/Reports.
#include <QString>
#include <QStringList>

inline const QString ReportTemplateSuffix = QStringLiteral(".html");

// AppPath + "Reports/".
QString ReportsFolder(const QString &appPath);
// AppPath/Reports/<name>.html (whether or not it exists); empty for a name
// that is not a plain file name (separators, "..", leading dot, blank).
QString UserTemplatePath(const QString &appPath, const QString &name);
// ":/Reports/<name>.html"; empty for a name that is not a plain file name.
QString BuiltinTemplatePath(const QString &name);
bool IsValidTemplateName(const QString &name);
bool UserTemplateExists(const QString &appPath, const QString &name);
bool BuiltinTemplateExists(const QString &name);
// The file to load for a name: the user's file when present, else the
// built-in copy; empty when neither exists.
QString ResolveTemplatePath(const QString &appPath, const QString &name);
// Reads a template file as UTF-8; false with the reason on failure.
bool ReadTemplateFile(const QString &path, QString *text, QString *error = nullptr);
// Writes AppPath/Reports/<name>.html in one piece (creating the folder).
bool SaveUserTemplate(const QString &appPath, const QString &name, const QString &text, QString *error = nullptr);
// Names of the built-in templates.
QStringList BuiltinTemplateNames();
// Shared parts of templates ({{> name}}) are files name.html in the folder
// "partials" beside the templates: AppPath/Reports/partials, and built in
// under ":/Reports/partials".
inline const QString PartialFolderName = QStringLiteral("partials");
QString BuiltinPartialFolder();
QStringList BuiltinPartialNames();
// Copies each built-in template and shared part that AppPath/Reports lacks;
// returns the names of the templates copied. Existing files are never touched.
QStringList InstallReportTemplates(const QString &appPath);

// Renaming a template file. Fails (None) when the new name is not a plain
// file name, when a template of the new name already exists (as a file or
// built in), or when the old template does not exist or cannot be moved.
// A template that only exists built in is "renamed" by writing its copy
// under the new name.
// With mayTakeBuiltinName the new name may be that of a built-in template
// that the caller knows to be free (a delivery note renamed back to the
// name it came with).
enum class TemplateRename { None, Moved, Copied };
TemplateRename RenameTemplateFile(const QString &appPath, const QString &oldName, const QString &newName,
                                  bool mayTakeBuiltinName = false);
// Reverses a successful RenameTemplateFile.
bool UndoTemplateRename(const QString &appPath, const QString &oldName, const QString &newName, TemplateRename how);
