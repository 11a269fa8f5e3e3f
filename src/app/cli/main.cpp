// kucunctl: the command-line tool for administrators and scripts.
#include "cli.h"
#include "clidoc.h"
#include "foundation/memorysettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

// The help text goes to standard error and is flushed at once.
static void usage()
{
    err() << CliHelpText();
    err().flush();
}

// Commands that lay out text for printing need fonts, hence a GUI
// application (without any window).
static bool commandNeedsGui(int argc, char **argv)
{
    // Mirrors main's parsing to find the first positional word. For "--db x print", x is skipped
    // as the value of --db and the result is true. For "--db=x print" nothing is skipped. Flags
    // take no value.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            return i + 1 < argc && QByteArray(argv[i + 1]) == "print";
        if (a.startsWith("--")) {
            // Every option but a flag takes a value.
            if (!a.contains('=') && a != "--help" && !CliFlagOptions().contains(QString::fromLatin1(a.mid(2))))
                ++i;
            continue;
        }
        // The first word that is not an option is the command, and only print needs a GUI
        // application.
        return a == "print";
    }
    return false;
}

int main(int argc, char **argv)
{
    KeepFreedMemoryForLists();
    std::unique_ptr<QCoreApplication> application;
    if (commandNeedsGui(argc, argv)) {
        // offscreen is set only when QT_QPA_PLATFORM is unset, so a platform chosen by the caller
        // is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("kucun"));

    // These defaults hold unless --db or --user overrides them.
    CliContext ctx;
    ctx.db = QStringLiteral("默认账套");
    ctx.user = QStringLiteral("admin");
    QString command;
    const QStringList a = app.arguments();
    bool positionalOnly = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString &s = a[i];
        // Takes the next argument whatever it looks like. For example, "--db --user" sets db to
        // "--user". A missing value prints a message and fails.
        auto value = [&](QString &target) -> bool {
            if (i + 1 >= a.size()) {
                err() << "kucunctl: " << s << " 需要一个值\n";
                return false;
            }
            target = a[++i];
            return true;
        };
        // After "--", every argument is positional, even one starting with "--".
        if (!positionalOnly && s == QLatin1String("--")) {
            positionalOnly = true;
        } else if (!positionalOnly && s.startsWith(QLatin1String("--"))) {
            QString name = s, inlineValue;
            const int eq = s.indexOf(QLatin1Char('='));
            // eq > 0 means "--x=v" splits into "--x" and "v". "--=v" gives the name "--", whose
            // empty key is refused below.
            bool hasInline = eq > 0;
            if (hasInline) {
                name = s.left(eq);
                inlineValue = s.mid(eq + 1);
            }
            QString *target = nullptr;
            if (name == QLatin1String("--home"))
                target = &ctx.home;
            else if (name == QLatin1String("--db"))
                target = &ctx.db;
            else if (name == QLatin1String("--user"))
                target = &ctx.user;
            else if (name == QLatin1String("--warehouse"))
                target = &ctx.warehouse;
            else if (name == QLatin1String("--pdf"))
                target = &ctx.pdf;
            else if (name == QLatin1String("--template"))
                target = &ctx.templ;
            else if (name == QLatin1String("--help")) {
                usage();
                return 0;
            }
            // Options other than the global ones are not checked here. They are stored without
            // their dashes in ctx.options, and the command's own list checks them later. Flags are
            // stored with an empty value and must not carry "=value".
            if (!target) {
                const QString key = name.mid(2);
                if (key.isEmpty()) {
                    err() << "kucunctl: 未知选项 " << name << "\n";
                    usage();
                    return 2;
                }
                if (CliFlagOptions().contains(key)) {
                    if (hasInline) {
                        err() << "kucunctl: " << name << " 不带值\n";
                        return 2;
                    }
                    ctx.options.append({key, QString()});
                    continue;
                }
                QString v = inlineValue;
                if (!hasInline && !value(v)) {
                    err().flush();
                    return 2;
                }
                ctx.options.append({key, v});
                continue;
            }
            // Global options overwrite each other, so "--db a --db b" leaves db as b.
            if (hasInline)
                *target = inlineValue;
            else if (!value(*target)) {
                err().flush();
                return 2;
            }
        } else if (command.isEmpty()) {
            command = s;
        } else {
            ctx.args << s;
        }
    }
    if (command.isEmpty()) {
        usage();
        return 2;
    }
    for (const auto &c : CliCommands()) {
        if (command == QLatin1String(c.name)) {
            // A command whose option list is "*" checks its options itself, as report does, so
            // main skips the check.
            const bool checksItself = QByteArrayView(c.options) == "*";
            const QStringList unknown =
                checksItself
                    ? QStringList()
                    : ctx.unknownOptions(QString::fromUtf8(c.options).split(QLatin1Char(' '), Qt::SkipEmptyParts));
            if (!unknown.isEmpty()) {
                err() << "kucunctl: 未知选项 --" << unknown.first() << "\n";
                usage();
                return 2;
            }
            int rc = 1;
            try {
                rc = c.run(ctx);
            } catch (const DbError &e) {
                if (!e.lookupMessage.isEmpty())
                    err() << e.lookupMessage << "\n";
                err() << e.message() << "\n";
                rc = 1;
            }
            // Both streams are flushed before returning, so buffered output is not lost on exit.
            out().flush();
            err().flush();
            return rc;
        }
    }
    err() << "kucunctl: 未知命令 " << command << "\n";
    usage();
    return 2;
}
