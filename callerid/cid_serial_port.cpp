/*
 * Runs the caller-ID serial ports: incoming bytes pass from readyRead through readAvailable to the
 * port's decoder, and CidPortSet manages the ports as a group. Starting the set closes and deletes
 * the ports of an earlier start, then creates, connects and opens one object per enabled port.
 * Each port's opened and closed signals are passed on with its port number. Suspending keeps a
 * list of the ports it closed, which resuming opens again and then forgets.
 */
#include "callerid/cid_serial_port.h"

#include "core/action.h"

#include <QSerialPort>

namespace gw {

CidSerialPort::CidSerialPort(int port, QString portName, CidLineSettings line,
                             std::unique_ptr<CidDecoder> decoder, QObject *parent)
    : QObject(parent), m_port(port), m_portName(std::move(portName)), m_line(std::move(line)),
      m_decoder(std::move(decoder)), m_serial(new QSerialPort(this))
{
    connect(m_serial, &QSerialPort::readyRead, this, [this] { RunAction([this] { readAvailable(); }); });
}

// Closes the device directly and not through close(), so destroying an open port emits no closed
// signal.
CidSerialPort::~CidSerialPort()
{
    if (m_serial->isOpen())
        m_serial->close();
}

QString CidSerialPort::displayName() const
{
    if (m_line.channelText.isEmpty())
        return m_portName;
    return m_portName + QStringLiteral("\r") + m_line.channelText;
}

// Opening an open port closes it first, so listeners get closed and then opened. The device name
// is resolved on every call, which lets a changed mapping take effect at the next open.
bool CidSerialPort::open()
{
    close();
    m_error.clear();
    const QString device = ResolveCidPortDevice(m_portName);
    if (device.isEmpty()) {
        m_error = QStringLiteral("no port name");
        return false;
    }
    m_serial->setPortName(device);
    m_serial->setBaudRate(m_line.baudRate);
    m_serial->setDataBits(QSerialPort::Data8);
    m_serial->setParity(QSerialPort::NoParity);
    m_serial->setStopBits(QSerialPort::OneStop);
    m_serial->setFlowControl(m_line.flowControl);
    if (!m_serial->open(QIODevice::ReadOnly)) {
        // The text must be copied before clearError resets it.
        m_error = m_serial->errorString();
        m_serial->clearError();
        return false;
    }
    // Modem lines: a port without them (a pseudo-terminal, some USB
    // adapters) refuses; that is no reason to give up the port. With
    // hardware flow control the driver owns RTS, so it is left alone then.
    m_serial->setDataTerminalReady(m_line.dtr);
    if (m_line.flowControl != QSerialPort::HardwareControl)
        m_serial->setRequestToSend(m_line.rts);
    m_serial->clearError();
    emit opened();
    return true;
}

void CidSerialPort::close()
{
    // Closing a port that is not open emits nothing, so listeners get closed only after a matching
    // opened.
    if (!m_serial->isOpen())
        return;
    m_serial->close();
    emit closed();
}

bool CidSerialPort::isOpen() const
{
    return m_serial->isOpen();
}

void CidSerialPort::readAvailable()
{
    QByteArray chunk = m_serial->readAll();
    // A chunk "A", null, "B" reaches the decoder as "AB"; one made up of nulls alone is not passed
    // on.
    chunk.removeIf([](char c) { return c == '\0'; });
    if (!chunk.isEmpty() && m_decoder)
        m_decoder->feed(chunk);
}

QString CidPortReadyMessage(const QString &displayName, bool networkClient)
{
    return QStringLiteral("CID 서비스가 정상적으로 준비되었습니다.\r\r통신포트 : ") + displayName
           + QStringLiteral("\r") + QStringLiteral("화면설정 : ")
           + (networkClient ? QStringLiteral("접수처리") : QStringLiteral("정보조회"))
           + QStringLiteral("모드");
}

QString CidPortFailedMessage(const QString &displayName)
{
    return QStringLiteral("CID 서비스 통신포트 초기화 오류, 확인요망.\r\r통신포트 : ") + displayName;
}

CidPortSet::CidPortSet(QObject *parent) : QObject(parent) {}

CidPortSet::~CidPortSet()
{
    // The ports are created without a parent, so the set owns them. m_suspended points to the same
    // objects and owns nothing.
    qDeleteAll(m_ports);
}

QList<CidPortOpenResult> CidPortSet::start(const CidSettings &settings, bool networkClient,
                                           CidLineLabel *lineLabel, CidCallSink *sink)
{
    // Closing before deleting is what reports portClosed to listeners, as the destructor of a port
    // is silent. m_suspended is emptied too, or it would keep pointers to deleted ports.
    closeAll();
    m_suspended.clear();
    qDeleteAll(m_ports);
    m_ports.clear();
    QList<CidPortOpenResult> results;
    for (int port = 1; port <= kCidPortCount; ++port) {
        const CidPortSettings &p = settings.ports.at(port - 1);
        if (!p.enabled)
            continue;
        auto *serial = new CidSerialPort(port, p.portName, CidLineSettingsFor(p.deviceCode, port),
                                         CreateCidDecoder(settings, port, lineLabel, sink));
        // Connected before open() is called, so portOpened already goes out while start is still
        // running.
        connect(serial, &CidSerialPort::opened, this, [this, port] { emit portOpened(port); });
        connect(serial, &CidSerialPort::closed, this, [this, port] { emit portClosed(port); });
        m_ports.append(serial);
        CidPortOpenResult result;
        result.port = port;
        result.displayName = serial->displayName();
        // A port that fails to open stays in the list, closed, and its result carries the failure
        // message.
        result.opened = serial->open();
        result.message = result.opened ? CidPortReadyMessage(result.displayName, networkClient)
                                       : CidPortFailedMessage(result.displayName);
        results.append(result);
    }
    return results;
}

void CidPortSet::closeAll()
{
    for (CidSerialPort *port : std::as_const(m_ports))
        port->close();
}

// Only open ports are added, so a second call before resume adds nothing and loses nothing.
void CidPortSet::suspend()
{
    for (CidSerialPort *port : std::as_const(m_ports)) {
        if (port->isOpen()) {
            m_suspended.append(port);
            port->close();
        }
    }
}

bool CidPortSet::resume()
{
    bool all = true;
    // open() stands first so that it runs for each port; with the operands swapped, one failure
    // would keep the later ports closed.
    for (CidSerialPort *port : std::as_const(m_suspended))
        all = port->open() && all;
    // Ports that failed are forgotten as well, so calling resume again does not retry them.
    m_suspended.clear();
    return all;
}

bool CidPortSet::anyOpen() const
{
    for (CidSerialPort *port : m_ports)
        if (port->isOpen())
            return true;
    return false;
}

} // namespace gw
