#pragma once
// Runs the command-line tool kucunctl as a user would and captures what it
// says: exit code, standard output, standard error. For test programs built
// with KUCUNCTL_PATH (tests/CMakeLists.txt lists them).
#include "testdb.h"

#include <QProcess>
#include <QStringList>

struct CliRun {
    int code = -1; // -1: crashed or did not finish in time
    QString out;
    QString err;
    // Standard output as its non-empty lines.
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

#ifdef KUCUNCTL_PATH
inline CliRun runKucunctl(const QStringList &args, int timeoutMs = 300000)
{
    QProcess p;
    p.start(QStringLiteral(KUCUNCTL_PATH), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("timeout")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The same on the account set of a test: --home and --db come first.
inline CliRun runKucunctl(const TestAccountSet &ts, const QStringList &args, int timeoutMs = 300000)
{
    return runKucunctl(QStringList{QStringLiteral("--home"), ts.home(), QStringLiteral("--db"), ts.name()} + args,
                       timeoutMs);
}
#endif
