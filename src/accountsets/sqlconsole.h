#pragma once
// The SQL console's work: a query run as one statement, or an update script
// run line by line on the operator's connection.
#include "foundation/outcome.h"

#include <QString>
#include <QStringList>
#include <functional>

class QSqlQuery;

class Tdm;

// The non-blank lines of a script, trimmed, top to bottom.
QStringList SqlScriptLines(const QString &script);

// Update mode: runs every non-blank line as a statement of its own, top to
// bottom, all in one transaction that is committed or rolled back before it
// returns: done with "更新成功。" when every line ran; at the first failure
// the whole run is taken back and the warning "更新失败：" names the line and
// gives the engine's text. A line holding two statements or one that begins,
// ends or marks a transaction is refused before anything runs.
Outcome RunSqlScript(Tdm &dm, const QString &script);

// Query mode: runs the text as one statement that returns rows, in a
// transaction in which nothing can be written and which is rolled back
// before it returns, and hands the result to `load`. Other statements (a
// DELETE, two statements, transaction control) are refused with a warning
// before they run; an engine failure is the warning "查询失败：" with its
// text. `load` gets the executed query and the titles of its columns, the
// same on both engines (foundation/sqlheaders.h).
Outcome RunSqlQuery(Tdm &dm, const QString &text,
                    const std::function<void(QSqlQuery &, const QStringList &titles)> &load);

// Reads a script file for the command box: UTF-8, or GBK when the bytes are
// not valid UTF-8. ok=false when the file cannot be read.
QString ReadSqlFile(const QString &fileName, bool *ok);

// Whether the logged-in operator may open the screen of a menu item: his
// right row for it allows it, or he has no row for it (as the menu shows
// it). The maintenance dialogs check this again when they open.
bool MayOpenModule(Tdm &dm, const QString &menuName);
inline const QString NoModuleRightText = QStringLiteral("对不起，您没有查看该应用的权限，请与管理员联系。");
