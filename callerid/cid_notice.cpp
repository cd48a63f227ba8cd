/*
 * Tells the other workstations of a call by UDP broadcast and receives such notices. The sender
 * must be started and its socket opened before a notice goes out; each notice rebuilds the send
 * buffer behind its leading zero byte. The receiver reads datagrams as they arrive, but hands them
 * to its handler through RunOutsideEvent, where the mark, the popup setting and open modal windows
 * are checked.
 */
#include "callerid/cid_notice.h"

#include "callerid/cid_settings.h"
#include "core/action.h"
#include "core/cp949.h"
#include "core/session.h"
#include "foundation/outside_event.h"

#include <QApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace gw {

namespace {

// Sharing lets the sender and the receiver bind the same port on one machine.
const QUdpSocket::BindMode kSharedBind = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;

QByteArray rightTrimmedNumber(const QString &number)
{
    QString text = number;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return cp949::encode(text);
}

} // namespace

// Layout: 0x00, 0xFF, then the number in CP949 without trailing blanks. "0212345678" gives 12
// bytes.
QByteArray CidNoticeDatagram(const QString &number)
{
    QByteArray datagram;
    datagram.append('\x00');
    datagram.append('\xFF');
    datagram.append(rightTrimmedNumber(number));
    return datagram;
}

bool IsCidNoticeDatagram(const QByteArray &datagram)
{
    // Only the second byte is the mark; the first is not looked at.
    return datagram.size() >= 2 && static_cast<unsigned char>(datagram.at(1)) == 0xFF;
}

CidNoticeSender::CidNoticeSender(QObject *parent) : QObject(parent) {}

CidNoticeSender::~CidNoticeSender()
{
    StopUdpNet();
}

bool CidNoticeSender::StartUdpNet()
{
    // Starting again closes an open socket, so OpenUdpBroadcastSocket has to be called again
    // afterwards.
    StopUdpNet();
    m_broadcast = CidBroadcastAddress();
    m_buffer = QByteArray(1, '\x00');
    m_started = true;
    return true;
}

bool CidNoticeSender::OpenUdpBroadcastSocket(quint16 port)
{
    delete m_socket;
    m_socket = nullptr;
    auto *socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, port, kSharedBind)) {
        delete socket;
        return false;
    }
    // The socket shares the notice port, so notices (ours and other
    // installations') arrive here too; they are read and dropped.
    connect(socket, &QUdpSocket::readyRead, socket, [socket] {
        // Qt does not emit readyRead again while earlier datagrams stay unread, so the queue is
        // emptied completely.
        while (socket->hasPendingDatagrams())
            socket->receiveDatagram(0);
    });
    m_socket = socket;
    return true;
}

void CidNoticeSender::ClearUdpSendBuffer()
{
    // Keeps the leading zero byte that StartUdpNet put there; the payload is appended after it.
    m_buffer.truncate(1);
}

bool CidNoticeSender::AppendUdpSendBuffer(const QByteArray &bytes)
{
    if (!m_started || !m_socket || bytes.isEmpty())
        return false;
    // The total, leading byte included, must stay below the limit; otherwise the buffer is left
    // unchanged.
    if (m_buffer.size() + bytes.size() >= kUdpSendBufferSize)
        return false;
    m_buffer.append(bytes);
    return true;
}

qint64 CidNoticeSender::SendUdpBuffer(const QString &address, quint16 port)
{
    if (!m_started || !m_socket)
        return 0;
    // An empty address means the broadcast address taken when the sender was started. An address
    // that cannot be parsed gives -1, a sender not started or without a socket gives 0.
    const QHostAddress destination(address.isEmpty() ? m_broadcast : address);
    if (destination.isNull())
        return -1;
    m_buffer[0] = '\x00';
    return m_socket->writeDatagram(m_buffer, destination, port);
}

void CidNoticeSender::StopUdpNet()
{
    if (!m_started)
        return;
    delete m_socket;
    m_socket = nullptr;
    m_buffer.clear();
    m_started = false;
}

qint64 CidNoticeSender::sendNotice(const QString &number)
{
    ClearUdpSendBuffer();
    AppendUdpSendBuffer(QByteArray(1, '\xFF') + rightTrimmedNumber(number));
    return SendUdpBuffer(QString(), kCidNoticePort);
}

CidNoticeHandler::~CidNoticeHandler() = default;

CidNoticeReceiver::CidNoticeReceiver(CidNoticeHandler *handler, QObject *parent)
    : QObject(parent), m_handler(handler)
{
}

CidNoticeReceiver::~CidNoticeReceiver()
{
    stop();
}

bool CidNoticeReceiver::listen(quint16 port)
{
    stop();
    auto *socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, port, kSharedBind)) {
        delete socket;
        return false;
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, [this] { RunAction([this] { readPending(); }); });
    return true;
}

void CidNoticeReceiver::stop()
{
    delete m_socket;
    m_socket = nullptr;
}

bool CidNoticeReceiver::isListening() const
{
    return m_socket != nullptr;
}

void CidNoticeReceiver::readPending()
{
    // The socket is tested on each turn because a handler run from here may call stop().
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // Read at once; handled once no write of this program waits.
        const QByteArray datagram = m_socket->receiveDatagram().data();
        // The datagram is captured by value, since the handling may come after this loop has
        // ended.
        RunOutsideEvent(this, [this, datagram] { handleDatagram(datagram); });
    }
}

void CidNoticeReceiver::handleDatagram(const QByteArray &datagram)
{
    if (!IsCidNoticeDatagram(datagram))
        return;
    // Checked when the notice is handled, not when it arrived; a notice refused here is dropped,
    // not kept for later.
    if (!session().cidPopupEnabled() || QApplication::activeModalWidget())
        return;
    if (m_handler)
        m_handler->cidNoticeReceived(datagram.mid(2));
}

} // namespace gw
