#pragma once
// Storing a master record whose code may be issued automatically.
#include <QString>
#include <functional>

class Tdm;

// With autoCode: issues the next code of table.column with the prefix and
// runs insert(code); when the insert fails because another workstation has
// stored that very code in the meantime, the next code is issued and the
// insert retried (a few times). Without autoCode: insert(manualCode).
// Returns the code stored. Throws DbError.
QString InsertWithAutoCode(Tdm &dm, const QString &table, const QString &column, const QString &prefix, bool autoCode,
                           const QString &manualCode, const std::function<void(const QString &code)> &insert);

// Time stamps of record keeping: now, in the engine's form.
QVariant NowValue(Tdm &dm);
