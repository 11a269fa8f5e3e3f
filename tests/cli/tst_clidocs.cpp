// The texts made from kucunctl's command table: the README lists exactly the
// commands kucunctl has, the manual pages render without a warning and name
// every command and report, and bash completion offers them.
#include "kucunctlrun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Default code -1 stands for a process that timed out or did not exit normally; the output texts
// are decoded as UTF-8.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs the program with the system environment, where each entry of env replaces the variable of
// the same name. It waits up to 60 seconds; on timeout it returns a default Run (code -1, empty
// texts). After a crash the code is -1 but the output read so far is kept.
Run run(const QString &program, const QStringList &args, const QMap<QString, QString> &env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Run docgen(const QString &what)
{
    // The tests take the generated text from standard output only.
    return run(QStringLiteral(KUCUN_DOCGEN_PATH), {what, QStringLiteral("-")});
}

// The names a usage text of kucunctl lists, one indented line each:
// commands for --help, reports for "report" without a name.
QStringList listedNames(const QString &arg)
{
    // kucunctl prints these usage lists on standard error. Each line indented by two spaces yields
    // its first word, so "  report  show a report" gives "report"; unindented heading lines are
    // skipped.
    const CliRun r = runKucunctl({arg});
    QStringList names;
    for (const QString &line : r.err.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("  ")))
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
    return names;
}

QStringList helpCommands()
{
    return listedNames(QStringLiteral("--help"));
}

QStringList reportNames()
{
    return listedNames(QStringLiteral("report"));
}

} // namespace

class TestCliDocs : public QObject {
    Q_OBJECT
private slots:
    void readmeListsTheCommandTable()
    {
        QFile f(QStringLiteral(KUCUN_SOURCE_DIR "/README.md"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString readme = QString::fromUtf8(f.readAll());
        const QString begin = QStringLiteral("<!-- kucunctl commands: made by `kucun-docgen readme` -->\n");
        const QString end = QStringLiteral("<!-- end of kucunctl commands -->");
        // The begin marker includes its newline, so the compared text starts on the line after it
        // and runs up to the end marker.
        const qsizetype from = readme.indexOf(begin);
        const qsizetype to = readme.indexOf(end);
        QVERIFY2(from >= 0 && to > from, "README.md has no kucunctl command list");
        const Run list = docgen(QStringLiteral("readme"));
        QCOMPARE(list.code, 0);
        // The README block must equal the generator's output byte for byte; editing it by hand
        // without regenerating fails here.
        QCOMPARE(readme.mid(from + begin.size(), to - from - begin.size()), list.out);

        // Every command --help names is in the list, and nothing else.
        QStringList listed;
        // Picks the name from each list line that starts with "- `"; only lowercase letters and
        // hyphens are captured. QCOMPARE on the lists also checks that the order matches --help.
        static const QRegularExpression item(QStringLiteral("^- `([a-z-]+)"), QRegularExpression::MultilineOption);
        for (auto it = item.globalMatch(list.out); it.hasNext();)
            listed << it.next().captured(1);
        QCOMPARE(listed, helpCommands());
    }

    void manualPagesNameEveryCommandAndRenderCleanly()
    {
        const Run page = docgen(QStringLiteral("kucunctl.1"));
        QCOMPARE(page.code, 0);
        for (const QString &c : helpCommands())
            QVERIFY2(page.out.contains(QStringLiteral(".SS ") + c), qPrintable(c));
        // Roff writes hyphens as "\-", so a report named x-y is looked for as ".B x\-y".
        for (const QString &r : reportNames())
            QVERIFY2(
                page.out.contains(QStringLiteral(".B ") + QString(r).replace(QLatin1Char('-'), QStringLiteral("\\-"))),
                qPrintable(r));
        for (const char *section : {".SH 退出状态", ".SH 示例", ".SH 选项"})
            QVERIFY2(page.out.contains(QString::fromUtf8(section)), section);

        // Only the rendering part needs man; the content checks above have already run when this
        // skips.
        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        if (man.isEmpty())
            QSKIP("man is not installed");
        QTemporaryDir dir;
        for (const QString &name : {QStringLiteral("kucunctl.1"), QStringLiteral("kucun.1")}) {
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(docgen(name).out.toUtf8());
            out.close();
            // MANPAGER=cat keeps man from waiting on a pager; the fixed width and UTF-8 locale
            // make the output stable and let the Chinese headings render. With --warnings, any
            // message on standard error fails the test.
            const Run shown = run(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), out.fileName()},
                                  {{QStringLiteral("MANPAGER"), QStringLiteral("cat")},
                                   {QStringLiteral("MANWIDTH"), QStringLiteral("80")},
                                   {QStringLiteral("LANG"), QStringLiteral("C.UTF-8")}});
            QCOMPARE(shown.code, 0);
            QVERIFY2(shown.err.isEmpty(), qPrintable(shown.err));
            QVERIFY(shown.out.contains(QStringLiteral("退出状态")));
        }
    }

    void bashCompletionOffersCommandsReportsAndOptions()
    {
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (bash.isEmpty())
            QSKIP("bash is not installed");
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("kucunctl")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(docgen(QStringLiteral("completion")).out.toUtf8());
        f.close();
        // Sources the generated script in a fresh bash, sets COMP_WORDS to the words of line and
        // COMP_CWORD to the index of the last one, then prints COMPREPLY one entry per line. For
        // "kucunctl rep" that is two words and COMP_CWORD=1. Each word is wrapped in single
        // quotes, so a word must not contain one.
        auto complete = [&](const QString &line) {
            const QStringList words = line.split(QLatin1Char(' '));
            QString script = QStringLiteral("source '%1'; COMP_WORDS=(").arg(f.fileName());
            for (const QString &w : words)
                script += QLatin1Char('\'') + w + QStringLiteral("' ");
            script +=
                QStringLiteral("); COMP_CWORD=%1; _kucunctl; printf '%s\\n' \"${COMPREPLY[@]}\"").arg(words.size() - 1);
            return run(bash, {QStringLiteral("-c"), script}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        QCOMPARE(complete(QStringLiteral("kucunctl rep")), QStringList{QStringLiteral("report")});
        // The global option --db and its value come before the command, and completion must skip
        // them to see "sum" as a report name.
        QCOMPARE(complete(QStringLiteral("kucunctl --db qzSale report sum")), QStringList{QStringLiteral("summary")});
        const QStringList opts = complete(QStringLiteral("kucunctl report summary --"));
        for (const char *o : {"--from", "--to", "--warehouse", "--code", "--home"})
            QVERIFY2(opts.contains(QString::fromLatin1(o)), o);
        // Only the options of the summary report are offered, not ones such as --kind.
        QVERIFY(!opts.contains(QStringLiteral("--kind")));
        QCOMPARE(complete(QStringLiteral("kucunctl check --re")), QStringList{QStringLiteral("--rebuild-totals")});
        // The expected order is the order the completion function produces.
        QCOMPARE(complete(QStringLiteral("kucunctl import p")),
                 (QStringList{QStringLiteral("products"), QStringLiteral("partners")}));
    }
};

QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_clidocs.moc"
