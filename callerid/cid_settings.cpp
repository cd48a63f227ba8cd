/*
 * Reads the caller-ID settings from two INI files and turns each port's device code into line
 * settings and a decoder. LoadCidSettings fills the structure from GWTYPE.INI in the program
 * folder, then takes the summary layout and customer field captions from GWMAIN.INI in the server
 * folder; the captions go to the session, not the structure. CidLineSettingsFor is the one place
 * that decides which device a port really gets, and CreateCidDecoder follows its answer. Port
 * numbers run from 1 to 4 throughout, while the arrays start at 0.
 */
#include "callerid/cid_settings.h"

#include "callerid/cid_terminal_decoders.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "core/session.h"

namespace gw {

namespace {

// The section name is the same in both INI files.
const QString kSet = QStringLiteral("SET");

// Suffix of the numbered keys of port 1..4 ("", "2", "3", "4").
QString portSuffix(int port)
{
    return port == 1 ? QString() : QString::number(port);
}

// First CIDTEL number of port 1..4 (no key is numbered 9 or 14).
int firstLabelKey(int port)
{
    // Each port has four channels, so port 2 reads CIDTEL5 to CIDTEL8 and port 3 reads CIDTEL10 to
    // CIDTEL13.
    static const int first[kCidPortCount] = {1, 5, 10, 15};
    return first[port - 1];
}

// Customer fields whose caption can be replaced: for field 07, CHECK07 switches the replacement on
// and XEDIT07 holds its text.
const char *const kCaptionNumbers[] = {"07", "19", "04", "06", "02", "14", "09", "20", "24",
                                       "25", "70", "55", "56", "57", "10", "15", "41", "43"};

} // namespace

QString CidSettingsIniPath()
{
    return FindPath(ProgramFolder(), QStringLiteral("LOG/GWTYPE.INI"));
}

// Starts from default settings, so nothing from an earlier load survives. It also changes the
// session's captions, which matters to callers that want only one setting.
void LoadCidSettings(CidSettings &settings)
{
    settings = CidSettings();
    const IniDocument ini = IniFile(CidSettingsIniPath()).read();
    auto read = [&](const QString &key, const QString &def) {
        return ini.value(kSet, key).value_or(def);
    };
    // The blank is added after trimming, so the number always ends in exactly one: the default
    // becomes "99999 ".
    settings.systemNumber = read(QStringLiteral("CIDEXT"), QStringLiteral("99999")).trimmed()
                            + QLatin1Char(' ');
    bool ok = false;
    const int days = read(QStringLiteral("CIDLOGDAY"), QStringLiteral("2")).trimmed().toInt(&ok);
    // Only text that is not a number falls back to 2; zero and negative values are kept as
    // written.
    settings.logDays = ok ? days : 2;
    for (int port = 1; port <= kCidPortCount; ++port) {
        CidPortSettings &p = settings.ports[port - 1];
        const QString suffix = portSuffix(port);
        // Only a capital Y enables the port; "y" or "Y " leaves it off.
        p.enabled = read(QStringLiteral("CIDOK") + suffix, QStringLiteral("N")) == QLatin1String("Y");
        p.portName = read(QStringLiteral("CIDPORT") + suffix, QStringLiteral("COM%1").arg(port));
        const QString type = read(QStringLiteral("CIDTYPE") + suffix, QStringLiteral("1"));
        // Only the first character counts, so "4X" selects device 4. An empty value becomes a
        // blank, which ends up with the default device just as "1" does.
        p.deviceCode = type.isEmpty() ? QChar(u' ') : type.at(0);
        p.lineLabels.clear();
        for (int ch = 0; ch < 4; ++ch)
            p.lineLabels.append(read(QStringLiteral("CIDTEL%1").arg(firstLabelKey(port) + ch),
                                     QStringLiteral("TEL%1").arg(ch + 1)));
    }
    KeyphoneBKey key{};
    // Missing or malformed text leaves the key as the default settings have it.
    if (ParseKeyphoneBKey(read(QStringLiteral("CIDBKEY"), QString()), key))
        settings.keyphoneBKey = key;

    const IniDocument main =
        IniFile(FindPath(GetServerFolder(), QStringLiteral("LOG/GWMAIN.INI"))).read();
    Session &s = session();
    for (const char *number : kCaptionNumbers) {
        const QString nn = QString::fromLatin1(number);
        const QString builtIn = Session::defaultCustomerFieldCaption(nn);
        // The built-in caption is set again when the switch is off, which undoes a replacement
        // made by an earlier load.
        QString caption = builtIn;
        if (main.value(kSet, QStringLiteral("CHECK") + nn).value_or(QStringLiteral("N")) == QLatin1String("Y"))
            caption = main.value(kSet, QStringLiteral("XEDIT") + nn).value_or(builtIn);
        s.setCustomerFieldCaption(nn, caption);
    }
    const int layout = main.value(kSet, QStringLiteral("CIDPRT")).value_or(QStringLiteral("1")).trimmed().toInt(&ok);
    // Zero, negative numbers and text that is not a number all give layout 1.
    settings.summaryLayout = (ok && layout > 0) ? layout : 1;
}

// With an entry COM3=/dev/ttyUSB0 in PORTMAP, COM3 yields that path; a name without an entry is
// returned trimmed. An empty result means that no port name was set, which CidSerialPort::open
// reports as an error.
QString ResolveCidPortDevice(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return name;
    const QString mapped =
        IniFile(CidSettingsIniPath()).readString(QStringLiteral("PORTMAP"), name).trimmed();
    return mapped.isEmpty() ? name : mapped;
}

QString CidBroadcastAddress()
{
    const QString address = IniFile(CidSettingsIniPath())
                                .readString(kSet, QStringLiteral("CIDBROADCAST"),
                                            QStringLiteral("255.255.255.255"))
                                .trimmed();
    // Covers an entry that is present but blank.
    return address.isEmpty() ? QStringLiteral("255.255.255.255") : address;
}

// Expects exactly ten hexadecimal digits, two for each of the five bytes: "0A10FF0001" gives 10,
// 16, 255, 0 and 1. The result is built in a local copy, so key is unchanged when any pair is
// invalid.
bool ParseKeyphoneBKey(const QString &text, KeyphoneBKey &key)
{
    const QString hex = text.trimmed();
    if (hex.size() != 10)
        return false;
    KeyphoneBKey parsed{};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        const uint value = hex.mid(i * 2, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
        parsed[i] = static_cast<unsigned char>(value);
    }
    key = parsed;
    return true;
}

// Codes not listed, and A or B on a port that does not support them, keep the default settings. B
// on port 2, for example, is treated as the oval terminal.
CidLineSettings CidLineSettingsFor(QChar deviceCode, int port)
{
    CidLineSettings s; // oval terminal: 9600, DTR and RTS on, hardware flow
    const char16_t code = deviceCode.unicode();
    switch (code) {
    case u'2':
        s.decoderCode = u'2';
        s.baudRate = 4800;
        s.channelText = QStringLiteral("통신채널 : 2/4 CH");
        break;
    case u'3':
        s.decoderCode = u'3';
        s.baudRate = 19200;
        s.channelText = QStringLiteral("통신채널 : 2 CH");
        break;
    case u'4':
        s.decoderCode = u'4';
        s.baudRate = 19200;
        s.channelText = QStringLiteral("통신채널 : USB 1/2/4 CH");
        break;
    case u'5':
        s.decoderCode = u'5';
        s.baudRate = 19200;
        s.channelText = QStringLiteral("통신채널 : LG LDK-50");
        break;
    case u'6':
        s.decoderCode = u'6';
        s.baudRate = 19200;
        s.dtr = false;
        s.rts = false;
        // Without hardware flow control, CidSerialPort::open sets RTS itself, so the false above
        // really reaches the line.
        s.flowControl = QSerialPort::NoFlowControl;
        s.channelText = QStringLiteral("통신채널 : LG LDK-60/100");
        break;
    case u'A':
        // Accepted on ports 1 and 2 only.
        if (port <= 2) {
            s.decoderCode = u'A';
            s.channelText = QStringLiteral("통신채널 : 삼성 디지탈 키폰 시스템");
        }
        break;
    case u'B':
        if (port == 1) {
            s.decoderCode = u'B';
            s.dtr = false;
            s.channelText = QStringLiteral("통신채널 : 2/4 CH");
        }
        break;
    default:
        break;
    }
    return s;
}

std::unique_ptr<CidDecoder> CreateCidDecoder(const CidSettings &settings, int port,
                                             CidLineLabel *lineLabel, CidCallSink *sink)
{
    const CidPortSettings &p = settings.ports.at(port - 1);
    CidDecoderContext ctx;
    ctx.port = port;
    ctx.portName = p.portName;
    ctx.lineLabels = p.lineLabels;
    ctx.lineLabel = lineLabel;
    ctx.sink = sink;
    // Switches on the decoder code and not on the device code as set, so the port limits above
    // apply here too and the decoder always fits the line settings.
    switch (CidLineSettingsFor(p.deviceCode, port).decoderCode.unicode()) {
    case u'2': return std::make_unique<RectangularCidDecoder>(ctx);
    case u'3': return std::make_unique<PospiaCidDecoder>(ctx);
    case u'4': return std::make_unique<CtiWorldCidDecoder>(ctx);
    case u'5': return std::make_unique<Ldk50CidDecoder>(ctx);
    case u'6': return std::make_unique<Ldk60CidDecoder>(ctx);
    case u'A': return std::make_unique<SamsungCidDecoder>(ctx);
    case u'B': return std::make_unique<ScrambledCidDecoder>(ctx, settings.keyphoneBKey);
    default: return std::make_unique<OvalCidDecoder>(ctx);
    }
}

} // namespace gw
