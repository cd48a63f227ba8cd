// The call reports of the menu "발신자관리" open modally.
#include "app/form_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QDialog>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Triggers two menu actions in turn and compares the object name of the dialog each one opens; a
// scripted handler answers the dialog in place of a user.
TEST(MenuCallers, CallReportsOpenFromTheMenu)
{
    TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().setLoginsOff();
    ScriptedPrompts prompts;
    TFormMain main(1);
    for (const char *item : {"MenuCIDRep1", "MenuCIDRep2"}) {
        QString shown;
        prompts.answerDialog([&](QDialog *d) {
            shown = d->objectName();
            return int(QDialog::Rejected);
        });
        main.findChild<QAction *>(QLatin1String(item))->trigger();
        // item[10] is the digit that follows the ten characters of "MenuCIDRep", so MenuCIDRep1
        // has to open FormCIDRep1.
        EXPECT_EQ(shown, QStringLiteral("FormCIDRep") + QLatin1Char(item[10])) << item;
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}
