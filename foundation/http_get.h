#pragma once
// A plain HTTP/1.1 request that sends its request target byte for byte and
// reads the answer within limits (ParseHttpResponse).
//
// Some services sign or compare the query exactly as the client encoded it
// (lower-case percent escapes, "~" escaped). Qt's URL class normalises
// escapes to upper case and decodes unreserved characters, so requests whose
// bytes must stay as built are written here on a TCP (or TLS, for "https")
// socket. Every answer from outside is read through here, so none is taken
// past the size its caller allows: the header up to 64 KB, the body up to
// the caller's limit, both stopped as soon as they pass it. No proxy is
// used; the whole request takes at most timeoutMs.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSslSocket;
class QTimer;

namespace gw {

struct HttpReply {
    enum Outcome { Ok, ConnectFailed, TimedOut, BadReply };
    Outcome outcome = BadReply;
    int status = 0;        // HTTP status code (Ok only)
    QByteArray body;       // de-chunked body (Ok only)
    QString error;         // a technical detail for failures ("reply too large", ...)
};

// base: "http://host[:port][/prefix]" or "https://..." (a bare host means
// http). target: path and query after the prefix, sent exactly as given.
// maxBody: the most the caller takes; a larger answer (or a header over
// 64 KB) stops the reading there and gives BadReply ("reply too large").
// The call waits without user input (WaitForOutside).
HttpReply HttpGet(const QString &base, const QByteArray &target, int timeoutMs, qint64 maxBody);

// As HttpGet, with a request body of the given content type.
HttpReply HttpPost(const QString &base, const QByteArray &target, const QByteArray &contentType,
                   const QByteArray &body, int timeoutMs, qint64 maxBody);

struct HttpRequestSpec {
    QByteArray method = "GET";
    QString base;              // as HttpGet's base
    QByteArray target;         // as HttpGet's target
    QByteArray contentType;    // sent when not empty
    QByteArray body;           // sent (with its length) for methods that carry one
    int timeoutMs = 30000;
    qint64 maxBody = 0;
};

// The same request without waiting: the answer comes through finished, once,
// from the event loop of the thread the object lives in. The object may be
// released with deleteLater from the slot (never deleted inside it).
class HttpRequest : public QObject {
    Q_OBJECT
public:
    explicit HttpRequest(QObject *parent = nullptr);
    ~HttpRequest() override;

    // Sends the request; call once.
    void start(const HttpRequestSpec &spec);

signals:
    void finished(const gw::HttpReply &reply);

private:
    void readMore();
    void peerClosed();
    // Reads what arrived: a whole answer, or one past the limits, ends the
    // request; closed: the peer will send nothing more.
    void settle(bool closed);
    void fail(HttpReply::Outcome outcome, const QString &error);
    void finish(HttpReply reply);

    std::unique_ptr<QSslSocket> m_socket;
    QTimer *m_timer = nullptr;
    HttpRequestSpec m_spec;
    QByteArray m_data;
    bool m_done = false;
};

} // namespace gw
