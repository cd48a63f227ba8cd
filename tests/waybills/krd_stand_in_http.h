/*
 * Each new connection feeds its bytes into a buffer of its own until the blank line ending the
 * request head arrives; then the target is recorded and the reply is sent, or the socket is set
 * aside.
 */
#pragma once
// A stand-in web server on 127.0.0.1: answers every request with the set
// status and body (or holds it unanswered) and records the request targets.

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace gw::test {

class StandInHttp : public QObject {
public:
    StandInHttp()
    {
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    bool hold = false;
    int status = 200;
    QByteArray body;
    QList<QByteArray> targets;

private:
    void read(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // The second word of the request line is the target: "GET /a HTTP/1.1" gives "/a".
        targets.append(buffer.left(buffer.indexOf("\r\n")).split(' ').value(1));
        m_buffers.remove(s);
        if (hold) {
            m_held.append(s);
            return;
        }
        s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_held;
};

} // namespace gw::test
