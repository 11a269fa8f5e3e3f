// kucun-docgen: writes the texts made from kucunctl's command table (manual
// pages, bash completion, the README's command list). The build runs it;
// it is not installed.
#include "clidoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

// Expects exactly two arguments: the name of the text and the output path. A wrong count or an
// unknown name returns 2, and "-" writes to standard output.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) {
        std::fprintf(stderr, "usage: kucun-docgen kucunctl.1|kucun.1|completion|readme OUT\n");
        return 2;
    }
    // Nothing is written while any command lacks documentation, and the program returns 1.
    if (const QStringList missing = CliMissingDocs(); !missing.isEmpty()) {
        std::fprintf(stderr, "kucun-docgen: kucunctl's command table does not document: %s\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }
    QString text;
    if (a[1] == QLatin1String("kucunctl.1"))
        text = KucunctlManPage();
    else if (a[1] == QLatin1String("kucun.1"))
        text = KucunManPage();
    else if (a[1] == QLatin1String("completion"))
        text = CliBashCompletion();
    else if (a[1] == QLatin1String("readme"))
        text = CliReadmeCommandList();
    else {
        std::fprintf(stderr, "kucun-docgen: unknown text %s\n", qPrintable(a[1]));
        return 2;
    }
    if (a[2] == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return 1;
        out.write(text.toUtf8());
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file untouched.
    QSaveFile out(a[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "kucun-docgen: cannot write %s\n", qPrintable(a[2]));
        return 1;
    }
    return 0;
}
