#include "startupflow.h"

#include "accountsets/accountsetmaintenance.h"
#include "accountsets/firststart.h"
#include "accountsets/ui/tfrmprogress.h"
#include "accountsets/ui/tfrmselectdb.h"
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
    // Window titles and message boxes name the program, not its file.
    app.setApplicationDisplayName(ProgramTitle);
    app.installEventFilter(new DateFormatFilter(&app));
    // Qt's own texts (standard buttons, the print and file dialogs) in Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexts);
}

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
    try {
        PrepareFirstStart(vars, DefaultAccountSetName);
    } catch (const DbError &e) {
        ShowError(e.message());
        result.outcome = StartupResult::Outcome::ConnectFailed;
        return result;
    }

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
