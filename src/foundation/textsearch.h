#pragma once
// Searches that must give the same answer on both engines: containment
// without regard to case with the keyword taken literally, and codes that
// are one code whatever their case.
#include <QString>

class SqlDialect;
class Tdm;

// "column contains the text": LIKE locally (case-insensitive there), ILIKE
// on the server, with "\" as escape character. rhs is the placeholder (or
// literal) that holds ContainsPattern(text).
QString ContainsCondition(const SqlDialect &d, const QString &column, const QString &rhs);
// "%" + text with "\", "%" and "_" escaped by "\" + "%": the keyword's own
// wildcard characters are searched for as typed.
QString ContainsPattern(const QString &text);

// Whether a code is taken, without regard to case ("s00001" is S00001).
bool CodeTaken(Tdm &dm, const QString &table, const QString &column, const QString &code);
