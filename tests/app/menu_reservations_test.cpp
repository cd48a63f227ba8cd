// The main menu's reservation command shows the one reservation desk, and
// the desk registered at start-up takes a caller's entry.
#include "app/form_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "foundation/reservation_entry_service.h"
#include "reservations/gwr_main.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Follows one reservation desk through its life: the menu shows it, the registered service starts
// a caller's entry in it, and deleting it ends the test. The caller-ID popup setting in the shared
// session tracks that entry, off while it is open and on again once the desk is gone, which is why
// leftover holds are cleared first.
TEST(MenuReservations, TheMenuShowsTheDeskAndTheRegisteredDeskTakesACall)
{
    TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().setLoginsOff();
    session().clearCidPopupHolds();
    ScriptedPrompts prompts;
    TFormMain main(1);
    RegisterReservationDesk();

    main.findChild<QAction *>(QStringLiteral("MenuGWRMain"))->trigger();
    TFormGWRMain *desk = FormGWRMain();
    EXPECT_TRUE(desk->isVisible());
    EXPECT_TRUE(desk->tablesOpen());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();

    bool started = false;
    EXPECT_TRUE(StartReservationEntryForCaller(QString(), QStringLiteral("0212345678"), started));
    EXPECT_TRUE(started);
    EXPECT_EQ(desk->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료입력"));
    EXPECT_FALSE(session().cidPopupEnabled());

    // Unregistered before the desk is deleted, so no entry point stays registered while its form
    // goes away.
    RegisterReservationEntryService(nullptr);
    delete desk;
    EXPECT_TRUE(session().cidPopupEnabled());
}
