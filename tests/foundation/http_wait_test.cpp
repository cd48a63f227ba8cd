// Waiting for a web answer keeps the program still: a key typed meanwhile
// reaches nobody until the answer (or the time-out) is in, then it is
// handled in order.
#include "foundation/http_get.h"
#include "tests/foundation/postal_stand_in.h"
#include "tests/support/window_system.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(HttpWait, KeysTypedWhileWaitingWaitTooAndArriveAfterwards)
{
    PostalStandIn service;
    service.answers.enqueue({200, {}, true});   // never answers: the wait runs to its time-out
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    bool typedWhileWaiting = false;
    QTimer::singleShot(100, &window, [&] {
        queueKeyClick(edit, Qt::Key_X, QStringLiteral("x"));
        QTimer::singleShot(100, &window, [&] { typedWhileWaiting = edit->text() == QLatin1String("x"); });
    });
    const HttpReply reply = HttpGet(service.base(), "/search", 600, 1024 * 1024);
    EXPECT_EQ(reply.outcome, HttpReply::TimedOut);
    EXPECT_FALSE(typedWhileWaiting);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == QLatin1String("x"); }, 2000));
}
