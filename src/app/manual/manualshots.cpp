// kucun-manualshots: takes the pictures of the manual. It prepares a fresh
// home with the demonstration account set (kucunctl init), opens the main
// window offscreen as the administrator, opens each screen from its menu item
// with a typical case in it, and saves what the user would see into the
// manual's picture folder. `make manual` runs it.
#include "accountsets/ui/tfrmselectdb.h"
#include "app/allscreens.h"
#include "foundation/apppath.h"
#include "foundation/inifile.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"
#include "shell/ui/shellscreens.h"
#include "shell/ui/startupflow.h"
#include "shell/ui/tfrmhomepage.h"
#include "shell/ui/tfrmmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

QTextStream &log()
{
    static QTextStream s(stdout);
    return s;
}

void settle(int ms = 250)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A command inside a page (the first button or action whose caption starts
// with one of the texts) and the picture of the dialog it opens.
struct PageCommand {
    QStringList captions;
    const char *image;
};

// One picture: the menu item that opens the screen and the picture's name,
// then the dialogs of commands inside the page.
struct Shot {
    const char *menu;
    const char *image;
    QList<PageCommand> commands;
};

// Triggers the first button or action of the page whose text starts with one
// of the captions.
bool triggerCommand(QWidget *page, const QStringList &captions)
{
    for (const QString &caption : captions) {
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
            if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')).startsWith(caption)) {
                b->click();
                return true;
            }
        }
        for (QAction *a : page->findChildren<QAction *>()) {
            if (a->isEnabled() && a->text().remove(QLatin1Char('&')).startsWith(caption)) {
                a->trigger();
                return true;
            }
        }
    }
    return false;
}

// Bill lists open on the current month; the pictures show the whole year.
void chooseWholeYear(QWidget *page)
{
    for (QListWidget *list : page->findChildren<QListWidget *>()) {
        const QList<QListWidgetItem *> items = list->findItems(QStringLiteral("全年"), Qt::MatchExactly);
        if (items.isEmpty())
            continue;
        list->setCurrentItem(items.first());
        emit list->itemClicked(items.first());
        settle(400);
    }
}

// The monthly and yearly statistics show half a year and three years.
void chooseLongerPeriod(QWidget *page)
{
    const QList<QPair<const char *, QString>> choices{{"cbbMonth", QStringLiteral("近6月")},
                                                      {"cbbYear", QStringLiteral("近3年")}};
    for (const auto &c : choices) {
        auto *box = page->findChild<QComboBox *>(QString::fromLatin1(c.first));
        const int i = box ? box->findText(c.second) : -1;
        if (i < 0)
            continue;
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseChineseSystemLocaleForQt();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kucun"));
    SetupApplication(app);

    QString outDir = QStringLiteral("resources/help/images");
    QString kucunctl = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../cli/kucunctl"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--out"))
            outDir = args[++i];
        else if (args[i] == QLatin1String("--kucunctl"))
            kucunctl = args[++i];
    }
    QDir().mkpath(outDir);

    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    QProcess init;
    init.setStandardOutputFile(QProcess::nullDevice());
    init.start(kucunctl, {QStringLiteral("--home"), home.path(), QStringLiteral("init")});
    if (!init.waitForFinished(120000) || init.exitCode() != 0) {
        std::fprintf(stderr, "kucunctl init failed\n");
        return 1;
    }

    RuntimeVars v;
    v.AppPath = ResolveAppPath(home.path());
    v.DBType = ReadDBType(IniFile(v.SysSetPath()));
    v.CurDBName = QStringLiteral("qzSale");
    Tdm dm(v);
    dm.DataModuleCreate();
    dm.vars().CurUserCode = QStringLiteral("admin");
    dm.vars().CurUserName = QStringLiteral("超级管理员");
    dm.vars().FirstRun = true;

    ScreenRegistry screens;
    RegisterAllScreens(screens);

    int saved = 0;
    auto save = [&](QWidget *w, const QString &name) {
        const QString file = QDir(outDir).filePath(name + QStringLiteral(".png"));
        if (w->grab().save(file)) {
            ++saved;
            log() << file << "\n";
            log().flush();
        }
    };

    // Modal dialogs are shown, taken and closed.
    QString dialogImage;
    DialogScope dialogs([&](QDialog *d) {
        // The settings are shown on their page of system parameters.
        if (auto *pages = d->findChild<QTabWidget *>(QStringLiteral("PageControl"));
            pages && dialogImage == QLatin1String("settings"))
            pages->setCurrentIndex(pages->count() - 1);
        d->show();
        settle();
        if (!dialogImage.isEmpty())
            save(d, dialogImage);
        dialogImage.clear();
        return int(QDialog::Rejected);
    });

    {
        RuntimeVars cv = v;
        dialogImage = QStringLiteral("chooser");
        TfrmSelectDB::Execute(cv, nullptr);
        dialogImage.clear();
    }

    // The size of a small screen: the manual shows the pictures at about
    // four fifths, where their text still reads.
    TfrmMain w(dm, screens);
    w.resize(1024, 700);
    w.OpenHomePage();
    w.show();
    settle(500);
    save(&w, QStringLiteral("home"));

    const QStringList view{QStringLiteral("查看"), QStringLiteral("修改")};
    const QStringList edit{QStringLiteral("修改"), QStringLiteral("查看")};
    const QStringList query{QStringLiteral("查询"), QStringLiteral("刷新")};
    const QList<Shot> shots{
        {"mmSpInfo", "products", {{edit, "products-dialog"}, {{QStringLiteral("导入")}, "import"}}},
        {"mmCustom", "partners", {{edit, "partners-dialog"}}},
        {"mmEmp", "employees", {}},
        {"mmZlCkInfo", "warehouses", {}},
        {"mmSXTH", "receipts", {{view, "receipts-dialog"}}},
        {"mmSXCH", "issues", {{view, "issues-dialog"}}},
        {"mmKCPD", "stocktakes", {{view, "stocktakes-dialog"}}},
        {"mmKCDB", "transfers", {{view, "transfers-dialog"}}},
        {"mmviewstock", "stock", {{{QStringLiteral("刷新")}, nullptr}}},
        {"mmInOut", "movement", {{query, nullptr}}},
        {"N20", "summary", {{query, nullptr}}},
        {"mmDaySaleReport", "report-daily", {{query, nullptr}}},
        {"mmMonthSaleReport", "report-monthly", {{query, nullptr}}},
        {"mmYearSaleReport", "report-yearly", {{query, nullptr}}},
        {"mmSXCHDetail", "report-issue-detail", {{query, nullptr}}},
        {"mmSXTHDetail", "report-receipt-detail", {{query, nullptr}}},
        {"mmkhsum", "report-by-partner", {{query, nullptr}}},
        {"mmempsum", "report-by-handler", {{query, nullptr}}},
        {"mmspsum", "report-by-product", {{query, nullptr}}},
        {"mmOperMan", "operators", {}},
        {"mmSysSet", "settings", {}},
    };
    for (const Shot &s : shots) {
        const QString menu = QString::fromLatin1(s.menu);
        const QString image = QString::fromLatin1(s.image);
        if (!w.menuItem(menu)) {
            log() << "skipped (no menu item): " << menu << "\n";
            continue;
        }
        const int pagesBefore = w.pageControl()->count();
        QWidget *pageBefore = w.pageControl()->currentWidget();
        dialogImage = image; // a screen that is a dialog is taken by the handler
        w.RunMenuItem(menu);
        settle(400);
        if (dialogImage.isEmpty())
            continue; // the dialog was taken
        dialogImage.clear();
        QWidget *page = w.pageControl()->currentWidget();
        if (w.pageControl()->count() == pagesBefore && page == pageBefore) {
            log() << "skipped (no screen yet): " << menu << "\n";
            continue;
        }
        chooseWholeYear(page);
        chooseLongerPeriod(page);
        // Commands without a picture of their own fill the page (a query);
        // the page is taken after them.
        for (const PageCommand &c : s.commands) {
            if (c.image)
                continue;
            triggerCommand(page, c.captions);
            settle(600);
        }
        save(&w, image);
        for (const PageCommand &c : s.commands) {
            if (!c.image)
                continue;
            dialogImage = QString::fromLatin1(c.image);
            triggerCommand(page, c.captions);
            settle();
            dialogImage.clear();
        }
    }
    // The server connection dialog (network mode's settings).
    dialogImage = QStringLiteral("server");
    ShowServerConnectionDialog(dm.vars(), &w);
    settle();
    dialogImage.clear();
    w.CloseAllPages();
    log() << saved << " pictures\n";
    return saved > 0 ? 0 : 1;
}
