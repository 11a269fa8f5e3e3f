#include "sqlconsole.h"

#include "foundation/gbk.h"
#include "foundation/tdm.h"

#include <QFile>
#include <QStringDecoder>

QStringList SqlScriptLines(const QString &script)
{
    QStringList lines;
    QString text = script;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

Outcome RunSqlScript(Tdm &dm, const QString &script)
{
    for (const QString &line : SqlScriptLines(script)) {
        try {
            dm.exec(line);
        } catch (const DbError &e) {
            return Outcome::make(Outcome::Kind::Warning, QStringLiteral("更新失败："), e.message(), QString());
        }
    }
    return Outcome::done(QStringLiteral("更新成功。"));
}

QString ReadSqlFile(const QString &fileName, bool *ok)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray bytes = f.readAll();
    if (ok)
        *ok = true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = FromGbk(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool MayOpenModule(Tdm &dm, const QString &menuName)
{
    const auto rows = dm.rows(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode=:sCode "
                                             "AND IfForm=:bForm"),
                              {{QStringLiteral(":sCode"), dm.vars().CurUserCode}, {QStringLiteral(":bForm"), 1}});
    for (const auto &r : rows) {
        if (r.value(QStringLiteral("moduleenname")).toString().trimmed().compare(menuName, Qt::CaseInsensitive) == 0)
            return r.value(QStringLiteral("canpop")).toInt() == 1;
    }
    return true;
}
