/*
 * Every event delivery passes through a try block; an escaping exception becomes a text from
 * FailureText, which uses DbError's message, what() for other standard exceptions, or a fixed text
 * for anything else.
 */
#include "tapplication.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString TApplication::FailureText(const std::exception *e)
{
    if (!e)
        return QStringLiteral("程序发生未知错误，当前操作没有完成。");
    // dynamic_cast tells a database error apart from other standard exceptions.
    if (const auto *db = dynamic_cast<const DbError *>(e))
        return QStringLiteral("数据库操作失败，当前操作没有完成：\r\n") + db->message();
    return QStringLiteral("程序发生错误，当前操作没有完成：\r\n") + QString::fromUtf8(e->what());
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        failure = FailureText(&e);
    } catch (...) {
        failure = FailureText(nullptr);
    }
    // Shown outside the handler, after the stack of the failed event is gone.
    ShowError(failure, CaptionError);
    // False reports the event as not handled.
    return false;
}
