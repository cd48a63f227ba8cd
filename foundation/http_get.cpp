#include "foundation/http_get.h"

#include "core/outside_wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace gw {

namespace {

// Decodes a chunked body; false when it is cut short or malformed.
bool dechunk(const QByteArray &in, QByteArray &out)
{
    qsizetype pos = 0;
    out.clear();
    for (;;) {
        const qsizetype eol = in.indexOf("\r\n", pos);
        if (eol < 0)
            return false;
        QByteArray sizeText = in.mid(pos, eol - pos);
        const qsizetype semi = sizeText.indexOf(';');
        if (semi >= 0)
            sizeText.truncate(semi);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return false;
        pos = eol + 2;
        if (size == 0)
            return true;
        if (pos + size + 2 > in.size())
            return false;
        out += in.mid(pos, size);
        pos += size + 2;
    }
}

// Splits a complete response; Ok when the whole body has arrived (closed
// says the peer closed the connection).
HttpReply::Outcome parseResponse(const QByteArray &data, bool closed, HttpReply &reply)
{
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return HttpReply::BadReply;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/"))
        return HttpReply::BadReply;
    bool ok = false;
    reply.status = statusLine[1].toInt(&ok);
    if (!ok)
        return HttpReply::BadReply;
    qint64 length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "transfer-encoding" && value.toLower().contains("chunked"))
            chunked = true;
    }
    const QByteArray rest = data.mid(headEnd + 4);
    if (chunked)
        return dechunk(rest, reply.body) ? HttpReply::Ok : HttpReply::BadReply;
    if (length >= 0) {
        if (rest.size() < length)
            return HttpReply::BadReply;
        reply.body = rest.left(length);
        return HttpReply::Ok;
    }
    if (!closed)
        return HttpReply::BadReply;
    reply.body = rest;
    return HttpReply::Ok;
}

} // namespace

HttpReply HttpGet(const QString &base, const QByteArray &target, int timeoutMs)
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
        HttpReply probe;
        if (parseResponse(data, false, probe) == HttpReply::Ok)
            loop.exit(0);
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
        reply.outcome = parseResponse(data, closed, reply);
        if (reply.outcome != HttpReply::Ok)
            reply.error = QStringLiteral("malformed reply");
    }
    socket.abort();
    return reply;
}

} // namespace gw
