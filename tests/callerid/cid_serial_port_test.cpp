// The caller-ID port layer against real pseudo-terminal pairs: the slave
// side is opened as the port, the test writes the device's bytes into the
// master side.

#include "callerid/cid_serial_port.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "tests/callerid/recording_sink.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace gw;
using gw::test::PseudoTerminal;
using gw::test::RecordingSink;

namespace {

// Settings with the given ports enabled (port, name, code); labels L1..L4.
CidSettings settingsFor(const QList<std::tuple<int, QString, char>> &ports)
{
    CidSettings s;
    for (const auto &[port, name, code] : ports) {
        CidPortSettings &p = s.ports[port - 1];
        p.enabled = true;
        p.portName = name;
        p.deviceCode = QChar(code);
        p.lineLabels = {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                        QStringLiteral("L4")};
    }
    return s;
}

TEST(CidSerialPort, BytesFromTheDeviceReachTheDecoderWithoutNullBytes)
{
    test::TestFolders folders;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    IniFile(folders.programLog() + "GWTYPE.INI").writeString("PORTMAP", "COM1", pty.slavePath());

    RecordingSink sink;
    CidLineLabel label;
    CidPortSet ports;
    QSignalSpy opened(&ports, &CidPortSet::portOpened);
    const auto results = ports.start(settingsFor({{1, "COM1", '4'}}), false, &label, &sink);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.at(0).opened) << ports.ports().at(0)->errorString().toStdString();
    EXPECT_EQ(results.at(0).message,
              "CID 서비스가 정상적으로 준비되었습니다.\r\r통신포트 : COM1\r통신채널 : USB 1/2/4 CH\r"
              "화면설정 : 정보조회모드");
    EXPECT_EQ(opened.count(), 1);

    // A frame split over two writes, with null bytes inside.
    ASSERT_TRUE(pty.write(QByteArray("\x02" "1\0" "0021", 7)));
    QTest::qWait(20);
    ASSERT_TRUE(pty.write(QByteArray("2\0\0" "345678\x03", 11)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.calls.isEmpty(); }, 3000));
    EXPECT_EQ(sink.calls, QStringList({"L1|02123456" "78"}));

    // A maintenance command's pause: closed, then open again and decoding.
    QSignalSpy closed(&ports, &CidPortSet::portClosed);
    ports.suspend();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(ports.anyOpen());
    EXPECT_TRUE(ports.resume());
    EXPECT_EQ(opened.count(), 2);
    ASSERT_TRUE(pty.write("\x02" "2003\x03"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sink.calls.size() == 2; }, 3000));
    EXPECT_EQ(sink.calls.value(1), "L2|03");

    ports.closeAll();
    EXPECT_EQ(closed.count(), 2);
    EXPECT_FALSE(ports.anyOpen());
    EXPECT_TRUE(ports.resume()); // nothing suspended: nothing reopened
    EXPECT_FALSE(ports.anyOpen());
}

// A pseudo-terminal has no modem lines: switching DTR or RTS fails there,
// yet the port opens for every device code, whichever lines it asks for.
TEST(CidSerialPort, ModemLinesAPortCannotSetAreNoOpenFailure)
{
    test::TestFolders folders;
    PseudoTerminal probe;
    ASSERT_TRUE(probe.isValid());
    {
        QSerialPort raw;
        raw.setPortName(probe.slavePath());
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_FALSE(raw.setDataTerminalReady(true)) << "pseudo-terminals have no modem lines";
    }
    for (char code : {'1', '6', 'B'}) {
        PseudoTerminal pty;
        ASSERT_TRUE(pty.isValid());
        RecordingSink sink;
        CidLineLabel label;
        CidPortSet ports;
        const auto results = ports.start(settingsFor({{1, pty.slavePath(), code}}), true, &label, &sink);
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results.at(0).opened) << code;
        EXPECT_TRUE(results.at(0).message.endsWith("화면설정 : 접수처리모드")) << code;
    }
}

TEST(CidSerialPort, FailedPortIsReportedAndTheNextOneStillOpens)
{
    test::TestFolders folders;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    RecordingSink sink;
    CidLineLabel label;
    CidPortSet ports;
    QSignalSpy opened(&ports, &CidPortSet::portOpened);
    const auto results = ports.start(
        settingsFor({{2, "COM2", '2'}, {3, pty.slavePath(), '1'}}), false, &label, &sink);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.at(0).port, 2);
    EXPECT_FALSE(results.at(0).opened);
    EXPECT_EQ(results.at(0).message,
              "CID 서비스 통신포트 초기화 오류, 확인요망.\r\r통신포트 : COM2\r통신채널 : 2/4 CH");
    EXPECT_EQ(results.at(1).port, 3);
    EXPECT_TRUE(results.at(1).opened);
    EXPECT_EQ(opened.count(), 1);

    // The oval terminal on port 3 labels its calls with the port's name.
    ASSERT_TRUE(pty.write("bxyz0212345678\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.calls.isEmpty(); }, 3000));
    EXPECT_EQ(sink.calls, QStringList({pty.slavePath() + "|0212345678"}));
}

// A call the sink cannot log (a locked table, say) is reported once and
// lost; the port goes on with the next call.
TEST(CidSerialPort, SinkFailureIsShownAndTheNextCallStillArrives)
{
    struct FailingOnce : RecordingSink {
        bool failed = false;
        void callerNumber(const QString &label, const QString &number) override
        {
            if (!failed) {
                failed = true;
                throw UserError(QStringLiteral("잠금 실패"));
            }
            RecordingSink::callerNumber(label, number);
        }
    };
    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    FailingOnce sink;
    CidLineLabel label;
    CidPortSet ports;
    ASSERT_TRUE(ports.start(settingsFor({{1, pty.slavePath(), '4'}}), false, &label, &sink).value(0).opened);
    ASSERT_TRUE(pty.write("\x02" "1001\x03"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.messages().isEmpty(); }, 3000));
    EXPECT_EQ(prompts.messages(), QStringList({"잠금 실패"}));
    ASSERT_TRUE(pty.write("\x02" "1002\x03"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.calls.isEmpty(); }, 3000));
    EXPECT_EQ(sink.calls, QStringList({"L1|02"}));
}

TEST(CidSerialPort, NoPortEnabledOpensNothing)
{
    test::TestFolders folders;
    CidPortSet ports;
    QSignalSpy opened(&ports, &CidPortSet::portOpened);
    EXPECT_TRUE(ports.start(CidSettings(), false, nullptr, nullptr).isEmpty());
    EXPECT_EQ(opened.count(), 0);
}

} // namespace
