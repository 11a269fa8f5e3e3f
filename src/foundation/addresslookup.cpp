/*
 * Asks a web service for the server's current address and turns its text reply into either an IPv4
 * address or a message for the user. LookupServerAddress posts the credentials and waits in a
 * local event loop until the reply finishes or its timer aborts it. It then decodes the reply and
 * hands any text that is not an address to AddressLookupMessage.
 */
#include "addresslookup.h"
#include "gbk.h"
#include "helpers.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

QString AddressLookupMessage(const QString &reply)
{
    // Replies are matched whole after trimming; any text other than the three known error words
    // gets the generic message.
    const QString r = reply.trimmed();
    if (r == QStringLiteral("用户名不存在"))
        return QStringLiteral("您的禾序IP精灵用户名或密码不正确");
    if (r == QStringLiteral("用户已停用"))
        return QStringLiteral("您的禾序IP精灵帐户已停用");
    if (r == QStringLiteral("帐户失效"))
        return QStringLiteral("您的禾序IP精灵帐户已失效或余额不足");
    return QStringLiteral("返回服务器信息错误");
}

AddressLookupResult LookupServerAddress(const ServerConfig &cfg, int timeoutMs)
{
    AddressLookupResult result;
    // The user name and password are sent form-encoded so that characters
    // such as '&' or '=' in them cannot change the request.
    QUrl url(QStringLiteral("http://") + cfg.WEBURL.trimmed() + QStringLiteral("/IpMan/getip.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("strUserName"),
                       QString::fromLatin1(QUrl::toPercentEncoding(cfg.WanUser.trimmed())));
    url.setQuery(query);
    // The stored password is Base64 and is decoded before being percent-encoded into the body.
    const QString password = Base64Decode(cfg.WanPsw.trimmed());
    QByteArray body = "strUserPsw=" + QUrl::toPercentEncoding(password);

    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = nam.post(req, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    if (timeoutMs > 0) {
        timer.setSingleShot(true);
        // abort() still ends the reply with finished, which quits the loop. A timeout therefore
        // reads an empty body and ends with the generic error message.
        QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
        timer.start(timeoutMs);
    }
    // A reply that has already finished would not emit finished again, so the loop is entered only
    // while it is still running.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray raw = reply->readAll();
    reply->deleteLater();
    // The service answers in GBK or UTF-8; take UTF-8 when it decodes cleanly.
    QString text = QString::fromUtf8(raw);
    if (text.contains(QChar::ReplacementCharacter))
        text = FromGbk(raw);
    // Text that IsIPv4Address accepts becomes the address and leaves errorMessage empty, so ok()
    // is true.
    if (IsIPv4Address(text)) {
        result.address = text;
        return result;
    }
    result.address = QStringLiteral("无效IP地址");
    result.errorMessage = AddressLookupMessage(text);
    return result;
}
