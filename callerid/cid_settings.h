#pragma once
// The workstation's caller-ID settings: section SET of GWTYPE.INI in the
// program folder's LOG (each workstation its own), the port-name map of its
// section PORTMAP, and the line settings each device code needs.

#include "callerid/cid_keyphone_decoders.h"

#include <array>
#include <memory>
#include <QSerialPort>
#include <QString>
#include <QStringList>

namespace gw {

inline constexpr int kCidPortCount = 4;

struct CidPortSettings {
    bool enabled = false;      // CIDOK.. is exactly "Y"
    QString portName;          // CIDPORT.. as written ("COM1", "/dev/ttyUSB0")
    QChar deviceCode = u'1';   // first character of CIDTYPE..
    QStringList lineLabels;    // the port's four CIDTEL.. labels
};

struct CidSettings {
    QString systemNumber = QStringLiteral("99999 "); // CIDEXT, trimmed, one blank appended
    int logDays = 2;                                 // CIDLOGDAY
    std::array<CidPortSettings, kCidPortCount> ports;
    int summaryLayout = 1;                           // CIDPRT of GWMAIN.INI, at least 1
    KeyphoneBKey keyphoneBKey = {0, 0, 0, 0, 0};     // CIDBKEY, ten hex digits
};

// The program folder's LOG/GWTYPE.INI (whether it exists or not).
QString CidSettingsIniPath();

// Reads GWTYPE.INI (program folder) into settings and the customer field
// captions and CIDPRT from GWMAIN.INI in the data folder's LOG. The captions
// go into the session. Missing files and keys give the defaults.
void LoadCidSettings(CidSettings &settings);

// The device path of a port setting: the value of the name in section
// PORTMAP of GWTYPE.INI ("COM1=/dev/ttyUSB0"); a name without a mapping (a
// device path) is returned as is.
QString ResolveCidPortDevice(const QString &portName);

// The broadcast address of the caller-ID notice: CIDBROADCAST of section
// SET of GWTYPE.INI, default 255.255.255.255.
QString CidBroadcastAddress();

// Five key bytes from ten hexadecimal digits; false when text is not that.
bool ParseKeyphoneBKey(const QString &text, KeyphoneBKey &key);

// Line settings and decoder of a device code on a port (1..4). A code the
// port does not support counts as the oval terminal.
struct CidLineSettings {
    QChar decoderCode = u'1';   // '1'..'6', 'A', 'B'
    qint32 baudRate = 9600;
    bool dtr = true;
    bool rts = true;
    QSerialPort::FlowControl flowControl = QSerialPort::HardwareControl;
    QString channelText;        // "통신채널 : ..." or empty
};
CidLineSettings CidLineSettingsFor(QChar deviceCode, int port);

// A decoder for a port: the decoder of its device code, with the port's
// number, name and labels.
std::unique_ptr<CidDecoder> CreateCidDecoder(const CidSettings &settings, int port,
                                             CidLineLabel *lineLabel, CidCallSink *sink);

} // namespace gw
