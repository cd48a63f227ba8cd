// On a network client the maintenance commands that work on the data files
// themselves are disabled; the others stay available.
#include "app/form_main.h"
#include "core/session.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(MainMenuNetworkClient, MaintenanceItemsAreDisabled)
{
    TestFolders folders;
    ScriptedPrompts prompts;
    folders.useDataFolder(true);
    session().edition = 1;
    TFormMain main(1);
    ASSERT_TRUE(main.isNetworkClient());
    for (const char *name : {"MenuSysTem", "MenuDelete", "MenuBackDiskette", "MenuBackHard"})
        EXPECT_FALSE(main.findChild<QAction *>(name)->isEnabled()) << name;
    for (const char *name : {"MenuServer", "MenuCIDSet", "MenuPassWord", "MenuAbout"})
        EXPECT_TRUE(main.findChild<QAction *>(name)->isEnabled()) << name;
}
