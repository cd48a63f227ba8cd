// The consultation items of the main menu and the toolbar: the desk shows
// its long-lived window, the closed records open modally.
#include "app/form_main.h"
#include "app/main_menu.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "consultations/gwtel_main.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QDialog>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Clicks one toolbar button and triggers two menu items, and checks which window each brings up.
// The desk is one shared object reached through FormGWTelMain(), so it is judged by its visibility
// and its tables, which have to close with it. The other two are dialogs, whose handlers record
// the object name for the check after trigger() returns.
TEST(MenuConsultations, DeskAndClosedRecordsOpenFromTheMenuAndTheToolbar)
{
    TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().setLoginsOff();
    ScriptedPrompts prompts;
    TFormMain main(1);

    main.findChild<QToolButton *>(QStringLiteral("ToolButtonTel"))->click();
    EXPECT_TRUE(FormGWTelMain()->isVisible());
    EXPECT_TRUE(FormGWTelMain()->tablesOpen());
    FormGWTelMain()->close();
    EXPECT_FALSE(FormGWTelMain()->tablesOpen());

    QString shown;
    prompts.answerDialog([&](QDialog *d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    main.findChild<QAction *>(QStringLiteral("MenuGWTelALL"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("FormGWTelALL"));
    prompts.answerDialog([&](QDialog *d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    main.findChild<QAction *>(QStringLiteral("MenuGWTRep2"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("FormGWTRep2"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Closing left the shared window in existence, so the test deletes it while its temporary
    // folders are still there.
    delete FormGWTelMain();
}
