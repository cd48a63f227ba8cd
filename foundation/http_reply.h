#pragma once
// Reading an HTTP/1.1 response as it arrives, within limits: a header of at
// most maxHeader bytes and a body (after de-chunking) of at most maxBody
// bytes. Every size the peer states (Content-Length, each chunk size) is
// checked against what is left before anything is taken, so an endless or
// oversized answer is refused as soon as it shows, never kept.

#include <QByteArray>

namespace gw {

struct HttpLimits {
    qint64 maxHeader = 64 * 1024;
    qint64 maxBody = 0;
};

enum class HttpParse {
    Complete,    // status and body are set
    Incomplete,  // more bytes are needed
    Malformed,   // not an HTTP response
    TooLarge,    // the header or the body passes its limit
};

// data: everything received so far; closed: the peer has closed, so no more
// will come (a body without length then ends there).
HttpParse ParseHttpResponse(const QByteArray &data, bool closed, const HttpLimits &limits, int &status,
                            QByteArray &body);

} // namespace gw
