// The main menu's quotation command opens the quotation register modally,
// and its new-quotation key opens the entry form over it.
#include "app/form_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "tests/support/focused.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Runs two modal windows inside one menu trigger: the register's answer presses F2, which opens
// the entry form over it. Each answer adds what it saw to the shared list, so the final comparison
// proves both the windows and their order. Both are rejected, and no message may appear.
TEST(MenuQuotations, TheCommandOpensTheRegisterAndF2TheEntryForm)
{
    TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().edition = 1;
    session().setLoginsOff();
    ScriptedPrompts prompts;
    QStringList shown;
    prompts.answerDialog([&](QDialog *list) {
        shown << list->objectName();
        // Queued before F2 is pressed, because the key press does not return until the entry form
        // has been answered.
        prompts.answerDialog([&](QDialog *entry) {
            entry->show();
            shown << entry->objectName() + QLatin1Char(':') + entry->windowTitle();
            entry->reject();
            return int(QDialog::Rejected);
        });
        list->show();
        // The register is made the active window so that the key press finds a focused control in
        // it.
        QApplication::setActiveWindow(list);
        QTest::keyClick(FocusedIn(list), Qt::Key_F2);
        list->reject();
        return int(QDialog::Rejected);
    });
    TFormMain main(1);
    main.findChild<QAction *>(QStringLiteral("MenuGWGMain"))->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("FormGWGMain"), QStringLiteral("FormGWGMainForm:견적서 입력")}));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}
