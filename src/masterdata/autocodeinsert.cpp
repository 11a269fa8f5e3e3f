/*
 * Runs the caller's insert with either a typed code or issued codes, and supplies the current time
 * in the engine's form.
 */
#include "autocodeinsert.h"
#include "foundation/tdm.h"

#include <QDateTime>

QString InsertWithAutoCode(Tdm &dm, const QString &table, const QString &column, const QString &prefix, bool autoCode,
                           const QString &manualCode, const std::function<void(const QString &code)> &insert)
{
    if (!autoCode) {
        insert(manualCode);
        return manualCode;
    }
    constexpr int attempts = 5;
    // Up to 5 codes are tried: a DbError is rethrown at once unless the code just tried now exists
    // in the table, and after the fifth failure it is rethrown anyway.
    for (int i = 0;; ++i) {
        const QString code = dm.GetAutoCode(table, column, prefix);
        try {
            insert(code);
            return code;
        } catch (const DbError &) {
            // Only a code taken in the meantime is worth another number.
            if (i + 1 >= attempts || !dm.HaveValue(table, column, code))
                throw;
        }
    }
}

QVariant NowValue(Tdm &dm)
{
    return dm.dialect().dateTimeValue(QDateTime::currentDateTime());
}
