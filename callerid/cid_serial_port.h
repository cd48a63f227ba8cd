#pragma once
// The caller-ID serial ports: one CidSerialPort per enabled port, opened
// with its device type's line settings (8 data bits, no parity, one stop
// bit, the type's baud rate, modem lines and flow control) and feeding every
// received chunk, without its null bytes, to the port's decoder on the main
// thread. Modem lines a port cannot drive (a pseudo-terminal has none) do
// not make the open fail.
//
// CidPortSet starts the four ports from the settings and returns one result
// per enabled port with the message the user is shown; the caller shows it.

#include "callerid/cid_settings.h"

#include <memory>
#include <QList>
#include <QObject>
#include <QString>

class QSerialPort;

namespace gw {

class CidSerialPort : public QObject {
    Q_OBJECT
public:
    // portName: the setting as written (mapped to a device path through
    // PORTMAP when opened).
    CidSerialPort(int port, QString portName, CidLineSettings line,
                  std::unique_ptr<CidDecoder> decoder, QObject *parent = nullptr);
    ~CidSerialPort() override;

    int port() const { return m_port; }
    QString portName() const { return m_portName; }
    // The port name, with a line break and the channel text when the device
    // type has one: the name the start-up messages show.
    QString displayName() const;
    const CidLineSettings &lineSettings() const { return m_line; }
    CidDecoder *decoder() const { return m_decoder.get(); }

    // Opens and configures the port; false when it does not exist, is in use
    // or cannot be configured (errorString() then tells why).
    bool open();
    void close();
    bool isOpen() const;
    QString errorString() const { return m_error; }

signals:
    void opened();
    void closed();

private:
    void readAvailable();

    int m_port;
    QString m_portName;
    CidLineSettings m_line;
    std::unique_ptr<CidDecoder> m_decoder;
    QSerialPort *m_serial;
    QString m_error;
};

struct CidPortOpenResult {
    int port = 0;
    bool opened = false;
    QString displayName;
    QString message;   // the start-up message of this port
};

// The start-up messages of a port.
QString CidPortReadyMessage(const QString &displayName, bool networkClient);
QString CidPortFailedMessage(const QString &displayName);

class CidPortSet : public QObject {
    Q_OBJECT
public:
    explicit CidPortSet(QObject *parent = nullptr);
    ~CidPortSet() override;

    // Creates and opens port 1, then 2, 3, 4, each only when enabled, with
    // the decoder of its device code reporting to sink. Returns one result
    // per enabled port, in port order. Ports of an earlier start are closed
    // first.
    QList<CidPortOpenResult> start(const CidSettings &settings, bool networkClient,
                                   CidLineLabel *lineLabel, CidCallSink *sink);
    void closeAll();

    // A maintenance command disconnects the open ports for its run and then
    // returns each to its previous state: suspend closes the open ports and
    // remembers them, resume reopens those (a port that fails to reopen
    // stays closed; resume returns false then).
    void suspend();
    bool resume();

    QList<CidSerialPort *> ports() const { return m_ports; }
    bool anyOpen() const;

signals:
    // A port was opened / closed (the main window opens and closes its
    // customer and call-log tables on these).
    void portOpened(int port);
    void portClosed(int port);

private:
    QList<CidSerialPort *> m_ports;
    QList<CidSerialPort *> m_suspended;
};

} // namespace gw
