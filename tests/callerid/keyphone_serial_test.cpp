// Keyphone call-detail lines over a real serial line (a pseudo-terminal)
// into the call log.
#include "tests/callerid/callroad_fixture.h"

#include "callerid/cid_serial_port.h"
#include "core/ini_file.h"
#include "tests/support/pseudo_terminal.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(KeyphoneSerialLine, SamsungIncomingCallBecomesACallLogRow)
{
    CallRoadData data;
    data.addCustomers({{"1", "홍길동", "", "", "0212345678", "", ""}});
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    // Maps the port name COM1 to the pseudo-terminal's device path. It has to be written before
    // ports.start, which opens the port.
    IniFile(data.folders.programLog() + "GWTYPE.INI").writeString("PORTMAP", "COM1", pty.slavePath());

    CallerRoad road;
    road.openTables();
    CidSettings settings;
    CidPortSettings &port = settings.ports[0];
    port.enabled = true;
    port.portName = QStringLiteral("COM1");
    port.deviceCode = QLatin1Char('A');
    CidLineLabel label;
    // Declared after label and road, whose addresses it is given in start, so it is destroyed
    // before them.
    CidPortSet ports;
    const auto opened = ports.start(settings, false, &label, &road);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened.at(0).opened);

    // Extension in columns 1-8, line 14-18, time 27-34, kind 45-46, the
    // number from column 48 up to a backspace; one outgoing line first.
    auto line = [](const QByteArray &kind, const QByteArray &number) {
        QByteArray l(70, ' ');
        auto put = [&](int col, const QByteArray &text) { l.replace(col - 1, text.size(), text); };
        put(1, "  301");
        put(14, "L-07");
        put(27, "09:15:30");
        put(45, kind);
        put(48, number);
        return l + "\n";
    };
    ASSERT_TRUE(pty.write(line("O", "0299998888 ")));
    // Runs the event loop so that the outgoing line is read on its own. The Samsung decoder drops
    // the rest of a chunk after a line end, so an incoming line read together with it would be
    // lost.
    QTest::qWait(100);
    ASSERT_TRUE(pty.write(line("IA", "0212345678\x08")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.callLogRows().size() == 1; }, 3000));
    // Leaves time for an unwanted second row to appear before the rows are counted again.
    QTest::qWait(100);
    const QJsonArray rows = data.callLogRows();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows.at(0).toObject();
    EXPECT_EQ(row.value("TEL").toString(), "0212345678");
    EXPECT_EQ(row.value("EXT").toString(), "301");
    EXPECT_EQ(row.value("COM").toString(), "L-07");
    EXPECT_EQ(row.value("TIME").toString(), "09:15:30");
    EXPECT_EQ(row.value("CODE").toString().trimmed(), "1");
    // The ports close before the tables, so that no late line can deliver a call into closed
    // tables.
    ports.closeAll();
    road.closeTables();
}
