// The manual: every chapter the program opens exists, every picture and
// page it names is there, and the help window shows a chapter.
#include "shell/helpchapters.h"
#include "shell/ui/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

class TestManual : public QObject {
    Q_OBJECT
private:
    QString helpDir() const
    {
        const QString index = QFINDTESTDATA("../../resources/help/index.html");
        return QFileInfo(index).absolutePath();
    }
    static QString read(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }
    static bool hasAnchor(const QString &html, const QString &anchor)
    {
        const QRegularExpression re(QStringLiteral("\\s(id|name)=\"%1\"").arg(QRegularExpression::escape(anchor)));
        return re.match(html).hasMatch();
    }

private slots:
    void everyChapterExists()
    {
        const QString dir = helpDir();
        QVERIFY(!dir.isEmpty());
        for (const HelpChapter &c : HelpChapters()) {
            const QString html = read(QDir(dir).filePath(c.file));
            QVERIFY2(!html.isEmpty(), qPrintable(c.id + QStringLiteral(": ") + c.file));
            if (!c.anchor.isEmpty())
                QVERIFY2(hasAnchor(html, c.anchor), qPrintable(c.id + QStringLiteral(": #") + c.anchor));
        }
    }

    void everyPictureAndLinkResolves()
    {
        const QDir dir(helpDir());
        const QRegularExpression img(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
        const QRegularExpression link(QStringLiteral("<a[^>]*\\shref=\"([^\"]+)\""));
        QStringList missing;
        for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString html = read(dir.filePath(name));
            for (auto it = img.globalMatch(html); it.hasNext();) {
                const QString src = it.next().captured(1);
                if (!QFileInfo::exists(dir.filePath(src)))
                    missing << name + QStringLiteral(": ") + src;
            }
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString href = it.next().captured(1);
                if (href.contains(QLatin1String("://")) || href.startsWith(QLatin1String("mailto:")))
                    continue;
                const QString file = href.section(QLatin1Char('#'), 0, 0);
                const QString anchor = href.section(QLatin1Char('#'), 1);
                const QString target = file.isEmpty() ? name : file;
                const QString targetHtml = read(dir.filePath(target));
                if (targetHtml.isEmpty() || (!anchor.isEmpty() && !hasAnchor(targetHtml, anchor)))
                    missing << name + QStringLiteral(": ") + href;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void helpWindowOpensAChapter()
    {
        const QString index = QDir(helpDir()).filePath(QStringLiteral("index.html"));
        HelpWindow w;
        w.showUrl(HelpChapterUrl(index, QStringLiteral("bills")));
        QCOMPARE(QFileInfo(w.currentUrl().toLocalFile()).fileName(), QStringLiteral("bills.html"));
        QVERIFY(w.browser()->toPlainText().contains(QStringLiteral("入库单")));
        // An unknown chapter falls back to the table of contents.
        QCOMPARE(HelpChapterUrl(index, QStringLiteral("nosuch")).toLocalFile(), QFileInfo(index).absoluteFilePath());
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
