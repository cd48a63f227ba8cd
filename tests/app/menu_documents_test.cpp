// The main menu's "3. 세금계산서 / 거래명세표": the trading-party window,
// modal, on the data folder's tables; Esc pressed into it closes it.
#include "documents/gwd_main.h"
#include "app/form_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "tests/support/focused.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Triggers the menu action and does its work inside the dialog handler, which reads the title and
// the mode label, presses Esc and notes whether the window went away. The findings are carried out
// in local variables and compared after trigger() returns.
TEST(MenuDocuments, OpensTheTradingPartyWindowModally)
{
    TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().edition = 1;
    session().setUser(QStringLiteral("tester"), {QStringLiteral("ADD")}, false);
    ScriptedPrompts prompts;
    TFormMain main(1);
    QString title;
    QString mode;
    bool closedByEsc = false;
    prompts.answerDialog([&](QDialog *host) {
        title = host->windowTitle();
        auto *form = host->findChild<TFormDocMain *>();
        EXPECT_NE(form, nullptr);
        // EXPECT_NE lets the handler go on after a failure, so this return keeps a null form from
        // being used below.
        if (!form)
            return int(QDialog::Rejected);
        // Esc is sent to the widget that has the focus, so the window must be shown and active
        // before the key press.
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host));
        mode = form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text();
        QTest::keyClick(FocusedIn(host), Qt::Key_Escape);
        closedByEsc = !host->isVisible();
        return host->result();
    });
    main.findChild<QAction *>(QStringLiteral("MenuDocMain"))->trigger();
    EXPECT_EQ(title, QStringLiteral("세금계산서 / 거래명세표"));
    EXPECT_EQ(mode, QStringLiteral("자료조회"));
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(prompts.messages().isEmpty());
}
