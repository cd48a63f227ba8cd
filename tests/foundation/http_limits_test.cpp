// The HTTP reader takes no more than its caller's limit: an endless body,
// endless headers, a body longer than the limit and chunk sizes that cannot
// be are refused as soon as they show, never read to the time-out; a whole
// answer within the limit still arrives. The peer is a server on 127.0.0.1
// that streams what each case gives for as long as the reader listens.
#include "foundation/http_get.h"
#include "foundation/http_reply.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Writes head once the request is in, then more() again and again (every
// few milliseconds) while the client stays connected.
class StreamingServer : public QObject {
public:
    StreamingServer(QByteArray head, std::function<QByteArray()> more) : m_head(std::move(head)), m_more(std::move(more))
    {
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                s->readAll();
                if (s->property("answered").toBool())
                    return;
                s->setProperty("answered", true);
                s->write(m_head);
                auto *timer = new QTimer(s);
                connect(timer, &QTimer::timeout, s, [this, s] {
                    if (s->state() != QAbstractSocket::ConnectedState || !m_more)
                        return;
                    if (s->bytesToWrite() < 4 * 1024 * 1024) {
                        const QByteArray chunk = m_more();
                        sent += chunk.size();
                        s->write(chunk);
                    }
                });
                timer->start(1);
            });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    qint64 sent = 0;

private:
    QTcpServer m_server;
    QByteArray m_head;
    std::function<QByteArray()> m_more;
};

} // namespace

TEST(HttpLimits, EndlessOrOversizedAnswersStopAtTheLimit)
{
    const QByteArray block(64 * 1024, 'x');
    const struct {
        const char *name;
        QByteArray head;
        std::function<QByteArray()> more;
    } cases[] = {
        {"endless body", "HTTP/1.1 200 OK\r\n\r\n", [&] { return block; }},
        {"endless headers", "HTTP/1.1 200 OK\r\n", [&] { return QByteArray("X-A: ") + block + "\r\n"; }},
        {"length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 9000000000\r\n\r\n", [&] { return block; }},
        {"chunk size that cannot be", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n",
         [&] { return block; }},
        {"chunks past the limit", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
         [&] { return "10000\r\n" + block + "\r\n"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StreamingServer server(c.head, c.more);
        const HttpReply reply = HttpGet(server.base(), "/f", 60000, 1024 * 1024);
        EXPECT_EQ(reply.outcome, HttpReply::BadReply);
        EXPECT_EQ(reply.error, QStringLiteral("reply too large"));
        EXPECT_TRUE(reply.body.isEmpty());
        // Read up to the limit and a little past it, never to the time-out.
        EXPECT_LT(server.sent, 16 * 1024 * 1024);
    }
}

TEST(HttpLimits, WholeAnswersWithinTheLimitArrive)
{
    const QByteArray body(1024 * 1024, 'y');
    StreamingServer plain("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + body, {});
    const HttpReply a = HttpGet(plain.base(), "/f", 10000, 1024 * 1024);
    ASSERT_EQ(a.outcome, HttpReply::Ok) << a.error.toStdString();
    EXPECT_EQ(a.body, body);

    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n80000\r\n" + body.left(0x80000)
                               + "\r\n80000\r\n" + body.left(0x80000) + "\r\n0\r\n\r\n";
    StreamingServer inChunks(chunked, {});
    const HttpReply b = HttpGet(inChunks.base(), "/f", 10000, 1024 * 1024);
    ASSERT_EQ(b.outcome, HttpReply::Ok) << b.error.toStdString();
    EXPECT_EQ(b.body, body);
}

// The same reader on byte strings: each conversion checked, nothing read
// past the buffer (the fuzz run repeats this under AddressSanitizer).
TEST(HttpLimits, StatedSizesAreCheckedBeforeAnythingIsTaken)
{
    const HttpLimits limits{1024, 100};
    const struct {
        QByteArray data;
        bool closed;
        HttpParse want;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", false, HttpParse::Complete},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab", false, HttpParse::Incomplete},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab", true, HttpParse::Malformed},
        {"HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n", false, HttpParse::Malformed},
        {"HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n", false, HttpParse::TooLarge},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n", false, HttpParse::TooLarge},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", false, HttpParse::Malformed},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\n", false, HttpParse::Malformed},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", false, HttpParse::Complete},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nab", false, HttpParse::Incomplete},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nab", true, HttpParse::Malformed},
        {"HTTP/1.1 abc OK\r\n\r\n", true, HttpParse::Malformed},
        {"HTTP/1.1 200 OK\r\n" + QByteArray(2000, 'h'), false, HttpParse::TooLarge},
        {"HTTP/1.1 200 OK\r\n\r\n" + QByteArray(101, 'b'), false, HttpParse::TooLarge},
    };
    for (const auto &c : cases) {
        int status = 0;
        QByteArray body;
        EXPECT_EQ(int(ParseHttpResponse(c.data, c.closed, limits, status, body)), int(c.want)) << c.data.left(80).constData();
    }
}
