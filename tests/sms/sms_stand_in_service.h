#pragma once
// A local stand-in for the SMS service: speaks the JSON protocol of
// SmsHttpGateway (sms/sms_http_gateway.h) on 127.0.0.1 for tests and
// demonstrations. It keeps accounts (password, affiliate code, holder,
// balance, unit price), answers with scripted result codes, charges the unit
// price for every successful message, and records every call it receives.
//
// Header-only so that both the test executable and the small demonstration
// program can use it.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class SmsStandInService
{
public:
    struct Account {
        QString password;
        QString affiliateCode;
        QString memberName;
        int balance = 0;
        int unitPrice = 20;
    };
    struct Call {
        QString name;       // "login", "account", "sms", "mms"
        QJsonObject body;
    };
    // What to do with a call that has a scripted behaviour.
    struct Script {
        int code = 1;          // result code to answer
        bool drop = false;     // carry the call out, then close the connection
                               // without answering (outcome unknown to the caller)
        int delayMs = 0;       // answer only after this delay
        int padding = 0;       // blanks after the answer's object (an
                               // oversized answer, still valid JSON)
    };

    SmsStandInService()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    bool start(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    void addAccount(const QString &id, const Account &account) { m_accounts.insert(id, account); }
    Account &account(const QString &id) { return m_accounts[id]; }

    // Scripts the next calls of one kind, in order; calls beyond the script
    // get the natural answer.
    void script(const QString &call, const QList<Script> &steps) { m_scripts[call] += steps; }

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> calls(const QString &name) const
    {
        QList<Call> out;
        for (const Call &c : m_calls)
            if (c.name == name)
                out.append(c);
        return out;
    }
    void clearCalls() { m_calls.clear(); }
    // Requests that repeated an already answered requestId.
    int repeats() const { return m_repeats; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_buffers[socket] += socket->readAll();
                handle(socket);
            });
        }
    }

    void handle(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray header = buffer.left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray &line : header.split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-length:"))
                length = l.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);

        const QList<QByteArray> requestLine = header.left(header.indexOf("\r\n")).split(' ');
        QString path = requestLine.value(1);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QJsonObject request = QJsonDocument::fromJson(body).object();
        const QString requestId = request.value(QLatin1String("requestId")).toString();
        if (!requestId.isEmpty() && m_answered.contains(requestId)) {
            ++m_repeats;
            if (m_dropped.contains(requestId)) {
                socket->abort();
                return;
            }  // a repeated message is answered, never sent again
            reply(socket, m_answered.value(requestId), 0, 0);
            return;
        }
        m_calls.append({name, request});

        Script step;
        bool scripted = false;
        if (!m_scripts[name].isEmpty()) {
            step = m_scripts[name].takeFirst();
            scripted = true;
        }
        // The call is carried out before a scripted drop: the service did
        // its work but its answer is lost (repeats of it are lost too).
        const QJsonObject answer = respond(name, request, scripted ? &step.code : nullptr);
        if (!requestId.isEmpty())
            m_answered.insert(requestId, answer);
        if (step.drop) {
            if (!requestId.isEmpty())
                m_dropped.insert(requestId);
            socket->abort();
            return;
        }
        reply(socket, answer, step.delayMs, step.padding);
    }

    void reply(QTcpSocket *socket, const QJsonObject &answer, int delayMs, int padding)
    {
        const QByteArray json = QJsonDocument(answer).toJson(QJsonDocument::Compact)
                                + QByteArray(padding, ' ');
        const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                    "Content-Length: " + QByteArray::number(json.size())
                                    + "\r\nConnection: keep-alive\r\n\r\n" + json;
        QPointer<QTcpSocket> guard(socket);
        auto send = [guard, response] {
            if (guard)
                guard->write(response);
        };
        if (delayMs > 0)
            QTimer::singleShot(delayMs, socket, send);
        else
            send();
    }

    QJsonObject respond(const QString &name, const QJsonObject &request, const int *scripted)
    {
        const QString id = request.value(QLatin1String("id")).toString();
        auto found = m_accounts.find(id);
        const bool known = found != m_accounts.end();
        QJsonObject answer;
        if (name == QLatin1String("login")) {
            int code = !known ? 41
                : found->password != request.value(QLatin1String("password")).toString() ? 99 : 1;
            if (scripted)
                code = *scripted;
            answer.insert("code", code);
            if (code == 1 && known) {
                answer.insert("affiliateCode", found->affiliateCode);
                answer.insert("memberName", found->memberName);
                answer.insert("balance", found->balance);
                answer.insert("unitPrice", found->unitPrice);
            }
        } else if (name == QLatin1String("account")) {
            answer.insert("code", scripted ? *scripted : (known ? 1 : 41));
            if (known) {
                answer.insert("balance", found->balance);
                answer.insert("unitPrice", found->unitPrice);
            }
        } else if (name == QLatin1String("sms") || name == QLatin1String("mms")) {
            int code = !known ? 73 : found->balance < found->unitPrice ? 67 : 1;
            if (scripted)
                code = *scripted;
            if (known && (code == 1 || (code == 79 && name == QLatin1String("sms"))))
                found->balance -= found->unitPrice;
            answer.insert("code", code);
            if (known && name == QLatin1String("sms")) {
                answer.insert("balance", found->balance);
                answer.insert("unitPrice", found->unitPrice);
            }
        } else {
            answer.insert("code", 69);
        }
        return answer;
    }

    QTcpServer m_server;
    QMap<QString, Account> m_accounts;
    QHash<QString, QList<Script>> m_scripts;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Call> m_calls;
    QHash<QString, QJsonObject> m_answered;
    QSet<QString> m_dropped;
    int m_repeats = 0;
};
