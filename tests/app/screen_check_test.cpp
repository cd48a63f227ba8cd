// The start-up screen check measures the screen, not the area a desktop
// panel leaves free.
#include "app/form_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"
#include "tests/support/window_system.h"

#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(ScreenCheck, WarnsOnlyWhenTheScreenItselfIsLowerThan768Pixels)
{
    struct Case {
        QRect screen, available;
        bool warned;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 728}, false},   // a panel at the bottom
        {{0, 0, 1366, 768}, {0, 32, 1366, 736}, false},  // a panel at the top
        {{0, 0, 1024, 600}, {0, 0, 1024, 600}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.available.height());
        TestFolders folders;
        ScriptedPrompts prompts;
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        ScreenOverride screen(c.screen, c.available);
        TFormMain main(1);
        bool warned = false;
        for (const QString &m : prompts.messages())
            warned = warned || m.startsWith(QStringLiteral("이 프로그램은 화면 1024 x 768"));
        EXPECT_EQ(warned, c.warned) << prompts.messages().join(QLatin1Char('|')).toStdString();
    }
    session().edition = 1;
}
