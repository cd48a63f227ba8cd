#pragma once
// The caller-ID notice between workstations.
//
// After a call is logged in the shared call log, the workstation with the
// devices broadcasts one UDP datagram to port 21666: the byte 0x00, the
// notice mark 0xFF and the number as logged (CP949, nothing for a withheld
// call). Network-client workstations receive it and refresh their caller-ID
// window from the shared log; the number itself is not used. The datagram
// carries no identity, so receivers trust nothing in it beyond the mark.
//
// Both sockets are bound to port 21666 with a shared address, so a sender
// and a receiver can run on one machine.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

namespace gw {

inline constexpr quint16 kCidNoticePort = 21666;
inline constexpr qsizetype kUdpSendBufferSize = 65507;

// The datagram of a notice for number (right-trimmed).
QByteArray CidNoticeDatagram(const QString &number);
// True when datagram is a notice: a second byte that is 0xFF.
bool IsCidNoticeDatagram(const QByteArray &datagram);

class CidNoticeSender : public QObject {
    Q_OBJECT
public:
    explicit CidNoticeSender(QObject *parent = nullptr);
    ~CidNoticeSender() override;

    // Stops a previous start, takes the broadcast address from the settings
    // (CIDBROADCAST), empties the send buffer; true.
    bool StartUdpNet();
    // Binds a broadcast socket to port (shared address); false on failure,
    // then every send does nothing.
    bool OpenUdpBroadcastSocket(quint16 port);
    void ClearUdpSendBuffer();
    // False when not started, without a socket, with nothing to add or when
    // the buffer would reach its 65507 bytes.
    bool AppendUdpSendBuffer(const QByteArray &bytes);
    // Sends the buffer (header byte 0x00 first) as one datagram to address,
    // or to the configured broadcast address when address is empty. Returns
    // the bytes sent, -1 on failure, 0 when not started or without socket.
    qint64 SendUdpBuffer(const QString &address, quint16 port);
    void StopUdpNet();

    bool isStarted() const { return m_started; }
    bool hasSocket() const { return m_socket != nullptr; }
    QString broadcastAddress() const { return m_broadcast; }

    // The whole notice for one logged call: clear, append 0xFF and the
    // number, send to the broadcast address, port 21666.
    qint64 sendNotice(const QString &number);

private:
    bool m_started = false;
    QUdpSocket *m_socket = nullptr;
    QByteArray m_buffer; // position 0 is the header byte
    QString m_broadcast;
};

// What a receiving workstation does with a notice (the caller-ID window
// shows itself or refreshes).
class CidNoticeHandler {
public:
    virtual ~CidNoticeHandler();
    virtual void cidNoticeReceived(const QByteArray &number) = 0;
};

class CidNoticeReceiver : public QObject {
    Q_OBJECT
public:
    explicit CidNoticeReceiver(CidNoticeHandler *handler, QObject *parent = nullptr);
    ~CidNoticeReceiver() override;

    // Listens on port (shared address); false when it cannot be bound.
    bool listen(quint16 port = kCidNoticePort);
    void stop();
    bool isListening() const;

    // Handles one received datagram: a notice reaches the handler only while
    // the pop-up hold allows it and no modal dialog is active; anything else
    // is ignored.
    void handleDatagram(const QByteArray &datagram);

private:
    void readPending();
    CidNoticeHandler *m_handler;
    QUdpSocket *m_socket = nullptr;
};

} // namespace gw
