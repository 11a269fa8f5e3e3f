// What kucunctl writes for a result is a contract scripts read byte by
// byte: every report, the stock table and kucunctl sql on one account set
// with awkward values (fractions, negative and large amounts, NULLs, a time
// of day, texts holding tabs and line breaks), compared with the outputs
// kept in data/results/expected. With KUCUN_UPDATE_CASES=1 the outputs are
// written instead (the server's only where it differs from the local one).
#include "casefiles.h"
#include "kucunctlrun.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

QString resultsDir()
{
    return QStringLiteral(KUCUN_TEST_DATA "/results");
}

struct Command {
    QString name;
    QStringList args;
};

QList<Command> commands()
{
    QList<Command> list;
    const QString text = cases::readText(resultsDir() + QStringLiteral("/commands"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        const QString name = fields.takeFirst();
        list.append({name, fields});
    }
    return list;
}

QByteArray readBytes(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Standard output of kucunctl as bytes; *error holds the exit code and
// standard error when it did not succeed.
QByteArray runRaw(const TestAccountSet &ts, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(QStringLiteral(KUCUNCTL_PATH),
            QStringList{QStringLiteral("--home"), ts.home(), QStringLiteral("--db"), ts.name()} + args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        *error = QStringLiteral("timeout");
        return {};
    }
    const QByteArray err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty())
        *error = QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(err));
    return p.readAllStandardOutput();
}

} // namespace

class TstCliResults : public QObject {
    Q_OBJECT
private slots:
    void sameBytes_data() { testdb::addEngines(); }

    void sameBytes()
    {
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);
        QString error;
        QVERIFY2(cases::load(ts, resultsDir() + QStringLiteral("/data.sql"), &error), qPrintable(error));
        // Texts a script must not take for a cell or row boundary.
        const QString awkward = QStringLiteral("钳\t子\nB\r\nC");
        ts.dm().exec(QStringLiteral("UPDATE SXCH_2 SET SpName=:n WHERE BillCode='CK.20260206-00001' AND SH=2"),
                     {{QStringLiteral(":n"), awkward}});
        ts.dm().exec(QStringLiteral("UPDATE StockInfo SET SpName=:n WHERE SpCode='S06'"),
                     {{QStringLiteral(":n"), awkward}});
        ts.dm().exec(QStringLiteral("UPDATE SXCH SET SXMan=:n WHERE BillCode='RK.20260205-00001'"),
                     {{QStringLiteral(":n"), QStringLiteral("王\t五")}});

        const QList<Command> list = commands();
        QVERIFY(!list.isEmpty());
        const QDir expected(resultsDir() + QStringLiteral("/expected"));
        QStringList failures;
        for (const Command &c : list) {
            QString runError;
            const QByteArray printed = runRaw(ts, c.args, &runError);
            if (!runError.isEmpty()) {
                failures << c.name + QStringLiteral(": ") + runError;
                continue;
            }
            const QString local = expected.filePath(c.name + QStringLiteral(".txt"));
            const QString server = expected.filePath(c.name + QStringLiteral(".postgres.txt"));
            if (cases::updating()) {
                bool ok = false;
                if (!network)
                    writeBytes(local, printed);
                else if (readBytes(local, &ok) != printed)
                    writeBytes(server, printed);
                else
                    QFile::remove(server);
            }
            bool ok = false;
            const QString path = network && QFile::exists(server) ? server : local;
            const QByteArray want = readBytes(path, &ok);
            if (!ok)
                failures << c.name + QStringLiteral(": ") + path + QStringLiteral(" missing");
            else if (printed != want)
                failures << c.name + QStringLiteral(": ")
                                + cases::firstDifference(QString::fromUtf8(printed), QString::fromUtf8(want));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstCliResults)
#include "tst_cliresults.moc"
