#include "startupflow.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/accountsetregistry.h"
#include "accountsets/firststart.h"
#include "accountsets/ui/tfrmprogress.h"
#include "accountsets/ui/tfrmselectdb.h"
#include "foundation/accountsetstore.h"
#include "foundation/apppath.h"
#include "foundation/prompter.h"
#include "shell/startup.h"
#include "foundation/ui/dialogs.h"
#include "shell/ui/shellscreens.h"
#include "shell/ui/tfrmservercfg.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace {
ServerDialogFn g_serverDialog;

// Qt 6 asks for the file dialog's words for folders, drives and files under
// a new context that its Chinese translation does not have yet; the same
// words stand translated under the file dialog's context, where they were.
class MovedQtTexts : public QTranslator {
public:
    MovedQtTexts(const QTranslator &qt, QObject *parent) : QTranslator(parent), m_qt(qt) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        const QString text = m_qt.translate("QFileDialog", source, disambiguation, n);
        return text.isEmpty() ? m_qt.translate("QFileDialog", source, nullptr, n) : text;
    }

private:
    const QTranslator &m_qt;
};

// Date and time boxes show the program's formats unless a screen chose its
// own: a box still on the locale's format is switched when first polished.
class DateFormatFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *edit = qobject_cast<QDateTimeEdit *>(watched)) {
                const QLocale loc = edit->locale();
                const QString fmt = edit->displayFormat();
                const ProcessFormats &f = CurrentFormats();
                if (fmt == loc.dateFormat(QLocale::ShortFormat))
                    edit->setDisplayFormat(f.shortDateFormat);
                else if (fmt == loc.timeFormat(QLocale::ShortFormat))
                    edit->setDisplayFormat(f.shortTimeFormat);
                else if (fmt == loc.dateTimeFormat(QLocale::ShortFormat))
                    edit->setDisplayFormat(f.dateTimeFormat());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SetupApplication(QApplication &app)
{
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive))
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Screens use WenQuanYi Zen Hei: it covers every Chinese character the
    // program shows.
    QFont font = app.font();
    const QStringList families = QFontDatabase::families();
    for (const QString &name : {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("文泉驿正黑")}) {
        if (families.contains(name)) {
            font.setFamilies({name});
            break;
        }
    }
    font.setPointSize(10);
    app.setFont(font);
    SetProcessFormats();
    // No application display name: the desktop would append it to every
    // window title (the main window's title already names the program).
    app.installEventFilter(new DateFormatFilter(&app));
    // Qt's own texts (standard buttons, the print and file dialogs) in Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qtTexts);
        app.installTranslator(new MovedQtTexts(*qtTexts, &app));
    }
}

void UseChineseSystemLocaleForQt()
{
    // Qt takes the time formats from LC_ALL, else LC_TIME, else LANG.
    const char *var = qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_TIME" : "LC_ALL";
    QByteArray effective = qgetenv(var);
    if (effective.isEmpty())
        effective = qgetenv("LANG");
    if (effective.startsWith("zh"))
        return;
    const bool had = qEnvironmentVariableIsSet(var);
    const QByteArray before = qgetenv(var);
    qputenv(var, "zh_CN.UTF-8");
    // Qt reads the system locale now and keeps it.
    (void)QLocale::system();
    if (had)
        qputenv(var, before);
    else
        qunsetenv(var);
}

namespace {
// The demonstration set of the manual, made once on a fresh home so that a
// new user can try everything on it (choosing it needs "启用多账套"). A
// failure is told; the program starts on the default set all the same.
void CreateDemoSet(const RuntimeVars &vars, const std::function<void(const RuntimeVars &)> &create)
{
    RuntimeVars demo = vars;
    demo.CurDBName = DemoAccountSetName;
    try {
        TfrmProgress progress(QStringLiteral("第一次启动，正在建立演示账套 %1，请稍候...").arg(DemoAccountSetName),
                              QStringLiteral("建立演示账套"));
        if (!AccountSetExists(demo, DemoAccountSetName))
            create(demo);
        RegisterAccountSet(demo, DemoAccountSetName, QStringLiteral("演示账套"), QString());
    } catch (const DbError &e) {
        ShowError(QStringLiteral("建立演示账套失败：") + e.message());
    }
}
} // namespace

ServerConnectionDialogScope::ServerConnectionDialogScope(ServerDialogFn dialog)
    : ScopedOverride(g_serverDialog, std::move(dialog))
{
}

void ShowServerConnectionDialog(const RuntimeVars &vars, QWidget *parent)
{
    if (g_serverDialog) {
        g_serverDialog(vars, parent);
        return;
    }
    TfrmServerCfg dlg(vars, parent);
    ExecDialog(&dlg);
}

StartupResult RunStartup(const StartupOptions &options, const ScreenRegistry &screens)
{
    StartupResult result;
    SetProcessFormats();

    const QString appPath = ResolveAppPath(options.home);
    const StartupSettings settings = ReadStartupSettings(appPath);
    RuntimeVars vars = InitialRuntimeVars(appPath, settings);

    // A home without any account set (the first start, or the user's data
    // folder when the program folder is not writable) gets its default set.
    bool firstStart = false;
    try {
        firstStart = PrepareFirstStart(vars, DefaultAccountSetName);
    } catch (const DbError &e) {
        ShowError(e.message());
        result.outcome = StartupResult::Outcome::ConnectFailed;
        return result;
    }
    if (firstStart && options.createDemo)
        CreateDemoSet(vars, options.createDemo);

    if (settings.showChooser()) {
        // The chooser fails on the registry database: that is what a trial
        // connection from there has to reach.
        RuntimeVars registryVars = vars;
        registryVars.CurDBName = QStringLiteral("MutilDB");
        const auto serverDialog = [&registryVars](QWidget *parent) {
            ShowServerConnectionDialog(registryVars, parent);
        };
        if (!TfrmSelectDB::Execute(vars, nullptr, serverDialog)) {
            result.outcome = StartupResult::Outcome::ChooserClosed;
            return result;
        }
    }

    auto dm = std::make_unique<Tdm>(vars);
    {
        std::unique_ptr<TfrmProgress> progress;
        dm->progress = [&progress](const QString &text) {
            if (!progress)
                progress = std::make_unique<TfrmProgress>(text);
            else
                progress->setText(text);
        };
        try {
            dm->DataModuleCreate();
            dm->progress = nullptr;
        } catch (const DbError &e) {
            dm->progress = nullptr;
            progress.reset();
            if (!e.lookupMessage.isEmpty())
                ShowError(e.lookupMessage);
            ShowError(e.message());
            if (vars.IsNetworkMode())
                ShowServerConnectionDialog(vars, nullptr);
            result.outcome = StartupResult::Outcome::ConnectFailed;
            return result;
        }
    }
    // The default folder of backups, as an installation provides it.
    QDir().mkpath(BackupFolder(dm->vars()));

    if (!RunLogin(*dm, nullptr)) {
        result.outcome = StartupResult::Outcome::LoginCancelled;
        return result;
    }

    result.dm = std::move(dm);
    result.mainWindow = std::make_unique<TfrmMain>(*result.dm, screens);
    result.mainWindow->OpenHomePage();
    result.outcome = StartupResult::Outcome::Running;
    return result;
}
