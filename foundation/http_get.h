#pragma once
// A plain HTTP/1.1 GET that sends its request target byte for byte.
//
// Some services sign or compare the query exactly as the client encoded it
// (lower-case percent escapes, "~" escaped). Qt's URL class normalises
// escapes to upper case and decodes unreserved characters, so requests whose
// bytes must stay as built are written here on a TCP (or TLS, for "https")
// socket. The call waits without user input (WaitForOutside), never longer
// than timeoutMs in all; no proxy is used.

#include <QByteArray>
#include <QString>

namespace gw {

struct HttpReply {
    enum Outcome { Ok, ConnectFailed, TimedOut, BadReply };
    Outcome outcome = BadReply;
    int status = 0;        // HTTP status code (Ok only)
    QByteArray body;       // de-chunked body (Ok only)
    QString error;         // a technical detail for failures
};

// base: "http://host[:port]" or "https://host[:port]" (a bare host means
// http). target: path and query, sent exactly as given. maxBody: the most
// the caller takes; a larger answer (or a header over 64 KB) stops the
// reading there and gives BadReply.
HttpReply HttpGet(const QString &base, const QByteArray &target, int timeoutMs, qint64 maxBody);

} // namespace gw
