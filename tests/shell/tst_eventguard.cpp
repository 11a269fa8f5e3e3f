// The desktop program's application object: a failure that no screen
// caught reaches the event loop, is shown as an error, and the program goes
// on. Also the windows' titles and Qt's own texts in Chinese.
#include <QtTest>

#include "scriptedprompter.h"

#include "foundation/tdm.h"
#include "shell/startup.h"
#include "shell/ui/startupflow.h"
#include "shell/ui/tapplication.h"

#include <QPushButton>

class TestEventGuard : public QObject {
    Q_OBJECT
private slots:
    void failuresReachingTheLoopAreShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("database") << 0
                                  << QStringLiteral(
                                         "数据库操作失败，当前操作没有完成：\r\nserver closed the connection");
        QTest::newRow("other") << 1 << QStringLiteral("程序发生错误，当前操作没有完成：\r\nbad_alloc");
        QTest::newRow("unknown") << 2 << QStringLiteral("程序发生未知错误，当前操作没有完成。");
    }
    void failuresReachingTheLoopAreShown()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        ScriptedPrompter prompter;
        QPushButton button(QStringLiteral("保存"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&] {
            if (++clicks > 1)
                return;
            if (kind == 0)
                throw DbError(QStringLiteral("server closed the connection"));
            if (kind == 1)
                throw std::runtime_error("bad_alloc");
            throw 42;
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{shown});
        QCOMPARE(prompter.lastCaption(), QStringLiteral("错误提示"));
        // The program goes on: the same button works afterwards.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(prompter.messages.size(), 1);
    }

    // No display name: the desktop would append it to every window title,
    // and the main window's own title already names the program.
    void windowTitlesAreTheirOwn()
    {
        SetupApplication(*qApp);
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    // Qt's own dialogs speak Chinese, also the words Qt 6 asks for under a
    // context its Chinese translation lacks (the file dialog's "Folder").
    void qtDialogsSpeakChinese()
    {
        SetupApplication(*qApp);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                 QStringLiteral("文件夹"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("驱动器"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File",
                                             "%1 is a file name suffix, for example txt"),
                 QStringLiteral("%1 文件"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kucun"));
    TestEventGuard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eventguard.moc"
