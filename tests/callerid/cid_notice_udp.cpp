// The caller-ID notice on loopback: a sender and a receiver in one process,
// both on port 21666, broadcasting to 127.255.255.255 (the fixture's
// CIDBROADCAST). Built into callerid_udp_tests, which holds the port's
// resource lock.

#include "cid_notice.h"
#include "session.h"
#include "test_folders.h"

#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace gw;

namespace {

struct RecordingHandler : CidNoticeHandler {
    void cidNoticeReceived(const QByteArray &number) override { numbers.append(number); }
    QList<QByteArray> numbers;
};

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
    session().cidPopupEnabled = true;
    RecordingHandler handler;
    CidNoticeReceiver receiver(&handler);
    ASSERT_TRUE(receiver.listen());

    CidNoticeSender sender;
    ASSERT_TRUE(sender.StartUdpNet());
    EXPECT_EQ(sender.broadcastAddress(), "127.255.255.255");
    ASSERT_TRUE(sender.OpenUdpBroadcastSocket(kCidNoticePort));

    EXPECT_EQ(sender.sendNotice("0212345678  "), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.numbers.size() == 1; }, 3000));
    EXPECT_EQ(handler.numbers.at(0), "0212345678");

    // A withheld call sends the two bytes 0x00 0xFF.
    EXPECT_EQ(sender.sendNotice(QString()), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.numbers.size() == 2; }, 3000));
    EXPECT_EQ(handler.numbers.at(1), QByteArray());

    sender.StopUdpNet();
    EXPECT_EQ(sender.sendNotice("1"), 0);
}

TEST(CidNotice, MalformedDatagramsAndHeldPopUpsAreIgnored)
{
    test::TestFolders folders;
    session().cidPopupEnabled = true;
    RecordingHandler handler;
    CidNoticeReceiver receiver(&handler);
    ASSERT_TRUE(receiver.listen());

    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QHostAddress to(QStringLiteral("127.255.255.255"));
    auto send = [&](const QByteArray &d) { ASSERT_EQ(peer.writeDatagram(d, to, kCidNoticePort), d.size()); };
    send(QByteArray("\x00", 1));
    send(QByteArray("\x00\x01" "0212", 6));
    send(QByteArray("\xFF", 1));
    send(QByteArray("\x00\xFF" "31", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.numbers.isEmpty(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(handler.numbers, QList<QByteArray>({"31"}));

    // While a form holds the pop-up, notices are not handed on.
    session().cidPopupEnabled = false;
    send(QByteArray("\x00\xFF" "32", 4));
    QTest::qWait(200);
    session().cidPopupEnabled = true;
    send(QByteArray("\x00\xFF" "33", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.numbers.size() == 2; }, 3000));
    EXPECT_EQ(handler.numbers.at(1), "33");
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
