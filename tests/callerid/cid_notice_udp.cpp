// The caller-ID notice on loopback: a sender and a receiver in one process,
// both on port 21666, broadcasting to 127.255.255.255 (the fixture's
// CIDBROADCAST). Built into callerid_udp_tests, which holds the port's
// resource lock.

#include "callerid/cid_notice.h"
#include "core/session.h"
#include "tests/support/test_folders.h"

#include <QCoreApplication>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace gw;

namespace {

struct RecordingHandler : CidNoticeHandler {
    void cidNoticeReceived(const QByteArray &number) override { numbers.append(number); }
    QList<QByteArray> numbers;
};

// Another test run on this machine (another build of the project) may
// broadcast notices of its own on 127.255.255.255 at the same time, which
// no resource lock of this run can prevent; so every number sent here is
// unique to this process and the checks look for it.
QByteArray uniqueNumber(int n)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + QByteArray::number(n);
}

TEST(CidNotice, DatagramLayout)
{
    EXPECT_EQ(CidNoticeDatagram("0212345678  "), QByteArray("\x00\xFF" "0212345678", 12));
    EXPECT_EQ(CidNoticeDatagram(QString()), QByteArray("\x00\xFF", 2));
    EXPECT_TRUE(IsCidNoticeDatagram(QByteArray("\x00\xFF", 2)));
    EXPECT_FALSE(IsCidNoticeDatagram(QByteArray("\x00", 1)));
    EXPECT_FALSE(IsCidNoticeDatagram(QByteArray("\x00\x01" "12", 4)));
    EXPECT_FALSE(IsCidNoticeDatagram(QByteArray()));
}

TEST(CidNotice, SenderAndReceiverOnOneMachine)
{
    test::TestFolders folders;
    session().clearCidPopupHolds();
    RecordingHandler handler;
    CidNoticeReceiver receiver(&handler);
    ASSERT_TRUE(receiver.listen());

    CidNoticeSender sender;
    ASSERT_TRUE(sender.StartUdpNet());
    EXPECT_EQ(sender.broadcastAddress(), "127.255.255.255");
    ASSERT_TRUE(sender.OpenUdpBroadcastSocket(kCidNoticePort));

    const QByteArray number = uniqueNumber(1);
    EXPECT_EQ(sender.sendNotice(QString::fromLatin1(number) + "  "), number.size() + 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handler.numbers.contains(number); }, 5000));

    // A withheld call sends the two bytes 0x00 0xFF.
    EXPECT_EQ(sender.sendNotice(QString()), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handler.numbers.contains(QByteArray()); }, 5000));

    sender.StopUdpNet();
    EXPECT_EQ(sender.sendNotice("1"), 0);
}

TEST(CidNotice, MalformedDatagramsAndHeldPopUpsAreIgnored)
{
    test::TestFolders folders;
    session().clearCidPopupHolds();
    RecordingHandler handler;
    CidNoticeReceiver receiver(&handler);
    ASSERT_TRUE(receiver.listen());

    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QHostAddress to(QStringLiteral("127.255.255.255"));
    auto send = [&](const QByteArray &d) { ASSERT_EQ(peer.writeDatagram(d, to, kCidNoticePort), d.size()); };
    const QByteArray bad = uniqueNumber(2);
    send(QByteArray("\x00", 1));
    send(QByteArray("\x00\x01", 2) + bad);
    send(QByteArray("\x01\x00", 2) + bad);
    send(QByteArray("\xFF", 1) + bad);
    const QByteArray good = uniqueNumber(3);
    send(QByteArray("\x00\xFF", 2) + good);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.numbers.contains(good); }, 5000));
    // Loopback keeps the order: the malformed ones arrived first.
    for (const QByteArray &n : std::as_const(handler.numbers))
        EXPECT_FALSE(n.contains(bad)) << n.toStdString();

    // While a form holds the pop-up, notices are not handed on.
    const QByteArray held = uniqueNumber(4);
    session().holdCidPopup(this);
    send(QByteArray("\x00\xFF", 2) + held);
    QTest::qWait(200);
    session().clearCidPopupHolds();
    const QByteArray after = uniqueNumber(5);
    send(QByteArray("\x00\xFF", 2) + after);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.numbers.contains(after); }, 5000));
    EXPECT_FALSE(handler.numbers.contains(held));
}

TEST(CidNotice, SendBufferRules)
{
    test::TestFolders folders;
    CidNoticeSender sender;
    EXPECT_FALSE(sender.AppendUdpSendBuffer("1"));          // not started
    EXPECT_EQ(sender.SendUdpBuffer(QString(), kCidNoticePort), 0);
    ASSERT_TRUE(sender.StartUdpNet());
    EXPECT_FALSE(sender.AppendUdpSendBuffer("1"));          // no socket
    EXPECT_EQ(sender.SendUdpBuffer(QString(), kCidNoticePort), 0);
    ASSERT_TRUE(sender.OpenUdpBroadcastSocket(kCidNoticePort));
    EXPECT_FALSE(sender.AppendUdpSendBuffer(QByteArray()));
    EXPECT_FALSE(sender.AppendUdpSendBuffer(QByteArray(kUdpSendBufferSize - 1, 'x'))); // reaches the end
    EXPECT_TRUE(sender.AppendUdpSendBuffer(QByteArray(kUdpSendBufferSize - 2, 'x')));
    EXPECT_FALSE(sender.AppendUdpSendBuffer("1"));
    sender.ClearUdpSendBuffer();
    EXPECT_TRUE(sender.AppendUdpSendBuffer("1"));
}

} // namespace
