// The manual: every chapter the program opens exists, every picture and
// page it names is there, titles can be read in the help window, pictures
// are shown at a readable size and open at full size, and every menu path
// and caption the manual names (【…】) is one the program has.
#include "shell/helpchapters.h"
#include "shell/ui/helpwindow.h"

#include "app/allscreens.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "printing/reportengine.h"
#include "printing/ui/tfrmbillreport.h"
#include "printing/ui/tfrmreport.h"
#include "printing/ui/tfrmreportdesigner.h"
#include "accountsets/ui/tfrmselectdb.h"
#include "scriptedprompter.h"
#include "shell/ui/tfrmgetpassword.h"
#include "shell/ui/tfrmlock.h"
#include "shell/ui/tfrmlogin.h"
#include "shell/ui/tfrmmain.h"
#include "shell/ui/tfrmservercfg.h"
#include "testdb.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {
QString helpDir()
{
    const QString index = QFINDTESTDATA("../../resources/help/index.html");
    return QFileInfo(index).absolutePath();
}

QString read(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool hasAnchor(const QString &html, const QString &anchor)
{
    const QRegularExpression re(QStringLiteral("\\s(id|name)=\"%1\"").arg(QRegularExpression::escape(anchor)));
    return re.match(html).hasMatch();
}

QStringList chapters()
{
    return QDir(helpDir()).entryList({QStringLiteral("*.html")}, QDir::Files);
}

// Widest a picture is shown in the text; wider ones open at full size on a click.
constexpr int MaxPictureWidth = 820;

// A caption as the manual and the program may both write it: without
// accelerators ("(&S)", "&"), dots, blanks and a closing colon.
QString normalized(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    text.remove(QStringLiteral("..."));
    text.remove(QStringLiteral("…"));
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QStringLiteral("：")))
        text.chop(1);
    return text;
}

// The texts the program shows: captions of every control, window and page
// tab, and the items of every menu (the menu bar's, and those of buttons).
struct ProgramTexts {
    QSet<QString> captions;
    QHash<QString, QSet<QString>> menus; // menu or button caption -> its items

    void add(const QString &text)
    {
        const QString n = normalized(text);
        if (!n.isEmpty())
            captions.insert(n);
    }
    void addMenu(const QString &title, const QMenu *menu)
    {
        add(title);
        for (const QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            add(a->text());
            menus[normalized(title)].insert(normalized(a->text()));
            if (a->menu())
                addMenu(a->text(), a->menu());
        }
    }
    void addWidget(const QWidget *root)
    {
        add(root->windowTitle());
        QList<const QWidget *> widgets{root};
        for (const QWidget *w : root->findChildren<QWidget *>())
            widgets << w;
        for (const QWidget *w : widgets) {
            for (const QAction *a : w->actions()) {
                add(a->text());
                if (a->menu())
                    addMenu(a->text(), a->menu());
            }
            if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
                add(b->text());
                if (auto *tb = qobject_cast<const QToolButton *>(b); tb && tb->menu())
                    addMenu(tb->text(), tb->menu());
                if (auto *pb = qobject_cast<const QPushButton *>(b); pb && pb->menu())
                    addMenu(pb->text(), pb->menu());
            } else if (auto *g = qobject_cast<const QGroupBox *>(w)) {
                add(g->title());
            } else if (auto *l = qobject_cast<const QLabel *>(w)) {
                add(l->text());
            } else if (auto *t = qobject_cast<const QTabWidget *>(w)) {
                for (int i = 0; i < t->count(); ++i)
                    add(t->tabText(i));
            } else if (auto *m = qobject_cast<const QMenu *>(w)) {
                addMenu(m->title(), m);
            }
        }
    }
};

// 【A】, or a path 【A】-【B】(-【C】): each part an item of the menu before it.
QStringList unknownCaptions(const QString &html, const ProgramTexts &program)
{
    QString text = html;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QStringList unknown;
    const QRegularExpression group(QStringLiteral("【[^】]+】(\\s*[-→]\\s*【[^】]+】)*"));
    const QRegularExpression part(QStringLiteral("【([^】]+)】"));
    for (auto it = group.globalMatch(text); it.hasNext();) {
        const QString whole = it.next().captured(0);
        QStringList parts;
        for (auto p = part.globalMatch(whole); p.hasNext();)
            parts << normalized(p.next().captured(1));
        bool ok = program.captions.contains(parts.first());
        for (int i = 1; ok && i < parts.size(); ++i)
            ok = program.menus.value(parts[i - 1]).contains(parts[i]);
        if (!ok)
            unknown << whole;
    }
    return unknown;
}

// Clicks, on a page, the commands that open dialogs without changing data.
void openDialogsOf(QWidget *page)
{
    static const QStringList opening{QStringLiteral("新增"), QStringLiteral("新开单"), QStringLiteral("导入"),
                                     QStringLiteral("设置"), QStringLiteral("打印")};
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
        auto *tool = qobject_cast<QToolButton *>(b);
        if (b->isVisible() && b->isEnabled() && opening.contains(normalized(b->text())) && !(tool && tool->menu()))
            b->click();
    }
    for (QAction *a : page->findChildren<QAction *>()) {
        if (a->isEnabled() && opening.contains(normalized(a->text())) && !a->menu())
            a->trigger();
    }
}

// Pixels of an area whose colour stands out from the area's commonest
// colour (its background) by more than a third of the brightness range.
int contrastingPixels(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    const int bg = qGray(background);
    int standing = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (qAbs(qGray(it.key()) - bg) > 85)
            standing += it.value();
    }
    return standing;
}
} // namespace

class TestManual : public QObject {
    Q_OBJECT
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
        for (const QString &name : chapters()) {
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
                if (target.endsWith(QLatin1String(".png"))) {
                    if (!QFileInfo::exists(dir.filePath(target)))
                        missing << name + QStringLiteral(": ") + href;
                    continue;
                }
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
        // A link to another page is followed in the window.
        QVERIFY(!w.followLink(QUrl(QStringLiteral("stock.html#summary"))));
        QCOMPARE(QFileInfo(w.currentUrl().toLocalFile()).fileName(), QStringLiteral("stock.html"));
    }

    // The help window draws every heading in a colour that stands out from
    // what is behind it (a style the viewer ignores left titles white on
    // white).
    void headingsStandOutInTheHelpWindow()
    {
        HelpWindow w;
        w.resize(1180, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTextBrowser *b = w.browser();
        QStringList faint;
        for (const QString &name : chapters()) {
            w.showUrl(QUrl::fromLocalFile(QDir(helpDir()).filePath(name)));
            int headings = 0;
            for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
                const int level = block.blockFormat().headingLevel();
                if (level < 1 || level > 2 || block.text().trimmed().isEmpty())
                    continue;
                ++headings;
                // Bring the heading into view and look at its pixels.
                const QRectF r = b->document()->documentLayout()->blockBoundingRect(block);
                b->verticalScrollBar()->setValue(int(r.top()) - 10);
                QCoreApplication::processEvents();
                const QImage shot = b->viewport()->grab().toImage();
                const QRect onScreen = r.translated(0, -b->verticalScrollBar()->value()).toAlignedRect();
                if (contrastingPixels(shot, onScreen) < 30)
                    faint << name + QStringLiteral(": ") + block.text();
            }
            QVERIFY2(headings > 0, qPrintable(name));
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    // Pictures are shown at their own size up to the width of the text, never
    // enlarged, and each is a link to itself.
    void picturesAreReadableAndLinked()
    {
        const QDir dir(helpDir());
        const QRegularExpression pic(
            QStringLiteral("(<a href=\"([^\"]*)\">)?<img src=\"([^\"]+)\"[^>]*?(width=\"(\\d+)\")?>"));
        QStringList wrong;
        int pictures = 0;
        for (const QString &name : chapters()) {
            const QString html = read(dir.filePath(name));
            for (auto it = pic.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                ++pictures;
                const QString src = m.captured(3);
                const int natural = QImage(dir.filePath(src)).width();
                const int shown = m.captured(5).isEmpty() ? natural : m.captured(5).toInt();
                if (m.captured(2) != src || shown != qMin(natural, MaxPictureWidth))
                    wrong << QStringLiteral("%1: %2 (%3 of %4 px, link %5)")
                                 .arg(name, src)
                                 .arg(shown)
                                 .arg(natural)
                                 .arg(m.captured(2));
            }
        }
        QVERIFY(pictures > 20);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    void pictureOpensAtFullSize()
    {
        HelpWindow w;
        w.showUrl(QUrl::fromLocalFile(QDir(helpDir()).filePath(QStringLiteral("index.html"))));
        // As the viewer hands the link over: resolved against the page.
        QDialog *picture = w.followLink(w.currentUrl().resolved(QUrl(QStringLiteral("images/home.png"))));
        QVERIFY(picture);
        const QImage home(QDir(helpDir()).filePath(QStringLiteral("images/home.png")));
        const auto *label = picture->findChild<QLabel *>(QStringLiteral("lblPicture"));
        QVERIFY(label);
        QCOMPARE(label->pixmap().size(), home.size());
        QCOMPARE(picture->windowTitle(), QStringLiteral("主窗口和软件首页"));
        picture->close();
    }

    // Every 【caption】 and 【menu】-【item】 of the manual is on the program's
    // screens: the menus of the main window, the pages and dialogs they open
    // (and the dialogs of the pages' 新增, 新开单, 导入, 设置 and 打印), the
    // dialogs of start-up, lock and password recovery, and the printing
    // screens with the template designer.
    void manualNamesOnlyWhatTheProgramHas()
    {
        TestAccountSet ts(false);
        TESTDB_REQUIRE(ts);
        Tdm &dm = ts.dm();
        dm.vars().CurUserCode = QStringLiteral("admin");
        dm.vars().CurUserName = QStringLiteral("超级管理员");
        dm.vars().FirstRun = true;
        ScriptedPrompter prompter;
        ProgramTexts program;
        DialogScope dialogs([&](QDialog *d) {
            program.addWidget(d);
            return int(QDialog::Rejected);
        });

        ScreenRegistry screens;
        RegisterAllScreens(screens);
        TfrmMain w(dm, screens);
        w.showHelp = [](const QUrl &) {};
        w.OpenHomePage();
        w.show();
        program.addWidget(&w);
        QStringList items;
        for (QAction *menu : w.menuBar()->actions()) {
            program.addMenu(menu->text(), menu->menu());
            for (QAction *a : menu->menu()->actions())
                if (!a->isSeparator() && a->isVisible())
                    items << a->objectName();
        }
        // Everything but the items that end or lock the program.
        for (const QString &item : items) {
            if (QStringList{QStringLiteral("N9"), QStringLiteral("mmLock"), QStringLiteral("mmOut")}.contains(item))
                continue;
            w.RunMenuItem(item);
            QWidget *page = w.pageControl()->currentWidget();
            program.addWidget(page);
            openDialogsOf(page);
        }
        TfrmLogin login(dm);
        TfrmGetPassWord recovery(dm);
        TfrmLock lock(dm);
        TfrmSelectDB chooser(dm.vars());
        TfrmServerCfg server(dm.vars());
        TfrmReport print(dm);
        TfrmBillReport printBill(dm, {});
        TReportEngine engine;
        TfrmReportDesigner designer(engine, dm.vars().AppPath, QStringLiteral("送货单"));
        HelpWindow help;
        for (const QWidget *d : std::initializer_list<const QWidget *>{&login, &recovery, &lock, &chooser, &server,
                                                                       &print, &printBill, &designer, &help})
            program.addWidget(d);

        // The checker itself finds what is not there.
        QCOMPARE(unknownCaptions(QStringLiteral("<p>【系统管理】-【锁定系统】，【保存权限】</p>"), program),
                 QStringList());
        QCOMPARE(unknownCaptions(
                     QStringLiteral("<p>【系统管理】-【没有的菜单】，【没有的按钮】，【系统帮助】-【锁定系统】</p>"),
                     program),
                 (QStringList{QStringLiteral("【系统管理】-【没有的菜单】"), QStringLiteral("【没有的按钮】"),
                              QStringLiteral("【系统帮助】-【锁定系统】")}));

        QStringList unknown;
        for (const QString &name : chapters()) {
            for (const QString &u : unknownCaptions(read(QDir(helpDir()).filePath(name)), program))
                unknown << name + QStringLiteral(": ") + u;
        }
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
        w.CloseAllPages();
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
