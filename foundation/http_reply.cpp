/*
 * Parses a response from its first byte on each call and keeps nothing between calls, so the
 * caller hands in the whole buffer again whenever it has grown. The head comes first: until its
 * blank line is in, no other part is judged. The header lines then choose how the body ends:
 * chunked coding, handed to dechunk, goes before a stated length, and with neither the body runs
 * until the peer closes.
 */
#include "foundation/http_reply.h"

#include <QList>

namespace gw {

namespace {

// Decodes a chunked body from in; Incomplete while a chunk is still coming.
HttpParse dechunk(const QByteArray &in, bool closed, qint64 maxBody, QByteArray &out)
{
    qsizetype pos = 0;
    out.clear();
    // Out of bytes: worth waiting for while the peer is open, a broken body once it has closed.
    auto cut = [closed] { return closed ? HttpParse::Malformed : HttpParse::Incomplete; };
    for (;;) {
        const qsizetype eol = in.indexOf("\r\n", pos);
        if (eol < 0)
            return in.size() - pos > 1024 ? HttpParse::Malformed : cut();  // no size line is that long
        QByteArray sizeText = in.mid(pos, eol - pos);
        const qsizetype semi = sizeText.indexOf(';');
        if (semi >= 0)
            sizeText.truncate(semi);
        sizeText = sizeText.trimmed();
        if (sizeText.isEmpty() || sizeText.size() > 16)
            return HttpParse::Malformed;
        bool ok = false;
        const qint64 size = sizeText.toLongLong(&ok, 16);
        if (!ok || size < 0)
            return HttpParse::Malformed;
        // Judged from the size line alone, before the chunk's bytes arrive. With maxBody 100 and
        // 90 bytes already decoded, a size line of b (11) passes the 10 left and is refused.
        if (size > maxBody - out.size())
            return HttpParse::TooLarge;
        pos = eol + 2;
        if (size == 0)
            return HttpParse::Complete;
        // Both sides are below maxBody and the buffer's size: no overflow.
        if (size + 2 > qint64(in.size()) - pos)
            return cut();
        out += in.mid(pos, size);
        pos += size + 2;
    }
}

} // namespace

HttpParse ParseHttpResponse(const QByteArray &data, bool closed, const HttpLimits &limits, int &status,
                            QByteArray &body)
{
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return data.size() > limits.maxHeader ? HttpParse::TooLarge
                                              : (closed ? HttpParse::Malformed : HttpParse::Incomplete);
    if (headEnd > limits.maxHeader)
        return HttpParse::TooLarge;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/"))
        return HttpParse::Malformed;
    bool ok = false;
    // status is written before its range is checked, so the caller may use it only after Complete.
    status = statusLine[1].toInt(&ok);
    if (!ok || status < 100 || status > 999)
        return HttpParse::Malformed;
    // -1 stands for no length given; 0 is a real length and completes an empty body at once.
    qint64 length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return HttpParse::Malformed;
            if (length > limits.maxBody)
                return HttpParse::TooLarge;
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        }
    }
    const QByteArray rest = data.mid(headEnd + 4);
    if (chunked) {
        // Chunk headers may add to the bytes on the wire, never without bound.
        if (rest.size() > 2 * limits.maxBody + 64 * 1024)
            return HttpParse::TooLarge;
        return dechunk(rest, closed, limits.maxBody, body);
    }
    if (length >= 0) {
        if (rest.size() < length)
            return closed ? HttpParse::Malformed : HttpParse::Incomplete;
        // Bytes past the stated length are left out of body.
        body = rest.left(length);
        return HttpParse::Complete;
    }
    if (rest.size() > limits.maxBody)
        return HttpParse::TooLarge;
    // Only the peer's close marks the end here, so even an empty rest waits for it.
    if (!closed)
        return HttpParse::Incomplete;
    body = rest;
    return HttpParse::Complete;
}

} // namespace gw
