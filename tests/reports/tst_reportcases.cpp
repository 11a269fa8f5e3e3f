// Report cases: every folder under tests/reports/cases is one case, run on
// both engines. A case folder holds
//   data.sql      statements that fill a fresh account set, one per line or
//                 ending in ";" (lines "-- …" are comments, "\i FILE" reads
//                 FILE beside the case folder's file first);
//   command       the arguments of `kucunctl report` on one line;
//   expected.txt  what kucunctl prints, exactly.
// Adding a case is adding a folder. With KUCUN_UPDATE_CASES=1 a run on the
// local engine writes expected.txt from what the program prints (read it
// before committing it).
#include "kucunctlrun.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QString casesDir()
{
    return QDir::cleanPath(QStringLiteral(KUCUN_TEST_DATA "/../cases"));
}

QString readText(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? QString::fromUtf8(f.readAll()) : QString();
}

// The statements of a data file, with the files it includes in their place.
bool statements(const QString &path, QStringList *out, QString *error, int depth = 0)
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

// Where two outputs part, as a message that names the line.
QString firstDifference(const QString &got, const QString &expected)
{
    const QStringList g = got.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(g.size(), e.size()); ++i) {
        if (g.value(i) != e.value(i) || i >= g.size() || i >= e.size())
            return QStringLiteral("line %1\n  printed:  %2\n  expected: %3").arg(i + 1).arg(g.value(i), e.value(i));
    }
    return QString();
}

} // namespace

class TstReportCases : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(!cases().isEmpty(), qPrintable(QStringLiteral("no cases in ") + casesDir())); }

    void report_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<bool>("network");
        for (const QString &name : cases()) {
            const QString dir = casesDir() + QLatin1Char('/') + name;
            QTest::newRow(qPrintable(name + QStringLiteral("/sqlite"))) << dir << false;
            QTest::newRow(qPrintable(name + QStringLiteral("/postgres"))) << dir << true;
        }
    }

    void report()
    {
        QFETCH(QString, dir);
        QFETCH(bool, network);
        TestAccountSet ts(network);
        TESTDB_REQUIRE(ts);

        QStringList sql;
        QString error;
        QVERIFY2(statements(dir + QStringLiteral("/data.sql"), &sql, &error), qPrintable(error));
        for (const QString &s : sql) {
            try {
                ts.dm().exec(s);
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QStringLiteral("data.sql: %1\n%2").arg(s, QString::fromUtf8(e.what()))));
            }
        }

        bool ok = false;
        const QString command = readText(dir + QStringLiteral("/command"), &ok).trimmed();
        QVERIFY2(ok && !command.isEmpty(), "command missing");
        const QStringList args = command.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const CliRun r = runKucunctl(ts, QStringList{QStringLiteral("report")} + args, 120000);
        QVERIFY2(r.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        const QString expectedPath = dir + QStringLiteral("/expected.txt");
        if (!network && qEnvironmentVariableIntValue("KUCUN_UPDATE_CASES") == 1) {
            QFile f(expectedPath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(r.out.toUtf8());
            qInfo("written %s", qPrintable(expectedPath));
        }
        const QString expected = readText(expectedPath, &ok);
        QVERIFY2(ok, "expected.txt missing (KUCUN_UPDATE_CASES=1 writes it)");
        if (r.out != expected)
            QFAIL(qPrintable(firstDifference(r.out, expected)));
    }

private:
    static QStringList cases()
    {
        QStringList out;
        const QDir d(casesDir());
        for (const QString &name : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFile::exists(d.filePath(name + QStringLiteral("/command"))))
                out << name;
        return out;
    }
};

QTEST_GUILESS_MAIN(TstReportCases)
#include "tst_reportcases.moc"
