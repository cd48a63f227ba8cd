// What the start does before any window: Qt's own texts in Korean, and the
// X11 platform (XWayland) under a Wayland session.
#include "app/startup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace gw;

TEST(StartupTexts, QtsOwnButtonsSpeakKorean)
{
    ASSERT_TRUE(InstallQtTranslation());
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("예(&Y)"));
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

TEST(StartupTexts, WaylandSessionRunsThroughXWayland)
{
    struct Case {
        const char *platform, *wayland, *display, *expected;
    };
    const Case cases[] = {
        {"", "wayland-0", ":0", "xcb"},            // a Wayland desktop with XWayland
        {"", "", ":0", ""},                        // an X11 desktop: Qt decides
        {"", "wayland-0", "", ""},                 // no XWayland to run on
        {"offscreen", "wayland-0", ":0", "offscreen"}, // a platform chosen stays
    };
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    for (const Case &c : cases) {
        set("QT_QPA_PLATFORM", c.platform);
        set("WAYLAND_DISPLAY", c.wayland);
        set("DISPLAY", c.display);
        ChooseWindowSystem();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.expected)) << c.wayland << "|" << c.display;
    }
    set("QT_QPA_PLATFORM", saved[0]);
    set("WAYLAND_DISPLAY", saved[1]);
    set("DISPLAY", saved[2]);
}
