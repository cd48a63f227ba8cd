/*
 * Sends one HTTP request over its own socket and reports the outcome through the finished signal.
 * start builds the request text and sends it once connected; arriving bytes gather in m_data, and
 * settle parses them after each read until the reply is whole or refused. Errors, time-out and
 * replies all end in finish, where m_done lets just the first one through. Nothing here clears
 * m_done again, so an object serves one request. HttpGet and HttpPost wait for that signal in a
 * local event loop.
 */
#include "foundation/http_get.h"

#include "core/outside_wait.h"
#include "foundation/http_reply.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace gw {

namespace {

// The header limit is fixed, while the body limit comes from the caller.
constexpr qint64 kMaxHeader = 64 * 1024;

HttpReply waitFor(const HttpRequestSpec &spec)
{
    HttpReply reply;
    HttpRequest request;
    QEventLoop loop;
    // Connected before start so that no outcome is missed. A quit before the loop runs would be
    // lost, which is why start delays even its "no host" failure.
    QObject::connect(&request, &HttpRequest::finished, &loop, [&](const HttpReply &r) {
        reply = r;
        loop.quit();
    });
    request.start(spec);
    WaitForOutside(loop);
    return reply;
}

} // namespace

HttpReply HttpGet(const QString &base, const QByteArray &target, int timeoutMs, qint64 maxBody)
{
    HttpRequestSpec spec;
    spec.base = base;
    spec.target = target;
    spec.timeoutMs = timeoutMs;
    spec.maxBody = maxBody;
    return waitFor(spec);
}

HttpReply HttpPost(const QString &base, const QByteArray &target, const QByteArray &contentType,
                   const QByteArray &body, int timeoutMs, qint64 maxBody)
{
    HttpRequestSpec spec;
    spec.method = "POST";
    spec.base = base;
    spec.target = target;
    spec.contentType = contentType;
    spec.body = body;
    spec.timeoutMs = timeoutMs;
    spec.maxBody = maxBody;
    return waitFor(spec);
}

HttpRequest::HttpRequest(QObject *parent) : QObject(parent) {}

HttpRequest::~HttpRequest()
{
    // Set before abort, which can emit signals; nothing may be reported from an object being
    // destroyed.
    m_done = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

// The target is appended to the base's path as it is, so the caller supplies its leading slash and
// any escaping. Base "server:8080/api/" with target "/v1" gives the request path "/api/v1" and the
// header "Host: server:8080".
void HttpRequest::start(const HttpRequestSpec &spec)
{
    m_spec = spec;
    const QUrl url(spec.base.contains(QStringLiteral("://")) ? spec.base : QStringLiteral("http://") + spec.base);
    const bool tls = url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const QString host = url.host();
    const int port = url.port(tls ? 443 : 80);
    if (host.isEmpty()) {
        // Answered from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this] { fail(HttpReply::ConnectFailed, QStringLiteral("no host")); });
        return;
    }
    QByteArray prefix = url.path(QUrl::FullyEncoded).toUtf8();
    // Trailing slashes go so that the join with the target has no double one; a base path of "/"
    // becomes empty.
    while (prefix.endsWith('/'))
        prefix.chop(1);

    QByteArray request = spec.method + ' ' + prefix + spec.target + " HTTP/1.1\r\nHost: ";
    // QUrl::host returns an IPv6 address without its brackets, but the Host header needs them to
    // tell address from port.
    request += host.contains(u':') ? '[' + host.toUtf8() + ']' : host.toUtf8();
    if (port != (tls ? 443 : 80))
        request += ':' + QByteArray::number(port);
    // Asking the server to close after its reply lets peerClosed mark the end of a body sent
    // without a length.
    request += "\r\nAccept: */*\r\nConnection: close\r\n";
    if (!spec.contentType.isEmpty())
        request += "Content-Type: " + spec.contentType + "\r\n";
    // An empty POST still announces length 0; for GET and HEAD a body in the spec is ignored.
    if (spec.method != "GET" && spec.method != "HEAD")
        request += "Content-Length: " + QByteArray::number(spec.body.size()) + "\r\n";
    request += "\r\n";
    if (spec.method != "GET" && spec.method != "HEAD")
        request += spec.body;

    m_socket = std::make_unique<QSslSocket>();
    QSslSocket *socket = m_socket.get();
    socket->setProxy(QNetworkProxy::NoProxy);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { fail(HttpReply::TimedOut, QStringLiteral("time-out")); });
    connect(socket, &QAbstractSocket::readyRead, this, &HttpRequest::readMore);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpRequest::peerClosed);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing is a normal way for a reply to end, so it is parsed rather than failed.
        if (e == QAbstractSocket::RemoteHostClosedError)
            peerClosed();
        else
            fail(HttpReply::ConnectFailed, m_socket->errorString());
    });
    // Holds a copy of the request because it runs after start has returned. With TLS it waits for
    // encrypted, since connected comes before the handshake.
    const auto send = [this, request] { m_socket->write(request); };
    if (tls)
        connect(socket, &QSslSocket::encrypted, this, send);
    else
        connect(socket, &QAbstractSocket::connected, this, send);

    // One limit for connecting, handshake and the entire reply; arriving data does not restart it.
    m_timer->start(spec.timeoutMs);
    if (tls)
        socket->connectToHostEncrypted(host, quint16(port));
    else
        socket->connectToHost(host, quint16(port));
}

void HttpRequest::fail(HttpReply::Outcome outcome, const QString &error)
{
    HttpReply reply;
    reply.outcome = outcome;
    reply.error = error;
    finish(reply);
}

void HttpRequest::readMore()
{
    if (m_done || !m_socket->isOpen())
        return;
    m_data += m_socket->readAll();
    // Ends as soon as the answer is whole, or is plainly more than the
    // caller takes (nothing past the limit is kept).
    settle(false);
}

void HttpRequest::peerClosed()
{
    if (m_done)
        return;
    // Bytes may still be buffered when the close is noticed; they must be added before the final
    // parse.
    if (m_socket->isOpen())
        m_data += m_socket->readAll();
    settle(true);
}

void HttpRequest::settle(bool closed)
{
    HttpReply reply;
    switch (ParseHttpResponse(m_data, closed, {kMaxHeader, m_spec.maxBody}, reply.status, reply.body)) {
    case HttpParse::Incomplete:
        return;   // only while the peer may send more
    case HttpParse::Complete:
        // Set without looking at the status, so an error status in a whole reply also counts as Ok
        // and the caller has to check it.
        reply.outcome = HttpReply::Ok;
        break;
    case HttpParse::TooLarge:
        reply.error = QStringLiteral("reply too large");
        break;
    case HttpParse::Malformed:
        reply.error = QStringLiteral("malformed reply");
        break;
    }
    finish(reply);
}

void HttpRequest::finish(HttpReply reply)
{
    if (m_done)
        return;
    // Set before abort below, so that a signal it causes cannot finish the request twice.
    m_done = true;
    if (m_timer)
        m_timer->stop();
    // A failed request carries no partial result: even if a status was already parsed, a reply
    // that is too large reports status 0 and an empty body.
    if (reply.outcome != HttpReply::Ok) {
        reply.status = 0;
        reply.body.clear();
    }
    m_data.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        // Aborted but not deleted, because finish can be running inside one of this socket's own
        // signals.
        m_socket->abort();
    }
    emit finished(reply);
}

} // namespace gw
