#include "foundation/http_get.h"

#include "core/outside_wait.h"
#include "foundation/http_reply.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace gw {

HttpReply HttpGet(const QString &base, const QByteArray &target, int timeoutMs, qint64 maxBody)
{
    HttpReply reply;
    QUrl url(base.contains(QStringLiteral("://")) ? base : QStringLiteral("http://") + base);
    const bool tls = url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const QString host = url.host();
    const int port = url.port(tls ? 443 : 80);
    if (host.isEmpty()) {
        reply.outcome = HttpReply::ConnectFailed;
        reply.error = QStringLiteral("no host");
        return reply;
    }
    QByteArray prefix = url.path(QUrl::FullyEncoded).toUtf8();
    while (prefix.endsWith('/'))
        prefix.chop(1);

    const HttpLimits limits{64 * 1024, maxBody};
    QSslSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    QByteArray data;
    bool closed = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    QObject::connect(&socket, &QAbstractSocket::readyRead, &loop, [&] {
        if (!socket.isOpen())
            return;
        data += socket.readAll();
        int status = 0;
        QByteArray body;
        // Stop as soon as the answer is whole, or is plainly more than the
        // caller takes (nothing past the limit is kept).
        const HttpParse state = ParseHttpResponse(data, false, limits, status, body);
        if (state == HttpParse::Complete)
            loop.exit(0);
        else if (state != HttpParse::Incomplete)
            loop.exit(3);
    });
    QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, [&] {
        if (socket.isOpen())
            data += socket.readAll();
        closed = true;
        loop.exit(0);
    });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) {
            if (socket.isOpen())
                data += socket.readAll();
            closed = true;
            loop.exit(0);
        } else {
            loop.exit(2);
        }
    });
    const auto send = [&] {
        QByteArray request = "GET " + prefix + target + " HTTP/1.1\r\nHost: " + host.toUtf8();
        if (port != (tls ? 443 : 80))
            request += ':' + QByteArray::number(port);
        request += "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
        socket.write(request);
    };
    if (tls)
        QObject::connect(&socket, &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(&socket, &QAbstractSocket::connected, &loop, send);

    timer.start(timeoutMs);
    if (tls)
        socket.connectToHostEncrypted(host, quint16(port));
    else
        socket.connectToHost(host, quint16(port));
    const int code = WaitForOutside(loop);
    timer.stop();
    if (code == 1) {
        reply.outcome = HttpReply::TimedOut;
        reply.error = QStringLiteral("time-out");
    } else if (code == 2) {
        reply.outcome = HttpReply::ConnectFailed;
        reply.error = socket.errorString();
    } else {
        const HttpParse state = ParseHttpResponse(data, closed, limits, reply.status, reply.body);
        reply.outcome = state == HttpParse::Complete ? HttpReply::Ok : HttpReply::BadReply;
        if (state == HttpParse::TooLarge)
            reply.error = QStringLiteral("reply too large");
        else if (state != HttpParse::Complete)
            reply.error = QStringLiteral("malformed reply");
    }
    if (reply.outcome != HttpReply::Ok) {
        reply.status = 0;
        reply.body.clear();
    }
    socket.abort();
    return reply;
}

} // namespace gw
