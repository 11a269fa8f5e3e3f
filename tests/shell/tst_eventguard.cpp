// The desktop program's application object: a failure that no screen
// caught reaches the event loop, is shown as an error, and the program goes
// on. Also the program's name on its windows.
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

    void windowsCarryTheProgramName()
    {
        SetupApplication(*qApp);
        QCOMPARE(QGuiApplication::applicationDisplayName(), ProgramTitle);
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
