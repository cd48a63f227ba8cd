// Dialogs and message boxes opened over the main window's strip at the top
// of the screen, under a real window manager (openbox on Xvfb, started by
// the CTest entry), as the program opens them (through the prompts): each
// stands with its whole frame, title bar included, on the screen. The
// frame is read from the X server (the client's place and the window
// manager's frame extents).
#include "callerid/form_cid_setup.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "foundation/form_pass.h"
#include "foundation/form_user.h"
#include "foundation/users.h"
#include "foundation/users_table.h"
#include "tests/support/test_folders.h"
#include "tests/support/window_manager.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace gw;

namespace {

// The top of the window's frame on the screen: the client's top less the
// frame the window manager put above it.
int FrameTop(QWidget *window)
{
    const QString id = QString::number(window->winId());
    const QString info = test::Xprop({QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList extents = info.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    p.waitForFinished(5000);
    const QRegularExpressionMatch top =
        QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s*(-?\\d+)")).match(QString::fromLatin1(p.readAllStandardOutput()));
    EXPECT_TRUE(top.hasMatch() && extents.size() == 4) << info.toStdString();
    return top.captured(1).toInt() - extents.value(2).trimmed().toInt();
}

class DialogPlacementUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::WindowManagerUp()) << "no window manager came up";
        folders.useDataFolder();
        // The main window without a picture: a strip across the top.
        strip.setObjectName(QStringLiteral("strip"));
        strip.move(0, 0);
        strip.resize(1024, 101);
        ASSERT_TRUE(test::ShowAndWaitExposed(&strip));
        strip.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&strip, 10000));
    }

    // Opens through the prompts as the program does; once the window stands
    // on the screen, notes its frame's top and closes it.
    int frameTopOf(const std::function<void()> &open)
    {
        int top = -1000;
        test::ModalPlayer player([&](QWidget *modal) {
            QTest::qWait(500);   // whatever the window manager and the program do after the map
            top = FrameTop(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        open();
        return top;
    }

    test::TestFolders folders;
    QWidget strip;
};

TEST_F(DialogPlacementUnderWindowManager, EveryDialogOverTheStripHasItsTitleBarOnTheScreen)
{
    // The own-password dialog needs a user with a password to show.
    CreateUserTableIfMissing(folders.dataFolder());
    ASSERT_TRUE(SetUserPassword(QStringLiteral("admin"), QStringLiteral("root")));
    WriteStringSetting(QStringLiteral("PASS"), QStringLiteral("USERID"), QStringLiteral("admin"));

    struct Case {
        const char *what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"사용자 암호 변경", [] { TFormPass d; prompts().execDialog(&d); }},
        {"사용자등록", [] { TFormUser d; prompts().execDialog(&d); }},
        {"CID-Set", [] { TFormCIDsetup d; prompts().execDialog(&d); }},
        {"message", [] { ShowInfoMessage(QStringLiteral("첫째 줄\r\r둘째 줄\r\r셋째 줄\r\r넷째 줄")); }},
    };
    for (const Case &c : cases) {
        const int top = frameTopOf(c.open);
        std::printf("%s: frame top %d\n", c.what, top);
        EXPECT_GE(top, 0) << c.what;
    }
}

} // namespace
