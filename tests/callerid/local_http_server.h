#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for lookup tests: answers each
// request with the configured status and body, or holds it unanswered, and
// records the request targets.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace gw::test {

class LocalHttpServer : public QObject {
public:
    enum class Mode { Answer, Hold };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
        });
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString hostSetting() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray body;
    bool sendLength = true;    // false: no Content-Length, the body ends at the close
    QList<QByteArray> targets; // request targets ("/free/v1/search?...")

    // Answers every held request now.
    void releaseHeld()
    {
        for (const QPointer<QTcpSocket> &s : std::as_const(m_held))
            if (s)
                answer(s);
        m_held.clear();
    }

private:
    void readFrom(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        targets.append(requestLine.value(1));
        m_buffers.remove(s);
        if (mode == Mode::Hold)
            m_held.append(s);
        else
            answer(s);
    }

    void answer(QTcpSocket *s)
    {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n"
                           "Content-Type: application/json; charset=utf-8\r\n";
        if (sendLength)
            reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n" + body;
        s->write(reply);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_held;
};

} // namespace gw::test
