/*
 * A test puts its answers into the queue, sends requests to base() and afterwards compares targets
 * and versions with what it expected. Everything runs in the signals of the local server, so the
 * code under test has to let Qt's event loop run while it waits.
 */
#pragma once
// A stand-in for the postal search service on 127.0.0.1: records every
// request target byte for byte and answers from a queue (status and body;
// a silent answer never replies, for time-outs).

#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QTcpServer>
#include <QTcpSocket>

namespace gw::test {

class PostalStandIn : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool silent = false;
        bool chunked = false;
    };

    PostalStandIn()
    {
        // Port 0 lets the system pick a free port, so base() is known only once the object is
        // built.
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // A request head may arrive in pieces, so each connection collects its bytes here
                // until the blank line is in. The buffer lives as long as its socket.
                auto *buffer = new QByteArray;
                connect(s, &QObject::destroyed, [buffer] { delete buffer; });
                connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                    if (!s->isOpen())
                        return;
                    *buffer += s->readAll();
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                    const QList<QByteArray> parts = line.split(' ');
                    // GET /search HTTP/1.1 gives /search and HTTP/1.1. Both are noted before the
                    // answer is chosen, so silent requests are recorded too.
                    targets.append(parts.value(1));
                    versions.append(parts.value(2));
                    // A request beyond the queued answers gets a 404 with an empty body.
                    const Answer a = answers.isEmpty() ? Answer{404, {}} : answers.dequeue();
                    if (a.silent)
                        return;
                    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n"
                                       "Content-Type: text/xml; charset=UTF-8\r\n";
                    if (a.chunked) {
                        reply += "Transfer-Encoding: chunked\r\n\r\n";
                        // The body goes out as two chunks with hexadecimal sizes: 20 bytes are
                        // sent as a and a.
                        const qsizetype half = a.body.size() / 2;
                        for (const QByteArray &part : {a.body.left(half), a.body.mid(half)})
                            reply += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
                        reply += "0\r\n\r\n";
                    } else {
                        reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
                    }
                    s->write(reply);
                    // Closes only after the pending reply has been written.
                    s->disconnectFromHost();
                });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QQueue<Answer> answers;
    QList<QByteArray> targets;
    QList<QByteArray> versions;

private:
    QTcpServer m_server;
};

} // namespace gw::test
