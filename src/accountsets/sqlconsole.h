#pragma once
// The SQL console's work: a query run as one statement, or an update script
// run line by line on the operator's connection.
#include "foundation/outcome.h"

#include <QString>
#include <QStringList>

class Tdm;

// The non-blank lines of a script, trimmed, top to bottom.
QStringList SqlScriptLines(const QString &script);

// Runs every non-blank line as a statement of its own, top to bottom; the
// first failure stops the run, the lines before it stay done. Done with
// "更新成功。", or a warning "更新失败：" with the engine's text.
Outcome RunSqlScript(Tdm &dm, const QString &script);

// Reads a script file for the command box: UTF-8, or GBK when the bytes are
// not valid UTF-8. ok=false when the file cannot be read.
QString ReadSqlFile(const QString &fileName, bool *ok);

// Whether the logged-in operator may open the screen of a menu item: his
// right row for it allows it, or he has no row for it (as the menu shows
// it). The maintenance dialogs check this again when they open.
bool MayOpenModule(Tdm &dm, const QString &menuName);
inline const QString NoModuleRightText = QStringLiteral("对不起，您没有查看该应用的权限，请与管理员联系。");
