// kucun: the desktop program.
#include "foundation/apppath.h"
#include "foundation/inifile.h"
#include "foundation/tdm.h"
#include "foundation/ui/qtprompter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kucun"));
    QString home;
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < args.size())
        home = args[i + 1];
    QtPrompter prompter;
    PrompterScope scope(&prompter);

    RuntimeVars vars;
    vars.AppPath = ResolveAppPath(home);
    IniFile ini(vars.SysSetPath());
    vars.DBType = ReadDBType(ini);
    Tdm dm(vars);
    try {
        dm.DataModuleCreate();
    } catch (const DbError &e) {
        if (!e.lookupMessage.isEmpty())
            ShowError(e.lookupMessage);
        ShowError(e.message());
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("禾序库存管理软件普及版 - 【%1】").arg(dm.vars().CompanyName));
    w.setCentralWidget(new QLabel(QStringLiteral("当前帐套：") + dm.vars().CurDBName));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
