// The edition-3 menu and toolbar show the listing form and the overview,
// the long-lived instances, and the form answers the caller-ID windows'
// entry points once registered.
#include "app/form_main.h"
#include "core/session.h"
#include "listings/gwu_main.h"
#include "listings/gwu_main_all.h"
#include "data/data_folder_setup.h"
#include "foundation/listing_service.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(MenuListings, MenuAndToolbarShowTheListingWindows)
{
    TestFolders folders;
    ScriptedPrompts prompts;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().setLoginsOff();
    session().edition = 3;
    const QString appName = QCoreApplication::applicationName();
    {
        TFormMain main(3);
        main.findChild<QAction *>(QStringLiteral("MenuGWUMain"))->trigger();
        EXPECT_TRUE(FormGWUMain()->isVisible());
        EXPECT_TRUE(FormGWUMain()->tablesOpen());
        FormGWUMain()->close();
        main.findChild<QToolButton *>(QStringLiteral("ToolButtonGWUALL"))->click();
        EXPECT_TRUE(FormGWUMainALL()->isVisible());
        FormGWUMainALL()->close();
        main.findChild<QToolButton *>(QStringLiteral("ToolButtonGWU"))->click();
        EXPECT_TRUE(FormGWUMain()->isVisible());
        FormGWUMain()->close();

        // Registered, the entry point reaches the form (a blank key: a new listing).
        EXPECT_FALSE(ListingFormAvailable());
        RegisterListingForm();
        EXPECT_TRUE(OpenListingForCaller(QString(), QStringLiteral("0212345678"), QString(), false));
        EXPECT_TRUE(FormGWUMain()->isVisible());
        EXPECT_TRUE(FormGWUMain()->isEditing());
        FormGWUMain()->close();
    }
    delete FormGWUMainALL();
    delete FormGWUMain();
    EXPECT_FALSE(ListingFormAvailable());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('|')).toStdString();
    session().edition = 1;
    QCoreApplication::setApplicationName(appName);   // the edition-3 main window renames the program
}
