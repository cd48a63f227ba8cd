// Caller-ID settings: GWTYPE.INI of the program folder, the captions of
// GWMAIN.INI, the port map and the line settings per device code.

#include "callerid/cid_settings.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>

using namespace gw;

namespace {

// Runs the settings loader, the port map, the table of line settings and the key parser on values
// the tests supply. Where files matter, TestFolders is built first, since the ini paths are taken
// from it, then keys are written and the function under test reads them back. Field captions are
// kept in the shared session() rather than in CidSettings, so the tests that load them also reset
// them.
TEST(CidSettings, MissingFilesGiveDefaults)
{
    test::TestFolders folders;
    ASSERT_TRUE(folders.isValid());
    session().resetCustomerFieldCaptions();
    CidSettings s;
    // Preset to a value that is not the default, so that the 2 expected below shows the loader
    // overwrites what the caller had in the struct.
    s.logDays = 9;
    LoadCidSettings(s);
    EXPECT_EQ(s.systemNumber, "99999 ");
    EXPECT_EQ(s.logDays, 2);
    EXPECT_EQ(s.summaryLayout, 1);
    // The array counts from 0 and the port names from 1: ports[0] is COM1.
    for (int p = 0; p < kCidPortCount; ++p) {
        EXPECT_FALSE(s.ports[p].enabled);
        EXPECT_EQ(s.ports[p].portName, QStringLiteral("COM%1").arg(p + 1));
        EXPECT_EQ(s.ports[p].deviceCode, u'1');
        EXPECT_EQ(s.ports[p].lineLabels, QStringList({"TEL1", "TEL2", "TEL3", "TEL4"}));
    }
    EXPECT_EQ(session().customerFieldCaption("24"), "직장상호");
    EXPECT_EQ(CidBroadcastAddress(), "127.255.255.255"); // the fixture's setting
}

TEST(CidSettings, ReadsEveryKey)
{
    test::TestFolders folders;
    IniFile ini(folders.programLog() + "GWTYPE.INI");
    ini.update([](IniDocument &d) {
        d.setValue("SET", "CIDEXT", "  123 ");
        d.setValue("SET", "CIDLOGDAY", "5");
        d.setValue("SET", "CIDOK", "Y");
        d.setValue("SET", "CIDOK2", "y"); // exact comparison: not in use
        d.setValue("SET", "CIDOK3", "Y");
        // The first port's keys have no number (CIDOK, CIDTYPE) and the others carry 2 to 4, so
        // CIDPORT3 lands in ports[2].
        d.setValue("SET", "CIDPORT3", "/dev/ttyUSB1");
        // Only the first character counts: "6x" is read as device code '6'.
        d.setValue("SET", "CIDTYPE", "6x");
        d.setValue("SET", "CIDTYPE3", "A");
        d.setValue("SET", "CIDTEL1", "본사");
        d.setValue("SET", "CIDTEL8", "P2C4");
        // The label numbers run 1-4, 5-8, 10-13 and 15-18 for the four ports. 9 and 14 belong to
        // no port, so CIDTEL10 is the first label of port 3 and CIDTEL18 the last of port 4.
        d.setValue("SET", "CIDTEL9", "never");
        d.setValue("SET", "CIDTEL10", "P3C1");
        d.setValue("SET", "CIDTEL14", "never");
        d.setValue("SET", "CIDTEL18", "P4C4");
        d.setValue("SET", "CIDBKEY", "0a1B2c3D4e");
        return true;
    });
    folders.useDataFolder();
    IniFile main(folders.dataFolder() + "LOG/GWMAIN.INI");
    main.update([](IniDocument &d) {
        // A caption is replaced only where its CHECK key is Y: field 24 takes the new text, while
        // field 07 with N keeps its built-in caption.
        d.setValue("SET", "CHECK24", "Y");
        d.setValue("SET", "XEDIT24", "회사명");
        d.setValue("SET", "CHECK07", "N");
        d.setValue("SET", "XEDIT07", "ignored");
        // A negative layout number is not taken over; the result is 1, the same as with no file.
        d.setValue("SET", "CIDPRT", "-5");
        return true;
    });
    CidSettings s;
    LoadCidSettings(s);
    // The leading blanks go and one blank stays at the end, as in the default "99999 ".
    EXPECT_EQ(s.systemNumber, "123 ");
    EXPECT_EQ(s.logDays, 5);
    EXPECT_TRUE(s.ports[0].enabled);
    EXPECT_FALSE(s.ports[1].enabled);
    EXPECT_TRUE(s.ports[2].enabled);
    EXPECT_EQ(s.ports[2].portName, "/dev/ttyUSB1");
    EXPECT_EQ(s.ports[0].deviceCode, u'6');
    EXPECT_EQ(s.ports[0].lineLabels.at(0), "본사");
    EXPECT_EQ(s.ports[1].lineLabels.at(3), "P2C4");
    EXPECT_EQ(s.ports[2].lineLabels, QStringList({"P3C1", "TEL2", "TEL3", "TEL4"}));
    EXPECT_EQ(s.ports[3].lineLabels.at(3), "P4C4");
    EXPECT_EQ(s.keyphoneBKey, (KeyphoneBKey{0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));
    EXPECT_EQ(s.summaryLayout, 1);
    EXPECT_EQ(session().customerFieldCaption("24"), "회사명");
    EXPECT_EQ(session().customerFieldCaption("07"), "구분일자");
    // The session outlives this test, so the changed caption would otherwise show up in later
    // ones.
    session().resetCustomerFieldCaptions();
}

TEST(CidSettings, PortMapTranslatesComNamesAndKeepsDevicePaths)
{
    test::TestFolders folders;
    IniFile ini(folders.programLog() + "GWTYPE.INI");
    ini.writeString("PORTMAP", "COM1", "/dev/ttyUSB0");
    // Section and key are found whatever their case, and the blanks around the value are dropped.
    ini.writeString("portmap", "com2", " /dev/ttyS1 ");
    EXPECT_EQ(ResolveCidPortDevice("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(ResolveCidPortDevice("COM2"), "/dev/ttyS1");
    EXPECT_EQ(ResolveCidPortDevice("COM3"), "COM3"); // unmapped: fails to open later
    EXPECT_EQ(ResolveCidPortDevice("/dev/pts/7"), "/dev/pts/7");
}

TEST(CidSettings, LineSettingsPerDeviceCodeAndPort)
{
    // A row gives a device code and a port counted from 1, then the settings expected. The decoder
    // can differ from the code: '0' gives '1', and 'A' on port 3 or 'B' on port 2 falls back to
    // '1' with its plain settings.
    struct Row {
        char code;
        int port;
        char decoder;
        int baud;
        bool dtr, rts;
        QSerialPort::FlowControl flow;
        const char *channel;
    };
    const auto hw = QSerialPort::HardwareControl;
    const Row rows[] = {
        {'1', 1, '1', 9600, true, true, hw, ""},
        {'0', 1, '1', 9600, true, true, hw, ""},
        {'2', 4, '2', 4800, true, true, hw, "통신채널 : 2/4 CH"},
        {'3', 2, '3', 19200, true, true, hw, "통신채널 : 2 CH"},
        {'4', 3, '4', 19200, true, true, hw, "통신채널 : USB 1/2/4 CH"},
        {'5', 1, '5', 19200, true, true, hw, "통신채널 : LG LDK-50"},
        {'6', 4, '6', 19200, false, false, QSerialPort::NoFlowControl, "통신채널 : LG LDK-60/100"},
        {'A', 2, 'A', 9600, true, true, hw, "통신채널 : 삼성 디지탈 키폰 시스템"},
        {'A', 3, '1', 9600, true, true, hw, ""},
        {'B', 1, 'B', 9600, false, true, hw, "통신채널 : 2/4 CH"},
        {'B', 2, '1', 9600, true, true, hw, ""},
    };
    for (const Row &r : rows) {
        const CidLineSettings s = CidLineSettingsFor(QChar(r.code), r.port);
        // The rows share the same checks, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(1, r.code) + " on port " + std::to_string(r.port));
        EXPECT_EQ(s.decoderCode, QChar(r.decoder));
        EXPECT_EQ(s.baudRate, r.baud);
        EXPECT_EQ(s.dtr, r.dtr);
        EXPECT_EQ(s.rts, r.rts);
        EXPECT_EQ(s.flowControl, r.flow);
        EXPECT_EQ(s.channelText, QString::fromUtf8(r.channel));
    }
}

TEST(CidSettings, KeyphoneKeyText)
{
    // Known bytes are put in first to show that a refused text leaves the key untouched. The
    // second text goes wrong only at its tenth digit, so the first four bytes must not be stored
    // before the whole text has been checked.
    KeyphoneBKey key{1, 2, 3, 4, 5};
    EXPECT_FALSE(ParseKeyphoneBKey("0a1b2c3d", key));
    EXPECT_FALSE(ParseKeyphoneBKey("0a1b2c3d4g", key));
    EXPECT_EQ(key, (KeyphoneBKey{1, 2, 3, 4, 5}));
    // Blanks around the text and mixed case are accepted; two digits make one byte, so "FFfe"
    // gives 0xFF, 0xFE.
    EXPECT_TRUE(ParseKeyphoneBKey(" FFfe000102 ", key));
    EXPECT_EQ(key, (KeyphoneBKey{0xFF, 0xFE, 0x00, 0x01, 0x02}));
}

} // namespace
