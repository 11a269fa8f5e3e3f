#pragma once
// Folders of cases: each folder under a cases directory is one case with
// its input data and its expected output as files. This header reads them:
// the statements of a data file (with the files it includes), the folders,
// and where a printed output parts from the expected one. KUCUN_UPDATE_CASES=1
// asks a case runner to write the expected files from what the program
// printed (to be read before they are committed).
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

namespace cases {

inline QString readText(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? QString::fromUtf8(f.readAll()) : QString();
}

inline bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

// The statements of a data file: one per line or ending in ";" (lines
// "-- …" are comments, "\i FILE" reads FILE beside the including file).
inline bool statements(const QString &path, QStringList *out, QString *error, int depth = 0)
{
    bool ok = false;
    const QString text = readText(path, &ok);
    if (!ok || depth > 8) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    QString current;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        if (line.startsWith(QLatin1String("\\i "))) {
            const QString file = QFileInfo(path).dir().filePath(line.mid(3).trimmed());
            if (!statements(file, out, error, depth + 1))
                return false;
            continue;
        }
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        if (current.endsWith(QLatin1Char(';'))) {
            current.chop(1);
            *out << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        *out << current;
    return true;
}

// Runs the statements of a data file on a test account set; false with the
// failing statement and the engine's text in *error.
inline bool load(TestAccountSet &ts, const QString &path, QString *error)
{
    QStringList sql;
    if (!statements(path, &sql, error))
        return false;
    for (const QString &s : sql) {
        try {
            ts.dm().exec(s);
        } catch (const std::exception &e) {
            *error = QStringLiteral("%1: %2\n%3").arg(QFileInfo(path).fileName(), s, QString::fromUtf8(e.what()));
            return false;
        }
    }
    return true;
}

// The case folders under dir (by name) that hold the file `marker`.
inline QStringList folders(const QString &dir, const QString &marker)
{
    QStringList out;
    const QDir d(dir);
    for (const QString &name : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFile::exists(d.filePath(name + QLatin1Char('/') + marker)))
            out << name;
    return out;
}

// The rows of a data-driven case test: the columns "dir" (the case folder)
// and "network", one row per case and engine ("name/sqlite",
// "name/postgres").
inline void addRows(const QString &dir, const QString &marker)
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("network");
    for (const QString &name : folders(dir, marker)) {
        const QString path = dir + QLatin1Char('/') + name;
        QTest::newRow(qPrintable(name + QStringLiteral("/sqlite"))) << path << false;
        QTest::newRow(qPrintable(name + QStringLiteral("/postgres"))) << path << true;
    }
}

// Whether this run should (re)write the expected files.
inline bool updating()
{
    return qEnvironmentVariableIntValue("KUCUN_UPDATE_CASES") == 1;
}

// Where two outputs part, as a message that names the line; empty when equal.
inline QString firstDifference(const QString &got, const QString &expected)
{
    const QStringList g = got.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(g.size(), e.size()); ++i) {
        if (g.value(i) != e.value(i) || i >= g.size() || i >= e.size())
            return QStringLiteral("line %1\n  printed:  %2\n  expected: %3").arg(i + 1).arg(g.value(i), e.value(i));
    }
    return QString();
}

// Compares what a case printed with its expected file. On the local engine
// with KUCUN_UPDATE_CASES=1 the file is written first. Empty when they
// agree, else the message to fail with.
inline QString checkExpected(const QString &path, const QString &printed, bool network)
{
    if (!network && updating()) {
        if (!writeText(path, printed))
            return QStringLiteral("cannot write ") + path;
        qInfo("written %s", qPrintable(path));
    }
    bool ok = false;
    const QString expected = readText(path, &ok);
    if (!ok)
        return QStringLiteral("%1 missing (KUCUN_UPDATE_CASES=1 writes it)").arg(path);
    return printed == expected ? QString() : firstDifference(printed, expected);
}

} // namespace cases
