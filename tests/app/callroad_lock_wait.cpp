// What comes from outside while this workstation waits for a call-log row
// that another workstation (a second process) holds: the operator pressed
// F12 on that row, so the stamp's write waits and its question is on
// screen (a real modal box) while the program's events run. A call from the
// serial line (a pseudo-terminal) arriving then is not refused: once the
// stamp is written the call is in CIDLOG.DBF (read back) exactly once and
// another workstation's receiver on loopback gets its notice once. A notice
// from another workstation arriving during such a wait is not dropped.
#include "tests/app/callroad_workstation.h"
#include "tests/app/lock_wait_support.h"

#include "app/form_main.h"
#include "callerid/cid_notice.h"
#include "callerid/cid_window.h"
#include "core/action.h"
#include "data/tables_call_log.h"
#include "engine/engine_settings.h"
#include "foundation/customer_services.h"
#include "foundation/lock_wait_notice.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>

using namespace gw;
using namespace gw::test;

namespace {

// Numbers unique to this process: another test run on this machine may
// broadcast notices of its own on 127.255.255.255 meanwhile.
QByteArray uniqueNumber() { return "09" + QByteArray::number(QCoreApplication::applicationPid()); }

// F12's customer form: noted, not shown.
struct CustomerFormStandIn : CustomerFormService {
    CustomerFormStandIn() { RegisterCustomerFormService(this); }
    ~CustomerFormStandIn() override { RegisterCustomerFormService(nullptr); }
    void bringUpCustomer(const QString &code, const QString &) override { shown << code.trimmed(); }
    void bringUpEntryForCaller(const QString &, const QString &, const QString &, const QString &,
                               const QString &) override
    {
    }
    QStringList shown;
};

// The lock-wait question after 300 ms of waiting, a time-out far beyond.
struct ShortQuestion {
    ShortQuestion() { gwdb::EngineSettings::setLockTimeoutMs(20000); }
    ~ShortQuestion() { gwdb::EngineSettings::setLockTimeoutMs(60000); }
    LockWaitNotice notice{300, 300};
};

// Another workstation's notice receiver on the notice port.
struct NoticeListener {
    NoticeListener()
    {
        EXPECT_TRUE(socket.bind(QHostAddress::AnyIPv4, kCidNoticePort,
                                QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    }
    int received(const QByteArray &datagram)
    {
        while (socket.hasPendingDatagrams())
            datagrams << socket.receiveDatagram().data();
        return int(datagrams.count(datagram));
    }
    QUdpSocket socket;
    QList<QByteArray> datagrams;
};

int rowsWithNumber(const QJsonArray &log, const QByteArray &number)
{
    int n = 0;
    for (const QJsonValue &row : log)
        n += row.toObject().value("TEL").toString() == QString::fromLatin1(number);
    return n;
}

void pressF12(TFormGWCIDLOG &window)
{
    QTest::keyClick(window.findChild<QTableView *>(QStringLiteral("grid")), Qt::Key_F12);
}

} // namespace

TEST(CallerRoadLockWait, ACallDuringTheWaitIsLoggedAndNoticedOnceAfterIt)
{
    Workstation ws;
    ASSERT_TRUE(ws.pty.isValid());
    CustomerFormStandIn customers;
    NoticeListener otherWorkstation;
    StartedMainWindow started;
    TFormGWCIDLOG &window = started.window;
    ASSERT_TRUE(started.main.isCidBroadcaster());
    ASSERT_TRUE(started.main.ports().anyOpen());
    ASSERT_TRUE(ws.ring("0212345678"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rowCount() == 1; }, 5000));

    const QByteArray number = uniqueNumber();
    {
        ShortQuestion shortQuestion;
        QuestionWithEvents modal;
        OtherWorkstation other(ws.folders.dataFolder() + QStringLiteral("CIDLOG.DBF"), 1);
        modal.answerYes();
        modal.whileUp = [&] {
            ASSERT_TRUE(ws.ring(number));
            QTest::qWait(500);   // the frame is read and decoded meanwhile
            other.letGo();
        };
        pressF12(window);
        EXPECT_TRUE(modal.boxWasUp);
        ASSERT_EQ(modal.boxes().size(), 1);
        EXPECT_EQ(modal.boxes().at(0).text,
                  QString(LockWaitNotice::question()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        EXPECT_EQ(modal.messages(), QStringList());
    }
    // The stamp went first, then the call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.callLog().size() == 2; }, 5000));
    EXPECT_EQ(customers.shown, QStringList{"7"});
    const QJsonArray log = ws.callLog();
    EXPECT_EQ(log.at(0).toObject().value("STAT").toString(), "자료조회");
    EXPECT_EQ(log.at(1).toObject().value("TEL").toString(), QString::fromLatin1(number));
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherWorkstation.received(CidNoticeDatagram(number)) > 0; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(rowsWithNumber(ws.callLog(), number), 1);
    EXPECT_EQ(otherWorkstation.received(CidNoticeDatagram(number)), 1);
    // The port's start-up message and nothing since.
    EXPECT_EQ(ws.prompts.messages().size(), 1) << ws.prompts.messages().join('|').toStdString();
}

// A network client whose caller-ID window is hidden (the operator works in
// another window) waits to write call row 1; the notice of the new call
// that comes meanwhile shows the window on that call once the write is done.
TEST(CallerRoadLockWait, ANoticeDuringTheWaitShowsTheNewCallAfterIt)
{
    TestFolders folders;
    ScriptedPrompts prompts;
    folders.useDataFolder(true);
    CreateMissingTables(folders.dataFolder());
    session().edition = 1;
    session().clearCidPopupHolds();
    DataTable log;
    OpenCallLogTable(log);
    gwdb::Table &t = log.table();
    const auto field = [&](const char *name) { return t.fieldIndexOrThrow(QString::fromLatin1(name)); };
    t.appendRecord([&] {
        t.setText(field("DATE"), "2099.01.01");
        t.setText(field("TEL"), "0212345678");
    });

    TFormMain main(1);
    ASSERT_TRUE(main.isNetworkClient());
    ASSERT_TRUE(main.noticeReceiver() && main.noticeReceiver()->isListening());
    TFormGWCIDLOG window;
    window.setTreatAsActive(true);
    main.setCallerIdWindows(&window, nullptr);
    // The workstation with the devices logs a new call; its notice comes
    // while this one waits.
    t.appendRecord([&] {
        t.setText(field("DATE"), "2099.01.01");
        t.setText(field("TEL"), "0311112222");
    });
    bool written = false;
    {
        ShortQuestion shortQuestion;
        QuestionWithEvents modal;
        OtherWorkstation other(folders.dataFolder() + QStringLiteral("CIDLOG.DBF"), 1);
        modal.answerYes();
        QUdpSocket sender;
        modal.whileUp = [&] {
            const QByteArray notice = CidNoticeDatagram(QStringLiteral("0311112222"));
            EXPECT_EQ(sender.writeDatagram(notice, QHostAddress(QStringLiteral("127.255.255.255")), kCidNoticePort),
                      notice.size());
            QTest::qWait(500);   // the notice is read meanwhile
            other.letGo();
        };
        written = RunAction([&] { t.editRecord(1, [&] { t.setText(field("OPNAME"), "OP"); }); });
        EXPECT_TRUE(modal.boxWasUp);
        EXPECT_EQ(modal.boxes().size(), 1);
        EXPECT_EQ(modal.messages(), QStringList());
    }
    EXPECT_TRUE(written);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    EXPECT_EQ(window.rowCount(), 2);
    EXPECT_EQ(window.currentRow(), 1);
}
