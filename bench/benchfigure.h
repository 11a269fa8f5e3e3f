#pragma once
// Pieces the benchmarks share: the line a figure of the closing table is
// printed as, and running a program the way a script runs it.
//
// `make bench` (scripts/run-bench.sh) collects the lines
//   @figure <tab> work <tab> engine <tab> program s <tab> floor s <tab> floor <tab> goal
// of every benchmark and prints them as one table at the end
// (scripts/bench-table.awk). goal: "<=R" for a ratio program/floor, "<S s"
// for a time, "-" for none.
#include "foundation/tdm.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>

namespace benchfigure {

inline void print(const char *work, bool network, double programSeconds, double floorSeconds, const char *floorName,
                  const char *goal)
{
    std::printf("@figure\t%s\t%s\t%.4f\t%.4f\t%s\t%s\n", work, network ? "postgres" : "sqlite", programSeconds,
                floorSeconds, floorName, goal);
    std::fflush(stdout);
}

// Runs a program, reads all it writes on standard output (as a script that
// reads the whole output would) and returns the seconds it took; -1 when it
// failed. *bytes: the size of the output.
inline double runProgram(const QString &program, const QStringList &args, qint64 *bytes = nullptr,
                         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    qint64 n = 0;
    // Reading as it comes, so that the program never waits for a full pipe.
    while (p.waitForReadyRead(-1))
        n += p.readAllStandardOutput().size();
    p.waitForFinished(-1);
    n += p.readAllStandardOutput().size();
    const double s = t.nsecsElapsed() / 1e9;
    if (bytes)
        *bytes = n;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit %d)\n", qPrintable(program), p.exitCode());
        return -1;
    }
    return s;
}

// Best of `runs` runs of a program (see runProgram).
inline double bestRun(int runs, const QString &program, const QStringList &args, qint64 *bytes = nullptr,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    double best = 1e18;
    for (int i = 0; i < std::max(1, runs); ++i) {
        const double s = runProgram(program, args, bytes, env);
        if (s < 0)
            return -1;
        best = std::min(best, s);
    }
    return best;
}

// The statement with its bound values written in, for a database shell.
inline QString inlineParams(QString sql, SqlParams params)
{
    // Longer names first, so that :dFrom1 is not taken for part of :dFrom10.
    std::sort(params.begin(), params.end(),
              [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &p : params) {
        const QVariant &v = p.second;
        QString literal;
        switch (v.typeId()) {
        case QMetaType::QDate: literal = v.toDate().toString(QStringLiteral("'yyyy-MM-dd'")); break;
        case QMetaType::QDateTime: literal = v.toDateTime().toString(QStringLiteral("'yyyy-MM-dd hh:mm:ss'")); break;
        case QMetaType::Bool: literal = v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double: literal = v.toString(); break;
        default:
            literal =
                QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        }
        const QString name = p.first.startsWith(QLatin1Char(':')) ? p.first : QLatin1Char(':') + p.first;
        sql.replace(name, literal);
    }
    return sql;
}

// Runs a statement in the engine's own shell (sqlite3 or psql), output
// tab-separated with a header and read whole; best of `runs`, in seconds.
inline double shellRun(Tdm &dm, const QString &sql, int runs, qint64 *bytes = nullptr)
{
    QSqlDatabase db = dm.ADOCon();
    if (!dm.IsNetworkMode())
        return bestRun(runs, QStringLiteral("sqlite3"),
                       {QStringLiteral("-batch"), QStringLiteral("-header"), QStringLiteral("-separator"),
                        QStringLiteral("\t"), db.databaseName(), sql},
                       bytes);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), db.password());
    return bestRun(runs, QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-F"),
                    QStringLiteral("\t"), QStringLiteral("-P"), QStringLiteral("footer=off"), QStringLiteral("-h"),
                    db.hostName(), QStringLiteral("-p"), QString::number(db.port()), QStringLiteral("-U"),
                    db.userName(), QStringLiteral("-d"), db.databaseName(), QStringLiteral("-c"), sql},
                   bytes, env);
}

} // namespace benchfigure
