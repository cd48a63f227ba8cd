// The whole caller road in the main window: a device frame on a real serial
// line (a pseudo-terminal), the call-log row, the caller-ID window, the
// directory stand-in, start-up archiving and the notice to a second process.
#include "tests/app/callroad_workstation.h"

#include "app/form_main.h"
#include "callerid/cid_window.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "tests/callerid/local_http_server.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// The adjacent literals join into one JSON text with a single hit. Its address has hyphens where
// the tidied form has blanks.
const QByteArray kAnswer = QStringLiteral(
    R"({"status":"OK","total":1,"items":[{"name":"행복상사","address_name":"경기-성남시-12-3",)"
    R"("category_name":"도소매"}]})").toUtf8();

// The name must match an existing child, since the result of findChild is used without a check;
// the same holds for enabled().
QString panel(QWidget &w, const char *name)
{
    return w.findChild<QTextEdit *>(QString::fromLatin1(name))->toPlainText();
}

bool enabled(QWidget &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled();
}

// Takes three calls through the running main window, a known customer, a withheld number and an
// unknown landline, and checks log row, window and buttons after each. The calls share one log, so
// the expected row numbers build on each other.
TEST(CallerRoadApp, FramesOnTheSerialLineReachTheLogAndTheWindow)
{
    Workstation ws;
    ASSERT_TRUE(ws.pty.isValid());
    LocalHttpServer directory;
    ASSERT_TRUE(directory.isListening());
    directory.body = kAnswer;
    // The directory settings are written before the windows are created and the caller-ID service
    // starts.
    IniFile ini(ws.folders.programLog() + "GWTYPE.INI");
    ini.writeString("WEB114", "HOST", directory.hostSetting());
    ini.writeString("WEB114", "KEY", "key");

    // An old call that the start archives, and one within the kept days.
    {
        DataTable log;
        OpenCallLogTable(log);
        gwdb::Table &t = log.table();
        // The start moves the 2020 row to CIDLOG1.DBF, while the 2099 row lies in the future and
        // so stays whatever day the test runs. That leaves one row, index 0, and the first call
        // becomes index 1.
        for (const char *date : {"2020.01.02", "2099.01.01"}) {
            t.appendBlank();
            t.setText(t.fieldIndex(QStringLiteral("DATE")), date);
            t.setText(t.fieldIndex(QStringLiteral("TEL")), "0200000000");
            t.post();
            t.unlock();
        }
    }

    TFormMain main(1);
    TFormGWCIDLOG window;
    TFormGWCIDLOG3 window3;
    window.setTreatAsActive(true);
    main.setCallerIdWindows(&window, &window3);
    main.startCallerId();
    EXPECT_TRUE(main.windowTitle().startsWith("통합고객관리 - "));
    ASSERT_TRUE(ws.prompts.messages().join("|").contains("CID 서비스가 정상적으로 준비되었습니다."))
        << ws.prompts.messages().join("|").toStdString();
    EXPECT_TRUE(main.isCidBroadcaster());
    ASSERT_TRUE(main.ports().anyOpen());
    const QJsonArray archived =
        testsupport::readDbf(ws.folders.dataFolder() + "CIDLOG1.DBF", true).value("records").toArray();
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived.at(0).toObject().value("DATE").toString(), "2020.01.02");
    ASSERT_EQ(ws.callLog().size(), 1);

    // A known customer.
    ASSERT_TRUE(ws.ring("0212345678"));
    // Bytes on the serial line are handled by the event loop, so the test waits for the row
    // instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.callLog().size() == 2; }, 5000));
    QJsonObject row = ws.callLog().at(1).toObject();
    EXPECT_EQ(row.value("TEL").toString(), "0212345678");
    EXPECT_EQ(row.value("CODE").toString().trimmed(), "7");
    EXPECT_EQ(row.value("STAT").toString(), "√");
    EXPECT_EQ(row.value("COM").toString(), "TEL1");
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.rowCount(), 2);
    EXPECT_EQ(window.currentRow(), 1);
    EXPECT_TRUE(panel(window, "callerPanel").contains("고객성명: 홍길동"));
    EXPECT_TRUE(enabled(window, "btnCustomer"));

    // A withheld number.
    ASSERT_TRUE(ws.pty.write(QByteArray("\x02" "2" "0P" "\x03")));
    // The frame is written as separate literals because a hex escape swallows the hex digits after
    // it: "\x022" would be one character, not the start byte followed by 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rowCount() == 3; }, 5000));
    row = ws.callLog().at(2).toObject();
    EXPECT_EQ(row.value("TEL").toString(), "");
    EXPECT_EQ(row.value("STAT").toString(), "미표시");
    EXPECT_EQ(row.value("NULL").toString(), "T");
    // Without a number there is nobody to look up and nothing to enter, so both commands are off.
    EXPECT_FALSE(enabled(window, "btnCustomer"));
    EXPECT_FALSE(enabled(window, "btnNew"));

    // An unknown landline number, answered by the directory stand-in.
    ASSERT_TRUE(ws.ring("0317778888"));
    // Waiting for the cache covers the log row too, as the call is logged as index 3 by the time
    // its lookup is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.directoryCache().size() == 1; }, 5000));
    EXPECT_EQ(ws.callLog().at(3).toObject().value("CODE").toString(), "");
    EXPECT_EQ(window.currentRow(), 3);
    EXPECT_TRUE(panel(window, "callerPanel").contains("상    호: 행복상사"))
        << panel(window, "callerPanel").toStdString();
    EXPECT_TRUE(enabled(window, "btnNew"));
    // One request after three calls: neither the known customer nor the withheld number was sent
    // to the directory.
    EXPECT_EQ(directory.targets.size(), 1);

    // Stopped while both windows still exist; they are declared after main and therefore destroyed
    // before it.
    main.stopCallerId();
    EXPECT_FALSE(main.ports().anyOpen());
    EXPECT_FALSE(main.callerRoad().tablesOpen());
}

// Runs a second program as a network client on the same data folder. A call on this workstation
// must reach it as a notice, and its printed line shows which rows it then finds.
TEST(CallerRoadApp, NoticeReachesASecondWorkstationWhichRefreshesItsWindow)
{
    Workstation ws;
    ASSERT_TRUE(ws.pty.isValid());
    // The second workstation: its own program folder, a network client of
    // the same data folder.
    QTemporaryDir clientHome;
    ASSERT_TRUE(clientHome.isValid());
    IniFile clientIni(clientHome.path() + "/LOG/QNUSER.INI");
    // The client's server is this workstation's data folder, so both read the same call log
    // although their program folders differ.
    clientIni.writeString("SERVER", "ServerName", ws.folders.dataFolder());
    clientIni.writeString("SERVER", "NetworkClient", "Y");
    // A broadcast address inside the loopback range, so the notices stay on this machine.
    IniFile(clientHome.path() + "/LOG/GWTYPE.INI").writeString("SET", "CIDBROADCAST", "127.255.255.255");

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the system environment, so the client still finds what it needs to run
    // but takes its own program folder.
    env.insert("GWCRM_HOME", clientHome.path() + "/");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    client.setProcessEnvironment(env);
    client.start(QStringLiteral(CALLROAD_NOTICE_CLIENT), {});
    ASSERT_TRUE(client.waitForStarted(10000));
    // Ends on output or when the client stops, so a client that dies early fails the next check at
    // once instead of using up the 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine() || client.state() != QProcess::Running; },
                                20000));
    // READY must come before the call rings, or the notice could go out with no one listening.
    ASSERT_EQ(client.readLine().trimmed(), "READY");

    StartedMainWindow started;
    ASSERT_TRUE(started.main.isCidBroadcaster());
    ASSERT_TRUE(ws.ring("0212345678"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine() || client.state() != QProcess::Running; },
                                20000));
    const QByteArray line = client.readLine().trimmed();
    // The log starts empty here, so the one call gives row count 1 and its number as the last. On
    // a mismatch the client's error output is shown.
    EXPECT_EQ(line, "ROWS 1 LAST 0212345678") << client.readAllStandardError().toStdString();
    // The client is expected to end by itself after its line; exit code 0 confirms that it did so
    // normally.
    client.waitForFinished(5000);
    EXPECT_EQ(client.exitCode(), 0);
}

} // namespace
